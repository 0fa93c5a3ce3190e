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
        in.OuterWidth = 1030;
        in.OuterHeight = 797;
        in.ScaleX = in.ScaleY = scale;
        in.WorkWidth = workWidth;
        in.WorkHeight = workHeight;
        in.Aspect = 1024.0f / 768.0f;
        return in;
    };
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

TEST(LetterboxBarsTest, BarsCoverTheSpareSides)
{
    CRectF bars[2];
    const CPoint source(1024, 768);

    // A 1280 x 768 client: 128 pixels each side.
    ASSERT_EQ(ComputeLetterboxBars(CRect(128, 0, 1024, 768), source, CVector2(1.0f, 1.0f), bars), 2);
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
    EXPECT_FLOAT_EQ(bars[0].Width, 1024.0f);
    EXPECT_FLOAT_EQ(bars[1].Y, 768.0f);

    EXPECT_EQ(ComputeLetterboxBars(CRect(0, 0, 1024, 768), source, CVector2(1.0f, 1.0f), bars), 0);
    // A scale of 0 (no device yet) draws nothing rather than dividing by it.
    EXPECT_EQ(ComputeLetterboxBars(CRect(128, 0, 0, 0), source, CVector2(0.0f, 0.0f), bars), 0);
}

} // namespace
} // namespace kt::core
