/*
 * Reads integers, character codes and decimals from text, answering false and leaving the caller's
 * value untouched when the text does not fit.
 */
#include "tools/common/NumberText.h"

#include "core/text/WholeNumber.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kt::tools {

namespace {

bool ParseLong(std::string_view text, int base, long low, long& value)
{
    const core::SWholeNumber number = core::ParseWholeNumber(text, low, LONG_MAX, base);
    if (number.IsWhole())
        value = static_cast<long>(number.Value);
    return number.IsWhole();
}

} // namespace

bool ParseInteger(std::string_view text, int& value)
{
    long parsed = 0;
    // Where long is wider than int, a value such as 3000000000 parses and is stopped only by the
    // second test.
    if (!ParseLong(text, 10, INT_MIN, parsed) || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseCode(std::string_view text, long& value)
{
    if (text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X" ||
                            text.substr(0, 2) == "U+" || text.substr(0, 2) == "u+")) {
        // "U+41" is read as hexadecimal 41, giving 65. The lower bound of 0 rules out negative
        // values after a prefix.
        text.remove_prefix(2);
        return ParseLong(text, 16, 0, value);
    }
    return ParseLong(text, 10, LONG_MIN, value);
}

bool ParseNumber(std::string_view text, float& value)
{
    if (text.empty() || text.front() == ' ' || text.front() == '\t')
        return false;
    // strtod needs a terminated string, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    // The end test refuses trailing text as in "1.5x"; isfinite refuses "inf" and "nan", which
    // strtod accepts.
    if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(parsed) ||
        std::fabs(parsed) > 1e9)
        return false;
    value = static_cast<float>(parsed);
    return true;
}

} // namespace kt::tools
