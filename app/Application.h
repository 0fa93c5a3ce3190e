#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/settings/SettingsGroup.h"
#include "gui/desktop/BaseWindow.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kt::graphics {
class CRenderer;
class CTextureManager;
} // namespace kt::graphics
namespace kt::gui {
class CDesktop;
}
namespace kt::sound {
class CAudioManager;
}

namespace kt::core {

class CApplication;
class CFontManager;
class CResourceDeclarations;
class CSystemIntegration;
class CTimeSystem;

// The one application of the process; null before it is constructed and after it is
// destroyed.
CApplication* GetApplication();

// The spine of the program: it owns the settings read from "game.xml", the resource
// declarations, the renderer, the GUI desktop and the window shell, and fixes the order
// of start-up, of each frame and draw step, of window-message handling, of activation,
// of screen-mode switches and of shut-down. The game derives from it and fills the hooks.
// Main thread only.
class CApplication {
public:
    enum EState : int32_t {
        StateCreated = 0,
        StateLoading = 1,
        StateLoadingInactive = 2, // loading while full screen and inactive
        StateRunning = 3,
        StateShuttingDown = 4,
    };

    // Reads "game.xml", makes the data folder and opens the log in it.
    CApplication();
    // Shuts down when that has not happened yet.
    virtual ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Hooks. The derived application sets its shell before the base Init.
    virtual bool Init();
    // Once; later calls do nothing.
    virtual void Shutdown();
    // Before the shell is asked to quit (the game saves here).
    virtual void OnQuit() {}
    // Handles the shell's current message.
    virtual void OnWindowMessage();
    virtual void OnScreenModeChanged(bool fullscreen, bool colour32, int width, int height) {}
    virtual void OnBeforeScreenModeChange(bool fullscreen, bool colour32, int width, int height) {}
    virtual void OnActivate(bool active) {}
    // Draws the GUI desktop.
    virtual void OnRender(graphics::CRenderer& renderer);
    virtual void OnUpdate() {}
    // Whether what plays now keeps to the sound device's wall clock, so that even a replay
    // run's frames wait for the pacer while it plays.
    virtual bool IsPlayingInWallTime() const { return false; }
    virtual void DoLoad();

    // The shell's main loop; returns when it ends.
    void Run();
    // OnQuit, then the loop ends after the current pass.
    void Quit();
    // Shuts down at the end of the next frame step, and the loop ends with that pass.
    void RequestShutdown();
    bool IsShutDown() const { return m_IsShutDown; }
    void Load();
    // One pass of the main loop: the frame step, then the draw step.
    void FrameStep();
    void RenderFrame();
    // The draw step for a window shown again (exposed), also while not activated: where no
    // compositor keeps its picture, it would stay black until the game is activated.
    void RenderExposedFrame();

    // Keeps width and height as the window size, then switches; true when the mode changed.
    bool SetScreenMode(bool fullscreen, bool colour32, int width, int height);
    void SetFrameRateLimit(int framesPerSecond);
    // A test run: plays the recorded input file from the first frame step on a game
    // clock that advances exactly one frame period (16 ms) per frame, so runs repeat;
    // once playback ends, writes the frame read back to framePath (a PPM picture; none
    // when empty) and quits. Set before Init.
    void SetReplayRun(const std::u16string& replayPath, const std::u16string& framePath);
    // Also keeps the frame a run of the replay's records up to that time (ms) would end
    // on, drawn as that run draws it, to framePath; none when records of that time and
    // later ones take effect in the same frame (the log says so).
    void AddReplayFrameAt(int32_t time, const std::u16string& framePath);
    // Frames the run does not keep are still drawn in full by the game, but none of their
    // pixels reach the back buffer or the window: for runs whose checks read only the
    // frames kept. Set before Init.
    void SetReplayRasterKeptOnly(bool keptOnly) { m_ReplayRasterKeptOnly = keptOnly; }
    void SetSystemIntegration(std::unique_ptr<CSystemIntegration> shell);
    CSystemIntegration* GetSystemIntegration() const { return m_SystemIntegration.get(); }

    // The window becomes the root at the desktop's next update.
    void SetRootWindow(const gui::CBaseWindowPtr& window);
    gui::CBaseWindowPtr GetRootWindow() const;
    // The innermost modal window, starting at the root.
    gui::CBaseWindowPtr GetTopWindow() const;

    // The pointer is kept inside the rectangle (logical coordinates) while enabled.
    void SetCursorClip(bool enabled, const CRect& rect);
    void UpdateActiveState();
    // Activated and not minimised.
    bool IsActive() const { return m_IsActivated && !m_IsMinimised; }
    void ClipCursorToGame();
    void ForwardToSystemIntegration(int id, bool value);
    // Gives the desktop the renderer's game area in window pixels: the back buffer is
    // stretched over the window whenever the two sizes differ.
    void UpdateDesktopViewport();
    // What the player must read even while message boxes are off (the game cannot start,
    // or will not keep their progress): logged as an error, then shown in a box; true
    // when the box was answered.
    bool TellPlayer(const std::string& message);

