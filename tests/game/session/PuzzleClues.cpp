#include "tests/game/session/PuzzleClues.h"

#include "tests/game/session/ClickPlaces.h"
#include "tests/game/session/HintFollower.h"

#include "game/minigames/puzzles/NotesMinigame.h"
#include "game/minigames/puzzles/PostboxMinigame.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/SceneObject.h"

#include <optional>
#include <vector>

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

// A part of a puzzle that the player sets by the clue: where it is clicked, what it shows
// (nothing when it draws none), what the clue asks of it and whether it can ever show that.
struct SPart {
    qe::CSceneObject* Object = nullptr;
    std::optional<int> Shown;
    int Wanted = 0;
    bool CanShowWanted = false;
};

// One click on the first part that does not show what the clue asks; with all of them
// right and the puzzle still open, on the first, whose full turn lets the puzzle see it.
EClueStep ClickByTheClue(CGameWindow& window, IPlayerHands& hands, const std::vector<SPart>& parts,
                         const std::string& partName, const std::string& clue, std::string& stuck)
{
    const SPart* wrong = nullptr;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (!parts[k].Object || !parts[k].Shown || !parts[k].CanShowWanted) {
            stuck = partName + " " + std::to_string(k + 1) + " never shows what " + clue + " asks for";
            return EClueStep::Stuck;
        }
        if (!wrong && *parts[k].Shown != parts[k].Wanted)
            wrong = &parts[k];
    }
    if (parts.empty()) {
        stuck = partName + " is not there to set by " + clue;
        return EClueStep::Stuck;
    }
    qe::CSceneObject& object = *(wrong ? wrong : &parts.front())->Object;
    hands.Click(PointOnObject(window, object), partName + " " + object.GetName().GetText() + ", by " + clue);
    return EClueStep::Played;
}

// The sheet's note over each plate is its slot's target; a slot shows its one note drawn.
EClueStep PlayTheNotes(CGameWindow& window, IPlayerHands& hands, std::string& stuck)
{
    CNotesMinigame* notes = SettledNotes(window, hands);
    if (!notes)
        return EClueStep::NoClue;
    if (notes->GetPhase() != CNotesMinigame::PhaseIdle) {
        stuck = "the notes did not come to rest (a note sounding, or the tune set and its close-up still open)";
        return EClueStep::Stuck;
    }
    std::vector<SPart> plates;
    for (const CNotesMinigame::SSlot& slot : notes->GetSlots()) {
        SPart plate{slot.Object, std::nullopt, slot.Target, false};
        for (const CNotesMinigame::SNote& note : slot.Notes) {
            if (!plate.Shown && note.Object && note.Object->IsVisible())
                plate.Shown = note.Index;
            plate.CanShowWanted = plate.CanShowWanted || note.Index == slot.Target;
        }
        plates.push_back(plate);
    }
    const EClueStep step = ClickByTheClue(window, hands, plates, "the notes' plate", "the sheet", stuck);
    if (step == EClueStep::Played)
        SettledNotes(window, hands);
    return step;
}

// The letter's number gives each disk's digit in turn; a disk shows its one digit drawn.
EClueStep PlayThePostbox(CGameWindow& window, CPostboxMinigame& postbox, IPlayerHands& hands, std::string& stuck)
{
    std::vector<SPart> disks;
    for (const CPostboxMinigame::SDisk& disk : postbox.GetDisks()) {
        SPart part{disk.ClickObject, std::nullopt, disk.Target, disk.Target >= 0 && disk.Target <= 9};
        for (int digit = 0; digit < 10 && !part.Shown; ++digit)
            if (disk.Digits[size_t(digit)] && disk.Digits[size_t(digit)]->GetOpacity() > 0.5f)
                part.Shown = digit;
        disks.push_back(part);
    }
    return ClickByTheClue(window, hands, disks, "the postbox's disk", "the letter", stuck);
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
