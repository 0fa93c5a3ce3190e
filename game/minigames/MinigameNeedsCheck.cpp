#include "game/minigames/MinigameNeedsCheck.h"

#include "core/diag/Log.h"
#include "game/minigames/Minigame.h"
#include "qe/objects/GroupObject.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <cstring>

namespace game {

namespace {

bool KindFits(int type, ENeededKind kind)
{
    switch (kind) {
    case ENeededKind::Area:
        return type == qe::CSceneObject::TypeArea;
    case ENeededKind::Group:
        return type == qe::CSceneObject::TypeGroup;
    case ENeededKind::Image:
        return type == qe::CSceneObject::TypeImage;
    case ENeededKind::Clip:
        return type == qe::CSceneObject::TypeClip;
    case ENeededKind::Video:
        return type == qe::CSceneObject::TypeVideo;
    default:
        return true;
    }
}

SParameterList ParametersOf(const CMinigame& minigame)
{
    SParameterList parameters;
    const qe::scripts::SNamePair* pairs = minigame.GetParameters();
    for (int i = 0; pairs && i < minigame.GetParameterCount(); ++i)
        parameters.emplace_back(pairs[i].Name.GetText(), pairs[i].Value.GetText());
    return parameters;
}

} // namespace

bool SceneHoldsNeededObject(const qe::CScene& own, const SNeededObject& needed)
{
    const qe::CScene* scene = &own;
    if (!needed.Scene.empty())
        scene = own.GetLevel() ? own.GetLevel()->FindScene(needed.Scene.c_str()) : nullptr;
    if (!scene)
        return false;
    if (needed.NameHolds) {
        for (const qe::CSceneObject* object : scene->GetObjects()) {
            const char* name = object->GetName().GetText();
            if (std::strstr(name, needed.Name.c_str()) && !std::strchr(name, '*'))
                return true;
        }
        return false;
    }
    if (needed.Group.empty()) {
        const qe::CSceneObject* object = scene->FindObject(needed.Name.c_str());
        return object && KindFits(object->GetType(), needed.Kind);
    }
    for (const std::string& name : {needed.Group, needed.OtherGroup}) {
        const auto* group = name.empty() ? nullptr : dynamic_cast<const qe::CGroupObject*>(scene->FindObject(name.c_str()));
        const qe::CSceneObject* object = group ? group->FindChild(needed.Name.c_str()) : nullptr;
        if (object && KindFits(object->GetType(), needed.Kind))
            return true;
    }
    return false;
}

bool CheckMinigameNeeds(const CMinigame& minigame, int difficulty)
{
    const SParameterList parameters = ParametersOf(minigame);
    SMinigameNeeds needs;
    const qe::CScene* scene = minigame.GetScene();
    if (!scene || !DescribeMinigameNeeds(minigame.GetMinigameName(), parameters, needs))
        return true;
    const std::vector<SNeededObject> missing =
        FindMissingObjects(needs, [scene](const SNeededObject& needed) { return SceneHoldsNeededObject(*scene, needed); });
    // Nothing to solve still opens when the player can skip it.
    const bool stuck = !needs.Faults.empty() && !(needs.ReadsSkipTimes && HasSkipTimeFor(parameters, difficulty));
    if (missing.empty() && !stuck)
        return true;
    const qe::scripts::CMinigameBlock* block = minigame.GetBlock();
    std::string why = missing.empty() ? "" : "its scene lacks " + ListNeededObjects(missing);
    if (stuck) {
        for (const std::string& fault : needs.Faults)
            why += (why.empty() ? "" : "; ") + fault + ", and it has no skip";
    }
    kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                     "mini-game block '%s' (%s) in scene '%s' is not opened: %s",
                                     block ? block->GetName() : "", minigame.GetMinigameName(),
                                     scene->GetName().GetText(), why.c_str());
    return false;
}

} // namespace game
