/*
 * Turns object names into the roles a search needs, by plain substring tests on names and a type
 * or group check on the objects found. Nothing is cached or changed here: every call looks again
 * at the scene or the group it is given.
 */
#include "game/minigames/hog/HogNaming.h"

#include "qe/objects/GroupObject.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"

#include <cstring>

namespace game::hog {

namespace {

const char* const kPartMarker = "_count_";
const char* const kShadowPrefix = "shadow_";

} // namespace

// The closing underscore keeps indices apart: "hog1_" does not occur in "hog11_lamp", so search 1
// leaves that item to search 11.
std::string ItemPrefix(int index)
{
    return "hog" + std::to_string(index) + "_";
}

bool IsItemName(const char* name, const std::string& prefix)
{
    return name && std::strstr(name, prefix.c_str()) && !std::strchr(name, '*');
}

// The name must not be null, since a string is built from it.
qe::CSceneObject* FindClickArea(const qe::CScene& scene, const char* itemName)
{
    const std::string areaName = std::string(itemName) + "*";
    qe::CSceneObject* area = scene.FindObject(areaName.c_str());
    return area && area->GetType() == qe::CSceneObject::TypeArea ? area : nullptr;
}

bool IsPartName(const char* name)
{
    return name && std::strstr(name, kPartMarker);
}

int CountParts(const qe::CSceneObject* object)
{
    const auto* group = dynamic_cast<const qe::CGroupObject*>(object);
    if (!group)
        return 1;
    int parts = 0;
    for (const qe::CSceneObject* child : group->GetChildren()) {
        if (IsPartName(child->GetName().GetText()))
            ++parts;
    }
    // A group without marked children still counts as one part, so a total is never zero.
    return parts > 0 ? parts : 1;
}

qe::CSceneObject* FindShadow(const qe::CSceneObject* object, const qe::CSceneObject* part)
{
    const auto* group = dynamic_cast<const qe::CGroupObject*>(object);
    // The empty-name test also protects the index of the last character below. For the part
    // "object_count_3" that character is "3" and the child sought is "shadow_3".
    if (!group || !part || part->GetName().IsEmpty())
        return nullptr;
    const kt::core::CNameString88& partName = part->GetName();
    const std::string name = std::string(kShadowPrefix) + partName.GetAt(partName.GetLength() - 1);
    qe::CSceneObject* shadow = group->FindChild(name.c_str());
    return shadow && shadow->GetType() == qe::CSceneObject::TypeImage ? shadow : nullptr;
}

std::string PartName(int k)
{
    return "object" + std::string(kPartMarker) + std::to_string(k);
}

} // namespace game::hog
