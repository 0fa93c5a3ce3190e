#include "qe/world/QuestStructure.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/settings/SettingsGroup.h"
#include "core/time/TimeSystem.h"
#include "qe/dump/DumpImage.h"
#include "qe/world/Level.h"
#include "qe/dump/NameField.h"
#include "qe/dump/QuestDump.h"

namespace qe {

CQuestStructure& CQuestStructure::Instance()
{
    // Never destroyed: levels and their objects point into the image until the end.
    static CQuestStructure* instance = new CQuestStructure();
    return *instance;
}

CQuestStructure::CQuestStructure()
{
    kt::core::CTimeSystem::Instance().CreateGroup("qe_actions");
}

CQuestStructure::~CQuestStructure()
{
    Clear();
}

void CQuestStructure::Load()
{
    Clear();
    if (!m_Dump.Load(kQuestDumpFile)) {
        BuildFromXml();
        return;
    }
    std::string problem;
    if (!TakeCheckedImage(m_Dump, "QST", kQuestDumpVersion, CheckQuestImage, problem)) {
        const uint8_t version = m_Dump.GetSize() >= 4 ? m_Dump.GetBytes()[3] : 0;
        kt::core::CLog::Instance().Print("quest", kt::core::LogError, "%s is refused: %s", kQuestDumpFile,
                                         problem.c_str());
        m_Dump.Release();
        kt::core::ShowMessageBoxFormat("Error",
                                       "quest.bindump is corrupted or has incompatible version.Supported version "
                                       "%i, version in bindump %i.\n",
                                       int(kQuestDumpVersion), int(version));
    }
}

void CQuestStructure::BuildFromXml()
{
    Clear();
    kt::core::CSettingsGroup document;
    document.LoadXml(kQuestXmlFile);
    m_Dump.Adopt(BuildQuestImage(document));
    m_Built = true;
}

bool CQuestStructure::SaveDump() const
{
    return m_Built && WriteDumpFile(kQuestDumpFile, m_Dump);
}

void CQuestStructure::Clear()
{
    m_Dump.Release();
    m_Built = false;
}

CLevel* CQuestStructure::CreateLevel(const char* name, void* gameWindow, CSavableState* owner) const
{
    const SQuestLevelRecord* record = FindLevelRecord(name);
    if (!record)
        return nullptr;
    auto* level = new CLevel();
    level->Init(record, gameWindow, owner);
    return level;
}

uint32_t CQuestStructure::GetLevelCount() const
{
    uint32_t count = 0;
    for (auto* level = FirstLevelRecord(GetImage(), GetSize()); level;
         level = NextLevelRecord(level, GetImage(), GetSize()))
        ++count;
    return count;
}

const SQuestLevelRecord* CQuestStructure::GetLevelRecord(uint32_t index) const
{
    for (auto* level = FirstLevelRecord(GetImage(), GetSize()); level;
         level = NextLevelRecord(level, GetImage(), GetSize())) {
        if (index-- == 0)
            return level;
    }
    return nullptr;
}

const SQuestLevelRecord* CQuestStructure::FindLevelRecord(const char* name) const
{
    for (auto* level = FirstLevelRecord(GetImage(), GetSize()); level;
         level = NextLevelRecord(level, GetImage(), GetSize())) {
        if (SameName(level->Name, name))
            return level;
    }
    return nullptr;
}

} // namespace qe
