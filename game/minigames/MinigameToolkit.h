#pragma once
// What every mini-game's Init, Update and Render lean on, so that the puzzles read
// their parameters, run their timers and draw their pictures the same way.
#include "core/math/Vector2.h"
#include "core/text/SplitText.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kt::graphics {
class CImage;
class CRenderer;
}

namespace qe {
class CSceneObject;
class CSceneView;
namespace scripts {
struct SNamePair;
}
}

namespace game {

// Walks a block's name/value parameters in their stored order, never past their count.
class CParameterCursor {
public:
    CParameterCursor(const qe::scripts::SNamePair* pairs, int count);

    bool AtEnd() const { return m_Index >= m_Count; }
    int GetRemaining() const { return m_Count - m_Index; }
    // The next parameter; null at the end.
    const qe::scripts::SNamePair* Next();
    // The next count parameters in a row ("this one and the next N"), only when all of
    // them remain; null, with the cursor where it was, otherwise.
    const qe::scripts::SNamePair* TakeFollowing(int count);

private:
    const qe::scripts::SNamePair* m_Pairs;
    int m_Count;
    int m_Index = 0;
};

// Whole-text numbers: the value changes only when all of the text is one number in
// range; otherwise "bad value" is logged naming the parameter and the mini-game, and
// the caller's default stays.
bool ReadIntParameter(const char* text, int& value, const char* parameter, const char* minigame);
bool ReadUnsignedParameter(const char* text, uint32_t& value, const char* parameter, const char* minigame);
bool ReadFloatParameter(const char* text, float& value, const char* parameter, const char* minigame);
// A whole-text number within [low, high] (numbers taken from names and values that pick
// an entry of a fixed table); otherwise "bad value" is logged and value stays.
bool ReadIntInRange(const char* text, int low, int high, int& value, const char* parameter, const char* minigame);
// The one "bad value" line: the text, the parameter and where it was read ("mini-game
// 'x'", or a longer place that names the block and the scene too).
void LogBadParameterValue(const char* text, const char* parameter, const char* place);

using kt::core::SplitText;

// How far a timed change has run: elapsed / duration within [0, 1]; a duration of 0 or
// less has run its course.
float Fraction(float elapsed, float duration);

// The mini-games' one random sequence, so that tests and replays can fix it.
void SeedMinigameRandom(uint32_t seed);
// 0 .. 32767, as the C library's rand() gives on the original platform.
int MinigameRandom();
// The sequence's place while it lives, given back when it goes: what runs in between
// draws nothing from the sequence the game goes on with.
class CMinigameRandomKept {
public:
    CMinigameRandomKept();
    ~CMinigameRandomKept();
    CMinigameRandomKept(const CMinigameRandomKept&) = delete;
    CMinigameRandomKept& operator=(const CMinigameRandomKept&) = delete;
    // The place kept: where what runs in between starts drawing.
    const std::minstd_rand& GetKept() const { return m_Engine; }

private:
    std::minstd_rand m_Engine;
};

// The state word's hidden bit: Hide stores the whole word, as the mini-games do.
void HideObject(qe::CSceneObject* object);
void ShowObject(qe::CSceneObject* object);

// A picture centred on a point of the view's scene, white with the given alpha (0-255);
// nothing without a picture.
void DrawPictureAtScenePoint(kt::graphics::CRenderer& renderer, const qe::CSceneView* view,
                             const kt::graphics::CImage* image, const kt::core::CVector2& scenePoint, int alpha);

} // namespace game
