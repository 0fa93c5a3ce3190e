#pragma once
// What a player does in a puzzle that has no Skip and takes the hint button away (its task
// text puts the HUD in its puzzle mode): reads the clue the close-up draws and sets the
// puzzle by it. The notes' sheet shows over each plate the note to set there, the
// postbox's letter the box's number over its disks (the frames of their replays check
// that the clue is drawn). The step reads the puzzle as it is drawn: the note or digit
// shown, not the puzzle's own count.
#include <string>

namespace game {
class CGameWindow;
}

namespace game::test {

class IPlayerHands;

enum class EClueStep {
    // No puzzle is open whose clue the player reads here.
    NoClue,
    // One click by the clue (or the wait for the puzzle to settle).
    Played,
    // The clue cannot be followed: stuck says why.
    Stuck,
};

// One step by the clue of the open puzzle, when it has no Skip and its clue is one the
// player reads.
EClueStep PlayByTheClue(CGameWindow& window, IPlayerHands& hands, std::string& stuck);

} // namespace game::test
