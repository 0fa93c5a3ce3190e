/*
 * Turns the notes puzzle's parameter list into slots, each with its start notes and its target,
 * and reports a slot that can never reach its target. The list is walked once and its order
 * matters: a count creates slots, and the start orders and targets after it fill only the slots
 * that exist by then. The checks run after the walk, on the finished slots, and point back at the
 * argument that was read last.
 */
#include "game/minigames/needs/NotesArguments.h"

#include "core/text/SplitText.h"

#include <algorithm>
#include <climits>

namespace game::needs {

// The whole word must match, so "note_01" gives kNoNote just as an unrelated word does.
int NoteIndex(const std::string& word)
{
    for (int i = 0; i < SNotesArguments::kNoNote; ++i) {
        if (word == "note_" + std::to_string(i + 1))
            return i;
    }
    return SNotesArguments::kNoNote;
}

SNotesArguments ReadNotesArguments(CArgumentReading& reading)
{
    constexpr int kMostSlots = SNotesArguments::kMostSlots;
    SNotesArguments read;
    std::vector<SNotesArguments::SSlot>& slots = read.Slots;
    // Both stay -1 while no such argument has been met; the faults below pass them on as they are.
    int count = -1; // the index of the count read last
    int order = -1; // and of the order
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& [name, value] = parameters[i];
        if (name == "slots_count") {
            count = static_cast<int>(i);
            int number = 0;
            reading.Number(i, value, INT_MIN, INT_MAX, number);
            if (number > kMostSlots || number < 0)
                reading.Remark(std::to_string(number) + " slots, only 1 to 3 are shown");
            // A further count adds to the slots already there: with 2 present, a count of 5 is cut
            // to 1. The size never passes kMostSlots, so the upper bound cannot fall below 0.
            number = std::clamp(number, 0, kMostSlots - static_cast<int>(slots.size()));
            slots.resize(slots.size() + static_cast<size_t>(number));
        } else if (name.find("start_notes_order_slot_") != std::string::npos) {
            // This argument and the ones after it, one per slot, as far as the list goes.
            for (size_t k = 0; k < slots.size(); ++k) {
                // Slot 0 reads the argument that matched; each later slot moves the outer index
                // on, so the walk resumes after the run. With 3 slots and a match at index 4,
                // arguments 4, 5 and 6 are taken without looking at the names of the last two.
                if (k > 0 && ++i >= parameters.size()) {
                    reading.Remark("start orders for " + std::to_string(k) + " slots only");
                    break;
                }
                // Notes are appended, so a second run lengthens a slot's order instead of
                // replacing it.
                for (const std::string& word : kt::core::SplitText(parameters[i].second.c_str(), " "))
                    slots[k].Notes.push_back(NoteIndex(word));
            }
        } else if (name == "final_notes_order") {
            order = static_cast<int>(i);
            // A short list repeats its last note.
            const std::vector<std::string> targets = kt::core::SplitText(value.c_str(), " ");
            // With two words for three slots, slot 3 takes index min(2, 1) and so the second word.
            // An empty list leaves the targets as they were.
            for (size_t k = 0; k < slots.size(); ++k) {
                if (!targets.empty())
                    slots[k].Target = NoteIndex(targets[std::min(k, targets.size() - 1)]);
                // Compares with the notes read so far, so start orders have to come before this
                // argument to count here.
                slots[k].Correct = !slots[k].Notes.empty() && slots[k].Notes[0] == slots[k].Target;
            }
        } else if (name == "scrolling_sound") {
            read.ScrollingSound = value;
        } else if (name == "open_door_sound") {
            read.DoorSound = value;
        }
    }
    const auto valueAt = [&parameters](int index) {
        return index < 0 ? std::string() : parameters[size_t(index)].second;
    };
    if (slots.empty())
        reading.Fault("its \"slots_count\" \"" + valueAt(count) + "\" gives it no slot", count);
    // A slot without notes fails too, as nothing is found in an empty order. Only the first
    // failing slot is reported.
    for (size_t k = 0; k < slots.size(); ++k) {
        const std::vector<int>& notes = slots[k].Notes;
        if (std::find(notes.begin(), notes.end(), slots[k].Target) != notes.end())
            continue;
        reading.Fault("slot " + std::to_string(k + 1) + " never shows the note its \"final_notes_order\" \"" +
                          valueAt(order) + "\" asks of it, among the notes of its start order",
                      order);
        break;
    }
    return read;
}

} // namespace game::needs
