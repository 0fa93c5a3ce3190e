#pragma once
// Quest XML fixtures and builds for the quest engine's tests.
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestDump.h"
#include "qe/scripts/ScriptDump.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestPaths.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe::test {

// The two-level example quest (3528-byte quest image).
inline std::string ExampleQuestXml()
{
    return kt::test::ReadDiskFile(std::string(kt::test::TestDataDir()) + "/qe/example_quest.xml");
}

// A quest of one level "L" whose scenes are given as <scene> elements, with the given
// scene_content elements.
inline std::string QuestXml(const std::string& scenes, const std::string& contents)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">" + scenes +
           "</level></Structure>" + contents + "</quest>";
}

// One scene "s" (guid "S") with the given objects and scripts.
inline std::string OneSceneXml(const std::string& objects, const std::string& scripts = "")
{
    return QuestXml("<scene id=\"s\" guid=\"S\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>",
                    "<scene_content guid=\"S\"><objects>" + objects + "</objects><scripts>" + scripts +
                        "</scripts></scene_content>");
}

inline std::vector<uint8_t> BuildQuest(const std::string& xml)
{
    kt::core::CSettingsGroup document;
    document.ParseXml(xml.c_str());
    return BuildQuestImage(document);
}

inline std::vector<uint8_t> BuildScripts(const std::string& xml)
{
    kt::core::CSettingsGroup document;
    document.ParseXml(xml.c_str());
    return scripts::BuildScriptImage(document);
}

template <typename T>
const T& At(const std::vector<uint8_t>& image, size_t offset)
{
    return *reinterpret_cast<const T*>(image.data() + offset);
}

} // namespace qe::test
