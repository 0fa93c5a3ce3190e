// The test framework before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "platform/shell/EventPump.h"
#include "platform/window/MainWindowPointer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"
#include "platform/x11/ServerWindowSize.h"
#include "platform/x11/WindowManager.h"
#include "platform/x11/X11Window.h"
#include "tests/platform/XServerInput.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kt::platform {
namespace {

// The main window at the top left corner of the screen, the pointer at 70, 90 on it.
class MainWindowPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        if (!window.Create("pointer test", 200, 150, false, error))
            GTEST_SKIP() << "no display: " << error;
        ASSERT_TRUE(window.MakeCurrent());
        SetWindowPosition(window, 0, 0);
        SDL_WarpMouseGlobal(70, 90);
    }

    CWindow window;
};

// The clicks the pump makes of what the server sends, the first two, press and release;
// every message before them is shown to `taken`.
std::vector<WindowMessage> TakeClick(EventPump& pump,
                                     const std::function<void(const WindowMessage&)>& taken = nullptr)
{
    // A window manager may hold the click until it has given the window the focus; the
    // time limit only ends a run that went wrong.
    const uint32_t limit = SDL_GetTicks() + 20000;
    std::vector<WindowMessage> clicks;
    WindowMessage message;
    while (clicks.size() < 2 && !SDL_TICKS_PASSED(SDL_GetTicks(), limit)) {
        // A short sleep, not SDL's wait: SDL ends a wait by sending the window an X message
        // from a second connection; under a window manager that send met BadWindow once,
        // and Xlib ends the program on any error.
        if (!pump.Next(message)) {
            SDL_Delay(5);
            continue;
        }
        if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP)
            clicks.push_back(message);
        else if (taken && clicks.empty())
            taken(message);
    }
    return clicks;
}

// Moves the pointer there (screen coordinates) and lets the pump take what SDL makes of it.
void MovePointerTold(EventPump& pump, testing::CXTestPointer& pointer, int x, int y)
{
    ASSERT_TRUE(pointer.MoveTo(x, y));
    WindowMessage message;
    while (pump.Next(message)) {
    }
}

// A click where the pointer is lands at x, y of the window, its press and its release;
// `movedThere` says whether the last move told before it was to there.
void ExpectClickAt(EventPump& pump, testing::CXTestPointer& pointer, int x, int y, bool* movedThere = nullptr)
{
    ASSERT_TRUE(pointer.Click());
    const std::vector<WindowMessage> clicks = TakeClick(pump, [&](const WindowMessage& taken) {
        if (movedThere && taken.message == WM_MOUSEMOVE)
            *movedThere = taken.lParam == MakeLParam(x, y);
    });
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].lParam, MakeLParam(x, y));
    EXPECT_EQ(clicks[1].lParam, MakeLParam(x, y));
}

// The player's move that the server carries out right after the next request of the
// window's connection has been answered.
testing::CXTestPointer* g_MoveAfterRequest = nullptr;
int g_MoveX = 0;
int g_MoveY = 0;

int MoveAfterRequest(Display*)
{
    if (testing::CXTestPointer* pointer = std::exchange(g_MoveAfterRequest, nullptr))
        pointer->MoveTo(g_MoveX, g_MoveY);
    return 0;
}

