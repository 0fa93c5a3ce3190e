// A modifier pressed while another client holds the keyboard (as a window manager's grab
// takes Super, or Ctrl with Alt) never reaches SDL, and SDL passes over the focus the grab
// moves: once the grab ends, the modifier still held, SDL tells the next key with no
// modifier. The key is a chord all the same, as the X server says; and a modifier let go
// under the grab makes none, though SDL never heard it go. Keys and a grab of the test's
// own display.
// The test framework before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "platform/shell/EventPump.h"
#include "platform/shell/KeyState.h"
#include "platform/window/Window.h"
#include "platform/x11/X11Window.h"
#include "tests/platform/XServerInput.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <memory>
#include <optional>
#include <string>

namespace kt::platform {
namespace {

// Only a run gone wrong waits this long.
constexpr uint32_t kLimitMs = 30000;

// Waits for news from the server on the window's connection, or a short while (news
// already read in waits in the connection's own queue). Not SDL's wait, which sends the
// window a message from a second connection.
void AwaitServer(Display* display)
{
    pollfd server{ConnectionNumber(display), POLLIN, 0};
    ::poll(&server, 1, 100);
}

// Takes the window's messages till the key's release: whether its press was a chord,
// nothing where the press never came.
std::optional<bool> PressWasChord(EventPump& pump, Display* display, uint16_t key)
{
    std::optional<bool> chord;
    const uint32_t limit = SDL_GetTicks() + kLimitMs;
    WindowMessage message;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), limit)) {
        if (!pump.Next(message)) {
            AwaitServer(display);
            continue;
        }
        if (message.wParam != key)
            continue;
        // With Alt, a system key's (as Windows tells Alt+key).
        const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
        if (down && !chord)
            chord = IsChordKeyMessage();
        if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP)
            break;
    }
    return chord;
}

// The window shown, with the keyboard's focus.
bool FocusWhenShown(const SX11Window& x11)
{
    const uint32_t limit = SDL_GetTicks() + kLimitMs;
    XWindowAttributes attributes{};
    SDL_Event passed;
    while (XGetWindowAttributes(x11.display, x11.handle, &attributes) && attributes.map_state != IsViewable &&
           !SDL_TICKS_PASSED(SDL_GetTicks(), limit)) {
        while (SDL_PollEvent(&passed)) {
        }
        AwaitServer(x11.display);
    }
    if (attributes.map_state != IsViewable)
        return false;
    XSetInputFocus(x11.display, x11.handle, RevertToPointerRoot, CurrentTime);
    XSync(x11.display, False);
    return true;
}

TEST(ServerKeyModifiersTest, AModifierPressedUnderAnotherClientsGrabMakesAChord)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "holds keys and grabs the keyboard of the display: runs on a display of its own";
    CWindow window;
    std::string error;
    if (!window.Create("grabbed modifier test", 100, 80, false, error))
        GTEST_SKIP() << "no display: " << error;
    const std::optional<SX11Window> x11 = FindX11Window(window.GetSdlWindow());
    ASSERT_TRUE(x11);
    ASSERT_TRUE(FocusWhenShown(*x11)) << "the window never showed";
    // The client that grabs, as a window manager does for its hot keys and menus.
    const std::unique_ptr<Display, int (*)(Display*)> grabbing(XOpenDisplay(nullptr), &XCloseDisplay);
    Display* grabber = grabbing.get();
    ASSERT_NE(grabber, nullptr);
    EventPump pump;
    const auto grab = [&] {
        ASSERT_EQ(XGrabKeyboard(grabber, DefaultRootWindow(grabber), False, GrabModeAsync, GrabModeAsync, CurrentTime),
                  GrabSuccess);
        XSync(grabber, False);
    };
    const auto ungrab = [&] {
        XUngrabKeyboard(grabber, CurrentTime);
        XSync(grabber, False);
    };
    // Pressed under the grab and held on, or pressed before it (SDL hears that) and let go
    // under it.
    const struct {
        const char* Modifier;
        bool LetGoUnderGrab;
        const char* Key;
        uint16_t Code;
        bool Chord;
    } cases[] = {
        {"Control_L", false, "Escape", VK_ESCAPE, true},
        // Alt+Escape is a window manager's own key.
        {"Alt_L", false, "Return", VK_RETURN, true},
        {"Super_L", false, "Escape", VK_ESCAPE, true},
        {"ISO_Level3_Shift", false, "Escape", VK_ESCAPE, false},
        {"Shift_L", false, "Return", VK_RETURN, false},
        {"Control_L", true, "Escape", VK_ESCAPE, false},
        {"Super_L", true, "Return", VK_RETURN, false},
    };
    for (const auto& c : cases) {
        if (c.LetGoUnderGrab) {
            ASSERT_TRUE(testing::HoldKey(window, c.Modifier, true));
            grab();
            ASSERT_TRUE(testing::HoldKey(window, c.Modifier, false));
            ungrab();
        } else {
            grab();
            if (!testing::HoldKey(window, c.Modifier, true))
                GTEST_SKIP() << "no X test extension";
            ungrab();
        }
        ASSERT_TRUE(testing::HoldKey(window, c.Key, true));
        ASSERT_TRUE(testing::HoldKey(window, c.Key, false));
        if (!c.LetGoUnderGrab) {
            ASSERT_TRUE(testing::HoldKey(window, c.Modifier, false));
        }
        const std::optional<bool> chord = PressWasChord(pump, x11->display, c.Code);
        ASSERT_TRUE(chord) << c.Key << " never reached the window";
        EXPECT_EQ(*chord, c.Chord) << c.Key << " typed with " << c.Modifier
                                   << (c.LetGoUnderGrab ? " let go" : " pressed") << " under a grab";
    }
}

} // namespace
} // namespace kt::platform
