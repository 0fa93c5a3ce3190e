// The test framework before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "platform/window/Window.h"
#include "platform/x11/WindowLossWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kt::platform {
namespace {

std::string Hex(unsigned long id)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// The game's window watched for its loss, on the display connection SDL drew it with.
class WindowLossWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        if (!window.Create("loss watch test", 200, 150, false, error))
            GTEST_SKIP() << "no display: " << error;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window.GetSdlWindow(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
            GTEST_SKIP() << "not on an X display";
        display = info.info.x11.display;
        handle = info.info.x11.window;
        TakeErrorsLetPass();
    }

    // A window of the same connection that is gone by the time it is asked about.
    Window GoneWindow()
    {
        const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(display, gone);
        XSync(display, False);
        return gone;
    }

    CWindow window;
    Display* display = nullptr;
    Window handle = 0;
};

// A "no window" error on another resource is let pass, and said with its request and
// resource; one on the game's own window marks it lost, as before.
TEST_F(WindowLossWatchTest, AnErrorOnAnotherWindowIsSaidAndOneOnTheGamesMarksItLost)
{
    const Window gone = GoneWindow();
    XWindowAttributes attributes;
    XGetWindowAttributes(display, gone, &attributes);
    XSync(display, False);
    const std::vector<std::string> lines = TakeErrorsLetPass();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("BadWindow"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("X_GetWindowAttributes"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(Hex(gone)), std::string::npos) << lines[0];
    EXPECT_FALSE(window.IsLost()) << "the game's window is there";
    EXPECT_TRUE(TakeErrorsLetPass().empty()) << "said once";

    // Destroyed from outside, as another program closing it does.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, handle);
    XSync(other, False);
    XCloseDisplay(other);
    XGetWindowAttributes(display, handle, &attributes);
    XSync(display, False);
    EXPECT_TRUE(window.IsLost());
    EXPECT_TRUE(TakeErrorsLetPass().empty()) << "the game's own window is no other resource";
}

} // namespace
} // namespace kt::platform
