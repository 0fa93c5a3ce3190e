#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/hud/CursorItem.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "qe/objects/ClipObject.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace game::test {
namespace {

// A diamond of the radius about (x, y), its first point on the rim to the right.
std::string Diamond(const std::string& id, int x, int y, int radius)
{
    auto point = [](int px, int py) { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"g" + id + "\">" + point(x + radius, y) + point(x, y + radius) +
           point(x - radius, y) + point(x, y - radius) + "</area>";
}

std::string ClipAt(const std::string& id, int x, int y)
{
    return "<clip id=\"" + id + "\" guid=\"g" + id + "\" clip_id=\"none\" offset=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"8 8\"/>";
}

struct SPlace {
    int X, Y;
};
// The driving gear (radius 50) at (100, 400); gears of radius 38 meshing in a row on axles
// 3, 7 and 12; axles 5 and 6 too close to hold a gear; axle 8 below axle 3; axle 9 beside
// a static area; the rest along the top.
SPlace AxlePlace(int k)
{
    switch (k) {
    case 3: return {190, 400};
    case 7: return {270, 400};
    case 12: return {350, 400};
    case 5: return {500, 250};
    case 6: return {530, 250};
    case 8: return {190, 470};
    case 9: return {600, 400};
    default: return {45 * k, 60};
    }
}
SPlace GearStart(int n) { return {150 + 120 * n, 650}; }

std::string GearsObjects()
{
    std::string pivots;
    for (int k = 1; k <= 20; ++k)
        pivots += Polygon("area_" + std::to_string(k), AxlePlace(k).X - 5, AxlePlace(k).Y - 5, 10, 10);
    std::string objects = Group("pivots", pivots);
    for (int n = 1; n <= 3; ++n) {
        const std::string number = std::to_string(n);
        const SPlace start = GearStart(n);
        objects += PictureAt("gear_static" + number, start.X, start.Y) + ClipAt("gear" + number, start.X, start.Y) +
                   Diamond("area_" + number, start.X, start.Y, 38);
    }
    return objects + Diamond("begin_rotating_area", 100, 400, 50) + Picture("gear_static_last") + Clip("gear_last") +
           Clip("background_active") + Polygon("static_area_1", 625, 395, 10, 10) +
           Polygon("static_area_2", 900, 60, 10, 10) + Polygon("gears_store_area", 800, 550, 200, 200);
}

// Every guid made short and unique, so that a saved level loads back: the names' guids
// share their first eleven characters ("ggear_stati...") or repeat ("garea_1").
std::string WithUniqueGuids(std::string objects)
{
    int next = 0;
    for (size_t at = objects.find("guid=\""); at != std::string::npos; at = objects.find("guid=\"", at + 1)) {
        const size_t start = at + 6;
        objects.replace(start, objects.find('"', start) - start, "u" + std::to_string(++next));
    }
    return objects;
}

class GearsTest : public PuzzleFixture<CGearsMinigame> {
protected:
    CGearsMinigame& Gears(const std::string& pivots = "3 7 12")
    {
        return Open("minigame_gears", GearsObjects(),
                    Argument("gear_pivots", pivots) + Argument("after_completing_time", "500") +
                        Argument("skip_casual_time", "1000"));
    }
    // Picks the gear up where it lies and lets it go over the point.
    void Drag(int gear, SPlace to)
    {
        const kt::core::CVector2 from = Object("gear_static" + std::to_string(gear))->GetPosition();
        EXPECT_TRUE(Click(static_cast<int>(from.X), static_cast<int>(from.Y)));
        EXPECT_TRUE(m_Puzzle->IsDragging());
        Move(to.X, to.Y);
        EXPECT_TRUE(m_Play->Host.OnMouseUp({to.X, to.Y}));
        Frame();
    }
    kt::core::CVector2 At(const std::string& path) { return Object(path)->GetPosition(); }
};

TEST_F(GearsTest, TheDemoDragsTurnTheTrainAndCompleteOnce)
{
    CGearsMinigame& gears = Gears();
    EXPECT_EQ(gears.GetHintTarget(nullptr), Object("gear_static1"));
    struct SStep {
        int Gear;
        int Axle;
        std::vector<bool> Turning;
    };
    const SStep steps[] = {
        {1, 3, {true, false, false}},
        {3, 12, {true, false, false}}, // not touching yet: gear 2 is missing between
        {2, 7, {true, true, true}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.Gear);
        EXPECT_FALSE(gears.IsSolved());
        Drag(step.Gear, AxlePlace(step.Axle));
        EXPECT_EQ(gears.GetGear(step.Gear - 1).Axle, step.Axle - 1);
        EXPECT_FLOAT_EQ(At("gear" + std::to_string(step.Gear)).X, static_cast<float>(AxlePlace(step.Axle).X));
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(gears.GetGear(n).IsTurning, step.Turning[static_cast<size_t>(n)]) << n;
    }
    EXPECT_FALSE(Hidden("gear2"));
    EXPECT_TRUE(Hidden("gear_static2"));
    EXPECT_TRUE(gears.IsSolved());
    EXPECT_FALSE(Hidden("gear_last"));
    EXPECT_TRUE(Hidden("gear_static_last"));
    EXPECT_TRUE(dynamic_cast<qe::CClipObject*>(Object("background_active"))->IsPlaying());
    EXPECT_EQ(gears.GetCloseButtonFrame(), 0);
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(3, "lock_key"));
    EXPECT_TRUE(Click(10, 10)); // swallowed once solved
    Frame(30, 16);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(2, 16);
    // Once, not every update until the host lets it go: the level's busy count comes back.
    ExpectSolvedOnce();
    Frame(5, 16);
    EXPECT_FALSE(m_Play->IsScriptBusy());
}

TEST_F(GearsTest, RefusedDropsLeaveTheGearWhereItWas)
{
    CGearsMinigame& gears = Gears();
    Drag(1, AxlePlace(3));
    struct SCase {
        const char* Why;
        int Axle;
    };
    const SCase refusals[] = {
        {"occupied", 3}, {"covers another axle", 5}, {"covers another gear", 8}, {"covers a static area", 9},
    };
    for (const SCase& c : refusals) {
        SCOPED_TRACE(c.Why);
        const kt::core::CVector2 before = At("gear_static2");
        Drag(2, AxlePlace(c.Axle));
        EXPECT_EQ(gears.GetGear(1).Axle, CGearsMinigame::kNoAxle);
        EXPECT_FLOAT_EQ(At("gear_static2").X, before.X);
        EXPECT_FLOAT_EQ(At("gear_static2").Y, before.Y);
        EXPECT_FALSE(Hidden("gear_static2"));
    }
    EXPECT_EQ(m_Play->Sounds.size(), 1u);
}

TEST_F(GearsTest, ADraggedGearPassesNoTurningOnAndTheStoreKeepsTheDropPoint)
{
    CGearsMinigame& gears = Gears();
    Drag(1, AxlePlace(3));
    Drag(2, AxlePlace(7));
    EXPECT_TRUE(gears.GetGear(1).IsTurning);
    // Gear 1 picked up again: gear 2 stops, the picture rides on the held item.
    Click(AxlePlace(3).X, AxlePlace(3).Y);
    EXPECT_FALSE(gears.GetGear(0).IsTurning);
    EXPECT_FALSE(gears.GetGear(1).IsTurning);
    EXPECT_TRUE(Hidden("gear_static1"));
    EXPECT_EQ(m_Play->GetCursorItem().GetObject(), Object("gear_static1"));
    Move(400, 300); // dragging: swallowed
    m_Play->Host.OnMouseUp({903, 702});
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
    EXPECT_FALSE(Hidden("gear_static1"));
    EXPECT_FLOAT_EQ(At("gear_static1").X, 903.0f);
    EXPECT_FLOAT_EQ(At("gear_static1").Y, 702.0f);
    EXPECT_EQ(gears.GetGear(0).Axle, CGearsMinigame::kNoAxle);
    // Picked up again from the store by its outline, which followed it.
    EXPECT_TRUE(Click(903 + 30, 702));
    m_Play->Host.OnMouseUp({AxlePlace(3).X, AxlePlace(3).Y});
    EXPECT_TRUE(gears.GetGear(1).IsTurning);
}

TEST_F(GearsTest, SkipPutsEveryGearOnItsAxle)
{
    CGearsMinigame& gears = Gears();
    gears.Skip();
    EXPECT_TRUE(gears.IsSolved());
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(gears.GetGear(n).IsTurning) << n;
    EXPECT_FLOAT_EQ(At("gear_static3").X, static_cast<float>(AxlePlace(12).X));
    Frame(32, 16);
    ExpectSolvedOnce();
}

TEST_F(GearsTest, PivotListsAreBoundedByTheGearsAndTheAxles)
{
    kt::graphics::test::CLogCapture log;
    CGearsMinigame& gears = Gears("3 25 12 4");
    EXPECT_TRUE(log.Contains("bad value '25' for parameter 'gear_pivots'")) << log.Text();
    EXPECT_TRUE(log.Contains("its \"gear_pivots\" gives no three different axles 1 to 20, only a skip solves it"));
    EXPECT_EQ(gears.GetGear(0).TargetAxle, 2);
    EXPECT_EQ(gears.GetGear(1).TargetAxle, CGearsMinigame::kNoAxle);
    EXPECT_EQ(gears.GetGear(2).TargetAxle, 11);
    // Without a target for gear 2 the drags cannot solve it; the skip still does.
    Drag(1, AxlePlace(3));
    Drag(2, AxlePlace(7));
    Drag(3, AxlePlace(12));
    EXPECT_FALSE(gears.IsSolved());
    gears.Skip();
    Frame(32, 16);
    ExpectSolvedOnce();
}

// Without a skip, pivots that leave nothing to solve keep it closed, for the quest tool's
// reason (the same reading, of the last "gear_pivots" given).
TEST_F(GearsTest, PivotsThatLeaveNothingToSolveKeepItClosed)
{
    for (const std::string& pivots :
         {Argument("gear_pivots", "3 7 12") + Argument("gear_pivots", "3 3 7"), Argument("gear_pivots", "3 7"),
          Argument("gear_pivots", "3 7 12 4"), std::string()}) {
        SCOPED_TRACE(pivots);
        ExpectKeptClosed("minigame_gears", GearsObjects(), pivots,
                         "its \"gear_pivots\" gives no three different axles 1 to 20");
    }
    ExpectKeptClosed("minigame_gears", GearsObjects(), Argument("gear_pivots", "3 7 x"),
                     "bad value 'x' for parameter 'gear_pivots' (\"3 7 x\"), where it reads a whole number 1 to 20");
}

TEST_F(GearsTest, SkipWithAGearCarriedLetsGoAndTakesNoInput)
{
    Gears();
    ChargeSkip(1000);
    const kt::core::CVector2 from = At("gear_static1");
    EXPECT_TRUE(Click(static_cast<int>(from.X), static_cast<int>(from.Y)));
    Move(static_cast<int>(from.X) + 50, static_cast<int>(from.Y) + 20);
    ExpectSkipTakesNoInput();
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
}

// A game saved in the pause after the last gear keeps the player's solve: loaded, the
// puzzle ends at once on the pictures its solve shows, the last gear and the background
// turning, and its block is done.
TEST_F(GearsTest, AGameSavedInThePauseAfterTheLastGearIsLoadedSolved)
{
    std::string objects = HiddenByData(GearsObjects(), {"<clip id=\"gear_last\"", "<clip id=\"background_active\""});
    objects.insert(objects.find(" ", objects.find("<clip id=\"background_active\"") + 6), " animation_flags=\"0\"");
    Open("minigame_gears", WithUniqueGuids(objects),
         Argument("gear_pivots", "3 7 12") + Argument("after_completing_time", "500"));
    Drag(1, AxlePlace(3));
    Drag(3, AxlePlace(12));
    Drag(2, AxlePlace(7));
    ASSERT_TRUE(m_Puzzle->IsSolved());
    ASSERT_EQ(CompleteCalls(), 0);

    ReloadLevel();
    Frame();
    ASSERT_NE(Block(), nullptr);
    EXPECT_TRUE(Block()->IsDone());
    EXPECT_EQ(m_Play->Host.GetCreatedCount(), 0u);
    EXPECT_FALSE(Hidden("gear_last"));
    EXPECT_TRUE(Hidden("gear_static_last"));
    EXPECT_FALSE(Hidden("background_active"));
    EXPECT_TRUE(static_cast<qe::CClipObject*>(Object("background_active"))->IsPlaying());
}

} // namespace
} // namespace game::test
