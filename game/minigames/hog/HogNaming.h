#pragma once
// The naming rules by which a hidden-object search finds its items, click areas, parts
// and shadows among the objects of its scene: authoring a search is pure data.
#include <string>

namespace qe {
class CScene;
class CSceneObject;
}

namespace game::hog {

// "hog" followed by the search's index and "_": what every item's name contains.
std::string ItemPrefix(int index);
// The name contains the prefix anywhere and no "*" (which marks click areas).
bool IsItemName(const char* name, const std::string& prefix);
// The area named like the item followed by "*", which then decides the item's clicks;
// null when the scene has none.
qe::CSceneObject* FindClickArea(const qe::CScene& scene, const char* itemName);
// A group counts its children whose names contain "_count_" (at least one part);
// anything else is one part.
int CountParts(const qe::CSceneObject* object);
bool IsPartName(const char* name);
// The part's shadow: the group's image child "shadow_" followed by the last character of
// the part's name; null when there is none.
qe::CSceneObject* FindShadow(const qe::CSceneObject* group, const qe::CSceneObject* part);
// "object_count_" followed by k (1 .. the total).
std::string PartName(int k);

} // namespace game::hog
