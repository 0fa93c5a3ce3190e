/*
 * Shared helpers for mini-games: strict reading of text parameters, a common random sequence, and
 * hiding, showing and drawing pictures. The readers follow one contract: the whole text must be a
 * valid value, and on failure the output stays untouched and one error is logged. The random
 * functions share a single engine, so the order of draws and seeding decides what each caller
 * gets.
 */
#include "game/minigames/MinigameToolkit.h"

#include "core/diag/Log.h"
#include "core/math/Color.h"
#include "core/text/WholeNumber.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/SceneView.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace game {

// Null pairs or a negative count become an empty cursor, so Next returns null at once.
CParameterCursor::CParameterCursor(const qe::scripts::SNamePair* pairs, int count)
    : m_Pairs(pairs), m_Count(pairs && count > 0 ? count : 0)
{
}

const qe::scripts::SNamePair* CParameterCursor::Next()
{
    return AtEnd() ? nullptr : &m_Pairs[m_Index++];
}

// Takes all or nothing. With five pairs and two already taken, asking for three returns the third
// pair and moves to the end; asking for four returns null and leaves the cursor where it was.
const qe::scripts::SNamePair* CParameterCursor::TakeFollowing(int count)
{
    if (count <= 0 || count > GetRemaining())
        return nullptr;
    const qe::scripts::SNamePair* first = &m_Pairs[m_Index];
    m_Index += count;
    return first;
}

void LogBadParameterValue(const char* text, const char* parameter, const char* place)
{
    // Null texts are replaced because passing null to %s is undefined.
    kt::core::CLog::Instance().Print("minigame", kt::core::LogError, "bad value '%s' for parameter '%s' in %s",
                                     text ? text : "", parameter ? parameter : "", place ? place : "");
}

namespace {

void LogBadValue(const char* text, const char* parameter, const char* minigame)
{
    LogBadParameterValue(text, parameter, (std::string("mini-game '") + (minigame ? minigame : "") + "'").c_str());
}

template <typename T>
bool ReadWholeParameter(const char* text, int64_t low, int64_t high, T& value, const char* parameter,
                        const char* minigame)
{
    // The limits are applied in 64 bits before the cast, so the value is known to fit T.
    const kt::core::SWholeNumber number = kt::core::ParseWholeNumber(text ? text : "", low, high);
    if (number.IsWhole())
        value = static_cast<T>(number.Value);
    else
        LogBadValue(text, parameter, minigame);
    return number.IsWhole();
}

// strtof accepts leading blanks; a number here is the whole text.
bool StartsAsNumber(const char* text)
{
    return text && *text && !std::isspace(static_cast<unsigned char>(*text));
}

} // namespace

bool ReadIntParameter(const char* text, int& value, const char* parameter, const char* minigame)
{
    return ReadWholeParameter(text, INT_MIN, INT_MAX, value, parameter, minigame);
}

bool ReadUnsignedParameter(const char* text, uint32_t& value, const char* parameter, const char* minigame)
{
    return ReadWholeParameter(text, 0, UINT32_MAX, value, parameter, minigame);
}

bool ReadFloatParameter(const char* text, float& value, const char* parameter, const char* minigame)
{
    if (StartsAsNumber(text)) {
        char* end = nullptr;
        // strtof sets errno on a range error but does not reset it on success, so an old error
        // would reject a good number.
        errno = 0;
        const float parsed = std::strtof(text, &end);
        // Each test catches something different: "1e99" sets errno, "1.5x" stops before its end,
        // and "inf" parses without an error but is not finite.
        if (errno == 0 && *end == '\0' && std::isfinite(parsed)) {
            value = parsed;
            return true;
        }
    }
    LogBadValue(text, parameter, minigame);
    return false;
}

bool ReadIntInRange(const char* text, int low, int high, int& value, const char* parameter, const char* minigame)
{
    // Parsed into a local so an out-of-range number does not reach the caller: with limits 1 and
    // 5, "7" is logged and value keeps its old content.
    int parsed = 0;
    if (!ReadIntParameter(text, parsed, parameter, minigame))
        return false;
    if (parsed < low || parsed > high) {
        LogBadValue(text, parameter, minigame);
        return false;
    }
    value = parsed;
    return true;
}

float Fraction(float elapsed, float duration)
{
    // Written as a negation so that a NaN duration, like zero or a negative one, counts as
    // finished.
    if (!(duration > 0.0f))
        return 1.0f;
    const float f = elapsed / duration;
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

namespace {

std::minstd_rand& RandomEngine()
{
    // Starts from seed 1, so without a call to SeedMinigameRandom each run draws the same
    // sequence.
    static std::minstd_rand engine(1);
    return engine;
}

} // namespace

void SeedMinigameRandom(uint32_t seed)
{
    RandomEngine().seed(seed == 0 ? 1 : seed);
}

int MinigameRandom()
{
    // Gives 0 to 32767. After seed 1 the engine's first number is 48271, which becomes 15503.
    return static_cast<int>(RandomEngine()() % 32768u);
}

CMinigameRandomKept::CMinigameRandomKept() : m_Engine(RandomEngine()) {}

// Puts back the engine copied at construction, so draws or a reseeding made during this object's
// life do not affect later numbers.
CMinigameRandomKept::~CMinigameRandomKept()
{
    RandomEngine() = m_Engine;
}

void HideObject(qe::CSceneObject* object)
{
    if (object)
        object->SetStateFlags(qe::CSceneObject::StateHidden);
}

void ShowObject(qe::CSceneObject* object)
{
    if (object)
        object->ClearStateFlags(qe::CSceneObject::StateHidden);
}

void DrawPictureAtScenePoint(kt::graphics::CRenderer& renderer, const qe::CSceneView* view,
                             const kt::graphics::CImage* image, const kt::core::CVector2& scenePoint, int alpha)
{
    if (!image)
        return;
    // Without a view, the point is used as drawing coordinates unchanged.
    const kt::core::CVector2 at = view ? view->SceneToView(scenePoint) : scenePoint;
    const int a = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    // The point is the picture's centre: a 100 by 40 image at (200, 200) is drawn from (150, 180).
    renderer.DrawImage(image, at.X - image->GetWidth() / 2.0f, at.Y - image->GetHeight() / 2.0f, -1,
                       kt::core::CColor(a, 255, 255, 255));
}

} // namespace game
