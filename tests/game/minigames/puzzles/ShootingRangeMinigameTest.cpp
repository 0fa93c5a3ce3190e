#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "anim/Clip.h"
#include "game/minigames/puzzles/ShootingRangeMinigame.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game::test {
namespace {

const char* const kAnimals[7] = {"dog", "frog", "monkey", "ladybird", "elephant", "bird", "cat"};

// Animal k (0-6) stands at (AnimalX(k), 300) in the demo's clip of it (80 x 80, its
// element in the middle). Its hit area is a right triangle, so that a mirrored one shows:
// laid out anywhere, it follows the animal. The frog's barrier covers the top of its area.
int AnimalX(int k)
{
    return 120 + 130 * k;
}
constexpr int kAnimalY = 300;

std::string Triangle(const std::string& id, int x, int y)
{
    auto point = [](int px, int py) { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"g" + id + "\">" + point(x - 30, y - 30) + point(x + 30, y - 30) +
           point(x - 30, y + 30) + "</area>";
}

std::string RangeObjects(const std::string& scopeClip = "range_scope")
{
    std::string clips, areas, barriers, arrows;
    for (int k = 0; k < 7; ++k) {
        const std::string name = kAnimals[k];
        clips += "<clip id=\"" + name + "\" guid=\"gC" + name + "\" clip_id=\"range_" + name + "\" offset=\"" +
                 std::to_string(AnimalX(k)) + " " + std::to_string(kAnimalY) + "\" size=\"80 80\"/>";
        areas += Triangle(name + "_area", 50, 50);
    }
    barriers = Polygon("frog_barrier_area", AnimalX(1) - 40, kAnimalY - 40, 80, 30);
    for (int n = 1; n <= 3; ++n)
        arrows += "<image id=\"arrow_" + std::to_string(n) + "\" guid=\"gArrow" + std::to_string(n) +
                  "\" image_id=\"none\" offset=\"512 800\" size=\"12 64\"/>";
    return Group("items", clips) + Group("items_area", areas) + Group("barrier_area", barriers) +
           Group("arrows", arrows) + Polygon("shooting_area", 0, 0, 1024, 700) +
           "<clip id=\"scope_red\" guid=\"gScope\" object_flags=\"2\" clip_id=\"" + scopeClip +
           "\" offset=\"0 0\" size=\"64 64\"/>";
}

// The demo's parameters, in the order they are read.
std::string RangeArguments(const std::string& minRadius = "2", const std::string& maxRadius = "2")
{
    return Argument("min_aim_radius", minRadius) + Argument("max_aim_radius", maxRadius) +
           Argument("arrow_fly_time", "500") + Argument("arrow_wait_time", "300") +
           Argument("shot_down_time", "300") + Argument("rotating_time", "200") +
           Argument("arrow_fly_angle", "0.5") + Argument("arrow_falling_angle", "0.05") +
           Argument("rotating_angle", "0.02") + Argument("falling_dy", "20") + Argument("num_rotating", "2") +
           Argument("max_num_arrows", "3");
}

using Points = std::vector<std::pair<float, float>>;

class ShootingRangeTest : public PuzzleFixture<CShootingRangeMinigame> {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        UseDemoData(); // the declared clips of the animals and the scope
    }
    CShootingRangeMinigame& Range(const std::string& arguments = RangeArguments(),
                                  const std::string& scopeClip = "range_scope")
    {
        return Open("minigame_shooting_range", RangeObjects(scopeClip), arguments);
    }
    kt::misc::anim::CClipObject* Element(const std::string& animal)
    {
        auto* clip = dynamic_cast<qe::CClipObject*>(Object("items/" + animal));
        return clip ? clip->GetClipView().FindElement(animal.c_str()) : nullptr;
    }
    Points AreaPoints(const std::string& animal)
    {
        auto* area = dynamic_cast<qe::CAreaObject*>(Object("items_area/" + animal + "_area"));
        Points points;
        for (int i = 0; area && i < area->GetPointCount(); ++i)
            points.emplace_back(area->GetPoints()[i].X, area->GetPoints()[i].Y);
        return points;
    }
    std::vector<uint8_t> Saved()
    {
        qe::CBinaryWriter writer;
        writer.Allocate(64);
        m_Puzzle->SaveState(writer);
        return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
    }
};

struct SShot {
    int Animal;
    int X, Y;
    int Frames;                                    // 16 ms each, after the flight
    CShootingRangeMinigame::ETargetState Expected; // the animal's state then
};

TEST_F(ShootingRangeTest, TheDemoShotsBringDownEveryAnimalOnce)
{
    CShootingRangeMinigame& range = Range();
    EXPECT_EQ(range.GetArrowCount(), 3u);
    EXPECT_FALSE(Hidden("scope_red"));
    EXPECT_EQ(range.GetHintTarget(nullptr), Object("items_area/dog_area"));
    Frame(); // the areas move onto their animals
    const CShootingRangeMinigame::ETargetState gone = CShootingRangeMinigame::TargetGone;
    const CShootingRangeMinigame::ETargetState standing = CShootingRangeMinigame::TargetStanding;
    const SShot shots[] = {
        {0, AnimalX(0), kAnimalY, 130, gone},
        // Into the frog's barrier: a miss that sticks, falls and frees its arrow.
        {1, AnimalX(1) - 5, kAnimalY - 15, 130, standing},
        {1, AnimalX(1) - 5, kAnimalY + 10, 130, gone},
        {2, AnimalX(2), kAnimalY, 130, gone},
        {3, AnimalX(3), kAnimalY, 130, gone},
        {4, AnimalX(4), kAnimalY, 130, gone},
        {5, AnimalX(5), kAnimalY, 130, gone},
        {6, AnimalX(6), kAnimalY, 130, gone},
    };
    for (const SShot& shot : shots) {
        SCOPED_TRACE(kAnimals[shot.Animal]);
        EXPECT_TRUE(Move(shot.X, shot.Y));
        EXPECT_FLOAT_EQ(Object("scope_red")->GetPosition().X, static_cast<float>(shot.X));
        EXPECT_FALSE(Click(shot.X, shot.Y)); // never taken
        // Radius 1: the aim is the click itself.
        EXPECT_FLOAT_EQ(range.GetArrow(0).Aim.X, static_cast<float>(shot.X));
        EXPECT_FLOAT_EQ(range.GetArrow(0).Aim.Y, static_cast<float>(shot.Y));
        Frame(31); // 496 ms: still in the air
        EXPECT_EQ(range.GetArrow(0).State, CShootingRangeMinigame::ArrowFlying);
        if (shot.Animal == 6)
            break;
        Frame(shot.Frames);
        EXPECT_EQ(range.GetTarget(shot.Animal).State, shot.Expected);
        EXPECT_EQ(range.GetArrow(0).State, CShootingRangeMinigame::ArrowReady);
        EXPECT_EQ(CompleteCalls(), 0);
    }
    // The cat falls last: the frame it leaves the scene solves the puzzle.
    for (int frame = 0; frame < 130 && CompleteCalls() == 0; ++frame)
        Frame();
    EXPECT_EQ(range.GetTarget(6).State, CShootingRangeMinigame::TargetGone);
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>({"arrow", "sucker", "arrow", "arrow", "sucker", "arrow",
                                                        "sucker", "arrow", "sucker", "arrow", "sucker", "arrow",
                                                        "sucker", "arrow", "sucker"}));
    EXPECT_FLOAT_EQ(Object("scope_red")->GetOpacity(), 0.0f);
    EXPECT_FALSE(range.IsSkipReady());
    ExpectSolvedOnce();
}

