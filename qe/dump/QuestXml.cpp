/*
 * Indexes the loaded quest document once, in the constructor, so that later lookups need not
 * search the root again. A scene element and its content are separate elements, joined only by
 * equal guid text. Everything handed out is a bare pointer into the caller's document, which must
 * outlive this object and keep its elements in place.
 */
#include "qe/dump/QuestXml.h"

#include <cstring>

namespace qe {

using kt::core::CSettingsGroup;

CQuestXml::CQuestXml(const CSettingsGroup& document)
{
    const auto& top = document.GetChildren();
    // An empty document leaves the structure pointer null and the map empty, so the lookups give
    // empty lists or null.
    if (top.empty())
        return;
    m_Root = top.front().get();
    for (const auto& child : m_Root->GetChildren()) {
        if (!m_Structure && IsNamed(*child, "Structure"))
            m_Structure = child.get();
        else if (IsNamed(*child, "scene_content"))
            m_Contents.emplace(Text(*child, "guid"), child.get()); // the first one wins
    }
}

std::vector<const CSettingsGroup*> CQuestXml::GetLevels() const
{
    std::vector<const CSettingsGroup*> levels;
    if (m_Structure) {
        for (const auto& child : m_Structure->GetChildren())
            levels.push_back(child.get());
    }
    return levels;
}

std::vector<const CSettingsGroup*> CQuestXml::GetScenes(const CSettingsGroup& level)
{
    std::vector<const CSettingsGroup*> scenes;
    for (const auto& child : level.GetChildren()) {
        if (IsNamed(*child, "scene")) {
            scenes.push_back(child.get());
        } else if (IsNamed(*child, "group")) {
            // Folder members are taken whatever their element name, one level deep: scene A, group
            // (B, C), scene D gives A, B, C, D.
            for (const auto& member : child->GetChildren())
                scenes.push_back(member.get());
        }
    }
    return scenes;
}

const CSettingsGroup* CQuestXml::FindContent(const char* guidText) const
{
    // Null is looked up as empty text, since a std::string cannot be built from a null pointer.
    const auto found = m_Contents.find(guidText ? guidText : "");
    return found == m_Contents.end() ? nullptr : found->second;
}

const CSettingsGroup* CQuestXml::FindContentPart(const CSettingsGroup& scene, const char* part) const
{
    const CSettingsGroup* content = FindContent(Text(scene, "guid"));
    if (!content)
        return nullptr;
    for (const auto& child : content->GetChildren()) {
        if (IsNamed(*child, part))
            return child.get();
    }
    return nullptr;
}

bool CQuestXml::IsNamed(const CSettingsGroup& group, const char* name)
{
    return std::strcmp(group.GetName().GetText(), name) == 0;
}

const char* CQuestXml::Text(const CSettingsGroup& group, const char* attribute)
{
    return group.GetValue(attribute).GetText();
}

} // namespace qe
