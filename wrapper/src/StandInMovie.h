#pragma once
#include "wrapper/src/MovieControl.h"

#include <deque>
#include <string>
#include <vector>

namespace wrapper {

// A scripted stand-in for the movie player, so that the wrapper runs (in tests and
// demos) where no player exists. The movie file is a script, one rule a line:
//
//   #stand-in movie                        first line, as it stands
//   colour RRGGBB                          the movie's flat colour
//   picture <x> <y> <file>                 shows a picture from the start
//   at <ms> send <request>                 the movie calls the wrapper at that time
//   on <function> [<argument>] <action>    answers a call of the wrapper
//   click <x> <y> <width> <height> <action>    answers a left click in that area
//
// where an action is one of
//
//   send <request>                         calls the wrapper
//   show <x> <y> <file>                    shows a picture from then on
//   ignore                                 does nothing
//
// Times count from the first moment the player runs; a request is the whole invoke
// text, with \n, \r, \t and \\ for line breaks, tabs and backslashes. The first rule
// that matches a call answers it; every click rule whose area holds the point answers
// the click. Requests are sent after the call or click has returned. Places are in the
// movie's own pixels from its top left. Pictures are 24- or 32-bit BMP files named
// plainly, beside the movie file; a picture shown where another lies (the same x, y)
// takes its place. Every call and request is logged on the "movie" channel.
class CStandInMovie : public TShockwaveFlashEx {
public:
    explicit CStandInMovie(bool available = true, uint32_t version = 10u << 24) : m_Available(available), m_Version(version) {}

    bool IsPlayerAvailable() const override { return m_Available; }
    uint32_t GetPlayerVersion() const override { return m_Version; }
    void SetMovie(const std::string& path) override;
    void SetScaleMode(int mode) override { m_ScaleMode = mode; }
    bool CallFunction(const std::u16string& request) override;
    void FocusClick() override { ++m_FocusClicks; }
    void LeftButtonDown(int x, int y) override;
    void Destroy() override { m_Destroyed = true; }
    void Advance(uint32_t nowMs) override;
    void Paint(IMovieCanvas& canvas) override;

    // Loads a script from its text, its pictures from the folder (none without one);
    // false (logged) when it is not a script.
    bool LoadScript(const std::string& text, const std::string& pictureFolder = std::string());
    // Calls fail, as a player in trouble would.
    void SetCallsFail(bool fail) { m_CallsFail = fail; }

    // What the wrapper did to the control.
    const std::vector<std::string>& Calls() const { return m_Calls; }
    const std::string& MoviePath() const { return m_MoviePath; }
    int ScaleMode() const { return m_ScaleMode; }
    int FocusClicks() const { return m_FocusClicks; }
    bool Destroyed() const { return m_Destroyed; }

    // The argument of an invoke text of the wrapper; false when it is not one.
    static bool SplitInvoke(const std::string& text, std::string& name, std::string& argument);

private:
    struct SAction {
        enum EKind { Ignore, Send, Show } Kind = Ignore;
        std::string Request;
        int X = 0, Y = 0;
        size_t Picture = 0; // in m_Pictures
    };
    struct STimedRule {
        uint32_t AtMs;
        std::string Request;
    };
    struct SAnswerRule {
        std::string Function;
        bool AnyArgument;
        std::string Argument;
        SAction Action;
    };
    struct SClickRule {
        int X, Y, Width, Height;
        SAction Action;
    };

    bool ReadAction(std::string rest, const std::string& pictureFolder, SAction& action);
    bool ReadPlacedPicture(std::string rest, const std::string& pictureFolder, SAction& action);
    void Perform(const SAction& action);
    void Deliver(const std::string& request);

    bool m_Available;
    uint32_t m_Version;
    std::string m_MoviePath;
    int m_ScaleMode = 0;
    int m_FocusClicks = 0;
    bool m_Destroyed = false;
    bool m_CallsFail = false;
    uint32_t m_Colour = 0xFF3060A0;
    std::vector<STimedRule> m_Timed;
    size_t m_NextTimed = 0;
    std::vector<SAnswerRule> m_Answers;
    std::vector<SClickRule> m_Clicks;
    std::vector<SMoviePicture> m_Pictures;
    std::vector<SAction> m_Shown; // Show actions, in the order they are drawn
    std::deque<std::string> m_Replies;
    std::vector<std::string> m_Calls;
    bool m_Started = false;
    uint32_t m_StartMs = 0;
};

} // namespace wrapper
