// The test framework before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "platform/x11/WindowManagerCheck.h"
#include "tests/platform/XServerInput.h"

#include <X11/Xatom.h>

namespace kt::platform {
namespace {

// The root window's check property names the window of each case, as a window manager
// would; the cases change the root window, so they run on a display of their own with
// no manager.
class WindowManagerCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing::OwnsDisplay())
            GTEST_SKIP() << "the root window is changed: a display of its own is needed (tests/support/own_display.sh)";
        display = XOpenDisplay(nullptr);
        if (!display)
            GTEST_SKIP() << "no X display";
        if (HasWindowManager(display))
            GTEST_SKIP() << "a window manager runs here";
        check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    }

    void TearDown() override
    {
        if (!display)
            return;
        // Only the case's own naming goes; a manager's is left alone.
        if (check != None)
            XDeleteProperty(display, DefaultRootWindow(display), check);
        XCloseDisplay(display);
    }

    Window MakeWindow()
    {
        return XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    }

    void Name(Window on, Window named)
    {
        XChangeProperty(display, on, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&named),
                        1);
        XSync(display, False);
    }

    Display* display = nullptr;
    Atom check = None;
};

// A manager that was killed (or ended without tidying up) leaves the root naming its
// check window, which went with it: no manager runs then.
TEST_F(WindowManagerCheckTest, OnlyACheckWindowThatNamesItselfTellsOfAManager)
{
    const Window manager = MakeWindow();
    Name(DefaultRootWindow(display), manager);
    Name(manager, manager);
    EXPECT_TRUE(HasWindowManager(display));

    const Window other = MakeWindow();
    Name(manager, other);
    EXPECT_FALSE(HasWindowManager(display)) << "the check window names another";

    // Looking at a window that is gone fails; the failure is the answer, and never
    // reaches the default handler, which would end the program.
    XDestroyWindow(display, manager);
    XSync(display, False);
    EXPECT_FALSE(HasWindowManager(display)) << "the check window is gone";
    XDestroyWindow(display, other);
    XSync(display, False);
}

// A manager that names no check window and frames nothing (xmonad with no settings) is
// still the client that redirects the root's children; once it ends, none runs.
TEST_F(WindowManagerCheckTest, AClientRedirectingTheRootsChildrenIsAManager)
{
    Display* manager = XOpenDisplay(DisplayString(display));
    ASSERT_NE(manager, nullptr);
    XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
    XSync(manager, False);
    EXPECT_TRUE(HasWindowManager(display));
    // Let go on its own connection, so that the server has done so before the next look.
    XSelectInput(manager, DefaultRootWindow(manager), NoEventMask);
    XSync(manager, False);
    XCloseDisplay(manager);
    EXPECT_FALSE(HasWindowManager(display)) << "the manager let go";
}

} // namespace
} // namespace kt::platform