    graphics::CRenderer& GetRenderer() { return *m_Renderer; }
    gui::CDesktop& GetDesktop() { return *m_Desktop; }
    CSettingsGroup& GetSettings() { return *m_Settings; }
    CResourceDeclarations& GetResourceDeclarations() { return *m_ResourceDeclarations; }
    const std::u16string& GetDataFolder() const { return m_DataFolder; }
    const std::u16string& GetProduct() const { return m_Product; }
    const std::u16string& GetWindowTitle() const { return m_WindowTitle; }
    uint32_t GetDebugLevel() const { return m_DebugLevel; }
    void GetWindowSize(int& width, int& height) const;
    CTimeSystem& GetTimeManager();
    graphics::CTextureManager& GetTextureManager();
    CFontManager& GetFontManager();
    sound::CAudioManager& GetAudioManager();

private:
    class CRendererLink;
    class CCursorLink;

    bool ChangeScreenMode(bool fullscreen, bool colour32, int width, int height);
    CRect FitWindowSize(int width, int height);
    // After the window was switched: the size the window really has, where it differs.
    void TakeWindowSize(bool fullscreen, int& width, int& height);
    // The pointer in the window's client area; false while it is elsewhere, or recorded
    // input puts it.
    bool GetPointerInWindow(CPoint& client);
    // Moves made while the game was inactive went by unheard: the desktop is told where the
    // pointer rests in the window once it is active.
    void TellPointerPlace();
    // The point of the scene under the pointer while it is in the window; false else.
    bool GetPointerScenePoint(CPoint& logical);
    // Puts the pointer on that point of the scene as the window now shows it.
    void PutPointerOnScene(const CPoint& logical);
    // The window has a new size (a window manager acting late on a switch, or resizing it
    // later): the renderer is set up again for the size to draw for, and the desktop maps
    // clicks onto the picture as it is now laid out.
    void FollowClientSize();
    void DrawLetterbox();
    // The draw step, skipped while minimised, shut down or not activated.
    void DrawFrameIf(bool activated);
    // Pauses or resumes every sound and Flash movie, once each way.
    void PauseMedia(bool pause);
    bool IsKeyHeld(uint16_t virtualKey) const;
    // The replay run's part of a frame step and of a draw step.
    void StepReplayRun();
    void AdvanceFixedClock();
    // Writes the last frame and quits once playback has ended, on a frame rasterized.
    void FinishReplayRun();
    // Playback has ended and the run is not finished yet.
    bool IsReplayRunEnding() const;
    // The records delivered so far end a frame to keep at its time, not kept yet.
    bool IsReplayFrameAtDue() const;
    // Writes the frames due; after a draw, before the present.
    void KeepReplayFramesAt();
    // The frame read back, as a PPM picture; false, with the log saying why, when not.
    bool WriteReplayFrame(const std::u16string& path);

    int32_t m_State = StateCreated;
    std::u16string m_Company;
    std::u16string m_Product;
    uint32_t m_Version = 0;
    std::u16string m_FullVersion;
    std::u16string m_WindowTitle;
    CSettingsGroupPtr m_Settings;
    std::unique_ptr<CResourceDeclarations> m_ResourceDeclarations;
    std::unique_ptr<CSystemIntegration> m_SystemIntegration;
    std::unique_ptr<CRendererLink> m_RendererLink; // outlives the renderer
    std::unique_ptr<graphics::CRenderer> m_Renderer;
    std::unique_ptr<gui::CDesktop> m_Desktop;
    std::unique_ptr<CCursorLink> m_CursorLink;
    bool m_IsMinimised = false;
    bool m_IsActivated = true;
    // Set by session notices, which no source on this system sends.
    bool m_IsSessionLocked = false;
    bool m_IsActive = true;
    // Deactivated since the last frame drawn.
    bool m_InactiveFrameOwed = false;
    bool m_MediaPaused = false;
    uint32_t m_DebugLevel = 0;
    CRect m_CursorClipRect;
    bool m_CursorClipEnabled = false;
    bool m_IsShutDown = false;
    bool m_QuitAfterFrame = false;
    std::u16string m_DataFolder;
    // Why the start cannot go on ("game.xml" missing, damaged or naming no game); Init
    // shows it and fails.
    std::string m_StartProblem;
    std::u16string m_ReplayRunPath;
    std::u16string m_ReplayFramePath;
    struct SReplayFrameAt {
        int32_t Time;
        std::u16string Path;
        bool Kept;
    };
    std::vector<SReplayFrameAt> m_ReplayFramesAt;
    CPoint m_ReplayFrameSize;
    int m_ReplayRunState = 0; // none, waiting for the first frame, playing, done
    bool m_ReplayRasterKeptOnly = false;
    bool m_FrameRasterized = true; // the frame being drawn reaches the back buffer
    // Read by the time system's clock, which outlives the application.
    std::shared_ptr<std::atomic<int64_t>> m_FixedClock;
    int m_WindowWidth = 1024;
    int m_WindowHeight = 768;
    // The size the last switch asked of the window (fitted, or the display mode matched).
    int m_AskedWidth = 0;
    int m_AskedHeight = 0;
};

} // namespace kt::core
