#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/PostboxMinigame.h"

namespace game::test {
namespace {

// Disk k's click area at (100 k, 100), 60 x 60; its group "lock_k" of the digits 0-9.
std::string PostboxObjects(int disks)
{
    std::string objects;
    for (int k = 1; k <= disks; ++k) {
        std::string digits;
        for (int digit = 0; digit < 10; ++digit)
            digits += Picture(std::to_string(digit));
        objects += Group("lock_" + std::to_string(k), digits) + Polygon("slot_" + std::to_string(k), 100 * k, 100, 60, 60);
    }
    return objects;
}

std::string PostboxArguments(const std::string& targets, int disks = 3)
{
    std::string arguments = Argument("slots_count", std::to_string(disks)) + Argument("final_numbers_order", targets);
    for (int k = 1; k <= disks; ++k)
        arguments += Argument("slot_" + std::to_string(k) + "_pos", "0 0");
    return arguments + Argument("disk_sound", "turn") + Argument("open_sound", "open");
}

class PostboxTest : public PuzzleFixture<CPostboxMinigame> {
protected:
    CPostboxMinigame& Postbox(const std::string& targets, int disks = 3)
    {
        return Open("minigame_postbox", PostboxObjects(disks), PostboxArguments(targets, disks));
    }
    // The digit disk k shows, by the opacities of its ten pictures; -1 unless exactly one shows.
    int Shown(int k)
    {
        int shown = -1;
        for (int digit = 0; digit < 10; ++digit) {
            const float opacity = Object("lock_" + std::to_string(k) + "/" + std::to_string(digit))->GetOpacity();
            if (opacity == 1.0f)
                shown = shown == -1 ? digit : -2;
            else if (opacity != 0.0f)
                return -3;
        }
        return shown;
    }
    void ClickDisk(int k) { EXPECT_FALSE(Click(100 * k + 10, 110)); }
};

TEST_F(PostboxTest, MovesToTheCombinationOpenOnce)
{
    struct SMove {
        int Disk;
        int Shows;
        int HintAfter; // the disk the hint points at after the click
    };
    const SMove moves[] = {{2, 1, 1}, {1, 1, 2}, {2, 2, 3}, {3, 1, 3}, {3, 2, 3}};
    CPostboxMinigame& postbox = Postbox("1 2 3");
    EXPECT_EQ(Shown(1), 0);
    EXPECT_EQ(postbox.GetHintTarget(nullptr), Object("slot_1"));
    for (const SMove& move : moves) {
        SCOPED_TRACE(move.Disk);
        ClickDisk(move.Disk);
        EXPECT_EQ(Shown(move.Disk), move.Shows);
        EXPECT_EQ(postbox.GetHintTarget(nullptr), Object("slot_" + std::to_string(move.HintAfter)));
        EXPECT_EQ(CompleteCalls(), 0);
    }
    ClickDisk(3);
    EXPECT_TRUE(postbox.IsSolved());
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"turn", "turn", "turn", "turn", "turn", "turn", "open"}));
    EXPECT_EQ(postbox.GetHintTarget(nullptr), Object("slot_1"));
    ClickDisk(1); // solved: nothing turns
    EXPECT_EQ(Shown(1), 1);
    EXPECT_TRUE(Move(900, 700));
    ExpectSolvedOnce();
}

TEST_F(PostboxTest, TenClicksWrapADiskBackToItsDigit)
{
    Postbox("5 5 5");
    for (int click = 1; click <= 10; ++click) {
        ClickDisk(1);
        EXPECT_EQ(Shown(1), click % 10);
    }
    EXPECT_EQ(m_Play->Sounds.size(), 10u);
}

TEST_F(PostboxTest, ADiskAlreadyShowingItsTargetCounts)
{
    // Disks 1 and 3 stand at 0 from the start: five clicks on disk 2 open the lock.
    CPostboxMinigame& postbox = Postbox("0 5 0");
    for (int click = 0; click < 5; ++click)
        ClickDisk(2);
    EXPECT_TRUE(postbox.IsSolved());
    ExpectSolvedOnce();
}

TEST_F(PostboxTest, TheLastTargetFillsTheRestAndMissesAreQuiet)
{
    CPostboxMinigame& postbox = Postbox("4 7", 4);
    const std::vector<int> targets = {4, 7, 7, 7};
    for (size_t k = 0; k < targets.size(); ++k)
        EXPECT_EQ(postbox.GetDisks()[k].Target, targets[k]);
    EXPECT_FALSE(Click(50, 50));
    EXPECT_FALSE(Move(50, 50));
    EXPECT_TRUE(Move(210, 110));
    EXPECT_TRUE(m_Play->Sounds.empty());
}

