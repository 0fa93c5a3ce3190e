#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/hud/CursorItem.h"
#include "game/hud/HintButton.h"
#include "game/minigames/puzzles/HookahsMinigame.h"

#include <algorithm>

namespace game::test {
namespace {

int PartCount(int hookah) { return hookah == 5 ? 1 : 4; }

// Loose part (h, p) centred on (100 p, 100 h); hookah h's drop area 300 x 80 at (600, 60 + 100 (h - 1)).
std::string HookahsObjects()
{
    std::string loose;
    std::string shadows;
    std::string hookahs;
    for (int h = 1; h <= 5; ++h) {
        std::string group = Polygon("area", 600, 60 + 100 * (h - 1), 300, 80);
        for (int p = 1; p <= PartCount(h); ++p) {
            const std::string hp = std::to_string(h) + "_part_" + std::to_string(p);
            loose += SolidPicture("hookah_" + hp, 100 * p, 100 * h, 40, 40);
            shadows += Picture("hookah_" + std::to_string(h) + "_shadow_" + std::to_string(p));
            group += Picture("part_" + std::to_string(p)) + Picture("glow_" + std::to_string(p));
        }
        hookahs += Group("hookah_" + std::to_string(h), group);
    }
    return Group("parts", loose) + Group("parts_shadows", shadows) + hookahs;
}

class HookahsTest : public PuzzleFixture<CHookahsMinigame> {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        UseDemoData(); // the opaque pictures that take the clicks
    }
    CHookahsMinigame& Hookahs()
    {
        CHookahsMinigame& hookahs =
            Open("minigame_hookahs", HookahsObjects(),
                 Argument("after_completing_time", "300") + Argument("skip_fading_time", "300") +
                     Argument("skip_casual_time", "1000"));
        LoadSolidPictures();
        return hookahs;
    }
    // Part p of hookah h dragged onto hookah "onto"'s area; true when it was placed.
    bool Drag(int h, int p, int onto)
    {
        EXPECT_TRUE(Click(100 * p, 100 * h));
        EXPECT_FALSE(m_Play->GetCursorItem().IsEmpty());
        Move(750, 100 + 100 * (onto - 1));
        EXPECT_FALSE(m_Play->Host.OnMouseUp({750, 100 + 100 * (onto - 1)})); // the scene sees it too
        EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
        return m_Puzzle->GetHookah(h).Parts[static_cast<size_t>(p - 1)].Placed;
    }
    std::string In(int h, const std::string& name) { return "hookah_" + std::to_string(h) + "/" + name; }
};

TEST_F(HookahsTest, TheDemoDragsAssembleEveryHookahOnce)
{
    CHookahsMinigame& hookahs = Hookahs();
    EXPECT_EQ(hookahs.GetHintTarget(nullptr), Object(In(1, "area")));
    EXPECT_TRUE(Hidden(In(1, "part_1")));
    int drags = 0;
    for (int h = 1; h <= 5; ++h) {
        for (int p = 1; p <= PartCount(h); ++p) {
            SCOPED_TRACE(std::to_string(h) + "/" + std::to_string(p));
            EXPECT_FALSE(hookahs.IsSolved());
            EXPECT_TRUE(Drag(h, p, h));
            ++drags;
            EXPECT_FALSE(Hidden(In(h, "part_" + std::to_string(p))));
            EXPECT_TRUE(Hidden("parts/hookah_" + std::to_string(h) + "_part_" + std::to_string(p)));
            Frame();
        }
        EXPECT_TRUE(hookahs.GetHookah(h).Assembled);
    }
    EXPECT_EQ(drags, 17);
    EXPECT_TRUE(hookahs.IsSolved());
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(17, "click03"));
    EXPECT_TRUE(Click(100, 100)); // swallowed
    Frame(17, 16);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(1, 16);
    ExpectSolvedOnce();
}

TEST_F(HookahsTest, APartFitsOnlyOnItsOwnHookahAfterWhatItRestsOn)
{
    CHookahsMinigame& hookahs = Hookahs();
    struct SCase {
        const char* Why;
        int Hookah, Part, Onto;
        bool Placed;
    };
    const SCase cases[] = {
        {"part 2 before part 1", 1, 2, 1, false},
        {"part 4 before part 1", 1, 4, 1, false},
        {"part 1 on another hookah", 1, 1, 2, false},
        {"part 1", 1, 1, 1, true},
        {"part 3 before part 2", 1, 3, 1, false},
        {"part 4 after part 1", 1, 4, 1, true},
        {"part 2", 1, 2, 1, true},
        {"part 3", 1, 3, 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Why);
        EXPECT_EQ(Drag(c.Hookah, c.Part, c.Onto), c.Placed);
        const std::string suffix = "_" + std::to_string(c.Part);
        // Refused: back in its place with its shadow.
        EXPECT_EQ(Hidden("parts/hookah_1_part" + suffix), c.Placed);
        EXPECT_EQ(Hidden("parts_shadows/hookah_1_shadow" + suffix), c.Placed);
    }
    EXPECT_TRUE(hookahs.GetHookah(1).Assembled);
    EXPECT_EQ(m_Play->Sounds.size(), 4u);
    EXPECT_FALSE(hookahs.IsSolved());
}

