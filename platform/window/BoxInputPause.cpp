#include "platform/window/BoxInputPause.h"

#include "platform/window/MainWindowPointer.h"
#include "platform/x11/KeptWindowPicture.h"
#include "platform/x11/KeyboardFocus.h"
#include "platform/x11/ServerWindowSize.h"
#include "platform/x11/WindowId.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace kt::platform {
namespace {

// Read on any thread: a box raised where no window is current names this one.
std::atomic<unsigned long> g_OfferedOwner{0};

// Set and called on the window's thread only.
std::function<void()> g_RepaintWhileBoxWaits;

std::mutex g_WatchersLock;
std::vector<std::pair<const void*, std::function<void()>>> g_Watchers;

void TellWatchers()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(g_WatchersLock);
        for (const auto& watcher : g_Watchers)
            calls.push_back(watcher.second);
    }
    for (const auto& call : calls)
        call();
}

// Only the thread that draws the window may touch it and its events; a box raised on
// another thread leaves the window to that one.
SDL_Window* WindowOfThisThread()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GL_GetCurrentWindow() : nullptr;
}

// Of the key and pointer events, keeps only the first release of each button in the mask
// (clearing it there); every other event stays.
int KeepOnlyReleasesOfHeld(void* heldButtons, SDL_Event* event)
{
    if (event->type < SDL_KEYDOWN || event->type > SDL_MOUSEWHEEL)
        return 1;
    auto& held = *static_cast<uint32_t*>(heldButtons);
    if (event->type != SDL_MOUSEBUTTONUP || (held & SDL_BUTTON(event->button.button)) == 0)
        return 0;
    held &= ~SDL_BUTTON(event->button.button);
    return 1;
}

// Takes out the window's exposures, counting them; every other event stays for after the box.
int TakeExposures(void* exposed, SDL_Event* event)
{
    if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_EXPOSED)
        return 1;
    ++*static_cast<int*>(exposed);
    return 0;
}

} // namespace

CBoxInputPause::CBoxInputPause()
{
    SDL_Window* window = WindowOfThisThread();
    if (!window)
        return;
    m_Window = window;
    TellWatchers();
    // Before the box covers any of it.
    if (!g_RepaintWhileBoxWaits)
        m_KeptPicture = std::make_unique<CKeptWindowPicture>(window);
    m_HadFocus = SDL_GetKeyboardFocus() == window;
    m_HeldButtons = SDL_GetMouseState(nullptr, nullptr);
    // SDL holds the pointer by itself while it knows of a button held: with the release
    // not taken yet, that is while the box waits.
    if (const char* autoCapture = SDL_GetHint(SDL_HINT_MOUSE_AUTO_CAPTURE)) {
        m_HadAutoCapture = true;
        m_AutoCapture = autoCapture;
    }
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_CaptureMouse(SDL_FALSE);
    if (const SDL_Rect* confinement = SDL_GetWindowMouseRect(window)) {
        m_Confined = true;
        m_Confinement[0] = confinement->x;
        m_Confinement[1] = confinement->y;
        m_Confinement[2] = confinement->w;
        m_Confinement[3] = confinement->h;
        SDL_SetWindowMouseRect(window, nullptr);
    }
    m_MouseGrab = SDL_GetWindowMouseGrab(window) == SDL_TRUE;
    m_KeyboardGrab = SDL_GetWindowKeyboardGrab(window) == SDL_TRUE;
    if (m_MouseGrab)
        SDL_SetWindowMouseGrab(window, SDL_FALSE);
    if (m_KeyboardGrab)
        SDL_SetWindowKeyboardGrab(window, SDL_FALSE);
}

CBoxInputPause::~CBoxInputPause()
{
    auto* window = static_cast<SDL_Window*>(m_Window);
    if (!window)
        return;
    // Every event the server made while the box waited is in SDL's queue after this.
    SyncWithServer(window);
    SDL_PumpEvents();
    // A button held when the box came and let go over the box: the window never heard
    // of the release, and SDL would pass over the next press as one it has already.
    if (ReportButtonsLetGo(window))
        SDL_PumpEvents();
    // The release of a button whose press the window took is kept, so that whoever counts
    // the buttons held hears it, and takes the next press as the click it is.
    SDL_FilterEvents(&KeepOnlyReleasesOfHeld, &m_HeldButtons);
    // The pointer is where the player left it answering the box, and the buttons are
    // as they are now.
    RereadMainWindowPointer();
    if (m_HadFocus)
        GiveFocusBackAfterBox(window);
    if (m_MouseGrab)
        SDL_SetWindowMouseGrab(window, SDL_TRUE);
    if (m_KeyboardGrab)
        SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    if (m_Confined) {
        const SDL_Rect confinement{m_Confinement[0], m_Confinement[1], m_Confinement[2], m_Confinement[3]};
        SDL_SetWindowMouseRect(window, &confinement);
    }
    if (m_HadAutoCapture)
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, m_AutoCapture.c_str());
    else
        SDL_ResetHint(SDL_HINT_MOUSE_AUTO_CAPTURE);
}

unsigned long CBoxInputPause::OwnerX11Window() const
{
    if (!m_Window)
        return g_OfferedOwner.load();
    // A window not shown (not yet, or no more) is no place for a box to stand by: a manager
    // would put the box where that window is or was, and keep it to that window's focus.
    auto* window = static_cast<SDL_Window*>(m_Window);
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0 ? 0 : X11WindowId(window);
}

unsigned long CBoxInputPause::ProgramX11Window() const
{
    return m_Window ? X11WindowId(static_cast<SDL_Window*>(m_Window)) : g_OfferedOwner.load();
}

int CBoxInputPause::EventsFd() const
{
    return Repaints() ? X11ConnectionOf(static_cast<SDL_Window*>(m_Window)) : -1;
}

bool CBoxInputPause::Repaints() const
{
    return m_Window && (g_RepaintWhileBoxWaits || (m_KeptPicture && m_KeptPicture->IsKept()));
}

void CBoxInputPause::TakeEventsWhileWaiting()
{
    if (!Repaints())
        return;
    SDL_PumpEvents();
    int exposed = 0;
    SDL_FilterEvents(&TakeExposures, &exposed);
    if (exposed == 0)
        return;
    if (g_RepaintWhileBoxWaits)
        g_RepaintWhileBoxWaits();
    else
        m_KeptPicture->PutBack();
}

void SetRepaintWhileBoxWaits(std::function<void()> repaint)
{
    g_RepaintWhileBoxWaits = std::move(repaint);
}

void OfferAsBoxOwner(SDL_Window* window)
{
    g_OfferedOwner = X11WindowId(window);
}

void WithdrawAsBoxOwner(SDL_Window* window)
{
    unsigned long offered = X11WindowId(window);
    if (offered != 0)
        g_OfferedOwner.compare_exchange_strong(offered, 0);
}

void WatchBoxInputPause(const void* owner, std::function<void()> letGo)
{
    std::lock_guard<std::mutex> lock(g_WatchersLock);
    for (auto& watcher : g_Watchers) {
        if (watcher.first == owner) {
            watcher.second = std::move(letGo);
            return;
        }
    }
    g_Watchers.emplace_back(owner, std::move(letGo));
}

void UnwatchBoxInputPause(const void* owner)
{
    std::lock_guard<std::mutex> lock(g_WatchersLock);
    for (auto it = g_Watchers.begin(); it != g_Watchers.end(); ++it) {
        if (it->first == owner) {
            g_Watchers.erase(it);
            return;
        }
    }
}

} // namespace kt::platform
