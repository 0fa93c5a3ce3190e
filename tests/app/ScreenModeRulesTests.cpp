/*
 * Checks the arithmetic behind the window: its title, the display mode chosen from a list, its
 * size and place in the work area, and the bars beside the game's picture. The functions get plain
 * numbers, so no window is opened. Sizing and placing form a chain: FitWindowToWorkArea gives a
 * client size, the frame is added, CentreInWorkArea places the whole, and the client area is
 * worked out again inside it. Expected sizes are whole pixels, so rounding is pinned too.
 */
#include "app/LetterboxBars.h"
#include "app/ScreenModeRules.h"
#include "app/WindowTitle.h"
#include "core/text/Utf.h"

#include <gtest/gtest.h>

namespace kt::core {
namespace {

using graphics::CDisplayMode;

TEST(WindowTitleTest, BuildsProductAndVersion)
{
    struct Case {
        uint32_t Version;
        const char16_t* FullVersion;
        const char* Title;
    };
    // A version splits into hundreds and remainder without padding: 105 / 100 = 1 and 105 % 100 =
    // 5 give 1.5, while 110 gives 1.10. A full version that isn't empty replaces the number. The
    // largest uint32_t would come out wrong if it passed through a signed int.
    const Case cases[] = {
        {105, u"", "Game 1.5"},  {7, u"", "Game 0.7"},        {110, u"", "Game 1.10"},
        {0, u"", "Game 0.0"},    {105, u"2.0b", "Game 2.0b"}, {4294967295u, u"", "Game 42949672.95"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideToUtf8(BuildWindowTitle(u"Game", c.FullVersion, c.Version)), c.Title) << c.Version;
}

TEST(MatchDisplayModeTest, PicksTheListedMode)
{
    struct Case {
        const char* Name;
        std::vector<CDisplayMode> Modes;
        int Width, Height;
        bool Colour32;
        int ExpectedWidth, ExpectedHeight;
        bool ExpectedColour32;
    };
    const std::vector<CDisplayMode> listed = {{800, 600, 1}, {1024, 768, 1}, {1280, 1024, 1}};
    // The choice goes from size with depth, to size with the other depth, to the last entry; an
    // empty list changes nothing. With 800 x 600 listed first as 0 and then as 1, a request for
    // 32-bit colour must reach the second entry, so the search can't settle for the first matching
    // size. A size matched the other way round keeps the order asked for.
    const Case cases[] = {
        {"listed size and depth", listed, 1024, 768, true, 1024, 768, true},
        {"size the other way round", listed, 768, 1024, true, 768, 1024, true},
        {"size listed only with the other depth", listed, 800, 600, false, 800, 600, true},
        {"depth found at a later entry", {{800, 600, 0}, {800, 600, 1}}, 800, 600, true, 800, 600, true},
        {"unlisted size takes the last mode", listed, 1920, 1080, true, 1280, 1024, true},
        {"last mode's depth comes along", {{640, 480, 1}, {800, 600, 0}}, 1920, 1080, true, 800, 600, false},
        {"no list keeps the request", {}, 1920, 1080, true, 1920, 1080, true},
    };
    for (const Case& c : cases) {
        int width = c.Width;
        int height = c.Height;
        bool colour32 = c.Colour32;
        MatchDisplayMode(c.Modes, width, height, colour32);
        EXPECT_EQ(width, c.ExpectedWidth) << c.Name;
        EXPECT_EQ(height, c.ExpectedHeight) << c.Name;
        EXPECT_EQ(colour32, c.ExpectedColour32) << c.Name;
    }
}

TEST(FitWindowToWorkAreaTest, KeepsTheLogicalAspectWhenTooBig)
{
    struct Case {
        const char* Name;
        SWindowFitInput Input;
        int Width, Height;
    };
    const auto input = [](int workWidth, int workHeight, float scale = 1.0f) {
        SWindowFitInput in;
        in.Width = 1024;
        in.Height = 768;
        // The outer size less the client size is the frame: 6 pixels across and 29 down.
        in.OuterWidth = 1030;
        in.OuterHeight = 797;
        in.ScaleX = in.ScaleY = scale;
        in.WorkWidth = workWidth;
        in.WorkHeight = workHeight;
        in.Aspect = 1024.0f / 768.0f;
        return in;
    };
    // The 15 pixel margin counts only when the window must shrink: 1030 x 797 fits a work area of
    // that very size. Otherwise 556 * 4 / 3 = 741.3 gives 741, and 679 * 3 / 4 = 509.25 gives 509.
    // For 10 x 10, 10 - 6 - 15 is negative and the size stops at 1 x 1.
    const Case cases[] = {
        // 800 - 6 - 15 = 779 by 600 - 29 - 15 = 556, too wide: the width follows.
        {"small work area", input(800, 600), 741, 556},
        {"fits", input(1920, 1040), 1024, 768},
        {"fits exactly", input(1030, 797), 1024, 768},
        {"scaled display that fits", input(1920, 1040, 1.25f), 1280, 960},
        // 679 by 956 is too tall: the height follows.
        {"narrow work area", input(700, 1000), 679, 509},
        {"work area smaller than the frame", input(10, 10), 1, 1},
    };
    for (const Case& c : cases) {
        const CRect fitted = FitWindowToWorkArea(c.Input);
        EXPECT_EQ(fitted, CRect(0, 0, c.Width, c.Height))
            << c.Name << ": " << fitted.Width << " x " << fitted.Height;
    }
}

// A 1024 x 768 window as the shell fits and centres it: frame and all in the work area,
// 15 pixels to spare where it had to shrink.
TEST(WindowPlacementTest, FitsAndCentresWithItsFrame)
{
    struct SFrame {
        int Left, Right, Top, Bottom;
    };
    struct Case {
        const char* Name;
        CRect Work;
        SFrame Frame;
        CRect Client; // the client area on the screen
    };
    const SFrame openbox{1, 1, 20, 1};
    const SFrame none{0, 0, 0, 0};
    // The first case in full: 732 * 4 / 3 = 976, so the outer size is 978 x 753. Both sizes are
    // halved before subtracting: 683 - 489 = 194 and 384 - 376 = 8, where halving the difference
    // of 15 would give 7. The frame's 1 and 20 then put the client corner at 195, 28.
    const Case cases[] = {
        // 1366 - 2 - 15 = 1349 by 768 - 21 - 15 = 732: the height decides.
        {"1366 x 768 laptop, framed", CRect(0, 0, 1366, 768), openbox, CRect(195, 28, 976, 732)},
        {"1366 x 768, no manager", CRect(0, 0, 1366, 768), none, CRect(171, 0, 1024, 768)},
        {"a panel below", CRect(0, 0, 1366, 738), openbox, CRect(215, 28, 936, 702)},
        {"a panel above", CRect(0, 30, 1366, 738), openbox, CRect(215, 58, 936, 702)},
        {"a panel on the left", CRect(60, 0, 1306, 768), openbox, CRect(225, 28, 976, 732)},
        {"800 x 600, framed", CRect(0, 0, 800, 600), openbox, CRect(24, 28, 752, 564)},
        {"800 x 600, no manager", CRect(0, 0, 800, 600), none, CRect(10, 8, 780, 585)},
        {"640 x 480, framed", CRect(0, 0, 640, 480), openbox, CRect(24, 28, 592, 444)},
        {"1024 x 768, no manager", CRect(0, 0, 1024, 768), none, CRect(0, 0, 1024, 768)},
        {"1280 x 1024, framed", CRect(0, 0, 1280, 1024), openbox, CRect(128, 138, 1024, 768)},
        {"1280 x 1024, no manager", CRect(0, 0, 1280, 1024), none, CRect(128, 128, 1024, 768)},
    };
    for (const Case& c : cases) {
        const int frameWidth = c.Frame.Left + c.Frame.Right;
        const int frameHeight = c.Frame.Top + c.Frame.Bottom;
        // Scales and aspect keep their defaults; the expected sizes need those to act as scale 1
        // and 4:3.
        SWindowFitInput input;
        input.Width = 1024;
        input.Height = 768;
        input.OuterWidth = 1024 + frameWidth;
        input.OuterHeight = 768 + frameHeight;
        input.WorkWidth = c.Work.Width;
        input.WorkHeight = c.Work.Height;
        const CRect fitted = FitWindowToWorkArea(input);
        const int outerWidth = fitted.Width + frameWidth;
        const int outerHeight = fitted.Height + frameHeight;
        int x = 0;
        int y = 0;
        CentreInWorkArea(c.Work, outerWidth, outerHeight, x, y);
        const CRect client(x + c.Frame.Left, y + c.Frame.Top, fitted.Width, fitted.Height);
        EXPECT_EQ(client, c.Client) << c.Name << ": " << client.Width << " x " << client.Height << " at " << client.X
                                    << ", " << client.Y;
        EXPECT_GE(x, c.Work.X) << c.Name;
        EXPECT_GE(y, c.Work.Y) << c.Name;
        EXPECT_LE(x + outerWidth, c.Work.X + c.Work.Width) << c.Name;
        EXPECT_LE(y + outerHeight, c.Work.Y + c.Work.Height) << c.Name;
        // The aspect is kept, so a window shrunk for its height is narrower as well and the width
        // alone tells.
        if (fitted.Width < 1024) {
            EXPECT_TRUE(outerWidth <= c.Work.Width - 15 && outerHeight <= c.Work.Height - 15) << c.Name;
        }
    }
}

TEST(LetterboxBarsTest, BarsCoverTheSpareSides)
{
    CRectF bars[2];
    const CPoint source(1024, 768);

    // A 1280 x 768 client: 128 pixels each side.
    ASSERT_EQ(ComputeLetterboxBars(CRect(128, 0, 1024, 768), source, CVector2(1.0f, 1.0f), bars), 2);
    // Bars are in logical units from the corner of the game's picture, so the first one starts
    // below 0 and the second at 1024, the picture's far edge.
    EXPECT_FLOAT_EQ(bars[0].X, -128.0f);
    EXPECT_FLOAT_EQ(bars[0].Width, 128.0f);
    EXPECT_FLOAT_EQ(bars[0].Height, 768.0f);
    EXPECT_FLOAT_EQ(bars[1].X, 1024.0f);
    EXPECT_FLOAT_EQ(bars[1].Width, 128.0f);

    // A 1280 x 1152 client scaled by 1.25: 96 window pixels above and below are 76.8
    // logical ones.
    ASSERT_EQ(ComputeLetterboxBars(CRect(0, 96, 1280, 960), source, CVector2(1.25f, 1.25f), bars), 2);
    EXPECT_FLOAT_EQ(bars[0].Y, -76.8f);
    EXPECT_FLOAT_EQ(bars[0].Height, 76.8f);
    // 1280 / 1.25 = 1024: the bar spans the client's full width in logical units.
    EXPECT_FLOAT_EQ(bars[0].Width, 1024.0f);
    EXPECT_FLOAT_EQ(bars[1].Y, 768.0f);

    EXPECT_EQ(ComputeLetterboxBars(CRect(0, 0, 1024, 768), source, CVector2(1.0f, 1.0f), bars), 0);
    // A scale of 0 (no device yet) draws nothing rather than dividing by it.
    EXPECT_EQ(ComputeLetterboxBars(CRect(128, 0, 0, 0), source, CVector2(0.0f, 0.0f), bars), 0);
}

} // namespace
} // namespace kt::core
