#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/FrontDoorMinigame.h"
#include "qe/objects/ImageObject.h"

namespace game::test {
namespace {

// Slot i (from 1) is a 60 x 60 area at (100 i, 100) with its coin picture on it.
std::string DoorObjects()
{
    std::string coins;
    std::string lights;
    std::string slots;
    for (int i = 1; i <= 6; ++i) {
        const std::string number = std::to_string(i);
        const std::string offset = std::to_string(100 * i) + " 100";
        coins += "<image id=\"coin_" + number + "\" guid=\"gcoin" + number + "\" image_id=\"none\" offset=\"" + offset +
                 "\" size=\"60 60\"/>";
        lights += Picture("backlight_" + number);
        slots += Polygon("slot_" + number, 100 * i, 100, 60, 60);
    }
    return Group("coins", coins) + Group("backlights", lights) + slots;
}

// Slots in a row, each the neighbour of the next.
std::string RowNeighbours(int count = 6)
{
    const char* rows[] = {"2", "1 3", "2 4", "3 5", "4 6", "5"};
    std::string arguments = Argument("slots_nearby", rows[0]);
    for (int i = 1; i < count; ++i)
        arguments += Argument("n" + std::to_string(i), rows[i]);
    return arguments;
}

std::string DoorArguments(const std::string& order, const std::string& neighbours = RowNeighbours())
{
    return Argument("final_coins_order", order) + neighbours + Argument("move_coins_sound", "slide") +
           Argument("open_door_sound", "door") + Argument("skip_casual_time", "1000");
}

// Slots 4 to 6 hold their coins from the start: they must count without ever moving.
const char* const kTwoSwaps = "coin_2 coin_3 coin_1 coin_4 coin_5 coin_6";

int SlotX(int slot) { return 100 * slot + 30; }

class FrontDoorTest : public PuzzleFixture<CFrontDoorMinigame> {
protected:
    CFrontDoorMinigame& Door(const std::string& arguments = DoorArguments(kTwoSwaps))
    {
        return Open("minigame_front_door", DoorObjects(), arguments);
    }
};

TEST_F(FrontDoorTest, TwoSwapsOpenTheDoorOnce)
{
    CFrontDoorMinigame& door = Door();
    EXPECT_TRUE(door.GetSlot(3).Correct); // computed at start
    EXPECT_FALSE(door.GetSlot(0).Correct);
    EXPECT_EQ(door.GetHintTarget(nullptr), Object("coins/coin_1"));
    struct SSwap {
        int From, To;              // slots from 1
        int CoinIdsAfter[3];       // of slots 1 to 3
    };
    const SSwap swaps[] = {{1, 2, {1, 0, 2}}, {2, 3, {1, 2, 0}}};
    for (const SSwap& swap : swaps) {
        SCOPED_TRACE(swap.From);
        EXPECT_TRUE(Click(SlotX(swap.From), 130));
        EXPECT_FALSE(Hidden("backlights/backlight_" + std::to_string(door.GetSlot(swap.From - 1).Coin + 1)));
        EXPECT_TRUE(Click(SlotX(swap.To), 130));
        EXPECT_EQ(door.GetState(), CFrontDoorMinigame::StatePause);
        EXPECT_FALSE(Click(SlotX(5), 130)); // not while the coins move
        Frame(13, 16);                      // the 200 ms pause
        EXPECT_EQ(door.GetState(), CFrontDoorMinigame::StateSliding);
        Frame(19, 16); // half the slide: the coins pass each other
        const kt::core::CVector2 from = door.GetSlot(swap.From - 1).Position;
        const kt::core::CVector2 to = door.GetSlot(swap.To - 1).Position;
        EXPECT_NEAR(door.GetCoin(door.GetSlot(swap.From - 1).Coin).Image->GetPosition().X,
                    from.X + (to.X - from.X) * 304.0f / 600.0f, 1e-3f);
        Frame(20, 16); // the slide ends, and the coins change slots in the frame after
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(door.GetCoin(door.GetSlot(slot).Coin).Id, swap.CoinIdsAfter[slot]);
    }
    EXPECT_EQ(door.GetState(), CFrontDoorMinigame::StateSolved);
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"slide", "slide", "door"}));
    ExpectSolvedOnce();
}

