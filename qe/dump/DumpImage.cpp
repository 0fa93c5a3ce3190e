#include "qe/dump/DumpImage.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "platform/fs/AtomicFile.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/dump/QuestSource.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace qe {

namespace {

// A dump on the disk older than the quest XML beside it plays the quest as it was: an
// author who edited the XML and forgot the tool sees why the change does not show. A
// folder copied file by file gives the two times a moment apart, which is no edit.
void TellIfOlderThanXml(const std::string& dumpFile)
{
    constexpr std::chrono::seconds kCopyMoment(2);
    std::error_code error;
    const auto dumpTime = std::filesystem::last_write_time(dumpFile, error);
    if (error)
        return;
    const auto xmlTime = std::filesystem::last_write_time(kQuestXmlFile, error);
    if (error || xmlTime <= dumpTime + kCopyMoment)
        return;
    kt::core::CLog::Instance().Print("quest", kt::core::LogWarning,
                                     "%s is older than %s and is played as it is: build it again with ktquest",
                                     dumpFile.c_str(), kQuestXmlFile);
}

} // namespace

void CDumpImage::Load(CQuestXmlSource& xml)
{
    Clear();
    const char* file = m_Kind.DumpFile;
    kt::core::SUnreadFile unread;
    if (!m_Dump.Load(file, &unread)) {
        if (unread.Path.empty()) {
            BuildFromXml(xml);
            return;
        }
        // There, but nothing of it: never taken for a dump that is not there.
        m_Problem = unread.Path + " " + unread.What;
        kt::core::ShowMessageBox("Error", m_Problem.c_str());
        return;
    }
    // Named before the bytes may be copied: a language copy is the file read.
    const std::string fileRead = kt::core::CFileSystem::NameOfRead(m_Dump.GetBytes(), file);
    const bool ofThisVersion = m_Dump.HasMagic(m_Kind.Letters, m_Kind.Version);
    std::string problem = "wrong header";
    if (ofThisVersion) {
        // Records are read in place: bytes that are not 4-aligned (inside a pack) are copied.
        m_Dump.AlignForRecords();
        const bool whole = m_Kind.Check(m_Dump.GetReader(), problem);
        if (whole)
            problem = m_Kind.FindUnplayable ? m_Kind.FindUnplayable(m_Dump.GetBytes(), m_Dump.GetSize()) : "";
        if (whole && problem.empty()) {
            m_SourceName = fileRead;
            // Only a disk file has a time to compare: not a pack entry nor a language copy.
            if (fileRead == file)
                TellIfOlderThanXml(fileRead);
            return;
        }
    }
    m_Problem = fileRead + " is refused: " + problem;
    kt::core::CLog::Instance().Print("quest", kt::core::LogError, "%s", m_Problem.c_str());
    // The box of another version would mislead for a dump of this version damaged inside.
    if (ofThisVersion)
        kt::core::ShowMessageBox("Error", m_Problem.c_str());
    else
        m_Kind.TellDamaged(m_Dump);
    m_Dump.Release();
}

void CDumpImage::BuildFromXml(CQuestXmlSource& xml)
{
    Clear();
    if (const kt::core::CSettingsGroup* document = xml.Get()) {
        Build(*document, xml.GetFileRead());
        if (!m_Problem.empty()) {
            kt::core::CLog::Instance().Print("quest", kt::core::LogError, "%s", m_Problem.c_str());
            kt::core::ShowMessageBox("Error", m_Problem.c_str());
        }
        return;
    }
    if (xml.IsMissing())
        BuildFromXml(kt::core::CSettingsGroup());
    m_Problem = xml.GetProblem();
}

void CDumpImage::BuildFromXml(const kt::core::CSettingsGroup& document)
{
    Build(document, kQuestXmlFile);
}

void CDumpImage::Build(const kt::core::CSettingsGroup& document, const std::string& fileRead)
{
    Clear();
    m_Dump.Adopt(m_Kind.Build(document));
    m_Built = true;
    m_SourceName = fileRead;
    const std::string unplayable =
        m_Kind.FindUnplayable ? m_Kind.FindUnplayable(m_Dump.GetBytes(), m_Dump.GetSize()) : std::string();
    if (!unplayable.empty())
        m_Problem = fileRead + " is refused: " + unplayable;
}

bool CDumpImage::SaveDump() const
{
    if (!m_Built || m_Dump.IsEmpty())
        return false;
    std::string error;
    // Made by the authors' tool, to ship with the game: the umask decides who reads it.
    if (!kt::platform::WriteFileAtomically(m_Kind.DumpFile, m_Dump.GetBytes(), m_Dump.GetSize(), error,
                                           kt::platform::NewFileMode::kFromUmask)) {
        kt::core::CLog::Instance().Print("quest", kt::core::LogError, "%s is not saved: %s", m_Kind.DumpFile,
                                         error.c_str());
        return false;
    }
    return true;
}

void CDumpImage::Clear()
{
    m_Dump.Release();
    m_Built = false;
    m_Problem.clear();
    m_SourceName.clear();
}

} // namespace qe
