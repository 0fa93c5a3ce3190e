#pragma once
#include "core/settings/SettingsGroup.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace qe {

// The quest XML as both dump builders read it: the root element's "Structure" (levels,
// each of "scene" elements and "group" folders of scenes) and one "scene_content" per
// scene, matched by the scene's "guid" text.
class CQuestXml {
public:
    // document is the settings group the XML file was loaded into.
    explicit CQuestXml(const kt::core::CSettingsGroup& document);

    // The levels in document order (the children of "Structure").
    std::vector<const kt::core::CSettingsGroup*> GetLevels() const;
    // The scenes of a level: its "scene" children and every child of its "group"
    // children, in document order.
    static std::vector<const kt::core::CSettingsGroup*> GetScenes(const kt::core::CSettingsGroup& level);
    // The first "scene_content" whose "guid" is the text; null when there is none.
    const kt::core::CSettingsGroup* FindContent(const char* guidText) const;
    // The named child of a scene's content; null without content or child.
    const kt::core::CSettingsGroup* FindContentPart(const kt::core::CSettingsGroup& scene, const char* part) const;

    static bool IsNamed(const kt::core::CSettingsGroup& group, const char* name);
    // The attribute's text, empty when absent.
    static const char* Text(const kt::core::CSettingsGroup& group, const char* attribute);
    static const char* Text(const kt::core::CSettingsGroup& group, const kt::core::CNameString88& attribute)
    {
        return group.GetValue(attribute).GetText();
    }

private:
    const kt::core::CSettingsGroup* m_Root = nullptr;
    const kt::core::CSettingsGroup* m_Structure = nullptr;
    std::unordered_map<std::string, const kt::core::CSettingsGroup*> m_Contents;
};

} // namespace qe
