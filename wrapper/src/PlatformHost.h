#pragma once
#include "platform/process/LinkOpeners.h"
#include "platform/window/WindowPlacing.h"
#include "wrapper/src/Host.h"
#include "wrapper/src/MovieControl.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

// The real window, display and desktop behind the main form, through the platform layer.
namespace wrapper {

class CPlatformDisplay : public IDisplay {
public:
    explicit CPlatformDisplay(kt::platform::CWindow& window) : m_Window(window) {}
    SModeSize GetDesktopSize() override;
    std::vector<SModeSize> GetModes() override;
    // The desktop keeps no logical dots-per-inch setting the program could read: 96.
    int GetDotsPerInch() override { return 96; }
    int GetTaskbarHeight() override;
    bool Initialize(int width, int height, int bitCount) override;
    void Finalize() override;
    bool Initialized() override { return m_Initialized; }

private:
    kt::platform::CWindow& m_Window;
    bool m_Initialized = false;
};

class CPlatformWindow : public IFormWindow {
public:
    explicit CPlatformWindow(kt::platform::CWindow& window);
    void SetCaption(const std::string& caption) override;
    int ClientWidth() override;
    int ClientHeight() override;
    void SetClientSize(int width, int height) override;
    int Left() override;
    int Top() override;
    int OuterWidth() override;
    int OuterHeight() override;
    void SetPosition(int left, int top) override;
    void SetBorder(bool single) override;
    bool HasBorder() override;
    void SetTopmost(bool topmost) override;
    void BringToFront() override;
    // Window managers offer no way to lower a window on request; the pause is enough.
    void SendToBack() override {}
    void Minimize() override;
    bool IsMinimized() override;
    std::optional<bool> CoversScreen() override;
    void Restore() override;
    void Hide() override;
    void Show() override;
    void StorePlacement() override;
    void RestorePlacement() override;
    // Once a pass: the window manager's answer to the place asked is taken as the game's
    // window takes it (see platform/window/WindowPlacing.h); a frame of another size than
    // the window was placed with is put around the same middle.
    void KeepPlace();

private:
    // The frame around the window: the one the manager was seen to draw, else the one it tells.
    kt::platform::SWindowBorders Frame();

    kt::platform::CWindow& m_Window;
    kt::platform::CWindowPlacing m_Placing;
    // The frame's outer corner last asked for.
    int m_AskedLeft = 0, m_AskedTop = 0;
    int m_StoredLeft = 0, m_StoredTop = 0;
    bool m_Stored = false;
};

class CPlatformShell : public IShell {
public:
    void ShowMessage(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool OpenLink(const std::string& link) override;
    bool SetWallpaper(const std::string& path, const std::string& layout) override;
    bool GetDocumentsFolder(std::string& folder) override;
    bool GetUserDataFolder(std::string& folder) override;
    void InhibitScreenSaver(bool inhibit) override;
    unsigned MeasureCpuMhz() override;
    void ExitProcess(int code) override;

    bool ExitRequested() const { return m_ExitRequested; }
    int ExitCode() const { return m_ExitCode; }
    // Tells the player of each link whose opener started and then failed, waiting at
    // most wait for the openers still running (none while frames run).
    void ReportFailedLinks(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // The caption of message boxes.
    std::string Caption;

private:
    void TellLinkNotOpened(const std::string& link, const std::string& error);

    kt::platform::CLinkOpeners m_StartedLinks;
    bool m_ExitRequested = false;
    int m_ExitCode = 0;
};

// Draws what the movie paints into the window's back buffer.
class CPlatformCanvas : public IMovieCanvas {
public:
    void FillRect(int x, int y, int width, int height, uint32_t argb) override;
    void DrawPicture(int x, int y, const SMoviePicture& picture) override;
    void Show(kt::platform::CWindow& window);

private:
    struct SPlacedPicture {
        int X, Y;
        const SMoviePicture* Picture;
    };
    std::vector<std::array<int, 5>> m_Rects;
    std::vector<SPlacedPicture> m_Pictures;
};

} // namespace wrapper