TEST_F(ShootingRangeTest, AHitAnimalSpinsSwingsAndFallsWithItsArrow)
{
    CShootingRangeMinigame& range = Range();
    Frame();
    Click(AnimalX(0), kAnimalY);
    Frame(33); // landed, then hit
    EXPECT_EQ(range.GetArrow(0).State, CShootingRangeMinigame::ArrowShootingDown);
    EXPECT_EQ(range.GetTarget(0).State, CShootingRangeMinigame::TargetHit);
    Frame(19); // 304 of 300 ms: three quarters round
    EXPECT_NEAR(Element("dog")->GetRotation(), 4.712389f, 1e-4f);
    EXPECT_EQ(range.GetArrow(0).State, CShootingRangeMinigame::ArrowSwinging);
    // The first swing turns back by the swing angle a frame.
    Frame(2);
    EXPECT_NEAR(Element("dog")->GetRotation(), 4.712389f - 0.04f, 1e-4f);
    Frame(11); // 208 ms in: the second swing turns the other way
    EXPECT_EQ(range.GetArrow(0).SwingCount, 1);
    Frame(13);
    EXPECT_EQ(range.GetTarget(0).State, CShootingRangeMinigame::TargetFalling);
    const float arrowY = Object("arrows/arrow_1")->GetPosition().Y;
    const float dogY = Object("items/dog")->GetPosition().Y;
    Frame();
    EXPECT_FLOAT_EQ(Object("arrows/arrow_1")->GetPosition().Y, arrowY + 20.0f);
    EXPECT_FLOAT_EQ(Object("items/dog")->GetPosition().Y, dogY + 20.0f);
}

