#pragma once
// What the puzzles share beyond the toolkit: their frame time, the hand
// cursor and object lookups that say in the log what is missing.
#include "core/math/Vector2.h"

namespace qe {
class CSceneObject;
}

namespace game {

class CMinigame;

// The root time group's last frame time in ms, so that a paused game stops the puzzles.
int PuzzleFrameTime();
void ShowHandCursor();
// The scene's object of that name; a missing one is logged naming the mini-game, and
// answers null so that the puzzle leaves that part out.
qe::CSceneObject* FindPuzzleObject(const CMinigame& minigame, const char* name);
// An object's opacity, for an object that may be missing.
void Fade(qe::CSceneObject* object, float opacity);
// Shown (the hidden bit cleared) at the opacity.
void ShowFaded(qe::CSceneObject* object, float opacity);
// A point inside the object, for an object that may be missing.
bool Accepts(qe::CSceneObject* object, const kt::core::CPoint& point);

} // namespace game
