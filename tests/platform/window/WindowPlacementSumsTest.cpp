/*
 * Checks four placement calculations on fixed numbers, without opening a window: the screen number
 * in a display name, the borders between a client area and its outer window, the borders taken as
 * showing, and the part of a work area that lies on the screen. Each test runs a table of its own
 * through one function and shares no state with the others. The label or name of a row is printed
 * when it fails, so it should stay telling.
 */
#include "platform/window/Screen.h"
#include "platform/x11/DisplayName.h"
#include "platform/x11/FrameExtents.h"

#include <gtest/gtest.h>

namespace kt::platform {
namespace {

// The number after the dot that follows the display number counts: "localhost:10.1" is display 10,
// screen 1. A missing, unreadable or too large number gives screen 0.
TEST(WindowPlacementSumsTest, TheScreenADisplayNameNames)
{
    struct SCase {
        const char* Name;
        int Screen;
    } const cases[] = {
        {":0", 0},
        {":0.0", 0},
        {":1.1", 1},
        {":12.3", 3},
        {"localhost:10.1", 1},
        {"host.example.org:0", 0},       // the host's dots are no screen
        {"host.example.org:0.2", 2},
        {"[::1]:0.1", 1},
        {"/tmp/.X11-unix/X0", 0},        // a socket's path names no screen
        {":0.", 0},
        {":0.x", 0},
        {":0.99999999999", 0},
        {"", 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ScreenOfDisplayName(c.Name), c.Screen) << c.Name;
}

// Each border is the distance between matching edges. In the first row left is 105 - 100 = 5, top
// 124 - 100 = 24, right 1134 - 1129 = 5 and bottom 897 - 892 = 5. A client reaching past the right
// or bottom edge gets 0 there, not a negative border: in wm2's row 766 - 773 becomes 0. There is
// no frame if the client has no size or its top left corner lies outside the outer window.
TEST(WindowPlacementSumsTest, TheFrameAroundAClientArea)
{
    struct SCase {
        const char* Label;
        SScreenArea Client;
        SScreenArea Outer;
        std::optional<SWindowBorders> Frame; // top, left, bottom, right
    } const cases[] = {
        {"a title bar and thin sides", {105, 124, 1024, 768}, {100, 100, 1034, 797}, SWindowBorders{24, 5, 5, 5}},
        {"a frame partly off the screen", {177, 27, 1024, 768}, {139, -32, 1100, 865},
         SWindowBorders{59, 38, 38, 38}},
        {"a frame that draws nothing", {0, 0, 640, 480}, {0, 0, 640, 480}, SWindowBorders{}},
        {"a client sticking out at the bottom (wm2's frame kept on the screen)", {176, 5, 1024, 768},
         {171, 0, 1030, 766}, SWindowBorders{5, 5, 0, 1}},
        {"an outer window smaller than the client", {10, 10, 640, 480}, {0, 0, 100, 100}, SWindowBorders{10, 10, 0, 0}},
        {"an outer window below the client's corner", {10, 10, 640, 480}, {20, 20, 640, 480}, std::nullopt},
        {"an outer window beside the client", {700, 0, 640, 480}, {0, 0, 640, 480}, std::nullopt},
        {"a client of no size", {10, 10, 0, 0}, {0, 0, 20, 20}, std::nullopt},
    };
    for (const SCase& c : cases) {
        const std::optional<SWindowBorders> frame = FrameAround(c.Client, c.Outer);
        // Has to end the test on a mismatch, since the comparison below dereferences the expected
        // frame.
        ASSERT_EQ(frame.has_value(), c.Frame.has_value()) << c.Label;
        if (frame) {
            EXPECT_TRUE(*frame == *c.Frame)
                << c.Label << ": " << frame->Top << " " << frame->Left << " " << frame->Bottom << " " << frame->Right;
        }
    }
}

// The told borders win only if none is wider than the drawn one. In the last row a left of 6
// against 5 drops all four told values, not just that side.
TEST(WindowPlacementSumsTest, TheFrameThatShows)
{
    struct SCase {
        const char* Label;
        SWindowBorders Drawn; // top, left, bottom, right
        std::optional<SWindowBorders> Told;
        SWindowBorders Shown;
    } const cases[] = {
        {"see-through edges round a title bar", {60, 26, 29, 26}, SWindowBorders{37, 0, 0, 0}, {37, 0, 0, 0}},
        {"nothing told", {60, 26, 29, 26}, std::nullopt, {60, 26, 29, 26}},
        {"told as drawn", {24, 5, 5, 5}, SWindowBorders{24, 5, 5, 5}, {24, 5, 5, 5}},
        {"told wider than drawn on one side", {24, 5, 5, 5}, SWindowBorders{24, 6, 5, 5}, {24, 5, 5, 5}},
    };
    for (const SCase& c : cases) {
        const SWindowBorders shown = VisibleFrame(c.Drawn, c.Told);
        EXPECT_TRUE(shown == c.Shown) << c.Label << ": " << shown.Top << " " << shown.Left << " " << shown.Bottom
                                      << " " << shown.Right;
    }
}

// The work area is cut to the screen: from x 1000 a width of 1000 leaves 1366 - 1000 = 366. If
// nothing is left, the whole screen is the answer, so a caller gets no empty area.
TEST(WindowPlacementSumsTest, TheWorkAreaOnTheScreen)
{
    const SScreenArea screen{0, 0, 1366, 768};
    struct SCase {
        const char* Label;
        SScreenArea Work;
        SScreenArea Area;
    } const cases[] = {
        {"a panel at the top", {0, 24, 1366, 744}, {0, 24, 1366, 744}},
        {"the whole screen", {0, 0, 1366, 768}, {0, 0, 1366, 768}},
        {"a work area past the screen's edge", {1000, 0, 1000, 768}, {1000, 0, 366, 768}},
        {"a work area beside the screen", {2000, 0, 100, 100}, {0, 0, 1366, 768}},
        {"a work area above the screen", {0, -200, 1366, 100}, {0, 0, 1366, 768}},
        {"a work area of no size", {100, 100, 0, 0}, {0, 0, 1366, 768}},
    };
    for (const SCase& c : cases) {
        const SScreenArea area = AreaOnScreen(c.Work, screen);
        EXPECT_TRUE(area.X == c.Area.X && area.Y == c.Area.Y && area.Width == c.Area.Width &&
                    area.Height == c.Area.Height)
            << c.Label << ": " << area.X << ", " << area.Y << ", " << area.Width << " x " << area.Height;
    }
}

} // namespace
} // namespace kt::platform
