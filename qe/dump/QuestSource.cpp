#include "qe/dump/QuestSource.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "core/xml/XmlDamage.h"
#include "qe/dump/QuestDumpFormat.h"

namespace qe {

using kt::core::CSettingsGroup;

bool LoadQuestXml(CSettingsGroup& document, std::string& problem, std::string* fileRead)
{
    kt::core::CFileSystem& files = kt::core::CFileSystem::Instance();
    uint32_t size = 0;
    kt::core::SUnreadFile unread;
    const uint8_t* bytes = files.ReadFile(kQuestXmlFile, size, &unread);
    if (!bytes) {
        problem = unread.Path.empty() ? std::string(kQuestXmlFile) + " is missing" : unread.Path + " " + unread.What;
        return false;
    }
    // The file read (a language copy, an entry of a pack) is the one named, and values
    // it cannot read are named with it.
    const std::string file = kt::core::CFileSystem::NameOfRead(bytes, kQuestXmlFile);
    if (fileRead)
        *fileRead = file;
    const char* text = reinterpret_cast<const char*>(bytes);
    const size_t before = document.GetChildren().size();
    int open = 0;
    const bool parsed = document.ParseXml(text, size, &open, file.c_str());
    problem = !parsed ? file + " " + kt::core::DescribeUnreadableXml(text, size)
                      : kt::core::DescribeXmlDamage(file, text, size, open);
    files.ReleaseFile(bytes);
    const CSettingsGroup* root = document.GetChildren().size() > before ? document.GetChildren()[before].get() : nullptr;
    if (problem.empty() && !root)
        problem = file + " holds no element";
    else if (problem.empty() && !root->FindChild("Structure"))
        problem = file + " holds <" + root->GetName().GetText() + ">, not a quest: its root element has no <Structure>";
    if (problem.empty())
        return true;
    while (document.GetChildren().size() > before)
        document.RemoveChild(document.GetChildren().back().get());
    return false;
}

const CSettingsGroup* CQuestXmlSource::Get()
{
    if (!m_Read) {
        m_Read = true;
        m_Whole = LoadQuestXml(m_Document, m_Problem, &m_FileRead);
        m_Missing = !m_Whole && !kt::core::CFileSystem::Instance().FileExists(kQuestXmlFile);
        // Said at the start, as a damaged quest dump is (the box is logged too); a quest
        // that is not there at all is only logged.
        if (m_Missing)
            kt::core::CLog::Instance().Print("quest", kt::core::LogError, "%s: the quest cannot be played",
                                             m_Problem.c_str());
        else if (!m_Whole)
            kt::core::ShowMessageBox("Error", m_Problem.c_str());
    }
    return m_Whole ? &m_Document : nullptr;
}

} // namespace qe
