#pragma once
// What the puzzles share beyond the toolkit: their frame time, the hand
// cursor and object lookups that say in the log what is missing.
#include "core/math/Vector2.h"
#include "game/minigames/MinigameNeedsCheck.h"
#include "game/minigames/PuzzleClock.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace qe {
class CClipObject;
class CSceneObject;
namespace scripts {
struct SNamePair;
}
}

namespace game {

class CMinigame;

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
// Shown and played from its start, for a clip that may be missing.
void ShowAndPlay(qe::CClipObject* clip);
// A point inside the object, for an object that may be missing.
bool Accepts(qe::CSceneObject* object, const kt::core::CPoint& point);

// A text parameter of a puzzle's table of them (a sound's name).
struct STextParameter {
    const char* Name;
    std::string* Value;
};
// A swap puzzle's parameters but its solution (solutionName, read by its reading): the
// table's texts and the skip times.
void ReadSwapParameters(CMinigame& minigame, const char* solutionName, std::initializer_list<STextParameter> texts);

// The hidden bit clear, for an object that may be missing.
bool IsShown(const qe::CSceneObject* object);
// The object's state word back to the one the quest's data starts it with, for a puzzle
// that restarts after a Continue: the loaded level still shows the pictures of the save.
void RestoreStartPicture(qe::CSceneObject* object);
// A clip's state word, and its playing, back to what the data starts it with.
void RestoreStartPicture(qe::CClipObject* clip);
// The object's position, (0, 0) for a missing object; moved there when it exists.
kt::core::CVector2 PositionOf(const qe::CSceneObject* object);
void MoveTo(qe::CSceneObject* object, const kt::core::CVector2& position);

// The hand over the first record whose object (objectOf(record), null for none) holds the
// point; true when it shows.
template <typename Records, typename ObjectOf>
bool ShowHandOver(const Records& records, ObjectOf objectOf, const kt::core::CPoint& point)
{
    for (const auto& record : records) {
        if (Accepts(objectOf(record), point)) {
            ShowHandCursor();
            return true;
        }
    }
    return false;
}


} // namespace game