TEST_F(ShootingRangeTest, ThreeArrowsInTheAirLeaveNoneForAFourthClick)
{
    CShootingRangeMinigame& range = Range();
    for (int shot = 0; shot < 4; ++shot)
        Click(100 + 10 * shot, 600);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(range.GetArrow(i).State, CShootingRangeMinigame::ArrowFlying);
    EXPECT_EQ(std::count(m_Play->Sounds.begin(), m_Play->Sounds.end(), "arrow"), 3);
    EXPECT_FALSE(Click(100, 720)); // outside the shooting area
    Frame(60); // landed, stuck 300 ms, falling
    EXPECT_EQ(range.GetArrow(0).State, CShootingRangeMinigame::ArrowFallingAlone);
}

// The area of an animal whose element is flipped is mirrored, and stays aligned with it
// after a save and a load into a fresh level.
TEST_F(ShootingRangeTest, AMirroredAreaSurvivesSaveAndLoad)
{
    Range();
    Element("dog")->SetFlags(1);
    Frame();
    const Points mirrored = AreaPoints("dog");
    ASSERT_EQ(mirrored.size(), 3u);
    // Mirrored in x about its centre, on the dog: the right angle at the right.
    EXPECT_FLOAT_EQ(mirrored[0].first, AnimalX(0) + 20.0f);
    EXPECT_FLOAT_EQ(mirrored[1].first, AnimalX(0) - 40.0f);
    const std::vector<uint8_t> saved = Saved();
    ASSERT_EQ(saved.size(), CShootingRangeMinigame::kStateSize);
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), 0), 27);

    Range();
    Element("dog")->SetFlags(1);
    qe::CBinaryReader reader(saved.data(), static_cast<uint32_t>(saved.size()));
    ASSERT_TRUE(m_Puzzle->LoadState(reader));
    Frame(2);
    EXPECT_EQ(AreaPoints("dog"), mirrored);
    EXPECT_EQ(Saved(), saved); // the bytes as they were
    // The dog turns back: so does its area.
    Element("dog")->SetFlags(0);
    Frame();
    const Points plain = AreaPoints("dog");
    EXPECT_FLOAT_EQ(plain[0].first, AnimalX(0) - 20.0f);
    EXPECT_EQ(m_Puzzle->GetTarget(0).Mirror, 0);

    Range();
    const uint8_t few[5] = {};
    qe::CBinaryReader shortReader(few, sizeof(few));
    EXPECT_FALSE(m_Puzzle->LoadState(shortReader));
}

TEST_F(ShootingRangeTest, ShotsLandStrictlyInsideThePulsingCircle)
{
    EXPECT_EQ(Range(RangeArguments("10", "40")).GetAimRadius(), 5);
    // The scope's element runs 600 ms each way: 304 ms in, the diameter has grown by 15.
    Frame(19);
    ASSERT_EQ(m_Puzzle->GetAimRadius(), 12);
    bool offCentre = false;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        SeedMinigameRandom(seed);
        for (size_t arrow = 0; arrow < 3; ++arrow) {
            Click(500, 400);
            const kt::core::CVector2 aim = m_Puzzle->GetArrow(arrow).Aim;
            const float dx = aim.X - 500.0f;
            const float dy = aim.Y - 400.0f;
            EXPECT_LT(dx * dx + dy * dy, 144.0f);
            offCentre = offCentre || dx != 0.0f || dy != 0.0f;
        }
        Range(RangeArguments("10", "40"));
        Frame(19);
    }
    EXPECT_TRUE(offCentre);
}

