#pragma once
#include <optional>
#include <string>

struct SDL_Window;

namespace kt::platform {

// The program's one SDL window with its OpenGL 3.3 core context. Full screen is the
// desktop-sized kind: the display mode never changes, the device layer scales its back
// buffer onto the window instead.
class CWindow {
public:
    CWindow() = default;
    ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Where a window shows on the screen: the outer top left corner of its frame, as a
    // window manager takes a place a new window asks for (the client area's where none
    // frames it).
    struct SFramePlace {
        int X = 0, Y = 0;
    };
    // Opens the window with the given client size and makes its context current; without
    // a place, centred on the display. Unshown where asked, until Show. False, with the
    // reason in error, when video, the window or the context fails.
    bool Create(const std::string& title, int width, int height, bool fullscreen, std::string& error,
                const std::optional<SFramePlace>& place = std::nullopt, bool shown = true);
    // Shows a window made unshown, at the client size and frame place given: a window
    // manager frames it there.
    void Show(int width, int height, const SFramePlace& place);
    // Shows a window made unshown as it stands.
    void Show();
    // Sizes and places a window, shown or not (a manager frames an unshown one there once
    // it shows).
    void Place(int width, int height, const SFramePlace& place);
    void Destroy();
    bool IsOpen() const { return m_Window != nullptr; }
    // Made and not hidden (a window may be made unshown, to show once it is drawn).
    bool IsShown() const;
    // Another program destroyed the window: a request on it failed since. It stays open
    // here until Destroy, which then ends it quietly.
    bool IsLost() const;

    // The title whole (UTF-8), as set; the window system is given what it can show.
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_Title; }

    // Asks for full screen or a window; true where asked (the window manager carries it
    // out in its own time, or not at all: see CoversDisplay).
    bool SetFullscreen(bool fullscreen);
    // Full screen was asked last.
    bool IsFullscreen() const;
    // Whether the window covers its display, its client area at the display's corner
    // with its size (no frame showing): what full screen is, whoever made it so.
    // Nothing where it does not show, or the display server is not asked.
    std::optional<bool> CoversDisplay() const;
    void SetClientSize(int width, int height);
    // The sizes the window really has, which after a full-screen switch may not be the
    // ones asked for. In window coordinates, as the mouse reports them.
    void GetClientSize(int& width, int& height) const;
    // In pixels of the OpenGL drawable (differs from the client size on scaled displays).
    void GetDrawableSize(int& width, int& height) const;

    bool MakeCurrent();
    // 0 presents at once; 1 waits for the vertical retrace.
    void SetSwapInterval(int interval);
    void SwapBuffers();

    SDL_Window* GetSdlWindow() const { return m_Window; }

private:
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr; // SDL_GLContext
    bool m_VideoStarted = false;
    unsigned long m_LossWatch = 0;
    std::string m_Title;
};

} // namespace kt::platform
