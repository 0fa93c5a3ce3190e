#pragma once
// Every object of a scene, a group's children too, as the player sees it.
#include "qe/objects/GroupObject.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/Scene.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace game::test {

// "path x y angle opacity", one an object in scene order; an object with no opacity of its
// own shows whole (1), and a hidden one is "path hidden", wherever it lies.
inline std::vector<std::string> SceneLooks(const qe::CScene& scene)
{
    std::vector<std::string> looks;
    std::function<void(const qe::CSceneObject*, const std::string&)> add = [&](const qe::CSceneObject* object,
                                                                               const std::string& parent) {
        const std::string path = parent + object->GetName().GetText();
        const kt::core::CVector2 at = object->GetPosition();
        const float opacity = object->GetOpacity() < 0.0f ? 1.0f : object->GetOpacity();
        char look[160];
        std::snprintf(look, sizeof(look), " %.2f %.2f %.3f %.3f", at.X, at.Y, object->GetAngle(), opacity);
        looks.push_back(path + (object->HasStateFlags(qe::CSceneObject::StateHidden) ? " hidden" : look));
        if (const auto* group = dynamic_cast<const qe::CGroupObject*>(object)) {
            for (const qe::CSceneObject* child : group->GetChildren())
                add(child, path + "/");
        }
    };
    for (const qe::CSceneObject* object : scene.GetObjects())
        add(object, "");
    return looks;
}

} // namespace game::test