TEST_F(FrontDoorTest, SelectionRules)
{
    CFrontDoorMinigame& door = Door();
    struct SClick {
        int Slot;
        int SelectedAfter; // from 1
        bool Swapping;
    };
    const SClick clicks[] = {
        {1, 1, false}, // selected
        {1, 1, false}, // the same slot again keeps it
        {3, 3, false}, // not a neighbour: the selection moves
        {4, 3, true},  // a neighbour: the swap starts
    };
    for (const SClick& click : clicks) {
        SCOPED_TRACE(click.Slot);
        EXPECT_TRUE(Click(SlotX(click.Slot), 130));
        ASSERT_TRUE(door.GetSelected());
        EXPECT_EQ(*door.GetSelected() + 1, click.SelectedAfter);
        EXPECT_EQ(door.GetState() == CFrontDoorMinigame::StatePause, click.Swapping);
    }
    EXPECT_TRUE(Hidden("backlights/backlight_1"));
    EXPECT_FALSE(Hidden("backlights/backlight_3"));
    EXPECT_FALSE(Click(50, 400)); // no slot
}

TEST_F(FrontDoorTest, NeighboursNeedAllSixParametersAndStayInRange)
{
    // Five of six at the end: refused whole (no slot has neighbours, so every click only
    // selects).
    CFrontDoorMinigame& door = Door(DoorArguments(kTwoSwaps, "") + RowNeighbours(5));
    Click(SlotX(1), 130);
    Click(SlotX(2), 130);
    EXPECT_EQ(door.GetState(), CFrontDoorMinigame::StateWaiting);
    EXPECT_EQ(*door.GetSelected(), 1);

    // Slot numbers outside 1-6, or with text after them, and extra coin names are left out.
    // Numbers the door cannot read are faults the quest tool refuses (the same reading):
    // never opened without a skip.
    const std::string skips = Argument("skip_casual_time", "1000") + Argument("skip_expert_time", "1000");
    const std::string wild = skips + Argument("final_coins_order", "coin_1 coin_2 coin_3 coin_4 coin_6 coin_5 coin_1 coin_2") +
                             Argument("a_nearby", "0 7 3x 2") + Argument("x", "1") + Argument("x", "4") +
                             Argument("x", "3") + Argument("x", "6 99") + Argument("x", "5");
    ExpectKeptClosed("minigame_front_door", DoorObjects(), wild.substr(skips.size()),
                     "bad value '0' for parameter 'a_nearby' (\"0 7 3x 2\"), where it reads a whole number 1 to 6");
    CFrontDoorMinigame& wildDoor = Open("minigame_front_door", DoorObjects(), wild);
    EXPECT_EQ(wildDoor.GetSlot(0).Neighbours, std::vector<int>{1});
    EXPECT_EQ(wildDoor.GetSlot(4).Neighbours, std::vector<int>{5});
    EXPECT_EQ(wildDoor.GetSlot(5).Target, 4);
    Click(SlotX(5), 130);
    Click(SlotX(6), 130);
    Frame(60, 16);
    ExpectSolvedOnce();
}

// The door ends on its solved picture, as a solve by hand leaves it: each coin shown in
// its own slot, lit, not faded out where it stood.
TEST_F(FrontDoorTest, SkipPutsEveryCoinInItsSlot)
{
    CFrontDoorMinigame& door = Door();
    door.Skip();
    EXPECT_FALSE(Click(SlotX(1), 130));
    Frame(47, 16); // 752 of 1500 ms: the wrong coins half faded
    EXPECT_NEAR(door.GetCoin(0).Image->GetOpacity(), 1.0f - 752.0f / 1500.0f, 1e-4f);
    EXPECT_LT(door.GetCoin(3).Image->GetOpacity(), 0.0f); // in its slot from the start: never faded
    Frame(47, 16);
    EXPECT_EQ(door.GetState(), CFrontDoorMinigame::StateSkipped);
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        const CFrontDoorMinigame::SCoin& coin = door.GetCoin(door.GetSlot(slot).Coin);
        EXPECT_EQ(coin.Id, door.GetSlot(slot).Target);
        EXPECT_FLOAT_EQ(coin.Image->GetPosition().X, door.GetSlot(slot).Position.X);
        EXPECT_FLOAT_EQ(coin.Image->GetOpacity(), 1.0f);
        EXPECT_FALSE(Hidden("coins/coin_" + std::to_string(coin.Id + 1)));
        EXPECT_FALSE(Hidden("backlights/backlight_" + std::to_string(coin.Id + 1)));
    }
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(32, 16);
    ExpectSolvedOnce();
}

TEST_F(FrontDoorTest, DataThatStartsSolvedOpensAtOnce)
{
    Door(DoorArguments("coin_1 coin_2 coin_3 coin_4 coin_5 coin_6"));
    Frame();
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"door"});
    ExpectSolvedOnce();
}

TEST_F(FrontDoorTest, ASwapHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    Door();
    ChargeSkip(1000);
    Click(SlotX(1), 130);
    Click(SlotX(2), 130);
    Frame(3, 16);
    ExpectSkipHeldBackTillTheMoveEnds();
}

} // namespace
} // namespace game::test
