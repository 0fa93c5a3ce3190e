#include "platform/window/Window.h"

#include "platform/process/SharedLibrary.h"
#include "platform/window/BoxInputPause.h"
#include "platform/window/Screen.h"
#include "platform/x11/KeyboardFocus.h"
#include "platform/x11/ServerInputFilter.h"
#include "platform/x11/ServerWindowSize.h"
#include "platform/x11/WindowLossWatch.h"
#include "platform/x11/WindowManager.h"
#include "platform/x11/WindowTitle.h"

#include <SDL.h>

namespace kt::platform {
namespace {

// The display the window is on, as the screen's pixels.
bool DisplayBoundsOf(SDL_Window* window, SDL_Rect& bounds)
{
    const int display = SDL_GetWindowDisplayIndex(window);
    return SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0;
}

// A full-screen request on X11 is carried out by a window manager; where none runs, or
// one that offers no full screen of its own, the window is made to cover its display here.
void CoverDisplay(SDL_Window* window)
{
    SDL_Rect bounds;
    if (DisplayBoundsOf(window, bounds))
        CoverAreaForManager(window, bounds.x, bounds.y, bounds.w, bounds.h);
}

} // namespace

CWindow::~CWindow()
{
    Destroy();
}

bool CWindow::Create(const std::string& title, int width, int height, bool fullscreen, std::string& error,
                     const std::optional<SFramePlace>& place, bool shown)
{
    Destroy();
    // Not SDL_InitSubSystem alone: when the display cannot be reached, SDL falls back to
    // a driver that draws into nothing and the program would run unseen.
    if (!StartVideo(error))
        return false;
    m_VideoStarted = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The device draws into its own back buffer; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // Shown below, once the focus it would take is known.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Placed before it shows: a manager frames it there, never first somewhere else.
    const int x = place ? place->X : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = place ? place->Y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    m_Window = SDL_CreateWindow(TitleForSdl(title).c_str(), x, y, width, height, flags);
    if (!m_Window) {
        error = std::string("window: ") + SDL_GetError();
        Destroy();
        return false;
    }
    CorrectInputByServer(m_Window);
    if (fullscreen)
        FreeSizeForFullscreen(m_Window);
    m_Title = title;
    SetTitleProperties(m_Window, title);
    if (shown)
        Show();
    m_LossWatch = WatchWindowLoss(m_Window);
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
        Destroy();
        return false;
    }
    // The OpenGL libraries and the driver the context loaded are unloaded with the window,
    // while blocks they hand out live on: the leak checker would report them with no
    // library to name.
    KeepLoadedLibraries();
    // Made smaller than the display (a smaller mode, shown stretched), it would stay so.
    if (fullscreen)
        CoverDisplay(m_Window);
    return MakeCurrent();
}

void CWindow::Show(int width, int height, const SFramePlace& place)
{
    Place(width, height, place);
    Show();
}

void CWindow::Show()
{
    if (!m_Window)
        return;
    ShowWithoutTakingFocus(m_Window);
    // A box stands by a window only once it shows: by one unshown a manager would put the
    // box where nothing is, and keep it to that window's focus.
    OfferAsBoxOwner(m_Window);
}

void CWindow::Place(int width, int height, const SFramePlace& place)
{
    if (!m_Window)
        return;
    // Each change waits on the server (and on a manager): made only where it changes.
    int nowWidth = 0;
    int nowHeight = 0;
    SDL_GetWindowSize(m_Window, &nowWidth, &nowHeight);
    if (nowWidth != width || nowHeight != height)
        SDL_SetWindowSize(m_Window, width, height);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(m_Window, &x, &y);
    if (x != place.X || y != place.Y)
        SDL_SetWindowPosition(m_Window, place.X, place.Y);
}

void CWindow::Destroy()
{
    if (m_Window && !IsWindowLost(m_Window))
        LeaveFocusToPointer(m_Window);
    if (m_Window)
        PrepareLostWindowEnd(m_Window);
    if (m_Context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
        m_Context = nullptr;
    }
    if (m_Window) {
        WithdrawAsBoxOwner(m_Window);
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    if (m_LossWatch) {
        UnwatchWindowLoss(m_LossWatch);
        m_LossWatch = 0;
    }
    if (m_VideoStarted) {
        StopVideo();
        m_VideoStarted = false;
    }
}

void CWindow::SetTitle(const std::string& title)
{
    m_Title = title;
    if (!m_Window)
        return;
    SDL_SetWindowTitle(m_Window, TitleForSdl(title).c_str());
    SetTitleProperties(m_Window, title);
}

bool CWindow::SetFullscreen(bool fullscreen)
{
    if (!m_Window)
        return false;
    // Also where the manager switched by itself: its full screen fills the screen only
    // once the window's size is free.
    if (fullscreen)
        FreeSizeForFullscreen(m_Window);
    else
        UncoverArea(m_Window);
    if (fullscreen != IsFullscreen() &&
        SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    if (fullscreen)
        CoverDisplay(m_Window);
    return true;
}

std::optional<bool> CWindow::CoversDisplay() const
{
    SDL_Rect bounds;
    if (!m_Window || !DisplayBoundsOf(m_Window, bounds))
        return std::nullopt;
    return CoversArea(m_Window, bounds.x, bounds.y, bounds.w, bounds.h);
}

bool CWindow::IsLost() const
{
    return m_Window && IsWindowLost(m_Window);
}

bool CWindow::IsShown() const
{
    return m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_HIDDEN) == 0;
}

bool CWindow::IsFullscreen() const
{
    return m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void CWindow::SetClientSize(int width, int height)
{
    if (m_Window)
        SDL_SetWindowSize(m_Window, width, height);
}

void CWindow::GetClientSize(int& width, int& height) const
{
    width = height = 0;
    if (m_Window && !ReadServerWindowSize(m_Window, width, height))
        SDL_GetWindowSize(m_Window, &width, &height);
}

void CWindow::GetDrawableSize(int& width, int& height) const
{
    width = height = 0;
    // Where the server is asked, window and drawable have the same pixels.
    if (m_Window && !ReadServerWindowSize(m_Window, width, height))
        SDL_GL_GetDrawableSize(m_Window, &width, &height);
}

bool CWindow::MakeCurrent()
{
    return m_Window && m_Context && SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context)) == 0;
}

void CWindow::SetSwapInterval(int interval)
{
    if (m_Context)
        SDL_GL_SetSwapInterval(interval);
}

void CWindow::SwapBuffers()
{
    if (m_Window)
        SDL_GL_SwapWindow(m_Window);
}

} // namespace kt::platform
