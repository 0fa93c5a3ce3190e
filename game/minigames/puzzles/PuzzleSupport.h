#pragma once
// What the puzzles share beyond the toolkit: their frame time, the hand
// cursor and object lookups that say in the log what is missing.
#include "core/math/Vector2.h"

#include <initializer_list>

namespace qe {
class CSceneObject;
namespace scripts {
struct SNamePair;
}
}

namespace game {

class CMinigame;

// The root time group's last frame time in ms, so that a paused game stops the puzzles.
int PuzzleFrameTime();
void ShowHandCursor();
// The scene's object of that name; a missing one is logged naming the mini-game, and
// answers null so that the puzzle leaves that part out.
qe::CSceneObject* FindPuzzleObject(const CMinigame& minigame, const char* name);
// An error line naming the mini-game: "mini-game '<name>': " and the text.
void LogPuzzleError(const CMinigame& minigame, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A whole-number parameter of a puzzle's table of them.
struct SIntParameter {
    const char* Name;
    int* Value;
};
// True when the parameter is one of the table's; its value is then read (a bad value is
// logged and the default stays).
bool ReadIntParameters(const CMinigame& minigame, const qe::scripts::SNamePair& parameter,
                       std::initializer_list<SIntParameter> table);
// An object's opacity, for an object that may be missing.
void Fade(qe::CSceneObject* object, float opacity);
// Shown (the hidden bit cleared) at the opacity.
void ShowFaded(qe::CSceneObject* object, float opacity);
// A point inside the object, for an object that may be missing.
bool Accepts(qe::CSceneObject* object, const kt::core::CPoint& point);

} // namespace game
