#include "core/decl/DeclarationDump.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/xml/XmlDamage.h"
#include "platform/fs/AtomicFile.h"

#include <string>

namespace kt::core {

bool CDeclarationDump::Load()
{
    m_Dump.Release();
    CBinDump dump;
    if (dump.Load(m_Kind.DumpFile)) {
        TakeDump(std::move(dump), m_Kind.DumpFile);
    } else {
        TakeBuiltDump();
        for (const std::string& damage : m_XmlDamage)
            CLog::Instance().Print(m_Kind.Channel, LogError, "%s", damage.c_str());
    }
    if (m_Kind.LoadedLine)
        CLog::Instance().Print(m_Kind.Channel, LogInfo, "%s", m_Kind.LoadedLine);
    return true;
}

bool CDeclarationDump::LoadFromXml()
{
    return TakeBuiltDump() && m_XmlDamage.empty();
}

bool CDeclarationDump::TakeBuiltDump()
{
    m_XmlDamage.clear();
    CBinDump built;
    built.Adopt(BuildFromXml());
    return TakeDump(std::move(built), m_Kind.XmlFile);
}

void CDeclarationDump::NoteXmlDamage(const std::string& file, const char* text, uint32_t length, int openAtEnd)
{
    if (openAtEnd > 0)
        m_XmlDamage.push_back(DescribeXmlDamage(file, text, length, openAtEnd));
}

bool CDeclarationDump::TakeDump(CBinDump dump, const char* name)
{
    m_Dump.Release();
    const int version = dump.GetSize() >= 4 ? dump.GetBytes()[3] : 0;
    if (dump.HasMagic(m_Kind.Letters, m_Kind.Version)) {
        dump.AlignForRecords();
        if (dump.Verify(name, m_Kind.Check)) {
            m_Dump = std::move(dump);
            return true;
        }
    }
    ShowMessageBoxFormat("Error",
                         "'%s' has wrong format version or is corrupted.\nSupported format: %i, format in bindump: %i",
                         m_Kind.DumpFile, int(m_Kind.Version), version);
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
