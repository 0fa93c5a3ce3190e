#pragma once
#include "platform/flash/FlashControl.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kt::platform::flash {

// A stand-in movie for tests and for running the hosts without a Flash runtime: it keeps
// variables, plays a fixed number of frames (one per Draw while playing, then stops, as
// a movie without a loop does), draws a checkerboard of two colours and answers
// ExternalInterface requests through handlers registered by function name. Every call
// is written to a journal that tests read.
class CScriptedFlashControl : public IFlashControl {
public:
    using Handler = std::function<std::u16string(const std::u16string& request)>;

    // Settings tests may change before or while the control is used.
    struct SScript {
        int TotalFrames = 10;
        bool Loop = false;
        int Version = 10 << 16;
        bool RefuseMovies = false;
        uint32_t ColourA = 0xFFFF0000; // ARGB
        uint32_t ColourB = 0xFF0000FF;
        int CellSize = 8;
    };

    CScriptedFlashControl() = default;
    explicit CScriptedFlashControl(const SScript& script) : m_Script(script) {}

    SScript& Script() { return m_Script; }
    // "Play", "StopPlay", "GotoFrame 0", "PutMovie <path>", "SetVariable <name>=<value>"...
    const std::vector<std::string>& Journal() const { return m_Journal; }
    const std::u16string& GetMovie() const { return m_Movie; }
    const std::u16string& GetWindowMode() const { return m_WindowMode; }
    int GetScaleMode() const { return m_ScaleMode; }
    const std::u16string& GetQuality() const { return m_Quality; }
    bool IsActivated() const { return m_Activated; }
    int GetDrawCount() const { return m_DrawCount; }
    void SetHandler(const std::u16string& function, Handler handler) { m_Handlers[function] = std::move(handler); }
    // The movie's own variables, as the movie would set them.
    std::map<std::u16string, std::u16string>& Variables() { return m_Variables; }

    // The function name of an ExternalInterface request; empty when it names none.
    static std::u16string RequestedFunction(const std::u16string& request);

    void SetWindowMode(const std::u16string& mode) override;
    void SetScaleMode(int mode) override;
    void ActivateWindowless() override;
    void SetObjectRects(int width, int height) override;
    int PutMovie(const std::u16string& path) override;
    void Play() override;
    void StopPlay() override;
    void GotoFrame(int frame) override;
    bool IsPlaying() override { return m_Playing; }
    int CurrentFrame() override { return m_Frame; }
    int TotalFrames() override { return m_Script.TotalFrames; }
    int FlashVersion() override { return m_Script.Version; }
    void SetQuality(const std::u16string& quality) override;
    void SetVariable(const std::u16string& name, const std::u16string& value) override;
    std::u16string GetVariable(const std::u16string& name) override;
    std::u16string CallFunction(const std::u16string& request) override;
    void Draw(uint32_t* pixels, int width, int height) override;

private:
    void Note(const std::string& entry) { m_Journal.push_back(entry); }

    SScript m_Script;
    std::vector<std::string> m_Journal;
    std::map<std::u16string, std::u16string> m_Variables;
    std::map<std::u16string, Handler> m_Handlers;
    std::u16string m_Movie;
    std::u16string m_WindowMode;
    std::u16string m_Quality;
    int m_ScaleMode = 0;
    int m_Frame = 0;
    int m_DrawCount = 0;
    bool m_Playing = false;
    bool m_Activated = false;
};

} // namespace kt::platform::flash
