#pragma once
// The example quest as the game's quest, in a folder of the test's own that is the current
// folder while it lives; the players, the quest and its scripts go with it.
#include "game/profiles/ProfileManager.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
#include "tests/qe/QuestTestSupport.h"
#include "tests/support/TempFiles.h"

#include <filesystem>
#include <string>

namespace game::test {

class CExampleQuestFolder {
public:
    explicit CExampleQuestFolder(const char* name) : m_Folder(name), m_Old(std::filesystem::current_path())
    {
        kt::test::WriteDiskFile(m_Folder / "properties/quest.xml", qe::test::ExampleQuestXml());
        std::filesystem::current_path(m_Folder.Path());
        qe::CQuestStructure::Instance().BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
    }
    ~CExampleQuestFolder()
    {
        CProfileManager::Destroy();
        qe::CQuestStructure::Instance().Clear();
        qe::scripts::CScriptStore::Instance().Clear();
        std::filesystem::current_path(m_Old);
    }
    CExampleQuestFolder(const CExampleQuestFolder&) = delete;
    CExampleQuestFolder& operator=(const CExampleQuestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Folder.Path(); }
    std::filesystem::path operator/(const std::string& name) const { return m_Folder / name; }

private:
    kt::test::CTempFolder m_Folder;
    std::filesystem::path m_Old;
};

} // namespace game::test
