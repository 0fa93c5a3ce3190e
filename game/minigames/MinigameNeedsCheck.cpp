/*
 * Decides whether a mini-game can be completed with the arguments and scene objects it was given.
 * DescribeMinigameNeeds turns a name and its arguments into needed objects and faults, and both
 * checks build on that. CheckMinigameNeeds looks at one created mini-game, its scene and the
 * player's difficulty. FindStrandingMinigame scans the raw script image, where only arguments are
 * at hand, so it reports just what no difficulty's skip could get round. Separately,
 * LogArgumentReading reports what a mini-game's own argument reader objected to.
 */
#include "game/minigames/MinigameNeedsCheck.h"

#include "core/diag/Log.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameToolkit.h"
#include "qe/objects/GroupObject.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <cstring>

namespace game {

namespace {

// A kind without a case here accepts an object of whatever type, so a new kind that must be
// checked needs its own case.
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

// Keeps the block's order, so a position in the list is also the index of the pair it came from.
// Null pairs or a count of zero or less give an empty list.
SParameterList ParametersOf(const qe::scripts::SNamePair* pairs, int count)
{
    SParameterList parameters;
    for (int i = 0; pairs && i < count; ++i)
        parameters.emplace_back(pairs[i].Name.GetText(), pairs[i].Value.GetText());
    return parameters;
}

// Why the block's mini-game has nothing to solve and no skip whatever the difficulty;
// empty when it has something or a skip.
std::string WhyStranding(const qe::scripts::SMinigameBlockRecord& block)
{
    const SParameterList parameters = ParametersOf(block.GetArguments(), block.ArgumentCount);
    SMinigameNeeds needs;
    // A skip time counts only if the mini-game reads skip times; otherwise the parameter gives the
    // player no way out. HasAnySkipTime is used because no difficulty is known here.
    if (!DescribeMinigameNeeds(block.Minigame.GetText(), parameters, needs) || needs.Faults.empty() ||
        (needs.ReadsSkipTimes && HasAnySkipTime(parameters)))
        return std::string();
    // Only the first fault is described, since one is enough to refuse the scripts.
    return DescribeArgumentFault(needs.Faults.front()) + ", and it has no skip";
}

} // namespace

SParameterList ArgumentsOf(const CMinigame& minigame)
{
    return ParametersOf(minigame.GetParameters(), minigame.GetParameterCount());
}

void LogArgumentReading(const CMinigame& minigame, const needs::CArgumentReading& reading)
{
    const std::string place = std::string("mini-game '") + minigame.GetMinigameName() + "'";
    for (const std::string& remark : reading.Remarks())
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError, "%s: %s", place.c_str(), remark.c_str());
    for (const SArgumentFault& fault : reading.Faults()) {
        // A bad value is logged with its parameter's name, so the index must lie within the
        // block's pairs: with four parameters, 0 to 3. A bad value with an index outside that
        // range prints nothing.
        if (fault.BadValue && fault.Parameter >= 0 && fault.Parameter < minigame.GetParameterCount())
            LogBadParameterValue(fault.Value.c_str(), minigame.GetParameters()[fault.Parameter].Name.GetText(),
                                 place.c_str());
        else if (!fault.BadValue)
            // Opened only for its skip: the check before it opens keeps it closed otherwise.
            kt::core::CLog::Instance().Print("minigame", kt::core::LogWarning, "%s: %s, only a skip solves it",
                                             place.c_str(), fault.Text.c_str());
    }
}

bool SceneHoldsNeededObject(const qe::CScene& own, const SNeededObject& needed)
{
    const qe::CScene* scene = &own;
    // A named scene replaces the mini-game's own and is sought in the same level. Without a level
    // or such a scene, the object counts as missing.
    if (!needed.Scene.empty())
        scene = own.GetLevel() ? own.GetLevel()->FindScene(needed.Scene.c_str()) : nullptr;
    if (!scene)
        return false;
    // Here the name is only a part to look for, and the kind is not checked. A need for "gear" is
    // met by "gear_01" but not by "gear*", as names holding an asterisk are passed over.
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
    // Either group will do. If the first holds a child of that name but of the wrong kind, the
    // second is still tried; an empty group name is skipped, and an object that is no group counts
    // as not found.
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
    const SParameterList parameters = ArgumentsOf(minigame);
    SMinigameNeeds needs;
    const qe::CScene* scene = minigame.GetScene();
    // Without a scene or a description of its needs there is nothing to judge by, so the mini-game
    // is allowed to open.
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
        // Joined to the missing objects by a semicolon, so with both causes the line reads "its
        // scene lacks ...; ..., and it has no skip".
        for (const SArgumentFault& fault : needs.Faults)
            why += (why.empty() ? "" : "; ") + fault.Text + ", and it has no skip";
    }
    kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                     "mini-game block '%s' (%s) in scene '%s' is not opened: %s",
                                     block ? block->GetName() : "", minigame.GetMinigameName(),
                                     scene->GetName().GetText(), why.c_str());
    return false;
}

std::string FindStrandingMinigame(const qe::scripts::CScriptStore& scripts)
{
    using namespace qe::scripts;
    const uint8_t* image = scripts.GetImage();
    const uint32_t size = scripts.GetSize();
    // A checked or built image: every record lies within its parent.
    for (uint32_t at = 4; image && at < size;) {
        // Records are read in place and vary in length. A level's scenes start right after its
        // record, and each step forward uses the byte size stored in the data, not the size of the
        // C++ type.
        const auto* level = reinterpret_cast<const SScriptLevelRecord*>(image + at);
        const uint8_t* scene = reinterpret_cast<const uint8_t*>(level + 1);
        for (int32_t s = 0; s < level->SceneCount; ++s) {
            const auto* header = reinterpret_cast<const SScriptSceneHeader*>(scene);
            // The scene header gives the offset of the mini-game blocks, so blocks of other kinds
            // are not walked.
            const uint8_t* record = scene + header->GetStart(BlockKindMinigame);
            for (int32_t b = 0; b < header->GetCount(BlockKindMinigame); ++b) {
                const auto* block = reinterpret_cast<const SMinigameBlockRecord*>(record);
                const std::string why = WhyStranding(*block);
                if (!why.empty())
                    return scripts.GetSourceName() + " is refused: level \"" + level->Name.GetText() +
                           "\", mini-game block \"" + block->Header.Name.GetText() + "\" (" +
                           block->Minigame.GetText() + ") " + why;
                record += block->Header.ByteSize;
            }
            scene += header->GetByteSize();
        }
        // A size of zero would keep the loop at the same level for good, and a negative one would
        // turn into a huge unsigned step.
        if (level->ByteSize <= 0)
            break;
        at += uint32_t(level->ByteSize);
    }
    return std::string();
}

} // namespace game
