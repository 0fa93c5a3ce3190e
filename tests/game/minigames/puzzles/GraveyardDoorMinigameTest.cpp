#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/GraveyardDoorMinigame.h"
#include "qe/objects/ClipObject.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace game::test {
namespace {

std::string HiddenClip(const std::string& id)
{
    return "<clip id=\"" + id + "\" guid=\"g" + id + "\" clip_id=\"none\" object_flags=\"2\" offset=\"0 0\" size=\"8 8\"/>";
}

// Ring n's rest pictures centred on (200 n, 300), picture 1 the click shape; each ring
// turns with the clip of the given position shown, every rest picture hidden.
std::string RingsObjects(const std::vector<int>& shownClips)
{
    std::string objects;
    for (int n = 1; n <= 3; ++n) {
        std::string ring;
        for (int k = 1; k <= 8; ++k) {
            const std::string clip = "anim_" + std::to_string(k);
            ring += k == shownClips[static_cast<size_t>(n - 1)] ? Clip(clip) : HiddenClip(clip);
            std::string picture = SolidPicture(std::to_string(k), 200 * n, 300, 40, 40);
            picture.insert(picture.find(" offset"), " object_flags=\"2\"");
            ring += picture;
        }
        objects += Group("ring_" + std::to_string(n), ring);
    }
    return objects;
}

class GraveyardDoorTest : public PuzzleFixture<CGraveyardDoorMinigame> {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        UseDemoData(); // the opaque pictures that take the clicks
    }
    CGraveyardDoorMinigame& Door(const std::vector<int>& shownClips = {8, 8, 8},
                                 const std::string& frames = "10 10 10", const std::string& delays = "50 50 50")
    {
        CGraveyardDoorMinigame& door =
            Open("minigame_graveyard_door", RingsObjects(shownClips),
                 Argument("num_frames", frames) + Argument("frame_delay", delays) + Argument("skip_casual_time", "1000"));
        LoadSolidPictures();
        return door;
    }
    bool ClickRing(int n) { return Click(200 * n, 300); }
    // A click on ring n while its step to position 1 runs, then frames until it locks.
    void LockRing(int n)
    {
        for (int frame = 0; frame < 600 && Hidden(Path(n, "anim_8")); ++frame)
            Frame(1, 16);
        ASSERT_TRUE(ClickRing(n));
        for (int frame = 0; frame < 600 && !m_Puzzle->GetRing(n - 1).Locked; ++frame)
            Frame(1, 16);
        ASSERT_TRUE(m_Puzzle->GetRing(n - 1).Locked);
    }
    std::string Path(int ring, const std::string& name) { return "ring_" + std::to_string(ring) + "/" + name; }
};

TEST_F(GraveyardDoorTest, TheDemoClicksLockEveryRingOnce)
{
    CGraveyardDoorMinigame& door = Door();
    EXPECT_EQ(door.GetHintTarget(nullptr), Object(Path(1, "1")));
    EXPECT_EQ(door.GetRing(0).Timer, 3500 + 16); // the frame that loaded the pictures
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(ClickRing(n));
    Frame(30, 16); // 3996 ms: the last step runs on
    EXPECT_TRUE(door.GetRing(2).Turning);
    Frame(1, 16);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(door.GetRing(n - 1).Locked);
        EXPECT_FALSE(Hidden(Path(n, "1")));
        EXPECT_TRUE(Hidden(Path(n, "anim_8")));
    }
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(3, "ring_start"));
    ExpectSolvedOnce();
}

