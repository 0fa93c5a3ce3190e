/*
 * Holds the declarations of one kind as a single dump, taken from the dump file or built from XML.
 * Both paths end in TakeDump, which lets go of the old dump and keeps the new one only after its
 * magic, version and check pass. ReadSource reads one XML source for a build and gathers what is
 * wrong with it in m_Problems. SaveDump writes the held dump out.
 */
#include "core/decl/DeclarationDump.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "platform/fs/AtomicFile.h"

#include <set>
#include <string>
#include <tuple>

namespace kt::core {
namespace {

const char* const kRefusedDumpText =
    "'%s' has wrong format version or is corrupted.\nSupported format: %i, format in bindump: %i";

} // namespace

bool CDeclarationDump::Load()
{
    m_Dump.Release();
    m_Problems.Clear();
    m_FromDumpFile = false;
    CBinDump dump;
    SUnreadFile unread;
    // A failed load with an empty unread.Path means there is no dump file, and only then is the
    // XML built.
    if (dump.Load(m_Kind.DumpFile, &unread)) {
        m_FromDumpFile = true;
        // Its check logged what is wrong with it, the box told the player. A language
        // copy is the file read.
        const std::string fileRead = CFileSystem::NameOfRead(dump.GetBytes(), m_Kind.DumpFile);
        if (!TakeDump(std::move(dump), m_Kind.DumpFile))
            m_Problems.Keep(fileRead, "is damaged or of another version");
    } else if (!unread.Path.empty()) {
        // A dump that is there stands for the XML: one that cannot be read is refused as
        // a damaged one is, never passed over for the XML beside it.
        m_Problems.Report(unread.Path, unread.What);
        ShowMessageBoxFormat("Error", kRefusedDumpText, unread.Path.c_str(), int(m_Kind.Version), 0);
    } else {
        TakeBuiltDump();
    }
    if (m_Kind.LoadedLine)
        CLog::Instance().Print(m_Kind.Channel, LogInfo, "%s", m_Kind.LoadedLine);
    return true;
}

bool CDeclarationDump::LoadFromXml()
{
    m_Problems.Clear();
    m_FromDumpFile = false;
    // The dump is built first because building is what fills m_Problems. A false result can still
    // leave a dump held, since a single reported problem is enough to cause it.
    return TakeBuiltDump() && m_Problems.IsEmpty();
}

bool CDeclarationDump::TakeBuiltDump()
{
    CBinDump built;
    built.Adopt(BuildFromXml());
    return TakeDump(std::move(built), m_Kind.XmlFile);
}

CDeclarationDump::ESourceRead CDeclarationDump::ReadSource(const std::string& file, const Parse& parse,
                                                           const std::function<void()>& keep, bool reportMissing)
{
    CDeclarationSource source(file.c_str(), CDeclarationSource::EFrom::Disk);
    if (!source.Open(m_Problems, reportMissing))
        return source.IsMissing() ? ESourceRead::Missing : ESourceRead::Unreadable;
    int open = 0;
    CDeclarationValues values(source.GetName(), source.GetText(), source.GetSize(), m_Problems);
    const bool parsed = parse(source.GetText(), source.GetSize(), &open, values);
    if (!source.CheckParse(parsed, open, m_Kind.Roots, m_Problems))
        return ESourceRead::Refused;
    // Reached only after every check has passed. The text is unmapped when source goes out of
    // scope, so nothing kept may point into it.
    keep();
    return ESourceRead::Read;
}

void CDeclarationDump::ReportUndeclaredImages(const ImageCheck& isDeclared)
{
    std::set<std::tuple<std::string, std::string, std::string>> told;
    for (const SImageUse& use : ListImageUses()) {
        // The emplace comes last, so only undeclared images enter the set. A clip naming the same
        // missing image three times is told once; two clips naming it are told separately.
        if (use.Image.empty() || isDeclared(use.Image.c_str()) || !told.emplace(use.File, use.User, use.Image).second)
            continue;
        m_Problems.Report(use.File, use.User + " names the texture image \"" + use.Image +
                                        "\", which no texture declaration holds");
    }
}

bool CDeclarationDump::TakeDump(CBinDump dump, const char* name)
{
    m_Dump.Release();
    // The version byte follows the three letters. For a dump shorter than four bytes the box shows
    // 0, and nothing is read past the end.
    const int version = dump.GetSize() >= 4 ? dump.GetBytes()[3] : 0;
    const std::string fileRead = CFileSystem::NameOfRead(dump.GetBytes(), m_Kind.DumpFile);
    if (dump.HasMagic(m_Kind.Letters, m_Kind.Version)) {
        // Must come before Verify and the move, as records are read in place and need 4-byte
        // alignment.
        dump.AlignForRecords();
        if (dump.Verify(name, m_Kind.Check)) {
            m_Dump = std::move(dump);
            return true;
        }
    }
    ShowMessageBoxFormat("Error", kRefusedDumpText, fileRead.c_str(), int(m_Kind.Version), version);
    return false;
}

bool CDeclarationDump::SaveDump() const
{
    if (!m_Dump.IsOwned())
        return false;
    std::string error;
    // Made by the authors' tool, to ship with the game: the umask decides who reads it.
    if (!platform::WriteFileAtomically(m_Kind.DumpFile, m_Dump.GetBytes(), m_Dump.GetSize(), error,
                                       platform::NewFileMode::kFromUmask)) {
        CLog::Instance().Print(m_Kind.Channel, LogError, "cannot write %s: %s", m_Kind.DumpFile, error.c_str());
        return false;
    }
    return true;
}

} // namespace kt::core
