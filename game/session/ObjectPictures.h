#pragma once
#include <string>
#include <vector>

namespace qe {
class CScene;
class CSceneObject;
}

namespace game {

// What a player sees of one scene object: whether it is drawn, its opacity, its picture
// and where it stands.
struct SObjectPicture {
    std::string Path; // scene, groups and object, "/" between
    bool Shown = false;
    float Opacity = -1.0f;
    const void* Image = nullptr; // an image object's picture
    bool Playing = false;        // a clip's
    float X = 0.0f;
    float Y = 0.0f;
    float Angle = 0.0f;
    // On the pointer: a game read from a save has let go of it, so only that it is
    // drawn again counts.
    bool Held = false;
    bool Group = false;
    bool Area = false;
};

// Every object of the scene, group children after their group, in the scene's order;
// held is the object on the pointer, or null.
std::vector<SObjectPicture> TakeObjectPictures(const qe::CScene& scene, const qe::CSceneObject* held);

// Each object whose picture differs, and how, in the scene's order, up to the first
// object that is not the one expected there; a scene of another count is one difference.
std::vector<std::string> PictureDifferences(const std::vector<SObjectPicture>& expected,
                                            const std::vector<SObjectPicture>& seen);
// The first of them; empty when all are alike.
std::string FirstPictureDifference(const std::vector<SObjectPicture>& expected,
                                   const std::vector<SObjectPicture>& seen);

} // namespace game