// A radius of 0 aims at the click; a scope without its element keeps the smallest circle.
TEST_F(ShootingRangeTest, NoCircleOrNoPulseStillShoots)
{
    struct SCase {
        const char* Min;
        const char* Max;
        const char* ScopeClip;
        int Radius;
    } cases[] = {{"0", "0", "range_scope", 0}, {"1", "1", "range_scope", 0}, {"10", "40", "range_dog", 5}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.ScopeClip);
        CShootingRangeMinigame& range = Range(RangeArguments(c.Min, c.Max), c.ScopeClip);
        Frame(19);
        EXPECT_EQ(range.GetAimRadius(), c.Radius);
        SeedMinigameRandom(7);
        Click(300, 500);
        const kt::core::CVector2 aim = range.GetArrow(0).Aim;
        EXPECT_EQ(range.GetArrow(0).State, CShootingRangeMinigame::ArrowFlying);
        if (c.Radius == 0) {
            EXPECT_FLOAT_EQ(aim.X, 300.0f);
            EXPECT_FLOAT_EQ(aim.Y, 500.0f);
        } else {
            EXPECT_LT((aim.X - 300) * (aim.X - 300) + (aim.Y - 500) * (aim.Y - 500), 25.0f);
        }
    }
}

TEST_F(ShootingRangeTest, SkipCompletesAtOnceAndOnlyOnce)
{
    CShootingRangeMinigame& range = Range();
    Click(AnimalX(0), kAnimalY);
    Frame(3);
    range.Skip();
    EXPECT_FLOAT_EQ(Object("scope_red")->GetOpacity(), 0.0f);
    ExpectSolvedOnce();
}

TEST_F(ShootingRangeTest, AfterSkipNoClickShootsAndNoMoveShowsTheScope)
{
    CShootingRangeMinigame& range = Range();
    range.Skip();
    // Asked directly: the host would not even hand them over.
    EXPECT_FALSE(range.OnMouseDown({AnimalX(0), kAnimalY}));
    EXPECT_FALSE(range.OnMouseMove({200, 200}));
    EXPECT_FLOAT_EQ(Object("scope_red")->GetOpacity(), 0.0f);
    for (size_t i = 0; i < range.GetArrowCount(); ++i)
        EXPECT_EQ(range.GetArrow(i).State, CShootingRangeMinigame::ArrowReady);
    EXPECT_TRUE(m_Play->Sounds.empty());
    ExpectSolvedOnce();
}

TEST_F(ShootingRangeTest, SkipWithAnArrowInTheAirTakesNoInput)
{
    Range(RangeArguments() + Argument("skip_casual_time", "1000"));
    ChargeSkip(1000);
    Move(AnimalX(0), kAnimalY);
    Click(AnimalX(0), kAnimalY);
    Frame(3);
    ExpectSkipTakesNoInput();
    EXPECT_FLOAT_EQ(Object("scope_red")->GetOpacity(), 0.0f);
}

TEST_F(ShootingRangeTest, TheScopeShowsOnlyOverTheShootingArea)
{
    Range();
    EXPECT_TRUE(Move(200, 200));
    EXPECT_FLOAT_EQ(Object("scope_red")->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(Object("scope_red")->GetPosition().Y, 200.0f);
    EXPECT_FALSE(Move(200, 740));
    EXPECT_FLOAT_EQ(Object("scope_red")->GetOpacity(), 0.0f);
}

// The scope is not saved: a Continue, or a door to the range, shows it where the pointer
// stands, as the pointer's next move would, and never at its place in the data.
TEST_F(ShootingRangeTest, TheScopeShownAgainStandsWhereThePointerIs)
{
    struct SCase {
        kt::core::CPoint Pointer;
        float Opacity;
    };
    const SCase cases[] = {
        {{600, 300}, 1.0f}, // over the shooting area: under the pointer
        {{200, 740}, 0.0f}, // below it: unseen
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "the pointer at " << row.Pointer.X << ", " << row.Pointer.Y);
        Range();
        Move(row.Pointer.X, row.Pointer.Y);
        kt::gui::CCursorManager::Instance().SetMousePosition(row.Pointer);
        const float before = Object("scope_red")->GetOpacity();
        ASSERT_FLOAT_EQ(before, row.Opacity);

        Reload();
        const qe::CSceneObject* scope = Object("scope_red");
        EXPECT_FALSE(Hidden("scope_red"));
        EXPECT_FLOAT_EQ(scope->GetOpacity(), row.Opacity);
        if (row.Opacity > 0.0f) {
            EXPECT_FLOAT_EQ(scope->GetPosition().X, static_cast<float>(row.Pointer.X));
            EXPECT_FLOAT_EQ(scope->GetPosition().Y, static_cast<float>(row.Pointer.Y));
        }
    }
    kt::gui::CCursorManager::Instance().SetMousePosition({});
}

} // namespace
} // namespace game::test
