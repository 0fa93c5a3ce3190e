#pragma once
#include "wrapper/src/MovieControl.h"
#include "wrapper/src/StandInScript.h"

#include <deque>
#include <string>
#include <vector>

namespace wrapper {

// A scripted stand-in for the movie player, so that the wrapper runs (in tests and
// demos) where no player exists. The movie file is a script (see StandInScript.h), read
// whole or not at all. Times count from the first moment the player runs. The first
// answer rule that matches a call answers it; every click rule whose area holds the point
// answers the click; the first returned rule that matches the wrapper's answer to a
// request answers that. Rules waiting on pictures are weighed before any of them acts.
// Requests are sent after the call or click has returned. Every call, request and answer
// is logged on the "movie" channel.
class CStandInMovie : public TShockwaveFlashEx {
public:
    explicit CStandInMovie(bool available = true, uint32_t version = 10u << 24) : m_Available(available), m_Version(version) {}

    bool IsPlayerAvailable() const override { return m_Available; }
    uint32_t GetPlayerVersion() const override { return m_Version; }
    bool SetMovie(const std::string& path, std::string& why) override;
    void SetScaleMode(int mode) override { m_ScaleMode = mode; }
    bool CallFunction(const std::u16string& request) override;
    void FocusClick() override { ++m_FocusClicks; }
    void LeftButtonDown(int x, int y) override;
    void Destroy() override { m_Destroyed = true; }
    void SetReturnValue(const std::u16string& value) override;
    void Advance(uint32_t nowMs) override;
    void Paint(IMovieCanvas& canvas) override;

    // Loads a script from its text, its pictures from the folder (none without one).
    // False, with why (the line where there is one), when it cannot be read whole; the
    // player then holds no movie.
    bool LoadScript(const std::string& text, const std::string& pictureFolder, std::string& why);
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
    bool Load(const std::string& text, const std::string& pictureFolder, size_t& line, std::string& reason);
    void Perform(const SStandInAction& action);
    void Deliver(const std::string& request);

    bool m_Available;
    uint32_t m_Version;
    std::string m_MoviePath;
    int m_ScaleMode = 0;
    int m_FocusClicks = 0;
    bool m_Destroyed = false;
    bool m_CallsFail = false;
    bool m_Loaded = false;
    SStandInScript m_Script;
    size_t m_NextTimed = 0;
    std::deque<std::string> m_Replies;
    std::vector<std::string> m_Calls;
    bool m_Started = false;
    uint32_t m_StartMs = 0;
    // A request is being raised, and what the wrapper answered to it.
    bool m_Raising = false;
    std::string m_Returned;
};

} // namespace wrapper
