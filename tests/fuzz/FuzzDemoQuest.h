#pragma once
// The demo quest, built once for fuzz targets that need its levels.
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
#include "tests/fuzz/FuzzTempFolder.h"
#include "tests/support/TempFiles.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace kt::test {

// The demo's property files named (under "demo/properties/") copied into the folder.
inline void CopyDemoProperties(const std::string& folder, std::initializer_list<const char*> files)
{
    for (const char* file : files)
        WriteDiskFile(folder + "/properties/" + file,
                      ReadDiskFile(std::string(KT_SOURCE_DIR) + "/demo/properties/" + file));
}

// The demo quest's structure and scripts, built in the folder (once per process).
inline void BuildDemoQuest(const std::string& folder)
{
    static const bool built = [&folder] {
        CopyDemoProperties(folder, {"quest.xml"});
        const CWorkingFolder in(folder);
        qe::CQuestStructure::Instance().BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
        return true;
    }();
    (void)built;
}

} // namespace kt::test
