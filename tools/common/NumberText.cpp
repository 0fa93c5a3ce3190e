#include "tools/common/NumberText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kt::tools {

namespace {

bool ParseLong(std::string_view text, int base, long& value)
{
    if (text.empty() || text.front() == ' ' || text.front() == '\t' || text.front() == '+')
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(copy.c_str(), &end, base);
    if (errno != 0 || end != copy.c_str() + copy.size())
        return false;
    value = parsed;
    return true;
}

} // namespace

bool ParseInteger(std::string_view text, int& value)
{
    long parsed = 0;
    if (!ParseLong(text, 10, parsed) || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseCode(std::string_view text, long& value)
{
    if (text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X" ||
                            text.substr(0, 2) == "U+" || text.substr(0, 2) == "u+")) {
        text.remove_prefix(2);
        return !text.empty() && text.front() != '-' && ParseLong(text, 16, value);
    }
    return ParseLong(text, 10, value);
}

bool ParseNumber(std::string_view text, float& value)
{
    if (text.empty() || text.front() == ' ' || text.front() == '\t')
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(parsed) ||
        std::fabs(parsed) > 1e9)
        return false;
    value = static_cast<float>(parsed);
    return true;
}

} // namespace kt::tools
