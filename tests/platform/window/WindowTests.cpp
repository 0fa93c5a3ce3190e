#include "platform/window/ClientFill.h"
#include "platform/window/DisplayModeSwitch.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace kt::platform {
namespace {

bool OpenWindow(std::string& error)
{
    CWindow window;
    return window.Create("no display", 64, 48, false, error);
}

// A fresh process each: the video connection of this one must not answer for them.
// The display named is one nobody serves, as when a server is gone or refuses us.
int StartWithout(const char* driver, bool (*start)(std::string&))
{
    ::setenv("DISPLAY", ":65000", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    if (driver)
        ::setenv("SDL_VIDEODRIVER", driver, 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    std::string error;
    const bool started = start(error);
    std::fprintf(stderr, "%s\n", started ? "started" : error.c_str());
    std::fflush(stderr);
    return started ? 10 : 20;
}

TEST(ScreenTest, WithoutADisplayOnlyADriverAskedForByNameStarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(StartWithout(nullptr, StartVideo)), ::testing::ExitedWithCode(20), "cannot open a display");
    EXPECT_EXIT(std::exit(StartWithout("dummy", StartVideo)), ::testing::ExitedWithCode(10), "started");
}

// SDL would settle on its offscreen driver and the window would draw into nothing.
TEST(WindowTest, WithoutADisplayNoWindowOpensUnseen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(StartWithout(nullptr, OpenWindow)), ::testing::ExitedWithCode(20), "cannot open a display");
}

TEST(WindowTest, OpensWithItsContextAndResizes)
{
    CWindow window;
    std::string error;
    if (!window.Create("window test", 200, 150, false, error))
        GTEST_SKIP() << "no display: " << error;
    EXPECT_TRUE(window.IsOpen());
    EXPECT_FALSE(window.IsFullscreen());
    int width = 0, height = 0;
    window.GetDrawableSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    window.SetClientSize(300, 100);
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 100);
    EXPECT_TRUE(window.MakeCurrent());
    window.Destroy();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(window.MakeCurrent());
}

TEST(DisplayModesTest, SmallestFirstEachOnce)
{
    SDisplaySize desktop;
    if (!GetDesktopSize(desktop))
        GTEST_SKIP() << "no display";
    EXPECT_GT(desktop.Width, 0);
    const std::vector<SDisplaySize> modes = EnumerateDisplayModes();
    ASSERT_FALSE(modes.empty());
    for (size_t i = 1; i < modes.size(); ++i) {
        const bool ascending = modes[i - 1].Width < modes[i].Width ||
                               (modes[i - 1].Width == modes[i].Width && modes[i - 1].Height < modes[i].Height);
        EXPECT_TRUE(ascending) << i;
    }
}

} // namespace
} // namespace kt::platform

namespace kt::platform {
namespace {

TEST(ClientFillTest, RectanglesLandWhereTheyLie)
{
    CWindow window;
    std::string error;
    if (!window.Create("fill test", 200, 100, false, error))
        GTEST_SKIP() << "no display: " << error;
    // A rectangle reaching past the left edge, as a movie wider than its window.
    const SFilledRect rects[] = {{-50, 10, 150, 50, 0xFF2A5D8F}};
    FillClientRects(window, 0xFF000000, rects, 1);
    uint32_t pixel = 0;
    ASSERT_TRUE(ReadClientPixel(window, 5, 20, pixel));
    EXPECT_EQ(pixel & 0xFFFFFF, 0x2A5D8Fu);
    ASSERT_TRUE(ReadClientPixel(window, 99, 59, pixel));
    EXPECT_EQ(pixel & 0xFFFFFF, 0x2A5D8Fu);
    ASSERT_TRUE(ReadClientPixel(window, 100, 20, pixel));
    EXPECT_EQ(pixel & 0xFFFFFF, 0u);
    ASSERT_TRUE(ReadClientPixel(window, 5, 60, pixel));
    EXPECT_EQ(pixel & 0xFFFFFF, 0u);
    EXPECT_FALSE(ReadClientPixel(window, 200, 0, pixel));
    window.SwapBuffers();
}

} // namespace
} // namespace kt::platform

namespace kt::platform {
namespace {

TEST(DisplayModeSwitchTest, OnlyListedModesAndLeavingGivesTheWindowBack)
{
    CWindow window;
    std::string error;
    if (!window.Create("mode test", 200, 150, false, error))
        GTEST_SKIP() << "no display: " << error;
    EXPECT_FALSE(EnterDisplayMode(window, 123, 45));
    EXPECT_FALSE(IsInDisplayMode(window));
    EXPECT_FALSE(window.IsFullscreen());
    SDisplaySize desktop;
    ASSERT_TRUE(GetDesktopSize(desktop));
    // The desktop's own mode may or may not be switchable (a virtual display may refuse).
    if (EnterDisplayMode(window, desktop.Width, desktop.Height)) {
        EXPECT_TRUE(IsInDisplayMode(window));
        LeaveDisplayMode(window);
    }
    EXPECT_FALSE(IsInDisplayMode(window));
    EXPECT_FALSE(window.IsFullscreen());
}

} // namespace
} // namespace kt::platform
