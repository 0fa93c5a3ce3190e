/*
 * Checks a hidden-object search block against the scene it is played in. ReadArguments takes the
 * return scene and the item index from the block, and FindLostItems uses the index to pick the
 * scene's items and compares their picture rectangles with the visible area. LintSearchBlock turns
 * both results into findings, while AreSearchItemsFindable only asks whether the list of lost
 * items is empty, so the two agree on what counts as lost.
 */
#include "tools/quest/SearchLint.h"

#include "core/text/WholeNumber.h"
#include "qe/dump/QuestXml.h"

#include <climits>
#include <cstdio>

namespace kt::tools {
namespace {

using core::CSettingsGroup;
using qe::CQuestXml;

// Edges in scene pixels, with y growing downwards, so Top is the smaller value.
struct SPlaced {
    float Left, Top, Right, Bottom;
};

// The rectangles of the pictures an object draws (a group's, its children's); an area
// draws nothing.
void CollectPictures(const CSettingsGroup& element, std::vector<SPlaced>& placed)
{
    // A group adds only its children's rectangles. Their offsets are used as written, with nothing
    // added from the group.
    if (CQuestXml::IsNamed(element, "group")) {
        for (const auto& child : element.GetChildren())
            CollectPictures(*child, placed);
        return;
    }
    if (CQuestXml::IsNamed(element, "area") || !element.HasAttribute("offset"))
        return;
    float x = 0, y = 0, width = 0, height = 0;
    // Without two readable numbers there is no position, so the object adds no rectangle.
    if (std::sscanf(CQuestXml::Text(element, "offset"), "%f %f", &x, &y) != 2)
        return;
    // A size that cannot be read stays zero, which makes the rectangle a point at the offset.
    std::sscanf(CQuestXml::Text(element, "size"), "%f %f", &width, &height);
    // The offset is the picture's centre: offset 100 50 with size 40 20 gives left 80, top 40,
    // right 120 and bottom 60.
    placed.push_back({x - width / 2, y - height / 2, x + width / 2, y + height / 2});
}

// Whether every picture of the item lies wholly outside the rectangle; an item that
// draws no picture is never said to.
bool IsWhollyOutside(const std::vector<SPlaced>& placed, float left, float top, float right, float bottom)
{
    if (placed.empty())
        return false;
    for (const SPlaced& p : placed) {
        // Touching an edge counts as inside: a picture whose right edge is at 0 still meets a
        // rectangle that starts at 0. One such picture is enough to keep the item.
        if (p.Right >= left && p.Left <= right && p.Bottom >= top && p.Top <= bottom)
            return false;
    }
    return true;
}

// What the search reads of its arguments: by the part of the key, the last one winning.
struct SSearchArguments {
    const CSettingsGroup* Back = nullptr; // the "prev_scene" argument
    int Index = 0;
    // Stays true when there is no index argument, so index 0 is then used. It turns false when the
    // last index argument is not a whole number.
    bool IndexRead = true;
};

SSearchArguments ReadArguments(const CSettingsGroup& block)
{
    SSearchArguments read;
    for (const auto& part : block.GetChildren()) {
        if (!CQuestXml::IsNamed(*part, "arguments"))
            continue;
        for (const auto& argument : part->GetChildren()) {
            const std::string key = CQuestXml::Text(*argument, "key");
            // Keys are matched by a part of their text, and this test comes first, so a key
            // holding both words is taken as the return scene.
            if (key.find("prev_scene") != std::string::npos) {
                read.Back = argument.get();
            } else if (key.find("index") != std::string::npos) {
                const core::SWholeNumber number =
                    core::ParseWholeNumber(CQuestXml::Text(*argument, "value"), INT_MIN, INT_MAX);
                read.IndexRead = number.IsWhole();
                // The limits given to the parser make a whole number fit an int. For any other
                // value IndexRead is false and FindLostItems stops before using the index.
                read.Index = static_cast<int>(number.Value);
            }
        }
    }
    return read;
}

// Why is the second half of a sentence; LintSearchBlock puts the item's name in front of it.
// Object points into the scene's tree.
struct SLostItem {
    const CSettingsGroup* Object;
    std::string Why;
};

// The items the player cannot click: top-level objects whose names hold "hog<index>_"
// and no "*" (a click area), drawn wholly off the picture or wholly behind the panel.
std::vector<SLostItem> FindLostItems(const CSettingsGroup& block, const SSearchScene& scene, int panelHeight)
{
    std::vector<SLostItem> lost;
    const SSearchArguments read = ReadArguments(block);
    // An empty list here means that nothing could be checked, and AreSearchItemsFindable then
    // answers true.
    if (!read.IndexRead || scene.Width <= 0 || scene.Height <= 0 || !scene.Objects)
        return lost;
    const float width = static_cast<float>(scene.Width);
    const float height = static_cast<float>(scene.Height);
    // The panel is drawn along the screen's bottom, over a scene that fills the screen: a
    // location, or a close-up of the screen's size.
    const bool panelOver = panelHeight > 0 && scene.Width == kSearchScreenWidth &&
                           scene.Height == kSearchScreenHeight;
    // The first row of the panel. For a panel 118 high it is 650, and the test below takes the
    // visible area to end at 649, because touching counts as inside: an item whose top is at 650
    // is behind the panel, one at 649 is not.
    const float panelTop = static_cast<float>(kSearchScreenHeight - panelHeight);
    // The underscore closes the number, so index 1 looks for "hog1_" and does not pick up
    // "hog12_key". The text may stand anywhere in the name.
    const std::string prefix = "hog" + std::to_string(read.Index) + "_";
    for (const auto& object : scene.Objects->GetChildren()) {
        const std::string name = CQuestXml::Text(*object, "id");
        if (name.find(prefix) == std::string::npos || name.find('*') != std::string::npos)
            continue;
        // Being off the picture is tested before being behind the panel, so an object is listed at
        // most once. One with no rectangle passes both tests and is not listed.
        std::vector<SPlaced> placed;
        CollectPictures(*object, placed);
        if (IsWhollyOutside(placed, 0, 0, width, height))
            lost.push_back({object.get(), "lies off the " + std::to_string(scene.Width) + " x " +
                                              std::to_string(scene.Height) + " picture of scene \"" + scene.Name +
                                              "\", so it is never shown and the search cannot be finished"});
        else if (panelOver && IsWhollyOutside(placed, 0, 0, width, panelTop - 1))
            lost.push_back({object.get(), "lies wholly behind the search's bottom panel (from y " +
                                              std::to_string(kSearchScreenHeight - panelHeight) + " of the " +
                                              std::to_string(kSearchScreenWidth) + " x " +
                                              std::to_string(kSearchScreenHeight) + " screen, the panel's picture "
                                              "being " + std::to_string(panelHeight) + " pixels high), where it "
                                              "is never shown and a click leaves the search, so the search "
                                              "cannot be finished"});
    }
    return lost;
}

} // namespace

bool AreSearchItemsFindable(const CSettingsGroup& block, const SSearchScene& scene, int panelHeight)
{
    return FindLostItems(block, scene, panelHeight).empty();
}

void LintSearchBlock(const std::string& where, const CSettingsGroup& block, const SSearchScene& scene,
                     const SLevelIndex& level, const std::set<std::string>& closeups, int panelHeight,
                     std::vector<SQuestFinding>& findings)
{
    const SSearchArguments read = ReadArguments(block);
    const auto error = [&](const CSettingsGroup& element, const std::string& text) {
        findings.push_back({true, DescribeQuestPlace(element) + ": " + where + ": " + text});
    };
    const std::string back = read.Back ? CQuestXml::Text(*read.Back, "value") : "";
    // The tests form one chain, so a block gets at most one finding about its return scene. With
    // no argument to point to, the finding is placed at the block itself; the others are placed at
    // the argument.
    if (!read.Back)
        error(block, "the hidden-object search names no scene to go back to (\"prev_scene\"), so once it is done "
                     "the player stays in it");
    else if (!level.count(back))
        error(*read.Back, "the hidden-object search's \"prev_scene\" \"" + back +
                              "\" is no scene of the level, so once it is done the player stays in it");
    else if (back == scene.Name)
        error(*read.Back, "the hidden-object search's \"prev_scene\" \"" + back +
                              "\" is the search's own scene, so leaving the search leads back into it and the "
                              "player is trapped");
    else if (closeups.count(back))
        error(*read.Back, "the hidden-object search's \"prev_scene\" \"" + back +
                              "\" is a close-up, which opens over the search and closes back into it, so the "
                              "player is trapped");
    // Item findings do not depend on the return scene, so a block can get both sorts. Each is
    // placed at the object in the scene, not at the block.
    for (const SLostItem& item : FindLostItems(block, scene, panelHeight))
        error(*item.Object, "search item \"" + std::string(CQuestXml::Text(*item.Object, "id")) + "\" " + item.Why);
}

} // namespace kt::tools
