/*
 * Opens a declaration file, from disk or through the file system, and records what is wrong with
 * it. Open must succeed before the text is parsed and CheckParse is called, and the bytes are held
 * until the source is destroyed. Problems go, in the order found, to the list the caller passes
 * in.
 */
#include "core/decl/DeclarationSource.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/fs/MappedFile.h"
#include "core/xml/XmlDamage.h"
#include "core/xml/XmlRoot.h"

namespace kt::core {

std::string SDeclarationProblem::Text() const
{
    return Line > 0 ? File + ":" + std::to_string(Line) + ": " + What : File + " " + What;
}

void CDeclarationProblems::Report(std::string file, std::string what)
{
    Report(std::move(file), 0, std::move(what));
}

void CDeclarationProblems::Report(std::string file, int line, std::string what)
{
    m_Problems.push_back({std::move(file), std::move(what), line});
    // The text is built from the stored entry because both arguments have been moved from.
    CLog::Instance().Print(m_Channel, LogError, "%s", m_Problems.back().Text().c_str());
}

void CDeclarationProblems::Keep(std::string file, std::string what)
{
    m_Problems.push_back({std::move(file), std::move(what)});
}

CDeclarationSource::CDeclarationSource(const char* file, EFrom from) : m_File(file ? file : ""), m_From(from) {}

CDeclarationSource::~CDeclarationSource()
{
    if (!m_Bytes)
        return;
    // Bytes must go back the way they were obtained in Open, so m_From decides here too.
    if (m_From == EFrom::FileSystem)
        CFileSystem::Instance().ReleaseFile(m_Bytes);
    else
        UnmapFile(m_Bytes);
}

bool CDeclarationSource::Open(CDeclarationProblems& problems, bool reportMissing)
{
    SUnreadFile whyNot;
    if (m_From == EFrom::FileSystem) {
        m_Bytes = CFileSystem::Instance().ReadFile(m_File.c_str(), m_Size, &whyNot);
    } else {
        std::string problem;
        m_Bytes = MapFileA(m_File.c_str(), &m_Size, &problem);
        if (!problem.empty())
            whyNot = {m_File, DescribeMapProblem(problem)};
    }
    if (m_Bytes)
        return true;
    // No bytes and no reason given means the file is absent. An unreadable file is reported even
    // when reportMissing is false.
    m_Missing = whyNot.Path.empty();
    if (!m_Missing)
        problems.Report(whyNot.Path, whyNot.What);
    else if (reportMissing)
        problems.Report(m_File, "is missing");
    return false;
}

std::string CDeclarationSource::GetName() const
{
    return m_From == EFrom::FileSystem ? CFileSystem::NameOfRead(m_Bytes, m_File) : m_File;
}

bool CDeclarationSource::CheckParse(bool parsed, int openAtEnd, const std::vector<const char*>& roots,
                                    CDeclarationProblems& problems) const
{
    if (!parsed) {
        problems.Report(GetName(), DescribeUnreadableXml(GetText(), m_Size));
        return false;
    }
    const std::string wrongKind = CheckXmlRoot(GetText(), m_Size, roots);
    if (!wrongKind.empty()) {
        problems.Report(GetName(), wrongKind);
        return false;
    }
    // Elements left open are reported but do not refuse the file, so the caller still uses what
    // was parsed.
    if (openAtEnd > 0)
        problems.Report(GetName(), DescribeXmlDamageReason(GetText(), m_Size, openAtEnd));
    return true;
}

} // namespace kt::core
