/*
 * Checks one mini-game block against the needs that game::DescribeMinigameNeeds gives for its name
 * and arguments. The arguments are gathered first, as parameters for the game and as elements for
 * their source lines. The needs are then compared with the level's scene index through LevelHolds,
 * which is the test handed to FindMissingObjects. Findings are appended to the caller's list, so
 * the results of earlier checks stay in front.
 */
#include "tools/quest/MinigameLint.h"

#include "game/minigames/needs/MinigameNeeds.h"
#include "qe/dump/QuestXml.h"
#include "tools/quest/QuestLint.h"

namespace kt::tools {
namespace {

const char* KindElement(game::ENeededKind kind)
{
    switch (kind) {
    case game::ENeededKind::Area:
        return "area";
    case game::ENeededKind::Group:
        return "group";
    case game::ENeededKind::Image:
        return "image";
    case game::ENeededKind::Clip:
        return "clip";
    case game::ENeededKind::Video:
        return "video";
    default:
        return nullptr;
    }
}

// A kind without an element name of its own puts no condition on the element, so such an object is
// accepted by name alone.
bool KindFits(const std::string& element, game::ENeededKind kind)
{
    const char* wanted = KindElement(kind);
    return !wanted || element == wanted;
}

// The scene named by the need wins over the block's own scene. A scene absent from the level holds
// nothing, so the object counts as missing.
bool LevelHolds(const SLevelIndex& level, const std::string& ownScene, const game::SNeededObject& needed)
{
    const auto scene = level.find(needed.Scene.empty() ? ownScene : needed.Scene);
    if (scene == level.end())
        return false;
    // Here the needed name may be any part of a top-level name: "coin" is met by "coin_3". Names
    // with a "*" are passed over, and the kind is not compared.
    if (needed.NameHolds) {
        for (const auto& [name, object] : scene->second) {
            if (name.find(needed.Name) != std::string::npos && name.find('*') == std::string::npos)
                return true;
        }
        return false;
    }
    if (needed.Group.empty()) {
        const auto object = scene->second.find(needed.Name);
        return object != scene->second.end() && KindFits(object->second.Kind, needed.Kind);
    }
    // Either group will do. An empty OtherGroup is skipped, and so is a name that belongs to an
    // element other than a group. The object must be a direct child of the group.
    for (const std::string& name : {needed.Group, needed.OtherGroup}) {
        const auto group = scene->second.find(name);
        if (name.empty() || group == scene->second.end() || group->second.Kind != "group")
            continue;
        const auto child = group->second.Children.find(needed.Name);
        if (child != group->second.Children.end() && KindFits(child->second, needed.Kind))
            return true;
    }
    return false;
}

} // namespace

void LintMinigameBlock(const std::string& where, const core::CSettingsGroup& block, const std::string& scene,
                       const SLevelIndex& level, std::vector<SQuestFinding>& findings)
{
    const std::string minigame = qe::CQuestXml::Text(block, "minigame");
    const std::string at = DescribeQuestPlace(block) + ": " + where;
    game::SParameterList parameters;
    // Grows in step with parameters, so one index finds both the argument and its element. A
    // fault's Parameter relies on this below.
    std::vector<const core::CSettingsGroup*> elements; // each argument's, for its line
    for (const auto& part : block.GetChildren()) {
        if (!qe::CQuestXml::IsNamed(*part, "arguments"))
            continue;
        for (const auto& argument : part->GetChildren()) {
            elements.push_back(argument.get());
            parameters.emplace_back(qe::CQuestXml::Text(*argument, "key"), qe::CQuestXml::Text(*argument, "value"));
            // These references point into the vector and hold until the next emplace_back, which
            // comes in the next pass.
            const auto& [key, value] = parameters.back();
            int time = 0;
            if (game::IsSkipTimeParameter(key) && !game::ReadSkipTime(value, time))
                findings.push_back({false, argument->DescribeSource() + ": " + where + ": mini-game \"" + minigame +
                                               "\" argument \"" + key + "\" = \"" + value +
                                               "\" is not a whole number of milliseconds, so it gives no Skip"});
        }
    }
    game::SMinigameNeeds needs;
    if (!game::DescribeMinigameNeeds(minigame, parameters, needs)) {
        findings.push_back({true, at + ": no mini-game \"" + minigame + "\" is registered by the game"});
        // Without a registered mini-game there are no needs to compare, so the checks below are
        // left out. Skip time warnings found above remain.
        return;
    }
    const std::vector<game::SNeededObject> missing = game::FindMissingObjects(
        needs, [&](const game::SNeededObject& needed) { return LevelHolds(level, scene, needed); });
    if (!missing.empty())
        findings.push_back({true, at + ": mini-game \"" + minigame + "\" binds what scene \"" + scene +
                                      "\" lacks: " + game::ListNeededObjects(missing)});
    // The last argument asks for the objects the mini-game can play without, so these become
    // warnings where the list above became an error.
    const std::vector<game::SNeededObject> optional = game::FindMissingObjects(
        needs, [&](const game::SNeededObject& needed) { return LevelHolds(level, scene, needed); }, true);
    if (!optional.empty())
        findings.push_back({false, at + ": mini-game \"" + minigame + "\" looks up what scene \"" + scene +
                                       "\" lacks, and plays without it: " + game::ListNeededObjects(optional)});
    for (const game::SArgumentFault& fault : needs.Faults) {
        // A fault whose index lies outside the arguments, such as a negative one, is reported at
        // the block. The sign is tested before the cast, which would turn -1 into a huge index.
        const bool argument = fault.Parameter >= 0 && size_t(fault.Parameter) < elements.size();
        const std::string place = argument ? elements[size_t(fault.Parameter)]->DescribeSource() + ": " + where : at;
        findings.push_back({true, place + ": mini-game \"" + minigame + "\" " + game::DescribeArgumentFault(fault)});
    }
    if (needs.ReadsSkipTimes && !game::HasAnySkipTime(parameters))
        findings.push_back({false, at + ": mini-game \"" + minigame +
                                       "\" reads skip times and is given none (\"skip_casual_time\", "
                                       "\"skip_expert_time\"), so it has no Skip"});
}

} // namespace kt::tools
