#include "core/decl/DeclarationDump.h"

#include "core/diag/Log.h"
#include "core/text/Format.h"
#include "platform/fs/AtomicFile.h"

#include <cstring>
#include <set>
#include <string>
#include <tuple>

namespace kt::core {
namespace {

const char* const kOtherVersionText =
    "has wrong format version or is corrupted.\nSupported format: %i, format in bindump: %i";

// The magic, or as much of it as a dump cut inside it holds.
bool MayHaveMagic(const CBinDump& dump, const char* letters, uint8_t version)
{
    if (dump.GetSize() >= 4 || dump.IsEmpty())
        return dump.HasMagic(letters, version);
    const char magic[4] = {letters[0], letters[1], letters[2], char(version)};
    return std::memcmp(dump.GetBytes(), magic, dump.GetSize()) == 0;
}

} // namespace

bool CDeclarationDump::Load()
{
    m_Dump.Release();
    m_Problems.Clear();
    m_Incomplete.reset();
    m_FromDumpFile = false;
    CBinDump dump;
    SUnreadFile unread;
    if (dump.Load(m_Kind.DumpFile, &unread)) {
        m_FromDumpFile = true;
        TakeDump(std::move(dump), m_Kind.DumpFile);
    } else if (!unread.Path.empty()) {
        // A dump that is there stands for the XML: one that cannot be read is refused as
        // a damaged one is, never passed over for the XML beside it.
        ReportIncomplete(unread.Path, unread.What);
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
    m_Incomplete.reset();
    m_FromDumpFile = false;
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
    if (!source.Open(m_Problems, reportMissing)) {
        if (!source.IsMissing() || reportMissing)
            MarkIncomplete();
        return source.IsMissing() ? ESourceRead::Missing : ESourceRead::Unreadable;
    }
    int open = 0;
    CDeclarationValues values(source.GetName(), source.GetText(), source.GetSize(), m_Problems);
    const bool parsed = parse(source.GetText(), source.GetSize(), &open, values);
    const size_t told = m_Problems.Get().size();
    const bool usable = source.CheckParse(parsed, open, m_Kind.Roots, m_Problems);
    // What the check tells (refused, or read in part) leaves declarations out.
    if (m_Problems.Get().size() > told)
        MarkIncomplete();
    if (!usable)
        return ESourceRead::Refused;
    keep();
    return ESourceRead::Read;
}

void CDeclarationDump::ReportUndeclaredImages(const ImageCheck& isDeclared)
{
    std::set<std::tuple<std::string, std::string, std::string>> told;
    for (const SImageUse& use : ListImageUses()) {
        if (use.Image.empty() || isDeclared(use.Image.c_str()) || !told.emplace(use.File, use.User, use.Image).second)
            continue;
        m_Problems.Report(use.File, use.User + " names the texture image \"" + use.Image +
                                        "\", which no texture declaration holds");
    }
}

bool CDeclarationDump::TakeDump(CBinDump dump, const char* name)
{
    m_Dump.Release();
    // Named before the bytes may be copied: a language copy is the file read.
    const std::string fileRead = CFileSystem::NameOfRead(dump.GetBytes(), name);
    // Of this version, or cut inside its magic: what is wrong in it is told, which the
    // words of another version would hide.
    if (MayHaveMagic(dump, m_Kind.Letters, m_Kind.Version)) {
        dump.AlignForRecords();
        if (dump.Verify(fileRead.c_str(), m_Kind.Check)) {
            m_Dump = std::move(dump);
            return true;
        }
        m_Problems.Keep(dump.GetProblemFile(), dump.GetProblemWhat()); // logged by Verify
        MarkIncomplete();
        return false;
    }
    const int version = dump.GetSize() >= 4 ? dump.GetBytes()[3] : 0;
    ReportIncomplete(fileRead, FormatString(kOtherVersionText, int(m_Kind.Version), version));
    return false;
}

void CDeclarationDump::ReportIncomplete(std::string file, std::string what)
{
    m_Problems.Report(std::move(file), std::move(what));
    MarkIncomplete();
}

void CDeclarationDump::MarkIncomplete()
{
    if (!m_Incomplete && !m_Problems.IsEmpty())
        m_Incomplete = m_Problems.Get().back();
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