TEST_F(GraveyardDoorTest, AStopEndsTheStepOnTheNextPosition)
{
    CGraveyardDoorMinigame& door = Door({3, 8, 8});
    EXPECT_EQ(door.GetRing(0).Timer, 1000 + 16);
    Frame(10, 16); // 160 ms into the step from 3 to 4
    ClickRing(1);
    EXPECT_TRUE(door.GetRing(0).StopRequested);
    Frame(10, 16);
    ClickRing(1); // again before the step ends: nothing more
    Frame(10, 16); // 496 ms
    EXPECT_TRUE(door.GetRing(0).Turning);
    Frame(2, 16);
    EXPECT_FALSE(door.GetRing(0).Turning);
    EXPECT_FALSE(door.GetRing(0).Locked);
    EXPECT_FALSE(door.GetRing(0).StopRequested);
    EXPECT_FALSE(Hidden(Path(1, "4")));
    EXPECT_TRUE(Hidden(Path(1, "anim_3")));
    EXPECT_TRUE(Hidden(Path(1, "anim_4")));
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"ring_start"});
    // At rest a click sets it turning from where it rests.
    EXPECT_TRUE(ClickRing(1));
    EXPECT_TRUE(door.GetRing(0).Turning);
    EXPECT_TRUE(Hidden(Path(1, "4")));
    EXPECT_FALSE(Hidden(Path(1, "anim_4")));
    EXPECT_TRUE(dynamic_cast<qe::CClipObject*>(Object(Path(1, "anim_4")))->IsPlaying());
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"ring_start", "ring_stop"}));
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(GraveyardDoorTest, ALockedRingTakesNoClicks)
{
    CGraveyardDoorMinigame& door = Door();
    ClickRing(2);
    Frame(32, 16);
    ASSERT_TRUE(door.GetRing(1).Locked);
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    cursors.SetCursor(kt::gui::CCursorManager::CursorPointer);
    EXPECT_FALSE(ClickRing(2));
    EXPECT_FALSE(Move(400, 300));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorPointer);
    EXPECT_TRUE(Move(200, 300));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorHand);
    // The others turned on through position 1 and on.
    EXPECT_FALSE(Hidden(Path(1, "anim_1")));
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(GraveyardDoorTest, SkipLocksEachRingAtItsNextPassOfOne)
{
    CGraveyardDoorMinigame& door = Door({8, 2, 8});
    ClickRing(1);
    Frame(32, 16); // ring 1 locked; ring 2 turning on from 2 to 3, ring 3 from 1 to 2
    ClickRing(3);
    Frame(32, 16); // ring 3 rests on 2
    ASSERT_FALSE(door.GetRing(2).Turning);
    door.Skip();
    EXPECT_TRUE(door.GetRing(2).Turning); // started again, without a sound
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"ring_start", "ring_start"}));
    EXPECT_TRUE(ClickRing(2)); // swallowed
    EXPECT_FALSE(door.GetRing(1).StopRequested);
    // Ring 2 stands 2460 ms before its pass of 1 (its step from 4 ends at 2000).
    Frame(153, 16);
    EXPECT_FALSE(door.GetRing(1).Locked);
    Frame(1, 16);
    EXPECT_TRUE(door.GetRing(1).Locked);
    EXPECT_FALSE(Hidden(Path(2, "1")));
    EXPECT_TRUE(Hidden(Path(2, "anim_8")));
    EXPECT_FALSE(door.GetRing(2).Locked);
    for (int frame = 0; frame < 400 && CompleteCalls() == 0; ++frame)
        Frame(1, 16);
    EXPECT_EQ(m_Play->Sounds.size(), 2u); // no sounds while skipping
    ExpectSolvedOnce();
}

// The rings' rest pictures are all a save keeps: a ring shown at rest comes back at rest,
// locked when on 1, and a click sets it turning again.
TEST_F(GraveyardDoorTest, RingsSavedAtRestComeBackAtRestAndTheDoorStillOpens)
{
    Door({8, 3, 8});
    ClickRing(1);
    ClickRing(2);
    Frame(31, 16); // ring 1 locked on 1, ring 2 at rest on 4, ring 3 turning
    ASSERT_TRUE(m_Puzzle->GetRing(0).Locked);
    ASSERT_FALSE(m_Puzzle->GetRing(1).Turning);
    ASSERT_FALSE(Hidden(Path(2, "4")));

    CGraveyardDoorMinigame& door = Reload();
    LoadSolidPictures();
    EXPECT_TRUE(door.GetRing(0).Locked);
    EXPECT_FALSE(door.GetRing(0).Turning);
    EXPECT_FALSE(door.GetRing(1).Locked);
    EXPECT_FALSE(door.GetRing(1).Turning);
    EXPECT_TRUE(door.GetRing(2).Turning);
    EXPECT_FALSE(ClickRing(1)); // locked
    EXPECT_TRUE(ClickRing(2));
    EXPECT_TRUE(door.GetRing(1).Turning);
    EXPECT_TRUE(Hidden(Path(2, "4")));
    EXPECT_FALSE(Hidden(Path(2, "anim_4")));
    LockRing(2);
    LockRing(3);
    ExpectSolvedOnce();
}

TEST_F(GraveyardDoorTest, MissingRingValuesTurnAtTheDefaultStep)
{
    kt::graphics::test::CLogCapture log;
    CGraveyardDoorMinigame& door = Door({8, 8, 8}, "4 10", "100 50");
    EXPECT_EQ(door.GetRing(0).StepDuration, 400);
    EXPECT_EQ(door.GetRing(1).StepDuration, 500);
    EXPECT_EQ(door.GetRing(2).StepDuration, 500);
    EXPECT_TRUE(log.Contains("ring 3 has 0 frames of 0 ms, turning 10 of 50 ms"));
    for (int n = 1; n <= 3; ++n)
        ClickRing(n);
    Frame(32, 16);
    ExpectSolvedOnce();
}

TEST_F(GraveyardDoorTest, SkipWhileARingTurnsTakesNoInput)
{
    Door();
    ChargeSkip(1000);
    ClickRing(1);
    Frame(2);
    ExpectSkipTakesNoInput();
}

} // namespace
} // namespace game::test
