#pragma once
#include "core/math/Vector2.h"

#include <functional>
#include <string>

namespace game {

class CGameWindow;

// The save check of test runs: at every press and release the game's state, as a quit
// would save it, is loaded into a fresh game beside the one being played. It must load;
// the objects of the open mini-game must be at their start pictures (a mini-game that
// restarts) or as they were (one that keeps its state in the save), with nothing left on
// the pointer; and that game, saved again, must write what it read, block by block. Each
// fault is told on standard error and in the log, and the program ends with a failure.
// A press or release that leaves the save's bytes, the pictures held against and the
// mini-games' random sequence as the last check had them loads no game again: that one
// would be the same, and the last check's finding holds.
void EnableSaveCheck(const std::string& replayName);
// The faults not yet mended and the changes a load makes on purpose, one a line ("#"
// lines left out): a fault whose text holds a line ("*" in it stands for any text) is
// told as known and fails nothing. A line "TEXT | if PATH is shown after the save" holds
// only when that object is shown in the loaded game. A list that cannot be read fails
// the run.
void ExpectSaveCheckFaults(const std::string& path);
// A fault's text holds a line of that list that asks for no object shown.
bool IsKnownSaveCheckFault(const std::string& fault);
// For tests: done to each fresh game right after it loaded, as a faulty load would.
void SetSaveCheckLoadFault(std::function<void(CGameWindow& fresh)> fault);
// Off again, its faults and start pictures forgotten.
void StopSaveCheck();
bool IsSaveCheckEnabled();
bool HasSaveCheckFailed();

// Before the game window updates its mini-games or hands on a press or a move: the start
// pictures of the mini-games opened since the last time, as their Init left them (a
// loaded game is looked at before its first frame, and the pointer has not moved in it).
void NoteMinigameStarts(CGameWindow& game);
// After it handed on a press ("press") or a release ("release") at point.
void CheckSave(CGameWindow& game, const char* input, const kt::core::CPoint& point);

} // namespace game
