/*
 * Drives the HUD's inventory strip through adds, removals, scrolls, slides, clicks and a save
 * block, and checks the state its getters report, not what is drawn. The tests fill the row with
 * scene objects, then move a driven clock in frames of at most 16 ms, so a position in the middle
 * of an animation can be compared with a value computed here. Five cells are visible at a time,
 * 110 pixels apart. The first visible cell and the scroll offset describe the same position and
 * must agree once a scroll ends. Tests that press a button or a cell slide the strip up first.
 */
#include "tests/game/hud/HudTestSupport.h"

#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/GroupObject.h"

#include <cmath>
#include <cstring>

namespace game {
namespace {

using test::HudFixture;

class InventoryTest : public HudFixture {
protected:
    CInventory& Inv() { return m_Hud->GetInventory(); }
    // Items g0..g(n-1), put in without flying.
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i)
            Inv().AddItem(Group(i), false);
    }
    // The whole row in cell order, with an empty string for a free cell, so one comparison shows
    // both a wrong order and a gap.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < CInventory::kCells; ++i) {
            const qe::CSceneObject* object = Inv().GetItem(i);
            names.push_back(object ? object->GetName().GetText() : "");
        }
        return names;
    }
    // The expected place of an animation that starts fast and slows to its end: a quarter sine
    // wave, cut to whole pixels. Eased(128, 250, 110) is sin(0.804) * 110 = 79.2, so 79.
    // Multiplying by M_PI first keeps the divisions in floating point.
    static int Eased(int elapsed, int duration, int distance)
    {
        return static_cast<int>(std::sin(elapsed * M_PI / 2 / duration) * distance);
    }
    // The centre of visible cell k on the page.
    kt::core::CPoint CellPoint(int k)
    {
        // k counts from the left of the page, not of the row: after a scroll the same k is another
        // item. Visible cell 0 is at origin.X + 150.
        const kt::core::CPoint origin = Inv().GetOrigin();
        return {origin.X + (k + 1) * 110 + 40, origin.Y + 40};
    }
    void ShowStrip()
    {
        Inv().Show(false);
        Run(500);
        // A failed ASSERT here leaves only this helper; the calling test goes on with the strip
        // not shown.
        ASSERT_EQ(Inv().GetShowState(), CInventory::Shown);
    }
};

TEST_F(InventoryTest, TwentyCellsTheTwentyFirstIsRefusedAndRemovalClosesTheRow)
{
    Fill(20);
    const std::vector<std::string> full = Names();
    // Asked to fly, the item must still be refused before anything in the row changes.
    Inv().AddItem(Group(20), true);
    EXPECT_TRUE(Log.Contains("No free cells left in inventory."));
    EXPECT_EQ(Names(), full);
    EXPECT_EQ(Inv().GetCount(), 20u);
    // The same object again changes nothing, animated or not.
    Inv().AddItem(Group(3), true);
    Inv().AddItem(Group(3), false);
    EXPECT_EQ(Names(), full);

    ASSERT_TRUE(Inv().RemoveItem(Group(2)));
    EXPECT_EQ(Inv().GetCount(), 19u);
    // Cells 3 to 19 each move down by one: g3 is now in cell 2, g19 in cell 18, and the free cell
    // is at the end.
    EXPECT_EQ(Names()[2], "g3");
    EXPECT_EQ(Names()[18], "g19");
    EXPECT_EQ(Names()[19], "");
    EXPECT_FALSE(Inv().RemoveItem(Group(2)));
    // The failed second removal leaves the last removed object as it was.
    EXPECT_EQ(Inv().GetLastRemovedObject(), Group(2));
    Inv().AddItem(Group(20), false);
    EXPECT_EQ(Names()[19], "g20");
}

