/*
 * Keeps a configuration text as a plain list of lines and answers each lookup by scanning it from
 * the top, with no index built. Loading replaces the whole list, and the value lookup goes through
 * the line lookup, so both agree on which line wins.
 */
#include "wrapper/src/IniValues.h"

#include "wrapper/src/TextLines.h"

#include <cctype>

namespace wrapper {
namespace {

bool SameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values, which bytes above 127
        // become where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

void CIniValues::LoadText(std::string_view bytes)
{
    m_Lines = SplitLines(DecodeTextBytes(bytes));
}

bool CIniValues::LoadFile(const std::string& path)
{
    // Cleared before the read, so a failed load leaves nothing of an earlier file behind.
    m_Lines.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    LoadText(bytes);
    return true;
}

size_t CIniValues::LineOf(std::string_view key) const
{
    for (size_t index = 0; index < m_Lines.size(); ++index) {
        const std::string& line = m_Lines[index];
        const size_t equals = line.find('=');
        if (equals != std::string::npos && SameKey(std::string_view(line).substr(0, equals), key))
            return index + 1;
    }
    return 0;
}

std::string CIniValues::Value(std::string_view key) const
{
    const size_t line = LineOf(key);
    // LineOf counts from 1, hence the minus one. Only the first '=' splits: "A=b=c" gives "b=c".
    return line == 0 ? std::string() : m_Lines[line - 1].substr(m_Lines[line - 1].find('=') + 1);
}

bool CIniValues::Empty() const
{
    for (const std::string& line : m_Lines) {
        if (line.find('=') != std::string::npos)
            return false;
    }
    return true;
}

size_t CIniValues::FirstLineNamingNothing() const
{
    for (size_t index = 0; index < m_Lines.size(); ++index) {
        const std::string& line = m_Lines[index];
        const bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (!blank && line.find('=') == std::string::npos)
            return index + 1;
    }
    return 0;
}

std::string CIniValues::Line(size_t number) const
{
    return number >= 1 && number <= m_Lines.size() ? m_Lines[number - 1] : std::string();
}

} // namespace wrapper
