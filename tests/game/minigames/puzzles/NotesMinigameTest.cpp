/*
 * Plays CNotesMinigame, in which each slot shows one note of its own list and a click scrolls it
 * to the next. A scroll goes from idle through the playing clip to a separate advancing frame, and
 * the puzzle is solved when every slot shows its target note. The tests follow these phases frame
 * by frame, check how the start and final orders turn into lists and targets, and check data with
 * too many slots or unreachable notes. Notes() has to open a puzzle before Scroll can act on it.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/NotesMinigame.h"
#include "qe/objects/ClipObject.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace game::test {
namespace {

// Slot k's area is 100 x 60 at (100, 100 k); its group holds the clips "note1".."note<notes>".
std::string NotesObjects(int slots = 3, int notes = 3)
{
    // There are three group names, so slots must not exceed 3.
    const char* const groups[] = {"note_top", "note_mid", "note_bottom"};
    std::string objects;
    for (int k = 1; k <= slots; ++k) {
        objects += Polygon("slot_" + std::to_string(k), 100, 100 * k, 100, 60);
        std::string clips;
        // The clips are numbered by their place in the slot's start order, not by the note they
        // stand for: a slot whose only note is "note_6" shows the clip "note1".
        for (int m = 1; m <= notes; ++m)
            clips += Clip("note" + std::to_string(m));
        objects += Group(groups[k - 1], clips);
    }
    return objects;
}

std::string DemoArguments()
{
    // All slots start on note_1. Slot 1 needs one scroll to reach note_2, slot 2 is right from the
    // start, and slot 3 needs two scrolls to reach note_3.
    return Argument("slots_count", "3") + Argument("start_notes_order_slot_1", "note_1 note_2 note_3") +
           Argument("start_notes_order_slot_2", "note_1 note_2 note_3") +
           Argument("start_notes_order_slot_3", "note_1 note_2 note_3") +
           Argument("final_notes_order", "note_2 note_1 note_3") + Argument("scrolling_sound", "scroll") +
           Argument("open_door_sound", "door");
}

// The middle of slot k's area, which is 60 high from 100 k; with x = 150 a click hits the centre
// of the slot.
int SlotY(int k) { return 100 * k + 30; }

class NotesTest : public PuzzleFixture<CNotesMinigame> {
protected:
    CNotesMinigame& Notes(const std::string& arguments = DemoArguments(), const std::string& objects = NotesObjects())
    {
        return Open("minigame_notes", objects, arguments);
    }
    // One scroll: the click, the note's 600 ms, the advance.
    void Scroll(int slot)
    {
        Click(150, SlotY(slot));
        // 38 frames of 16 ms are 608 ms, the first count to pass the note's 600 ms. The single
        // frame after them moves the slot on and lets it take clicks again.
        Frame(38, 16);
        Frame();
    }
};

TEST_F(NotesTest, TheDemoMovesSolveOnce)
{
    CNotesMinigame& notes = Notes();
    EXPECT_EQ(notes.GetHintTarget(nullptr), Object("slot_1"));
    EXPECT_TRUE(Hidden("note_top/note2"));
    EXPECT_FALSE(Hidden("note_top/note1"));
    EXPECT_TRUE(notes.GetSlots()[1].Correct); // slot 2 starts right
    struct SMove {
        int Slot;
        int ShownAfter; // the note shown by the slot afterwards
    };
    // The fewest scrolls that solve the demo; only the last one leaves all three slots right.
    const SMove moves[] = {{1, 2}, {3, 2}, {3, 3}};
    const char* const groups[] = {"note_top", "note_mid", "note_bottom"};
    for (const SMove& move : moves) {
        SCOPED_TRACE(move.Slot);
        EXPECT_FALSE(Click(150, SlotY(move.Slot))); // the scene sees the click too
        EXPECT_EQ(notes.GetPhase(), CNotesMinigame::PhasePlaying);
        Frame();
        const std::string group = groups[move.Slot - 1];
        // The clip that plays during the scroll is the one the slot showed before it: for a move
        // that ends on note 2, this is note 1.
        const int before = move.ShownAfter == 1 ? 3 : move.ShownAfter - 1;
        EXPECT_TRUE(dynamic_cast<qe::CClipObject*>(Object(group + "/note" + std::to_string(before)))->IsPlaying());
        Frame(37, 16); // 38 frames of 16 ms reach 600 ms
        // The note has played out, but the slot changes its picture only on the next frame, so the
        // old and new clips are checked after that.
        EXPECT_EQ(notes.GetPhase(), CNotesMinigame::PhaseAdvancing);
        Frame();
        EXPECT_FALSE(Hidden(group + "/note" + std::to_string(move.ShownAfter)));
        EXPECT_TRUE(Hidden(group + "/note" + std::to_string(before)));
    }
    EXPECT_EQ(notes.GetPhase(), CNotesMinigame::PhaseSolved);
    // One "scroll" for each click, and "door" a single time, after the move that solves it.
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"scroll", "scroll", "scroll", "door"}));
    ExpectSolvedOnce();
}

TEST_F(NotesTest, OrdersAndTargetsAreRead)
{
    struct SCase {
        const char* Final;
        const char* Start2;
        int Target1, Target2;
        bool Correct2;
    };
    // Targets are note numbers counted from 0: "note_3 note_1" gives 2 and 0, and slot 2, whose
    // list starts with note_1, is right at once. With only "note_5" both slots get target 4.
    const SCase cases[] = {
        // A short final order gives its last note to the remaining slots.
        {"note_3 note_1", "note_1 note_4", 2, 0, true},
        {"note_5", "note_5", 4, 4, true},
        // A token that names no note is passed by.
        {"note_1", "flute note_1", 0, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Final);
        const std::string arguments = Argument("slots_count", "2") +
                                      Argument("start_notes_order_slot_1", "note_1 note_3 note_5") +
                                      Argument("start_notes_order_slot_2", c.Start2) +
                                      Argument("final_notes_order", c.Final);
        CNotesMinigame& notes = Notes(arguments, NotesObjects(2));
        ASSERT_EQ(notes.GetSlots().size(), 2u);
        EXPECT_EQ(notes.GetSlots()[0].Target, c.Target1);
        EXPECT_EQ(notes.GetSlots()[1].Target, c.Target2);
        EXPECT_EQ(notes.GetSlots()[1].Correct, c.Correct2);
        m_Play.reset();
    }
}

TEST_F(NotesTest, ScrollsWrapAndASingleNoteStaysRight)
{
    // Slot 3 stays wrong, so no scroll of the others solves the puzzle.
    const std::string arguments = Argument("slots_count", "3") +
                                  Argument("start_notes_order_slot_1", "note_1 note_2 note_3") +
                                  Argument("start_notes_order_slot_2", "note_6") +
                                  Argument("start_notes_order_slot_3", "note_4 note_5") +
                                  Argument("final_notes_order", "note_3 note_6 note_5");
    CNotesMinigame& notes = Notes(arguments, NotesObjects(3));
    EXPECT_TRUE(notes.GetSlots()[1].Correct);
    Scroll(2); // one note: shown again, still right
    EXPECT_EQ(notes.GetSlots()[1].Current, 0);
    EXPECT_FALSE(Hidden("note_mid/note1"));
    EXPECT_TRUE(notes.GetSlots()[1].Correct);
    // Slot 1 has three notes, so the third scroll brings it back to the first. It passes its
    // target note_3 at index 2 without completing anything, because slot 3 still shows note_4.
    for (int expected : {1, 2, 0}) {
        Scroll(1);
        EXPECT_EQ(notes.GetSlots()[0].Current, expected);
    }
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(NotesTest, ClicksWaitForTheScrollAndTheHandOnlyWhileIdle)
{
    CNotesMinigame& notes = Notes();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    EXPECT_FALSE(Move(500, 500));
    // The middle of slot 2 gives the hand, while the point before it lies outside all the slots
    // and leaves the move unhandled.
    EXPECT_TRUE(Move(150, SlotY(2)));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorHand);
    Click(150, SlotY(1));
    // 160 ms into slot 1's scroll, well short of its 600 ms.
    Frame(10, 16);
    Click(150, SlotY(3)); // still scrolling slot 1: nothing
    EXPECT_FALSE(Move(150, SlotY(2)));
    // Together with the ten frames before, 40 frames: 38 for the note, one to advance, and one to
    // spare.
    Frame(30, 16);
    EXPECT_EQ(notes.GetPhase(), CNotesMinigame::PhaseIdle);
    // Only slot 1 has moved. The click on slot 3 was dropped, not kept for later, and made no
    // sound either.
    EXPECT_EQ(notes.GetSlots()[0].Current, 1);
    EXPECT_EQ(notes.GetSlots()[2].Current, 0);
    EXPECT_EQ(m_Play->Sounds.size(), 1u);
    // Slot 1 already shows its target, so two scrolls of slot 3 complete the solution.
    Scroll(3);
    Scroll(3);
    EXPECT_EQ(notes.GetPhase(), CNotesMinigame::PhaseSolved);
    // Sets the pointer back first, so a hand left over from the earlier move cannot be taken for
    // one set after the solution.
    cursors.SetCursor(kt::gui::CCursorManager::CursorPointer);
    EXPECT_FALSE(Move(150, SlotY(2)));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorPointer);
    Click(150, SlotY(1));
    EXPECT_EQ(notes.GetPhase(), CNotesMinigame::PhaseSolved);
    ExpectSolvedOnce();
}

TEST_F(NotesTest, SlotCountsAndStartOrdersAreBoundedByTheData)
{
    kt::graphics::test::CLogCapture log;
    // Five slots asked for, three groups exist.
    const std::string arguments = Argument("slots_count", "5") + Argument("final_notes_order", "note_2") +
                                  Argument("start_notes_order_slot_1", "note_1 note_2") +
                                  Argument("start_notes_order_slot_2", "note_2") +
                                  Argument("start_notes_order_slot_3", "note_2");
    // The scene is built with objects for two slots and the count of 5 is cut to 3, so the third
    // slot is in the list with its notes but with a null Object.
    CNotesMinigame& notes = Notes(arguments, NotesObjects(2, 2));
    ASSERT_EQ(notes.GetSlots().size(), 3u);
    EXPECT_EQ(notes.GetSlots()[0].Notes.size(), 2u);
    EXPECT_EQ(notes.GetSlots()[1].Notes.size(), 1u);
    EXPECT_EQ(notes.GetSlots()[2].Notes.size(), 1u);
    EXPECT_EQ(notes.GetSlots()[2].Object, nullptr); // no "slot_3": logged
    EXPECT_TRUE(log.Contains("5 slots, only 1 to 3"));
    EXPECT_TRUE(log.Contains("no object 'slot_3'"));
    // A slot that has its object still scrolls normally beside the one that lacks it.
    Scroll(1);
    EXPECT_EQ(notes.GetSlots()[0].Current, 1);
    EXPECT_EQ(CompleteCalls(), 0);
}

// A slot that never shows its note leaves nothing to solve: without a Skip it is never
// opened. Orders that end the list early leave the last slots without notes.
TEST_F(NotesTest, ANoteASlotNeverShowsKeepsItClosed)
{
    // The one name in the final order goes to both slots, so slot 2 needs note_1. Neither a start
    // order without it nor a missing start order can ever show it, and the same reason is given
    // for both.
    const std::string why = "slot 2 never shows the note its \"final_notes_order\" \"note_1\" asks of it, among the "
                            "notes of its start order";
    ExpectKeptClosed("minigame_notes", NotesObjects(2),
                     Argument("slots_count", "2") + Argument("start_notes_order_slot_1", "note_1") +
                         Argument("start_notes_order_slot_2", "flute note_2") + Argument("final_notes_order", "note_1"),
                     why);
    ExpectKeptClosed("minigame_notes", NotesObjects(2),
                     Argument("slots_count", "2") + Argument("final_notes_order", "note_1") +
                         Argument("start_notes_order_slot_1", "note_1"),
                     why);
    // A count of 0 has its own reason and is refused without any start or final orders given.
    ExpectKeptClosed("minigame_notes", NotesObjects(2), Argument("slots_count", "0"),
                     "its \"slots_count\" \"0\" gives it no slot");
}

} // namespace
} // namespace game::test
