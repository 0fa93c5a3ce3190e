/*
 * Gives out the quest's read-only image and the level records inside it. Loading, building, saving
 * and clearing go straight to the image object, while lookups walk the records in place from the
 * first one, with no index. CreateLevel turns a record into a run-time level that keeps pointing
 * into the image, so Clear must not run while such a level lives.
 */
#include "qe/world/QuestStructure.h"

#include "core/diag/MessageBox.h"
#include "core/time/TimeSystem.h"
#include "qe/dump/QuestSource.h"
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

namespace {

void TellDamagedQuestDump(const kt::core::CBinDump& dump)
{
    // The version is the fourth byte; a dump too short to have one is reported as version 0.
    const uint8_t version = dump.GetSize() >= 4 ? dump.GetBytes()[3] : 0;
    kt::core::ShowMessageBoxFormat("Error",
                                   "quest.bindump is corrupted or has incompatible version.Supported version "
                                   "%i, version in bindump %i.\n",
                                   int(kQuestDumpVersion), int(version));
}

const SDumpImageKind kQuestImage = {kQuestDumpFile,  "QST",        kQuestDumpVersion,   CheckQuestImage,
                                    BuildQuestImage, TellDamagedQuestDump, FindRepeatedLevel};

} // namespace

CQuestStructure::CQuestStructure() : m_Image(kQuestImage)
{
    // Made with the structure, so the group exists before CreateLevel can make a level.
    kt::core::CTimeSystem::Instance().CreateGroup("qe_actions");
}

CQuestStructure::~CQuestStructure()
{
    Clear();
}

void CQuestStructure::Load()
{
    // This reader lives only for the call; the other overload lets the scripts share one.
    CQuestXmlSource xml;
    Load(xml);
}

void CQuestStructure::Load(CQuestXmlSource& xml)
{
    m_Image.Load(xml);
}

void CQuestStructure::BuildFromXml()
{
    CQuestXmlSource xml;
    m_Image.BuildFromXml(xml);
}

void CQuestStructure::BuildFromXml(const kt::core::CSettingsGroup& document)
{
    m_Image.BuildFromXml(document);
}

bool CQuestStructure::SaveDump() const
{
    return m_Image.SaveDump();
}

void CQuestStructure::Clear()
{
    m_Image.Clear();
}

CLevel* CQuestStructure::CreateLevel(const char* name, void* gameWindow, CSavableState* owner) const
{
    // Looked up before anything is made, so an unknown name costs no level and no time group,
    // which the level's constructor creates.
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
        // Counts down to the wanted record: index 2 is compared as 2, 1, 0 and stops at the third
        // level.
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
