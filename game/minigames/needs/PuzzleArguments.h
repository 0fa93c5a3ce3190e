#pragma once
// The needs of the puzzles whose arguments set their solution: each reads the arguments
// in order, as its puzzle's Init does (a later one over an earlier, one that runs on
// over the ones after it), and says as a fault where the solution cannot be reached
// from the start by the puzzle's own moves.
namespace game::needs {

class CNeedsBuilder;

// Disks of digits turned one step a click, to the digits of "final_numbers_order".
void Postbox(CNeedsBuilder& builder);
// Slots cycling through their start orders, to the notes of "final_notes_order".
void Notes(CNeedsBuilder& builder);
// Coins swapped between neighbouring slots, to the order of "final_coins_order".
void FrontDoor(CNeedsBuilder& builder);
// Parts turned a quarter a click, each to its number of turns.
void Chessboard(CNeedsBuilder& builder);
// Two plugs, each to its terminal of "win_pos".
void ControlPanel(CNeedsBuilder& builder);
// Sabers drawn one by one, each once those that hold it are gone.
void Sabers(CNeedsBuilder& builder);
// Latches flipped with their linked ones, until all are shut.
void TavernBox(CNeedsBuilder& builder);
// Levers slid between slots along the free tracks, each to its lamp.
void Switchboard(CNeedsBuilder& builder);

} // namespace game::needs
