#include "platform/x11/KeyboardFocus.h"

#include "platform/x11/X11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/x11/RequestsSucceed.h"
#include "platform/x11/WindowManagerCheck.h"
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// SDL holds back the news of a focus lost (and of one gained right after a mode change)
// this long; told again only after it, the news is not held back for ever.
constexpr uint32_t kSdlFocusDelayMs = 250;

EFocusKind ReadFocusKind(Display* display, Window handle, Window root)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None)
        return EFocusKind::Nobody;
    if (focus == PointerRoot)
        return EFocusKind::UnderPointer;
    if (focus == root)
        return EFocusKind::Root;
    return focus == handle ? EFocusKind::Game : EFocusKind::OtherWindow;
}

// Down the windows under the pointer: the game's is one of them also inside a manager's
// frame. The server answers no child where the pointer is on another screen.
EPointerOver ReadPointerOver(Display* display, Window handle, Window root)
{
    Window at = root;
    Window topLevel = None;
    for (;;) {
        Window pointerRoot = None;
        Window child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        const bool sameScreen = XQueryPointer(display, at, &pointerRoot, &child, &rootX, &rootY, &x, &y, &mask);
        if (!sameScreen && at == root)
            return EPointerOver::OtherScreen;
        if (!sameScreen || child == None)
            break;
        if (child == handle)
            return EPointerOver::Game;
        if (at == root)
            topLevel = child;
        at = child;
    }
    return topLevel == None ? EPointerOver::Nothing : EPointerOver::Other;
}

SFocusState ReadFocusState(Display* display, Window handle, Window root)
{
    SFocusState state;
    state.Focus = ReadFocusKind(display, handle, root);
    state.Pointer = ReadPointerOver(display, handle, root);
    return state;
}

bool IsShown(Display* display, Window handle)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, handle, &attributes) != 0 && attributes.map_state == IsViewable;
}

// A window that stops showing meanwhile cannot take the focus: that is no fault of the
// program's. The focus the game sets goes to the pointer once its window goes.
bool SetFocus(Display* display, Window target, int revert = RevertToPointerRoot)
{
    return RequestsSucceed(display, [&] { XSetInputFocus(display, target, revert, CurrentTime); });
}

bool MoveFocus(Display* display, EFocusMove move)
{
    return move == EFocusMove::HandToPointer && SetFocus(display, PointerRoot);
}

// The server's news of a focus set on the window or taken from it, sent through the server
// so that it comes in behind every event the server made before.
void TellSdl(Display* display, Window handle, bool gained)
{
    XEvent news{};
    news.xfocus.type = gained ? FocusIn : FocusOut;
    news.xfocus.display = display;
    news.xfocus.window = handle;
    news.xfocus.mode = NotifyNormal;
    news.xfocus.detail = NotifyNonlinear;
    XSendEvent(display, handle, False, FocusChangeMask, &news);
    XFlush(display);
}

// SDL is told when the keys changed hands, and again where it still has it wrong.
void KeepSdlTold(SDL_Window* window, Display* display, Window handle, bool changed, bool keys,
                 SKeyboardFocusWatch& watch)
{
    const bool sdlHasKeys = SDL_GetKeyboardFocus() == window;
    const uint32_t now = SDL_GetTicks();
    if (keys == sdlHasKeys && !changed)
        return;
    if (!changed && now - watch.ToldAt < kSdlFocusDelayMs)
        return;
    if (!keys && !sdlHasKeys)
        return;
    TellSdl(display, handle, keys);
    watch.ToldAt = now;
}

} // namespace

std::optional<bool> FollowKeyboardFocus(SDL_Window* window, SKeyboardFocusWatch& watch, bool clicked)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return std::nullopt;
    const auto [display, handle, root] = *x11;
    const Window manager = ManagerCheckWindow(display, root);
    const bool managed = HasWindowManager(display, root);
    const bool viewable = IsShown(display, handle);
    SFocusState state = ReadFocusState(display, handle, root);
    NoteKeyHolder(state, watch.HeldLast);
    if (viewable) {
        const EFocusMove move = DecideFocusMove(state, managed, watch.HeldLast, clicked);
        if (MoveFocus(display, move)) {
            state = AfterMove(state, move);
            NoteKeyHolder(state, watch.HeldLast);
        }
    }
    // A manager tells of every focus it sets; the news it cannot give is told when it
    // starts or ends, and while the pointer hands the keys over (as a manager replaced by
    // another may leave them) or did at the last look.
    const bool managerChanged = !watch.Looked || managed != watch.ManagerRan;
    const bool pointerHands = PointerHandsKeys(state) || (watch.Looked && PointerHandsKeys(watch.Seen));
    if (viewable && (!managed || managerChanged || pointerHands))
        KeepSdlTold(window, display, handle, managerChanged || state != watch.Seen, KeysGoToGame(state), watch);
    watch.Looked = true;
    watch.ManagerRan = managed;
    watch.Manager = manager;
    watch.Seen = state;
    return managed;
}

void GiveFocusBackAfterBox(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11 || !IsShown(x11->display, x11->handle))
        return;
    MoveFocus(x11->display, DecideFocusMove(ReadFocusState(x11->display, x11->handle, x11->root),
                                            HasWindowManager(x11->display, x11->root), true, false));
}

void TellSdlKeysCame()
{
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GL_GetCurrentWindow() : nullptr;
    if (const std::optional<SX11Window> x11 = FindX11Window(window))
        TellSdl(x11->display, x11->handle, true);
}

void ShowWithoutTakingFocus(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11) {
        SDL_ShowWindow(window);
        return;
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x11->display, &focus, &revert);
    SDL_ShowWindow(window);
    if (HasWindowManager(x11->display, x11->root))
        return;
    Window now = None;
    int nowRevert = 0;
    XGetInputFocus(x11->display, &now, &nowRevert);
    // Where the window that had it went meanwhile, the keys go to the pointer.
    if (now == x11->handle && focus != x11->handle && !SetFocus(x11->display, focus, revert))
        SetFocus(x11->display, PointerRoot);
}

void LeaveFocusToPointer(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11 || HasWindowManager(x11->display, x11->root))
        return;
    if (ReadFocusKind(x11->display, x11->handle, x11->root) == EFocusKind::Game)
        SetFocus(x11->display, PointerRoot);
}

#else

std::optional<bool> FollowKeyboardFocus(SDL_Window*, SKeyboardFocusWatch&, bool)
{
    return std::nullopt;
}

void GiveFocusBackAfterBox(SDL_Window*) {}

void TellSdlKeysCame() {}

void ShowWithoutTakingFocus(SDL_Window* window)
{
    SDL_ShowWindow(window);
}

void LeaveFocusToPointer(SDL_Window*) {}

#endif

} // namespace kt::platform
