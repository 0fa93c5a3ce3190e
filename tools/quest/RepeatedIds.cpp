/*
 * Walks the quest's XML tree and reports names that occur twice where they should be single. Each
 * scope has its own CFirstSeen, so a scope lasts exactly as long as that object does.
 * FindRepeatedIds goes through levels and scenes and gives a scene's objects to Objects, which
 * calls itself for groups. Findings are only appended to the caller's list.
 */
#include "tools/quest/RepeatedIds.h"

#include "qe/dump/QuestXml.h"

#include <map>
#include <string>

namespace kt::tools {
namespace {

using core::CSettingsGroup;
using qe::CQuestXml;

// The first element of each text of one scope; a second one is told with both places.
class CFirstSeen {
public:
    CFirstSeen(std::vector<SQuestFinding>& findings) : m_Findings(findings) {}

    // False for a text seen before.
    bool See(const CSettingsGroup& element, const char* attribute, const std::string& what, const char* why)
    {
        const std::string text = CQuestXml::Text(element, attribute);
        // An empty text is not remembered and counts as new, so two elements without a name are
        // not reported as a repeat.
        if (text.empty())
            return true;
        // The map keeps the element stored first, so each later repeat is reported against it:
        // three equal ids give two findings, both pointing to the first.
        const auto [first, added] = m_First.emplace(text, &element);
        if (!added)
            m_Findings.push_back({true, DescribeQuestPlace(element) + ": " + what + " " + attribute + " \"" + text +
                                            "\" is given twice (" + DescribeQuestPlace(*first->second) + " and here): " +
                                            why});
        return added;
    }

private:
    std::vector<SQuestFinding>& m_Findings;
    // Points into the document's tree, which must outlive this object.
    std::map<std::string, const CSettingsGroup*> m_First;
};

constexpr const char* kFirstObject = "the game finds the first by it, so what names the object never reaches the "
                                     "second";

void Objects(const std::string& where, const CSettingsGroup& parent, std::vector<SQuestFinding>& findings)
{
    // A fresh set for each call, so an object in a group may share its id with one outside that
    // group.
    CFirstSeen names(findings);
    for (const auto& object : parent.GetChildren()) {
        names.See(*object, "id", where + ", object", kFirstObject);
        if (CQuestXml::IsNamed(*object, "group"))
            Objects(where + ", group \"" + CQuestXml::Text(*object, "id") + "\"", *object, findings);
    }
}

} // namespace

void FindRepeatedIds(const CSettingsGroup& document, std::vector<SQuestFinding>& findings)
{
    const CQuestXml xml(document);
    CFirstSeen levels(findings);
    for (const CSettingsGroup* level : xml.GetLevels()) {
        levels.See(*level, "id", "level", "the game would play the first each time it is named, so it refuses the "
                                          "quest");
        const std::string where = std::string("level \"") + CQuestXml::Text(*level, "id") + "\"";
        CFirstSeen ids(findings);
        CFirstSeen guids(findings);
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(*level)) {
            ids.See(*scene, "id", where + ", scene", "the game finds the first by it, so the second is never shown");
            const bool first = guids.See(*scene, "guid", where + ", scene",
                                         "the game finds the first by it, so the second's content and scripts are "
                                         "the first's");
            // A scene with a repeated guid is not searched, since by the message above its content
            // is the first scene's and the same repeats would be told again.
            if (const CSettingsGroup* objects = first ? xml.FindContentPart(*scene, "objects") : nullptr)
                Objects(where + ", scene \"" + CQuestXml::Text(*scene, "id") + "\"", *objects, findings);
        }
    }
    CFirstSeen contents(findings);
    // The scene_content elements are sought under the document's first child. With no child the
    // empty list itself is walked, so front() is not called on it.
    for (const auto& child : document.GetChildren().empty() ? document.GetChildren()
                                                            : document.GetChildren().front()->GetChildren()) {
        if (CQuestXml::IsNamed(*child, "scene_content"))
            contents.See(*child, "guid", "scene_content", "the first is read for its scene, the second never");
    }
}

} // namespace kt::tools