TEST_F(PostboxTest, PositionParametersAndCountsStayWithinTheData)
{
    kt::graphics::test::CLogCapture log;
    // Three disks but one position parameter left: disks 2 and 3 get no click object,
    // and already show their digits.
    std::string arguments = Argument("slots_count", "3") + Argument("final_numbers_order", "1 0") +
                            Argument("slot_1_pos", "0 0");
    CPostboxMinigame& postbox = Open("minigame_postbox", PostboxObjects(3), arguments);
    EXPECT_TRUE(log.Contains("'slot_1_pos' needs 3 position parameters, 1 are left"));
    EXPECT_EQ(postbox.GetDisks()[0].ClickObject, Object("slot_1"));
    EXPECT_EQ(postbox.GetDisks()[2].ClickObject, nullptr);
    ClickDisk(3);
    EXPECT_EQ(Shown(3), 0);
    ClickDisk(1);
    EXPECT_EQ(Shown(1), 1);
    EXPECT_TRUE(m_Play->Sounds.empty()); // no sound parameters: nothing plays
}

// Arguments that give it no disk, a combination other than the one written, or a disk
// that cannot show its digit: no Skip to end it, so it is never opened. The reasons are
// the quest tool's, from the same reading of the arguments.
TEST_F(PostboxTest, NothingToTurnKeepsItClosed)
{
    const std::string slots = Argument("slot_1_pos", "0 0") + Argument("slot_2_pos", "0 0");
    const std::string three = slots + Argument("slot_3_pos", "0 0");
    const struct {
        std::string Arguments;
        std::string Why;
    } cases[] = {
        {Argument("slots_count", "2000000000"),
         "bad value '2000000000' for parameter 'slots_count', where it reads a whole number 0 to 32"},
        {Argument("slots_count", "0") + Argument("final_numbers_order", "1"),
         "its \"slots_count\" \"0\" gives it no disk to turn"},
        {Argument("slots_count", "2") + Argument("final_numbers_order", "3 x") + slots,
         "bad value 'x' for parameter 'final_numbers_order' (\"3 x\"), where it reads a whole number 0 to 9"},
        {Argument("slots_count", "3") + Argument("final_numbers_order", "1 2 12") + three,
         "bad value '12' for parameter 'final_numbers_order' (\"1 2 12\"), where it reads a whole number 0 to 9"},
        {Argument("slots_count", "2") + Argument("final_numbers_order", "3 4 5") + slots,
         "its \"final_numbers_order\" \"3 4 5\" gives 3 digits to 2 disks"},
        {Argument("slots_count", "2") + slots + Argument("final_numbers_order", "3 4"), ""},
        {Argument("final_numbers_order", "3 4") + Argument("slots_count", "2") + slots,
         "its \"final_numbers_order\" \"3 4\" gives disk 1 no digit 0 to 9 to show"},
        // The position run takes the arguments after its first, whatever their names: with
        // slot_2_pos gone, disk_sound stands for disk 3's and the lock still opens.
        {Argument("slots_count", "3") + Argument("final_numbers_order", "1 2 3") + Argument("slot_1_pos", "0 0") +
             Argument("slot_3_pos", "0 0") + Argument("disk_sound", "turn"),
         ""},
        {Argument("slots_count", "3") + Argument("final_numbers_order", "1 2 3") + Argument("slot_1_pos", "0 0") +
             Argument("slot_2_pos", "0 0"),
         "disk 3 has no \"..._pos\" argument after \"slots_count\", so it is never turned to its 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        if (!c.Why.empty()) {
            ExpectKeptClosed("minigame_postbox", PostboxObjects(3), c.Arguments, c.Why);
            continue;
        }
        Open("minigame_postbox", PostboxObjects(3), c.Arguments);
        m_Play.reset();
    }
}

// The lock is used for more than a postbox, so it has no task of its own to tell: the
// HUD stays as the scene left it, with no caption over the inventory.
TEST_F(PostboxTest, TheLockShowsNoTaskOfItsOwn)
{
    UseDemoData(); // the demo's strings, whatever ids they hold
    CPostboxMinigame& postbox = Postbox("1 2 3");
    EXPECT_EQ(postbox.GetTaskText(), nullptr);
    EXPECT_NE(m_Play->GetHud().GetMode(), CMinigame::kHudMode);
    EXPECT_EQ(m_Play->GetInventory().GetCaption(), nullptr);
}

} // namespace
} // namespace game::test