TEST_F(HookahsTest, HoveringAHookahLightsTheGlowsOfItsMissingParts)
{
    Hookahs();
    Drag(2, 1, 2);
    EXPECT_FALSE(Move(750, 200)); // over hookah 2
    EXPECT_TRUE(Hidden(In(2, "glow_1"))); // in place
    for (int p = 2; p <= 4; ++p)
        EXPECT_FALSE(Hidden(In(2, "glow_" + std::to_string(p)))) << p;
    EXPECT_TRUE(Hidden(In(1, "glow_1")));
    EXPECT_FALSE(Move(750, 300)); // over hookah 3 instead
    EXPECT_TRUE(Hidden(In(2, "glow_2")));
    EXPECT_FALSE(Hidden(In(3, "glow_1")));
    EXPECT_TRUE(Move(100, 500)); // the loose part of hookah 5: the hand
    EXPECT_EQ(kt::gui::CCursorManager::Instance().GetCursor(), kt::gui::CCursorManager::CursorHand);
}

TEST_F(HookahsTest, SkipFadesThePartsInAndCompletesAfterThePause)
{
    CHookahsMinigame& hookahs = Hookahs();
    Drag(5, 1, 5);
    hookahs.Skip();
    EXPECT_FALSE(Hidden(In(1, "part_1")));
    Frame(10, 15); // half the fade
    EXPECT_FLOAT_EQ(Object(In(1, "part_1"))->GetOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(Object("parts/hookah_1_part_1")->GetOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(Object("parts_shadows/hookah_1_shadow_1")->GetOpacity(), 0.5f);
    Frame(10, 15);
    EXPECT_TRUE(hookahs.IsSolved());
    EXPECT_FALSE(hookahs.GetHookah(1).Parts[0].Placed); // shown, not placed
    EXPECT_TRUE(Click(100, 100));
    Frame(19, 15);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(1, 15);
    ExpectSolvedOnce();
}

// A Skip the scripts start (not the button) leaves the pointer to the player during the
// fade: a part carried and dropped in place then stands as the solved picture shows it.
TEST_F(HookahsTest, APartPlacedDuringTheSkipsFadeEndsFullyShown)
{
    CHookahsMinigame& hookahs = Hookahs();
    hookahs.Skip();
    Frame(5, 16); // 80 of the 300 ms fade
    ASSERT_NEAR(Object(In(1, "part_1"))->GetOpacity(), 0.27f, 0.01f);
    ASSERT_TRUE(Drag(1, 1, 1));
    Frame(20, 16);
    ASSERT_TRUE(hookahs.IsSolved());
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(Hidden(In(1, "part_" + std::to_string(p))));
        EXPECT_FLOAT_EQ(Object(In(1, "part_" + std::to_string(p)))->GetOpacity(), 1.0f);
    }
}

// In the pause between the Skip and the puzzle's end the puzzle is ending: a press of the
// hint there shows nothing of it, leaves its close-up open and keeps the charge. Once it
// has reported solved, the hint passes it by.
TEST_F(HookahsTest, AHintPressedInTheSkipsPauseKeepsItsChargeAndShowsNothing)
{
    Hookahs();
    CHintButton& hint = m_Play->Hud.GetHintButton();
    hint.SetLinks(m_Play.get());
    ASSERT_NE(Scene("puzzle")->FindHintTarget(""), nullptr);
    ChargeSkip(1000);
    PressSkipButton();
    for (int i = 0; i < 100 && CompleteCalls() == 0; ++i) {
        ASSERT_TRUE(Scene("puzzle")->HasPendingSolve());
        hint.SetState(CHintButton::StateApplying); // the press
        ASSERT_EQ(hint.GetState(), CHintButton::StateReady) << "frame " << i;
        ASSERT_EQ(hint.GetTargetGlowObject(), nullptr) << "frame " << i;
        ASSERT_EQ(m_Play->GetTopScene(), Scene("puzzle"));
        Frame(1, 16);
    }
    ASSERT_EQ(CompleteCalls(), 1);
    EXPECT_EQ(std::count(m_Play->Sounds.begin(), m_Play->Sounds.end(), "hint"), 0);
    EXPECT_FALSE(Scene("puzzle")->HasPendingSolve());
    EXPECT_EQ(Scene("puzzle")->FindHintTarget(""), nullptr);
}

TEST_F(HookahsTest, SkipDuringADragLetsGoAndTakesNoMoreParts)
{
    Hookahs();
    ChargeSkip(1000);
    EXPECT_TRUE(Click(100, 100));
    Move(750, 100);
    ExpectSkipTakesNoInput();
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
    for (int h = 1; h <= 5; ++h) {
        for (int p = 1; p <= PartCount(h); ++p) {
            SCOPED_TRACE(std::to_string(h) + "/" + std::to_string(p));
            EXPECT_FLOAT_EQ(Object(In(h, "part_" + std::to_string(p)))->GetOpacity(), 1.0f);
            EXPECT_FALSE(Hidden(In(h, "part_" + std::to_string(p))));
        }
    }
}

// A game saved with a part on the pointer over a hookah (its glows lit) loads and
// restarts: the part back in its place, no glow lit, and the drag works again.
TEST_F(HookahsTest, AGameSavedWithAPartCarriedLoadsAndRestartsUnlit)
{
    Hookahs();
    ASSERT_TRUE(Click(100, 200));
    Move(750, 200);
    ASSERT_TRUE(Hidden("parts/hookah_2_part_1"));
    ASSERT_FALSE(Hidden(In(2, "glow_1")));

    Reload();
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
    EXPECT_FALSE(Hidden("parts/hookah_2_part_1"));
    for (int p = 1; p <= 4; ++p)
        EXPECT_TRUE(Hidden(In(2, "glow_" + std::to_string(p)))) << p;
    EXPECT_TRUE(Drag(2, 1, 2));
}

} // namespace
} // namespace game::test
