/*
 * Walks both background sound files in the current folder and warns about each sound element whose
 * id is missing from the declared set. A file that does not exist is passed over silently, while
 * one that exists but cannot be loaded gets its own warning and the loop goes on to the next.
 */
#include "tools/quest/BackgroundSoundsLint.h"

#include "core/fs/FileSystem.h"
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestXml.h"

#include <functional>
#include <string>

namespace kt::tools {

void LintBackgroundSounds(const SDeclaredNames& declared, std::vector<SQuestFinding>& findings)
{
    // Without a set of declared sounds, every name would look undeclared.
    if (!declared.Sounds)
        return;
    for (const char* file : {"properties/background_sounds.xml", "properties/background_sounds2.xml"}) {
        if (!core::CFileSystem::Instance().FileExists(file))
            continue;
        core::CSettingsGroup document;
        if (!document.LoadXml(file)) {
            findings.push_back({false, std::string(file) + " cannot be read, so the sounds it names are not checked"});
            continue;
        }
        // A std::function rather than auto, because the lambda calls itself for nested groups.
        const std::function<void(const core::CSettingsGroup&)> check = [&](const core::CSettingsGroup& group) {
            for (const auto& child : group.GetChildren()) {
                const std::string sound = qe::CQuestXml::Text(*child, "id");
                if (qe::CQuestXml::IsNamed(*child, "sound") && !declared.Sounds->count(sound)) {
                    const std::string place = child->DescribeSource();
                    findings.push_back({false, (place.empty() ? std::string(file) : place) + ": sound \"" + sound +
                                                   "\" is declared in no sounds.xml, so nothing is heard"});
                }
                check(*child);
            }
        };
        check(document);
    }
}

} // namespace kt::tools
