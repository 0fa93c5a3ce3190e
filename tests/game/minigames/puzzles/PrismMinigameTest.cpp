#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/PrismMinigame.h"

#include <cmath>

namespace game::test {
namespace {

// Mirror i's area at (45 i, 100), 40 x 40; 28 rays, each with a clip; mirror lights for
// the first ten only.
std::string PrismObjects()
{
    std::string mirrors, areas, rays, lights, clips;
    for (int i = 1; i <= 21; ++i) {
        mirrors += Picture(std::to_string(i));
        areas += Polygon(std::to_string(i), 45 * i, 100, 40, 40);
    }
    for (int k = 1; k <= 28; ++k) {
        rays += Picture(std::to_string(k));
        clips += Clip(std::to_string(k));
        if (k <= 10)
            lights += Picture(std::to_string(k));
    }
    return Group("mirrors", mirrors) + Group("areas", areas) + Group("rays", rays) + Group("mirror_lights", lights) +
           Group("clips", clips);
}

// Clicks that bring mirror i from its start to its target orientation.
const int kClicks[21] = {2, 1, 1, 3, 2, 3, 1, 2, 1, 3, 3, 2, 3, 2, 3, 1, 2, 2, 3, 2, 2};

class PrismTest : public PuzzleFixture<CPrismMinigame> {
protected:
    CPrismMinigame& Prism(const std::string& fading = "200")
    {
        return Open("minigame_prism", PrismObjects(), Argument("fading_time", fading));
    }
    bool ClickMirror(int i) { return Click(45 * i + 10, 110); }
    float Ray(int k) { return Object("rays/" + std::to_string(k))->GetOpacity(); }
};

TEST_F(PrismTest, EveryMirrorInTurnLightsTheWayOnce)
{
    CPrismMinigame& prism = Prism();
    EXPECT_EQ(prism.GetHintTarget(nullptr), Object("areas/1"));
    EXPECT_TRUE(Hidden("rays/1"));
    EXPECT_TRUE(Hidden("clips/28"));
    int rays = 0;
    for (int i = 1; i <= 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(prism.GetCurrentMirror(), i - 1);
        EXPECT_FALSE(ClickMirror(i == 21 ? 1 : i + 1)); // not the current mirror
        for (int click = 0; click < kClicks[i - 1]; ++click) {
            EXPECT_FALSE(prism.IsLighting());
            EXPECT_TRUE(ClickMirror(i));
        }
        EXPECT_TRUE(prism.IsLighting());
        EXPECT_FALSE(ClickMirror(i)); // ignored while its light fades in
        EXPECT_FLOAT_EQ(Object("mirrors/" + std::to_string(i))->GetAngle(),
                        static_cast<float>(prism.GetMirror(i - 1).Target) * 3.1415927f / 4.0f);
        Frame(13); // 208 of 200 ms
        rays += prism.GetMirror(i - 1).LightCount;
        EXPECT_FALSE(Hidden("rays/" + std::to_string(rays)));
        EXPECT_FLOAT_EQ(Ray(rays), 1.0f); // clamped, not 208 / 200
        if (i < 21) {
            EXPECT_EQ(CompleteCalls(), 0);
        }
    }
    EXPECT_TRUE(prism.IsSolved());
    ASSERT_EQ(m_Play->Sounds.size(), 28u);
    EXPECT_EQ(m_Play->Sounds[0], "crystal_01");
    EXPECT_EQ(m_Play->Sounds[9], "crystal_010"); // the count runs over the whole puzzle
    EXPECT_EQ(m_Play->Sounds[27], "crystal_028");
    EXPECT_FALSE(Move(45 * 21 + 10, 110));
    ExpectSolvedOnce();
}

TEST_F(PrismTest, OnlyTheCurrentMirrorTurnsAndTakesTheHand)
{
    CPrismMinigame& prism = Prism();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    EXPECT_FALSE(Move(45 * 2 + 10, 110));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorPointer);
    EXPECT_TRUE(Move(45 + 10, 110));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorHand);
    EXPECT_FALSE(ClickMirror(3));
    EXPECT_EQ(prism.GetMirror(2).Orientation, 1);
    EXPECT_TRUE(ClickMirror(1));
    EXPECT_EQ(prism.GetMirror(0).Orientation, 3);
    EXPECT_NEAR(Object("mirrors/1")->GetAngle(), 3.0f * 3.1415927f / 4.0f, 1e-6);
    EXPECT_FALSE(prism.IsLighting());
}

TEST_F(PrismTest, SkipInAFadeTakesTheCurrentMirrorAlong)
{
    CPrismMinigame& prism = Prism();
    ClickMirror(1);
    ClickMirror(1);
    Frame(5); // mirror 1's light at 80 of 200 ms
    EXPECT_NEAR(Ray(1), 0.4f, 1e-4);
    prism.Skip();
    EXPECT_NEAR(Object("mirrors/21")->GetAngle(), 3.0f * 3.1415927f / 4.0f, 1e-6);
    EXPECT_FALSE(prism.IsLighting());
    Frame(5);
    EXPECT_NEAR(Ray(1), 0.4f, 1e-4); // back to the start of the skip fade with the rest
    EXPECT_NEAR(Ray(28), 0.4f, 1e-4);
    EXPECT_FALSE(ClickMirror(1));
    Frame(8);
    EXPECT_TRUE(prism.IsSolved());
    EXPECT_EQ(m_Play->Sounds.size(), 28u);
    ExpectSolvedOnce();
}

TEST_F(PrismTest, NoFadingTimeLightsInOneFrame)
{
    CPrismMinigame& prism = Prism("0");
    ClickMirror(1);
    ClickMirror(1);
    Frame();
    EXPECT_FLOAT_EQ(Ray(1), 1.0f);
    EXPECT_EQ(prism.GetCurrentMirror(), 1);
}

TEST_F(PrismTest, SkipWhileALightFadesTakesNoInput)
{
    Open("minigame_prism", PrismObjects(), Argument("fading_time", "200") + Argument("skip_casual_time", "1000"));
    ChargeSkip(1000);
    ClickMirror(1);
    ClickMirror(1);
    Frame(5);
    ExpectSkipTakesNoInput();
}

} // namespace
} // namespace game::test
