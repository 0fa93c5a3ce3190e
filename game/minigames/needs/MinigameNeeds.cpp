/*
 * Looks up what a mini-game needs and words the answers for messages. DescribeMinigameNeeds finds
 * the name in the table and lets that row's function fill the needs through a builder.
 * FindMissingObjects then holds the needed objects against a scene that the caller describes with
 * has(), and ListNeededObjects turns the outcome into text. The skip time helpers at the end work
 * on the parameters alone.
 */
#include "game/minigames/needs/MinigameNeeds.h"

#include "game/minigames/needs/MinigameNeedsTable.h"
#include "game/minigames/needs/NeedsBuilder.h"

#include <algorithm>
#include <climits>

namespace game {

bool DescribeMinigameNeeds(const std::string& minigame, const SParameterList& parameters, SMinigameNeeds& needs)
{
    // Cleared before the search, so an unknown name returns false with empty needs and not a
    // previous caller's.
    needs = SMinigameNeeds();
    for (size_t i = 0; i < needs::kMinigameNeedsCount; ++i) {
        if (minigame == needs::kMinigameNeeds[i].Name) {
            needs::CNeedsBuilder builder(parameters, needs);
            needs::kMinigameNeeds[i].Describe(builder);
            return true;
        }
    }
    return false;
}

namespace {

const char* KindName(ENeededKind kind)
{
    switch (kind) {
    case ENeededKind::Area:
        return "area";
    case ENeededKind::Group:
        return "group";
    case ENeededKind::Image:
        return "image";
    case ENeededKind::Clip:
        return "clip";
    case ENeededKind::Video:
        return "video";
    default:
        return "object";
    }
}

} // namespace

std::string DescribeArgumentFault(const SArgumentFault& fault)
{
    return (fault.BadValue ? "cannot read its arguments: " : "has nothing to solve: ") + fault.Text;
}

std::string DescribeNeededObject(const SNeededObject& object)
{
    if (object.NameHolds)
        return "an object named with \"" + object.Name + "\"";
    // A child with two possible groups reads "pulleys or pulleys_big/3 (image)"; a top-level
    // object of the block's own scene has no path before its name.
    std::string path = object.Scene.empty() ? "" : object.Scene + "/";
    if (!object.Group.empty())
        path += object.OtherGroup.empty() ? object.Group + "/" : object.Group + " or " + object.OtherGroup + "/";
    return path + object.Name + " (" + KindName(object.Kind) + ")";
}

std::vector<SNeededObject> FindMissingObjects(const SMinigameNeeds& needs,
                                              const std::function<bool(const SNeededObject&)>& has, bool optional)
{
    std::vector<SNeededObject> missing;
    std::vector<std::string> missingGroups;
    for (const SNeededObject& object : needs.Objects) {
        // Works only if a group stands in the list before its children. Groups of another scene
        // are not tracked, so their children are each asked for.
        const bool inMissingGroup = !object.Group.empty() && object.Scene.empty() &&
                                    std::find(missingGroups.begin(), missingGroups.end(), object.Group) !=
                                        missingGroups.end();
        // A group whose Optional differs from the one asked for is skipped here and never noted as
        // missing, so its children are still tested.
        if (object.Optional != optional || inMissingGroup || has(object))
            continue;
        // An object needed twice is told once; the kind is not compared.
        const bool listed = std::any_of(missing.begin(), missing.end(), [&object](const SNeededObject& other) {
            return other.Scene == object.Scene && other.Group == object.Group && other.Name == object.Name;
        });
        if (listed)
            continue;
        missing.push_back(object);
        // Only a top-level group of the block's own scene is noted, to match the test above.
        if (object.Kind == ENeededKind::Group && object.Group.empty() && object.Scene.empty())
            missingGroups.push_back(object.Name);
    }
    return missing;
}

std::string ListNeededObjects(const std::vector<SNeededObject>& objects)
{
    std::string list;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Three objects give "a, b and c", two give "a and b", and one stands alone.
        if (i > 0)
            list += i + 1 == objects.size() ? " and " : ", ";
        list += DescribeNeededObject(objects[i]);
    }
    return list;
}

bool HasSkipTimeFor(const SParameterList& parameters, int difficulty)
{
    // Any difficulty other than 1 reads the expert time.
    const char* name = difficulty == 1 ? "skip_casual_time" : "skip_expert_time";
    return std::any_of(parameters.begin(), parameters.end(),
                       [name](const auto& parameter) { return parameter.first == name; });
}

bool HasAnySkipTime(const SParameterList& parameters)
{
    return HasSkipTimeFor(parameters, 1) || HasSkipTimeFor(parameters, 2);
}

bool IsSkipTimeParameter(const std::string& name)
{
    return name == "skip_casual_time" || name == "skip_expert_time";
}

bool ReadSkipTime(const std::string& text, int& milliseconds)
{
    // The limits are those of int, so this judges whether the text is a number, not whether the
    // time is sensible.
    return needs::CNeedsBuilder::ToNumber(text, INT_MIN, INT_MAX, milliseconds);
}

} // namespace game
