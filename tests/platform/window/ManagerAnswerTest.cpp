#include "platform/window/ManagerAnswer.h"
#include "platform/window/PictureFit.h"

#include <gtest/gtest.h>

namespace kt::platform {
namespace {

// How far a placing went: its first answer, the same place asked once more, corrected.
enum class EStep { First, AskedAgain, Corrected };

// A 966 x 725 client asked with a frame of 5, 5, 23, 5 (left, right, top, bottom) at
// 195, 7 of a 1366 x 768 screen.
SPlacementAsked Asked(EStep step = EStep::First)
{
    SPlacementAsked asked;
    asked.Width = 966;
    asked.Height = 725;
    asked.CornerX = 195;
    asked.CornerY = 7;
    asked.Frame = SWindowBorders{23, 5, 5, 5};
    asked.Screen = SScreenArea{0, 0, 1366, 768};
    asked.MoveLeft = step != EStep::Corrected;
    asked.AskedAgain = step == EStep::AskedAgain;
    return asked;
}

// The frame's outer corner at x, y, a client of width x height in that frame.
SPlacementLook Look(int x, int y, int width = 966, int height = 725, SWindowBorders frame = {23, 5, 5, 5})
{
    return SPlacementLook{SScreenArea{x + frame.Left, y + frame.Top, width, height},
                          SScreenArea{x, y, width + frame.Left + frame.Right, height + frame.Top + frame.Bottom},
                          frame};
}
// Another frame than told (icewm, mutter), and notion's tile around a window it sized.
const SWindowBorders kOtherFrame{30, 4, 4, 4};
const SWindowBorders kTile{22, 684, 1, 1};
const SWindowBorders kSpanning{394, 1024, 373, 341};
const SWindowBorders kTitled{48, 2, 2, 2};
const SWindowBorders kThin{20, 4, 4, 4};

TEST(ManagerAnswerTest, ASettledAnswerIsCorrectedOnceAndOnlyThen)
{
    struct SCase {
        const char* Label;
        SPlacementLook Now;
        SPlacementLook Again;
        std::optional<SPlacementLook> Before;
        EStep Step;
        EManagerAnswer Answer;
    } const cases[] = {
        {"where asked, with the frame asked", Look(195, 7), Look(195, 7), Look(195, 7), EStep::First,
         EManagerAnswer::Take},
        {"the first look of a placing", Look(195, 7), Look(195, 7), std::nullopt, EStep::First, EManagerAnswer::Wait},
        // fvwm3 leaving full screen: the frame read on its way to where it goes.
        {"changed while read", Look(200, 30), Look(195, 7), Look(200, 30), EStep::First, EManagerAnswer::Wait},
        {"changed since the last pass", Look(200, 30), Look(200, 30), Look(195, 7), EStep::First, EManagerAnswer::Wait},
        // notion's tile read around a window it sized, and around one shrunk to nothing.
        {"a frame wider than its window", Look(0, 0, 681, 745, kTile), Look(0, 0, 681, 745, kTile),
         Look(0, 0, 681, 745, kTile), EStep::First, EManagerAnswer::Sized},
        {"a frame spanning the screen", Look(0, 0, 1, 1, kSpanning), Look(0, 0, 1, 1, kSpanning),
         Look(0, 0, 1, 1, kSpanning), EStep::First, EManagerAnswer::Sized},
        // twm's title bar: the window and its frame no longer fit the screen.
        {"too large with the frame drawn", Look(171, 0, 966, 725, kTitled), Look(171, 0, 966, 725, kTitled),
         Look(171, 0, 966, 725, kTitled), EStep::First, EManagerAnswer::Refit},
        // fvwm3 puts a window back from full screen with its frame where the client area
        // was, then where asked; i3 puts the client area where the frame was asked.
        {"off by its frame", Look(200, 30), Look(200, 30), Look(200, 30), EStep::First, EManagerAnswer::AskAgain},
        {"off by its frame, asked there again", Look(200, 30), Look(200, 30), Look(200, 30), EStep::AskedAgain,
         EManagerAnswer::Move},
        {"where asked, asked there again", Look(195, 7), Look(195, 7), Look(195, 7), EStep::AskedAgain,
         EManagerAnswer::Take},
        {"off by its frame, corrected once already", Look(200, 30), Look(200, 30), Look(200, 30), EStep::Corrected,
         EManagerAnswer::Take},
        {"further off than a frame: placed by the manager", Look(400, 7), Look(400, 7), Look(400, 7), EStep::First,
         EManagerAnswer::Take},
        // jwm keeps a tall window's bottom at the work area's as it first shows it.
        {"off by none of its widths", Look(195, 15), Look(195, 15), Look(195, 15), EStep::First,
         EManagerAnswer::PlaceAgain},
        {"off by none of its widths, corrected once already", Look(195, 15), Look(195, 15), Look(195, 15),
         EStep::Corrected, EManagerAnswer::Take},
        {"off by its frame's sides across and none of its widths down", Look(205, 15), Look(205, 15),
         Look(205, 15), EStep::First, EManagerAnswer::PlaceAgain},
        // icewm and mutter draw another frame than they tell.
        {"another frame drawn", Look(195, 7, 966, 725, kOtherFrame), Look(195, 7, 966, 725, kOtherFrame),
         Look(195, 7, 966, 725, kOtherFrame), EStep::First, EManagerAnswer::Refit},
        // herbstluftwm lays its frame out in steps: sized again for each that settles.
        {"another frame drawn, the place corrected already", Look(195, 7, 966, 725, kOtherFrame),
         Look(195, 7, 966, 725, kOtherFrame), Look(195, 7, 966, 725, kOtherFrame), EStep::Corrected,
         EManagerAnswer::Refit},
        // A manager that sizes the window itself inside a frame of its own (matchbox, pekwm).
        {"sized by the manager", Look(4, 20, 1358, 744, kThin), Look(4, 20, 1358, 744, kThin),
         Look(4, 20, 1358, 744, kThin), EStep::First, EManagerAnswer::Sized},
    };
    // Sized again for the frame drawn (twm tells none), then put off by it: placed again.
    EXPECT_EQ(JudgeManagerAnswer(Asked(EStep::AskedAgain), Look(200, 30), Look(200, 30), Look(200, 30)),
              EManagerAnswer::Move);
    // A tile around a window of the size asked is no frame either.
    SPlacementAsked tiled = Asked();
    tiled.Width = 681;
    tiled.Height = 745;
    EXPECT_EQ(JudgeManagerAnswer(tiled, Look(0, 0, 681, 745, kTile), Look(0, 0, 681, 745, kTile),
                                 Look(0, 0, 681, 745, kTile)),
              EManagerAnswer::Sized);
    for (const SCase& c : cases)
        EXPECT_EQ(JudgeManagerAnswer(Asked(c.Step), c.Now, c.Again, c.Before), c.Answer) << c.Label;
}

TEST(ManagerAnswerTest, ALookBeforeTheManagersAnswerIsNeverJudged)
{
    // mutter under load: the window sized again for the frame drawn still reads its old
    // size and place, settled, until the manager takes the request.
    const SPlacementLook before = Look(194, 7, 968, 727);
    EXPECT_EQ(JudgeManagerAnswer(Asked(), before, before, before, false), EManagerAnswer::Wait);
    EXPECT_EQ(JudgeManagerAnswer(Asked(), Look(200, 30), Look(200, 30), Look(200, 30), false), EManagerAnswer::Wait);
    // What was asked needs no answer to be taken (a manager need not answer a request that
    // changes nothing); answered, another size is the manager's own.
    EXPECT_EQ(JudgeManagerAnswer(Asked(), Look(195, 7), Look(195, 7), Look(195, 7), false), EManagerAnswer::Take);
    EXPECT_EQ(JudgeManagerAnswer(Asked(), before, before, before, true), EManagerAnswer::Sized);
}

TEST(ManagerAnswerTest, APictureShowsWholeAndCentredInAnyWindow)
{
    struct SCase {
        const char* Label;
        int Area[2];
        SPictureArea Fit;
    } const cases[] = {
        {"the same shape fills it", {1024, 768}, {0, 0, 1024, 768}},
        {"larger, the same shape", {1600, 1200}, {0, 0, 1600, 1200}},
        // pekwm after Alt+Enter back, matchbox's window: bars beside.
        {"wider (pekwm)", {1362, 744}, {185, 0, 992, 744}},
        {"wider (matchbox)", {1358, 744}, {183, 0, 992, 744}},
        // notion's tile: bars above and below.
        {"taller (notion)", {681, 745}, {0, 117.5f, 681, 510}},
        {"within 0.001 of the shape fills it", {1366, 1024}, {0, 0, 1366, 1024}},
        {"nothing to fit in", {0, 0}, {0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        const SPictureArea fit = FitInProportion(1024, 768, c.Area[0], c.Area[1]);
        EXPECT_FLOAT_EQ(fit.X, c.Fit.X) << c.Label;
        EXPECT_FLOAT_EQ(fit.Y, c.Fit.Y) << c.Label;
        EXPECT_FLOAT_EQ(fit.Width, c.Fit.Width) << c.Label;
        EXPECT_FLOAT_EQ(fit.Height, c.Fit.Height) << c.Label;
    }
}

} // namespace
} // namespace kt::platform
