#include "tests/game/session/PuzzleClues.h"

#include "tests/game/session/ClickPlaces.h"
#include "tests/game/session/HintFollower.h"

#include "game/minigames/puzzles/NotesMinigame.h"
#include "game/minigames/puzzles/PostboxMinigame.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/SceneObject.h"

#include <optional>

namespace game::test {

namespace {

// A player waits for the clicked note to sound out before the next click: looks again
// this often, for at most this long (a note sounds 600 ms).
constexpr int kSettleLookMs = 100;
constexpr int kSettleMostMs = 2000;

// A slot that is not at rest (its note sounding, the slot turning) takes no click; a
// solved tune closes its close-up.
CNotesMinigame* SettledNotes(CGameWindow& window, IPlayerHands& hands)
{
    for (int waited = 0;; waited += kSettleLookMs) {
        auto* notes = dynamic_cast<CNotesMinigame*>(OpenPuzzle(window));
        if (!notes || notes->GetPhase() == CNotesMinigame::PhaseIdle || waited >= kSettleMostMs)
            return notes;
        hands.Wait(kSettleLookMs);
    }
}

// The note a slot shows: its one note picture drawn.
std::optional<int> ShownNote(const CNotesMinigame::SSlot& slot)
{
    for (const CNotesMinigame::SNote& note : slot.Notes)
        if (note.Object && note.Object->IsVisible())
            return note.Index;
    return std::nullopt;
}

bool CanShow(const CNotesMinigame::SSlot& slot, int note)
{
    for (const CNotesMinigame::SNote& shown : slot.Notes)
        if (shown.Index == note)
            return true;
    return false;
}

EClueStep PlayTheNotes(CGameWindow& window, IPlayerHands& hands, std::string& stuck)
{
    CNotesMinigame* notes = SettledNotes(window, hands);
    if (!notes)
        return EClueStep::NoClue;
    if (notes->GetPhase() != CNotesMinigame::PhaseIdle) {
        stuck = "the notes did not come to rest (a note sounding, or the tune set and its close-up still open)";
        return EClueStep::Stuck;
    }
    const std::vector<CNotesMinigame::SSlot>& slots = notes->GetSlots();
    // The sheet's note over each plate is the slot's target.
    const CNotesMinigame::SSlot* wrong = nullptr;
    for (size_t k = 0; k < slots.size(); ++k) {
        const std::optional<int> shown = ShownNote(slots[k]);
        if (!slots[k].Object || !shown || !CanShow(slots[k], slots[k].Target)) {
            stuck = "the notes' plate " + std::to_string(k + 1) + " never shows the note the sheet asks for";
            return EClueStep::Stuck;
        }
        if (!wrong && *shown != slots[k].Target)
            wrong = &slots[k];
    }
    if (slots.empty()) {
        stuck = "the notes show no plate to set";
        return EClueStep::Stuck;
    }
    // Every plate right and the tune not yet heard: a full turn of the first lets it sound.
    qe::CSceneObject& plate = *(wrong ? wrong : &slots.front())->Object;
    hands.Click(PointOnObject(window, plate), "the notes' plate " + std::string(plate.GetName().GetText()) +
                                                  ", by the sheet");
    SettledNotes(window, hands);
    return EClueStep::Played;
}

// The digit a disk shows: its one digit drawn.
std::optional<int> ShownDigit(const CPostboxMinigame::SDisk& disk)
{
    for (int digit = 0; digit < 10; ++digit)
        if (disk.Digits[digit] && disk.Digits[digit]->GetOpacity() > 0.5f)
            return digit;
    return std::nullopt;
}

EClueStep PlayThePostbox(CGameWindow& window, CPostboxMinigame& postbox, IPlayerHands& hands, std::string& stuck)
{
    const std::vector<CPostboxMinigame::SDisk>& disks = postbox.GetDisks();
    // The letter's number gives each disk's digit in turn.
    const CPostboxMinigame::SDisk* wrong = nullptr;
    for (size_t k = 0; k < disks.size(); ++k) {
        const std::optional<int> shown = ShownDigit(disks[k]);
        if (!disks[k].ClickObject || !shown || disks[k].Target < 0 || disks[k].Target > 9) {
            stuck = "the postbox's disk " + std::to_string(k + 1) + " cannot be set to the letter's number";
            return EClueStep::Stuck;
        }
        if (!wrong && *shown != disks[k].Target)
            wrong = &disks[k];
    }
    if (disks.empty()) {
        stuck = "the postbox shows no disk to turn";
        return EClueStep::Stuck;
    }
    // Every disk right and the lock still shut: a full turn of the first lets it open.
    qe::CSceneObject& disk = *(wrong ? wrong : &disks.front())->ClickObject;
    hands.Click(PointOnObject(window, disk),
                "the postbox's disk " + std::string(disk.GetName().GetText()) + ", by the letter");
    return EClueStep::Played;
}

} // namespace

EClueStep PlayByTheClue(CGameWindow& window, IPlayerHands& hands, std::string& stuck)
{
    CMinigame* puzzle = OpenPuzzle(window);
    if (!puzzle || puzzle->HasSkipTime())
        return EClueStep::NoClue;
    if (dynamic_cast<CNotesMinigame*>(puzzle))
        return PlayTheNotes(window, hands, stuck);
    if (auto* postbox = dynamic_cast<CPostboxMinigame*>(puzzle); postbox && !postbox->IsSolved())
        return PlayThePostbox(window, *postbox, hands, stuck);
    return EClueStep::NoClue;
}

} // namespace game::test
