#pragma once
// The notes puzzle's reading of its arguments, in their order: its start takes the slots
// from it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <string>
#include <vector>

namespace game::needs {

struct SNotesArguments {
    // Any word that names none of the seven notes; also an unset target.
    static constexpr int kNoNote = 7;
    // Each slot has a group of its own: there are only three.
    static constexpr int kMostSlots = 3;

    struct SSlot {
        std::vector<int> Notes; // its start order, cycled through by clicks
        int Target = kNoNote;
        // It shows its target from the start, as found where "final_notes_order" is read.
        bool Correct = false;
    };
    std::vector<SSlot> Slots;
    std::string ScrollingSound;
    std::string DoorSound;
};

// "note_1" .. "note_7" give 0 .. 6; anything else kNoNote.
int NoteIndex(const std::string& word);

// A fault for a count that is no number, for no slot, and for a slot whose start order
// never shows the note "final_notes_order" asks of it.
SNotesArguments ReadNotesArguments(CArgumentReading& reading);

} // namespace game::needs