// The window moves under a pointer that stays, as at a switch of the screen mode: a move
// queued before the switch names a place in the window where it stood, and must not
// outweigh where the display server has the pointer afterwards.
TEST_F(MainWindowPointerTest, AfterTheWindowMovedThePointerIsWhereTheServerHasIt)
{
    SetWindowPosition(window, 20, 30);
    int left = 0;
    int top = 0;
    ASSERT_TRUE(GetWindowPosition(window, left, top));
    if (left != 20 || top != 30)
        GTEST_SKIP() << "a window manager placed the window at " << left << ", " << top;
    SDL_PumpEvents();
    SDL_Event stale{};
    stale.type = SDL_MOUSEMOTION;
    stale.motion.windowID = SDL_GetWindowID(window.GetSdlWindow());
    stale.motion.x = 70;
    stale.motion.y = 90;
    ASSERT_EQ(SDL_PushEvent(&stale), 1) << SDL_GetError();

    if (!RereadMainWindowPointer())
        GTEST_SKIP() << "the display server does not say where the pointer is";
    EventPump pump;
    WindowMessage message;
    WindowMessage lastMove;
    while (pump.Next(message)) {
        if (message.message == WM_MOUSEMOVE)
            lastMove = message;
    }
    int x = 0;
    int y = 0;
    ASSERT_TRUE(GetRememberedMainWindowPointer(x, y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    // The program hears of the move too, so what lies under the pointer is known there.
    EXPECT_EQ(lastMove.message, WM_MOUSEMOVE);
    EXPECT_EQ(lastMove.lParam, MakeLParam(50, 60));
}

// Moved by someone else (a window manager carrying out a switch; here the server asked
// directly, behind SDL's back): the pump's window event brings the pointer as the
// server has it, although no pointer event follows.
TEST_F(MainWindowPointerTest, AWindowMovedByOthersRereadsThePointer)
{
    EventPump pump;
    WindowMessage message;
    while (pump.Next(message)) {
    }
    if (!CoverAreaWithoutManager(window.GetSdlWindow(), 20, 30, 200, 150))
        GTEST_SKIP() << "a window manager runs, or the server is not asked";
    while (pump.Next(message)) {
    }
    int x = 0;
    int y = 0;
    ASSERT_TRUE(GetRememberedMainWindowPointer(x, y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
}

// A click made through the server after the window moved under the pointer, without a
// move: it lands where the pointer is in the window now, where it is drawn, and not where
// the window's last pointer event had it.
TEST_F(MainWindowPointerTest, TheFirstClickAfterTheWindowMovedIsWhereThePointerIsNow)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "real clicks need a display of their own (tests/support/own_display.sh)";
    testing::CXTestPointer pointer(window);
    if (!pointer.Available())
        GTEST_SKIP() << "the display has no X test extension";
    EventPump pump;
    // SDL hears of the pointer at 70, 90 of the window.
    MovePointerTold(pump, pointer, 70, 90);
    SetWindowPosition(window, 20, 30);
    int left = 0;
    int top = 0;
    ASSERT_TRUE(GetServerWindowPosition(window, left, top));
    if (left != 20 || top != 30)
        GTEST_SKIP() << "a window manager placed the window at " << left << ", " << top;
    if (!RereadMainWindowPointer())
        GTEST_SKIP() << "the display server does not say where the pointer is";

    ExpectClickAt(pump, pointer, 50, 60);
}

// The player moves the pointer while the game reads it after its window moved: the server
// carries the move out after the game asked where the pointer is and before it told SDL.
// The click that follows without another move lands where the pointer went, not where it
// was when asked (a menu's other button).
TEST_F(MainWindowPointerTest, APointerMovedWhileTheGameReadsItIsWhereTheNextClickLands)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "real clicks need a display of their own (tests/support/own_display.sh)";
    testing::CXTestPointer pointer(window);
    const std::optional<SX11Window> x11 = FindX11Window(window.GetSdlWindow());
    if (!pointer.Available() || !x11)
        GTEST_SKIP() << "the display has no X test extension";
    int left = 0;
    int top = 0;
    ASSERT_TRUE(GetServerWindowPosition(window, left, top));
    EventPump pump;
    MovePointerTold(pump, pointer, left + 70, top + 90);

    g_MoveAfterRequest = &pointer;
    g_MoveX = left + 120;
    g_MoveY = top + 100;
    const auto before = XSetAfterFunction(x11->display, &MoveAfterRequest);
    const bool reread = RereadMainWindowPointer();
    XSetAfterFunction(x11->display, before);
    ASSERT_EQ(g_MoveAfterRequest, nullptr) << "the game asked the server nothing";
    if (!reread)
        GTEST_SKIP() << "the display server does not say where the pointer is";

    ExpectClickAt(pump, pointer, 120, 100);
}

// Another client holds the pointer (a window manager's menu, its window switcher, a drag)
// and the pointer moves meanwhile: once it lets go, the window is told the pointer came in
// where it now is, which SDL takes for no move. The move and the click that follows there
// without another are where the pointer is, not where it was before the grab.
TEST_F(MainWindowPointerTest, ThePointerComingInAfterAnotherClientsGrabIsWhereItClicks)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "real clicks need a display of their own (tests/support/own_display.sh)";
    testing::CXTestPointer pointer(window);
    if (!pointer.Available())
        GTEST_SKIP() << "the display has no X test extension";
    int left = 0;
    int top = 0;
    ASSERT_TRUE(GetServerWindowPosition(window, left, top));
    EventPump pump;
    MovePointerTold(pump, pointer, left + 70, top + 90);

    const std::unique_ptr<Display, int (*)(Display*)> grabbing(XOpenDisplay(nullptr), &XCloseDisplay);
    Display* grabber = grabbing.get();
    ASSERT_NE(grabber, nullptr);
    ASSERT_EQ(XGrabPointer(grabber, DefaultRootWindow(grabber), False, PointerMotionMask, GrabModeAsync,
                           GrabModeAsync, 0, 0, CurrentTime),
              GrabSuccess);
    XSync(grabber, False);
    ASSERT_TRUE(pointer.MoveTo(left + 40, top + 30));
    XUngrabPointer(grabber, CurrentTime);
    XSync(grabber, False);

    bool movedThere = false;
    ExpectClickAt(pump, pointer, 40, 30, &movedThere);
    EXPECT_TRUE(movedThere) << "no move to where the pointer came in";
}

} // namespace
} // namespace kt::platform