TEST_F(InventoryTest, GapClosingAtSampleTimes)
{
    const struct {
        const char* what;
        int items;
        int scrolledCells; // pages moved with the right button first
        int removed;
        int state;         // 0: no animation
        // Not checked when state is 0, as the loop goes on to the next case before the animation
        // part.
        uint32_t firstAfter;
    } cases[] = {
        {"the last of five", 5, 0, 4, 0, 0},
        {"the third of five: the tail slides left", 5, 0, 2, 2, 0},
        {"on the last page of seven: the page slides right", 7, 2, 3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one inventory, so what the last one left in the row and its scroll must
        // go first.
        Inv().Reset();
        Fill(c.items);
        ShowStrip();
        for (int i = 0; i < c.scrolledCells; ++i) {
            ASSERT_TRUE(Inv().OnMouseDown({Inv().GetRightRect().X + 1, Inv().GetRightRect().Y + 1}));
            // A press during a scroll has no effect, so the 150 ms of one step must pass before
            // the next press.
            Run(150);
        }
        ASSERT_EQ(Inv().GetFirstVisible(), static_cast<uint32_t>(c.scrolledCells));
        // The row was filled in order, so the number of the group is also the index of its cell.
        ASSERT_TRUE(Inv().RemoveItem(Group(c.removed)));
        EXPECT_EQ(Inv().GetGapState(), c.state);
        if (c.state == 0)
            continue;
        // Eight full frames, so the sample falls exactly at 128 ms. The next 122 ms complete the
        // 250 ms of the animation.
        Run(128);
        EXPECT_EQ(Inv().GetGapShift(), Eased(128, 250, 110));
        Run(122);
        EXPECT_EQ(Inv().GetGapState(), 0);
        // With seven items and the page at cell 2, a removal leaves six, and the last full page
        // then starts at 6 - 5 = 1. In the second case the page already starts at 0 and stays
        // there.
        EXPECT_EQ(Inv().GetFirstVisible(), c.firstAfter);
        EXPECT_EQ(Inv().GetScrollOffset() % 110, 0);
    }
}

TEST_F(InventoryTest, ScrollButtonsMoveOneCellIn150MsWithinTheirLimits)
{
    Fill(5);
    ShowStrip();
    const kt::core::CPoint left{Inv().GetLeftRect().X + 1, Inv().GetLeftRect().Y + 1};
    const kt::core::CPoint right{Inv().GetRightRect().X + 1, Inv().GetRightRect().Y + 1};
    Inv().OnMouseMove(right);
    // Five items fill the page exactly, so neither button has anywhere to go, even with the
    // pointer on the right one.
    EXPECT_EQ(Inv().GetLeftFrame(), CInventory::FrameDisabled);
    EXPECT_EQ(Inv().GetRightFrame(), CInventory::FrameDisabled);
    // Taken, without effect.
    EXPECT_TRUE(Inv().OnMouseDown(right));
    EXPECT_TRUE(Inv().OnMouseDown(left));
    // Longer than the 150 ms of a step: a scroll started by mistake would have moved the strip by
    // now.
    Run(200);
    EXPECT_EQ(Inv().GetScrollOffset(), 0);

    // Seven items allow 7 - 5 = 2 steps to the right.
    Inv().AddItem(Group(5), false);
    Inv().AddItem(Group(6), false);
    EXPECT_TRUE(Inv().OnMouseDown(right));
    EXPECT_EQ(Inv().GetRightFrame(), CInventory::FramePressed);
    Run(64);
    // sin(0.670) * -110 is -68.3, and the cast cuts toward zero, giving -68.
    EXPECT_EQ(Inv().GetScrollOffset(), static_cast<int>(-110 * std::sin(64 * M_PI / 2 / 150)));
    Run(86);
    EXPECT_EQ(Inv().GetScrollOffset(), -110);
    EXPECT_EQ(Inv().GetFirstVisible(), 1u);
    Inv().OnMouseDown(right);
    Run(150);
    EXPECT_EQ(Inv().GetScrollOffset(), -220);
    // The last page is shown: the right button does nothing more.
    EXPECT_TRUE(Inv().OnMouseDown(right));
    Run(150);
    EXPECT_EQ(Inv().GetScrollOffset(), -220);
    EXPECT_EQ(Inv().GetFirstVisible(), 2u);
    Inv().OnMouseDown(left);
    Run(150);
    EXPECT_EQ(Inv().GetScrollOffset(), -110);
    EXPECT_EQ(Inv().GetFirstVisible(), 1u);
}

// A double click on a scroll button sends two presses: the second, during the first's
// scroll, is taken without effect, so the strip stays in line with its cells.
TEST_F(InventoryTest, APressDuringAButtonScrollIsRefused)
{
    // Nine items leave room for four steps, so the limit of the row cannot be what stops the
    // second press to the right.
    Fill(9);
    ShowStrip();
    for (const bool rightFirst : {true, false}) {
        SCOPED_TRACE(rightFirst ? "right" : "left");
        const kt::core::CRect rect = rightFirst ? Inv().GetRightRect() : Inv().GetLeftRect();
        const kt::core::CPoint button{rect.X + 1, rect.Y + 1};
        const uint32_t first = Inv().GetFirstVisible();
        ASSERT_TRUE(Inv().OnMouseDown(button));
        Run(64);
        EXPECT_TRUE(Inv().OnMouseDown(button));
        // Long enough for a second step to finish too, had the press been accepted, so it would
        // show in the result.
        Run(200);
        const uint32_t expected = rightFirst ? first + 1 : first - 1;
        EXPECT_EQ(Inv().GetFirstVisible(), expected);
        EXPECT_EQ(Inv().GetScrollOffset(), -110 * static_cast<int>(expected));
        if (rightFirst) { // one more step to the right, so the left button has room
            // The page now starts at cell 2. From cell 1 a second press to the left would be
            // stopped by the start of the row, and the test would not show that the running scroll
            // refuses it.
            ASSERT_TRUE(Inv().OnMouseDown(button));
            Run(150);
        }
    }
}

// An item removed while a new item's add scroll runs: the page still ends at the last
// item, and the right button shows that there is nothing more to its right.
TEST_F(InventoryTest, ARemovalDuringTheAddScrollKeepsTheLastPageFull)
{
    Fill(6);
    ShowStrip();
    Inv().AddItem(Group(6), true);
    Run(32);
    // The add scroll is heading for cell 2, the last page of seven items. With six left that page
    // would end in an empty cell, so the strip must settle at cell 1, offset -110.
    ASSERT_TRUE(Inv().RemoveItem(Group(0)));
    Run(300);
    ASSERT_EQ(Inv().GetCount(), 6u);
    EXPECT_EQ(Inv().GetFirstVisible(), 1u);
    EXPECT_EQ(Inv().GetScrollOffset(), -110);
    EXPECT_EQ(Inv().GetRightFrame(), CInventory::FrameDisabled);
    EXPECT_EQ(Inv().GetLeftFrame(), CInventory::FrameNormal);
}

TEST_F(InventoryTest, SlidesUpAndHidesAfterThePointerLeaves)
{
    const kt::core::CPoint bottomEdge{180, 760};
    const kt::core::CPoint away{500, 100};
    EXPECT_EQ(Inv().GetShowState(), CInventory::Hidden);
    EXPECT_EQ(Inv().GetPanelY(), CInventory::kHiddenY);
    EXPECT_TRUE(Inv().OnMouseMove(bottomEdge));
    EXPECT_EQ(Inv().GetShowState(), CInventory::Showing);
    Run(250);
    // Halfway in time the panel has gone 70 * sin(45°) = 49 of its 70 pixels, so it stands at 41.
    EXPECT_EQ(Inv().GetPanelY(), 90 - static_cast<int>(70 * std::sin(250 * M_PI / 2 / 500)));
    Run(250);
    EXPECT_EQ(Inv().GetShowState(), CInventory::Shown);
    EXPECT_EQ(Inv().GetPanelY(), CInventory::kShownY);

    EXPECT_FALSE(Inv().OnMouseMove(away));
    // The hiding delay is caught between two frames: still shown at 1488 ms, hiding at 1504 ms.
    Run(1488);
    EXPECT_EQ(Inv().GetShowState(), CInventory::Shown);
    Run(16);
    EXPECT_EQ(Inv().GetShowState(), CInventory::Hiding);
    Run(500);
    EXPECT_EQ(Inv().GetShowState(), CInventory::Hidden);
    EXPECT_EQ(Inv().GetPanelY(), CInventory::kHiddenY);

    // Locked, it stays; a forced hide unlocks it.
    ShowStrip();
    const kt::core::CRect lock = Inv().GetLockRect();
    EXPECT_TRUE(Inv().OnMouseDown({lock.X, lock.Y}));
    EXPECT_TRUE(Inv().IsLocked());
    Inv().OnMouseMove(away);
    // About twice the hiding delay, so only the lock can be keeping the strip up.
    Run(3000);
    EXPECT_EQ(Inv().GetShowState(), CInventory::Shown);
    Inv().Hide(false);
    EXPECT_EQ(Inv().GetShowState(), CInventory::Shown);
    Inv().Hide(true);
    EXPECT_FALSE(Inv().IsLocked());
    EXPECT_EQ(Inv().GetShowState(), CInventory::Hiding);
}

TEST_F(InventoryTest, ATakenItemFliesToItsCellAndCompositePartsCount)
{
    Inv().AddItem(Group(0), true);
    // The item owns its cell from the moment it is added; the flag only keeps the cell from
    // showing it before it lands.
    EXPECT_TRUE(Inv().GetCell(0).Hidden);
    EXPECT_EQ(Inv().GetFlyingObject(0), Group(0));
    Run(3000);
    EXPECT_FALSE(Inv().GetCell(0).Hidden);
    EXPECT_EQ(Inv().GetFlyingObject(0), nullptr);
    // The slot keeps its last position after the flight, though its object is already null.
    const kt::core::CVector2 landed = Inv().GetFlyingPosition(0);
    const kt::core::CVector2 target = Inv().GetSlotTarget(Group(0));
    EXPECT_FLOAT_EQ(landed.X, target.X);
    EXPECT_FLOAT_EQ(landed.Y, target.Y);

    qe::CSceneObject* part = Object("part");
    auto* group = static_cast<qe::CGroupObject*>(part);
    Inv().AddComposite(part, false);
    EXPECT_EQ(Inv().GetCell(1).Picture, group->FindChild("part_1"));
    Inv().AddComposite(part, true);
    // The count goes up at once, but the cell keeps the picture of one part until the second
    // lands. Code that reads the picture during the flight sees the old one.
    EXPECT_EQ(Inv().GetCell(1).CompositeCount, 2);
    EXPECT_EQ(Inv().GetCell(1).Picture, group->FindChild("part_1"));
    Run(3000);
    EXPECT_EQ(Inv().GetCell(1).Picture, group->FindChild("part_2"));
    // Both parts share cell 1, so the composite counts as one item beside g0.
    EXPECT_EQ(Inv().GetCount(), 2u);

    // Not a group: refused.
    Inv().AddComposite(Object("img"), false);
    EXPECT_TRUE(Log.Contains("Composite object must be placed in group."));
    EXPECT_EQ(Inv().GetCount(), 2u);
}

// A flying item that moves left with the row keeps its not-landed flag, and the cell it
// left is not left hidden.
TEST_F(InventoryTest, RemovalMovesAFlyingItemsHiddenFlagWithIt)
{
    Fill(3);
    Inv().AddItem(Group(3), true);
    ASSERT_TRUE(Inv().GetCell(3).Hidden);
    ASSERT_TRUE(Inv().RemoveItem(Group(0)));
    EXPECT_TRUE(Inv().GetCell(2).Hidden);
    EXPECT_EQ(Inv().GetItem(2), Group(3));
    EXPECT_FALSE(Inv().GetCell(3).Hidden);
    Run(3000);
    EXPECT_FALSE(Inv().GetCell(2).Hidden);
    // g4 takes the cell the flying item left, and a flag left behind there would hide an item that
    // does not fly.
    Inv().AddItem(Group(4), false);
    EXPECT_FALSE(Inv().GetCell(3).Hidden);
}

TEST_F(InventoryTest, ACompositePartFindingNoCellIsReported)
{
    Fill(20);
    Inv().AddComposite(Object("part"), true);
    EXPECT_TRUE(Log.Contains("No free cells left in inventory."));
    EXPECT_EQ(Inv().GetCount(), 20u);
}

TEST_F(InventoryTest, ClickingACellTakesItsItemAndAgainLetsGo)
{
    Fill(2);
    ShowStrip();
    CCursorItem& held = m_Hud->GetCursorItem();
    EXPECT_TRUE(Inv().OnMouseDown(CellPoint(1)));
    EXPECT_EQ(held.GetObject(), Group(1));
    EXPECT_EQ(held.GetPicture(), static_cast<qe::CGroupObject*>(Group(1))->FindChild("__inv"));
    // The name held is a path, the scene and then the object, not the bare object name.
    EXPECT_STREQ(held.GetItemName(), "s/g1");
    // Another cell swaps the item; the same one lets go.
    EXPECT_TRUE(Inv().OnMouseDown(CellPoint(0)));
    EXPECT_EQ(held.GetObject(), Group(0));
    EXPECT_TRUE(Inv().OnMouseDown(CellPoint(0)));
    EXPECT_TRUE(held.IsEmpty());
    // While the scripts are busy nothing is taken.
    Play->ScriptBusy = true;
    // False means the click was not taken, unlike a press on a disabled scroll button, which is
    // taken without effect.
    EXPECT_FALSE(Inv().OnMouseDown(CellPoint(0)));
    EXPECT_TRUE(held.IsEmpty());
    Play->ScriptBusy = false;
    // Removing the held item lets go of it.
    Inv().OnMouseDown(CellPoint(1));
    Inv().RemoveItem(Group(1));
    EXPECT_TRUE(held.IsEmpty());
}

TEST_F(InventoryTest, SaveBlockOfThreeItemsRoundTrips)
{
    Inv().AddItem(Group(0), false);
    Inv().AddComposite(Object("part"), false);
    Inv().AddComposite(Object("part"), false);
    Inv().AddItem(Object("img"), false);
    qe::CBinaryWriter writer;
    writer.Allocate(Inv().GetStateSize());
    Inv().SaveState(writer);
    ASSERT_FALSE(writer.HasFailed());
    // A 4-byte count, then 100 bytes for each item, beginning with its path: 304 bytes for three
    // items.
    EXPECT_EQ(writer.GetLength(), 4u + 3 * 100);
    EXPECT_EQ(Inv().GetStateSize(), 1924u);

    // Emptied first, so what is checked below can only have come from the block.
    Inv().Reset();
    qe::CBinaryReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(Inv().LoadState(reader, Level()));
    EXPECT_EQ(Inv().GetCount(), 3u);
    EXPECT_EQ(Inv().GetItem(0), Group(0));
    EXPECT_EQ(Inv().GetCell(1).CompositeCount, 2);
    EXPECT_EQ(Inv().GetCell(1).Picture, static_cast<qe::CGroupObject*>(Object("part"))->FindChild("part_2"));
    // A plain image has no "__inv" child and stands as its own picture.
    EXPECT_EQ(Inv().GetCell(2).Picture, Object("img"));
    EXPECT_FALSE(Inv().GetCell(2).CompositeCount);

    // More than twenty items, or a path the level lacks, fail the load.
    std::vector<uint8_t> bytes(writer.GetData(), writer.GetData() + writer.GetLength());
    // The low byte of the count, whose other bytes are zero, so the block now claims 21 items.
    bytes[0] = 21;
    qe::CBinaryReader tooMany(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(Inv().LoadState(tooMany, Level()));
    // The count is made valid again so that the unknown path, written over that of the first item,
    // is the only reason left to fail.
    bytes[0] = 3;
    const kt::core::CNameString88 elsewhere("s/nothing");
    std::memcpy(&bytes[4], &elsewhere, sizeof elsewhere);
    qe::CBinaryReader missing(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(Inv().LoadState(missing, Level()));
}

} // namespace
} // namespace game
