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
    m_Lines.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    LoadText(bytes);
    return true;
}

std::string CIniValues::Value(std::string_view key) const
{
    for (const std::string& line : m_Lines) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos && SameKey(std::string_view(line).substr(0, equals), key))
            return line.substr(equals + 1);
    }
    return std::string();
}

} // namespace wrapper
