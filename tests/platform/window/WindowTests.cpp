#include "platform/window/ClientFill.h"
#include "platform/window/DisplayModeSwitch.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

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

// A 200 x 100 window to draw in.
class ClientFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        if (!window.Create("fill test", 200, 100, false, error))
            GTEST_SKIP() << "no display: " << error;
    }
    // The back buffer's colour at each client point.
    void ExpectPixels(std::initializer_list<std::array<uint32_t, 3>> expected)
    {
        for (const auto& [x, y, rgb] : expected) {
            uint32_t pixel = 0;
            ASSERT_TRUE(ReadClientPixel(window, static_cast<int>(x), static_cast<int>(y), pixel)) << x << ", " << y;
            EXPECT_EQ(pixel & 0xFFFFFF, rgb) << x << ", " << y;
        }
    }
    CWindow window;
};

TEST_F(ClientFillTest, RectanglesLandWhereTheyLie)
{
    // A rectangle reaching past the left edge, as a movie wider than its window.
    const SFilledRect rects[] = {{-50, 10, 150, 50, 0xFF2A5D8F}};
    FillClientRects(window, 0xFF000000, rects, 1);
    ExpectPixels({{5, 20, 0x2A5D8F}, {99, 59, 0x2A5D8F}, {100, 20, 0}, {5, 60, 0}});
    uint32_t pixel = 0;
    EXPECT_FALSE(ReadClientPixel(window, 200, 0, pixel));
    window.SwapBuffers();
}

TEST_F(ClientFillTest, PictureLandsUprightAndClipped)
{
    // Two rows: red on top, blue below; placed past the right edge.
    const uint32_t pixels[] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    FillClientRects(window, 0xFF000000, nullptr, 0);
    DrawClientPicture(window, 198, 10, 3, 2, pixels);
    ExpectPixels({{199, 10, 0xFF0000}, {198, 11, 0x0000FF}, {197, 10, 0}, {198, 12, 0}});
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
