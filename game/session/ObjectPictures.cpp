/*
 * Records how each object of a scene looks and tells in words where two such records differ.
 * TakeObjectPictures flattens the tree of objects into one list, parents before children, and
 * PictureDifferences pairs two lists by index, so both must come from the same walk. Each pair
 * yields at most one difference, the first found.
 */
#include "game/session/ObjectPictures.h"

#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Serves twice: as the largest opacity difference let pass, and as the opacity at or below which
// an object counts as not drawn.
constexpr float kOpacityTolerance = 0.01f;
// Applied to X and Y apart: 100.0 against 100.4 passes, 100.0 against 100.6 does not.
constexpr float kPositionTolerance = 0.5f;
constexpr float kAngleTolerance = 0.001f;

void TakePicture(const qe::CSceneObject& object, const std::string& parent, const qe::CSceneObject* held,
                 std::vector<SObjectPicture>& out)
{
    SObjectPicture picture;
    picture.Path = parent + "/" + object.GetName().GetText();
    picture.Shown = object.IsVisible();
    picture.Opacity = object.GetOpacity();
    const kt::core::CVector2 position = object.GetPosition();
    picture.X = position.X;
    picture.Y = position.Y;
    picture.Angle = object.GetAngle();
    // Matched by address, so a null held marks no object.
    picture.Held = &object == held;
    picture.Group = object.GetType() == qe::CSceneObject::TypeGroup;
    picture.Area = object.GetType() == qe::CSceneObject::TypeArea;
    // The type decides the cast. Other types keep the null picture and the false Playing, so these
    // fields compare equal for them.
    if (object.GetType() == qe::CSceneObject::TypeImage)
        picture.Image = static_cast<const qe::CImageObject&>(object).GetImage();
    else if (object.GetType() == qe::CSceneObject::TypeClip)
        picture.Playing = static_cast<const qe::CClipObject&>(object).IsPlaying();
    out.push_back(picture);
    if (object.GetType() == qe::CSceneObject::TypeGroup) {
        // A copy, not a reference: the calls below push into out, which may move its elements.
        const std::string path = out.back().Path;
        for (const qe::CSceneObject* child : static_cast<const qe::CGroupObject&>(object).GetChildren())
            if (child)
                TakePicture(*child, path, held, out);
    }
}

// The format must take exactly two doubles; text beyond 95 characters is cut off.
std::string Describe(const char* format, double expected, double seen)
{
    char text[96];
    std::snprintf(text, sizeof text, format, expected, seen);
    return text;
}

// No opacity of its own (-1) draws as full.
float Opacity(const SObjectPicture& picture)
{
    return picture.Opacity < 0.0f ? 1.0f : picture.Opacity;
}

// With Shown set, an opacity of -1 or 0.02 is drawn and 0 is not; without Shown nothing is.
bool IsDrawn(const SObjectPicture& picture)
{
    return picture.Shown && Opacity(picture) > kOpacityTolerance;
}

std::string Difference(const SObjectPicture& expected, const SObjectPicture& seen)
{
    // Comes first, so a held object is never compared by place, opacity or picture.
    if (expected.Held)
        return seen.Shown ? std::string() : "held on the pointer before the save, hidden after it";
    // Nothing of what is not drawn shows.
    if (IsDrawn(expected) != IsDrawn(seen))
        return IsDrawn(expected) ? "shown before, hidden after the save" : "hidden before, shown after the save";
    // Both sides agree by now, so testing one is enough; two objects not drawn are alike however
    // else they differ.
    if (!IsDrawn(expected))
        return {};
    // Compared through Opacity, so -1 before and 1 after are alike.
    if (std::fabs(Opacity(expected) - Opacity(seen)) > kOpacityTolerance)
        return Describe("opacity %.2f, after the save %.2f", Opacity(expected), Opacity(seen));
    // Compares addresses, not the contents of the pictures.
    if (expected.Image != seen.Image)
        return "another picture after the save";
    if (expected.Playing != seen.Playing)
        return expected.Playing ? "playing before, stopped after the save" : "stopped before, playing after the save";
    // A group stands where its children do; an area is a place to click, never drawn.
    if (expected.Group || expected.Area)
        return {};
    if (std::fabs(expected.X - seen.X) > kPositionTolerance || std::fabs(expected.Y - seen.Y) > kPositionTolerance)
    {
        char text[96];
        std::snprintf(text, sizeof text, "at (%.1f, %.1f), after the save at (%.1f, %.1f)", expected.X, expected.Y,
                      seen.X, seen.Y);
        return text;
    }
    if (std::fabs(expected.Angle - seen.Angle) > kAngleTolerance)
        return Describe("turned %.3f, after the save %.3f", expected.Angle, seen.Angle);
    return {};
}

} // namespace

std::vector<SObjectPicture> TakeObjectPictures(const qe::CScene& scene, const qe::CSceneObject* held)
{
    std::vector<SObjectPicture> pictures;
    // Null entries are skipped here as in groups, so they do not count towards the sizes compared
    // below.
    for (const qe::CSceneObject* object : scene.GetObjects())
        if (object)
            TakePicture(*object, scene.GetName().GetText(), held, pictures);
    return pictures;
}

std::vector<std::string> PictureDifferences(const std::vector<SObjectPicture>& expected,
                                            const std::vector<SObjectPicture>& seen)
{
    // Group children count too. The loop below relies on equal sizes, as it indexes both lists by
    // i.
    if (expected.size() != seen.size())
        return {"the scene holds " + std::to_string(seen.size()) + " objects after the save, " +
                std::to_string(expected.size()) + " before"};
    std::vector<std::string> differences;
    for (size_t i = 0; i < expected.size(); ++i) {
        // After one object out of place the later indexes no longer pair the same objects, so the
        // comparison stops and keeps what it found so far.
        if (expected[i].Path != seen[i].Path) {
            differences.push_back("object " + seen[i].Path + " stands where " + expected[i].Path + " stood");
            return differences;
        }
        const std::string difference = Difference(expected[i], seen[i]);
        if (!difference.empty())
            differences.push_back("object " + expected[i].Path + ": " + difference);
    }
    return differences;
}

std::string FirstPictureDifference(const std::vector<SObjectPicture>& expected,
                                   const std::vector<SObjectPicture>& seen)
{
    // Runs the full comparison, so the result is the same as the first entry of
    // PictureDifferences, including a count mismatch.
    const std::vector<std::string> differences = PictureDifferences(expected, seen);
    return differences.empty() ? std::string() : differences.front();
}

} // namespace game
