#include "tools/quest/SearchLint.h"

#include "core/text/WholeNumber.h"
#include "qe/dump/QuestXml.h"

#include <climits>
#include <cstdio>

namespace kt::tools {
namespace {

using core::CSettingsGroup;
using qe::CQuestXml;

struct SPlaced {
    float Left, Top, Right, Bottom;
};

// The rectangles of the pictures an object draws (a group's, its children's); an area
// draws nothing.
void CollectPictures(const CSettingsGroup& element, std::vector<SPlaced>& placed)
{
    if (CQuestXml::IsNamed(element, "group")) {
        for (const auto& child : element.GetChildren())
            CollectPictures(*child, placed);
        return;
    }
    if (CQuestXml::IsNamed(element, "area") || !element.HasAttribute("offset"))
        return;
    float x = 0, y = 0, width = 0, height = 0;
    if (std::sscanf(CQuestXml::Text(element, "offset"), "%f %f", &x, &y) != 2)
        return;
    std::sscanf(CQuestXml::Text(element, "size"), "%f %f", &width, &height);
    placed.push_back({x - width / 2, y - height / 2, x + width / 2, y + height / 2});
}

bool IsOffPicture(const CSettingsGroup& item, const SSearchScene& scene)
{
    std::vector<SPlaced> placed;
    CollectPictures(item, placed);
    if (placed.empty())
        return false;
    for (const SPlaced& p : placed) {
        if (p.Right >= 0 && p.Left <= scene.Width && p.Bottom >= 0 && p.Top <= scene.Height)
            return false;
    }
    return true;
}

} // namespace

void LintSearchBlock(const std::string& where, const CSettingsGroup& block, const SSearchScene& scene,
                     const SLevelIndex& level, std::vector<SQuestFinding>& findings)
{
    // As the search reads its arguments: by the part of the key, the last one winning.
    const CSettingsGroup* back = nullptr;
    int index = 0;
    bool indexRead = true;
    for (const auto& part : block.GetChildren()) {
        if (!CQuestXml::IsNamed(*part, "arguments"))
            continue;
        for (const auto& argument : part->GetChildren()) {
            const std::string key = CQuestXml::Text(*argument, "key");
            if (key.find("prev_scene") != std::string::npos) {
                back = argument.get();
            } else if (key.find("index") != std::string::npos) {
                const core::SWholeNumber number =
                    core::ParseWholeNumber(CQuestXml::Text(*argument, "value"), INT_MIN, INT_MAX);
                indexRead = number.IsWhole();
                index = static_cast<int>(number.Value);
            }
        }
    }
    if (!back)
        findings.push_back({true, DescribeQuestPlace(block) + ": " + where + ": the hidden-object search names no scene to go back "
                                  "to (\"prev_scene\"), so once it is done the player stays in it"});
    else if (!level.count(CQuestXml::Text(*back, "value")))
        findings.push_back({true, DescribeQuestPlace(*back) + ": " + where + ": the hidden-object search's \"prev_scene\" \"" +
                                      CQuestXml::Text(*back, "value") + "\" is no scene of the level, so once it "
                                      "is done the player stays in it"});
    if (!indexRead || scene.Width <= 0 || scene.Height <= 0 || !scene.Objects)
        return;
    // The items: top-level objects whose names hold "hog<index>_" and no "*" (a click area).
    const std::string prefix = "hog" + std::to_string(index) + "_";
    for (const auto& object : scene.Objects->GetChildren()) {
        const std::string name = CQuestXml::Text(*object, "id");
        if (name.find(prefix) == std::string::npos || name.find('*') != std::string::npos)
            continue;
        if (IsOffPicture(*object, scene))
            findings.push_back({true, DescribeQuestPlace(*object) + ": " + where + ": search item \"" + name + "\" lies off the " +
                                          std::to_string(scene.Width) + " x " + std::to_string(scene.Height) +
                                          " picture of scene \"" + scene.Name + "\", so it is never shown and the "
                                          "search cannot be finished"});
    }
}

} // namespace kt::tools
