/*
 * Parameter checks that the command constructors call before they act. The readers fetch one
 * parameter by index, accept it only when the whole text fits the expected form, and write the
 * result only on success. On failure they show a box and answer false, so the caller's variable
 * keeps its old value. The integer and rectangle readers share one parsing step, and the three
 * readers share one error report.
 */
#include "game/commands/CommandParameters.h"

#include "core/diag/MessageBox.h"
#include "core/text/WholeNumber.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace game {

using qe::scripts::GetArgument;
using qe::scripts::GetArgumentCount;
using qe::scripts::SNamedCommandRecord;

namespace {

void ReportNotANumber(const SNamedCommandRecord& record, uint32_t index, const char* what)
{
    // Indexes count from 0, but the box counts from 1: index 0 is reported as parameter 1.
    kt::core::ShowMessageBoxFormat("Error", "Command '%s': parameter %u must be %s, not '%s'.", record.Name.GetText(),
                                   index + 1, what, GetArgument(record, index));
}

bool StartsWithNumber(const char* text)
{
    // strtod skips leading white space by itself, so " 5" has to be turned away here. An empty
    // text is refused too.
    return *text != '\0' && !std::isspace(static_cast<unsigned char>(*text));
}

bool ReadInteger(std::string_view text, int32_t& value)
{
    const kt::core::SWholeNumber number = kt::core::ParseWholeNumber(text, INT32_MIN, INT32_MAX);
    // The value is written even when the text is not a whole number, so callers must look at the
    // result before they use it.
    value = static_cast<int32_t>(number.Value);
    return number.IsWhole();
}

} // namespace

bool HasParameterCount(const SNamedCommandRecord& record, uint32_t count, const char* message)
{
    if (GetArgumentCount(record) == count)
        return true;
    kt::core::ShowMessageBox("Error", message);
    return false;
}

bool ReadStrictInteger(const SNamedCommandRecord& record, uint32_t index, int32_t& value)
{
    int32_t read = 0;
    if (ReadInteger(GetArgument(record, index), read)) {
        value = read;
        return true;
    }
    ReportNotANumber(record, index, "an integer");
    return false;
}

bool ReadStrictFloat(const SNamedCommandRecord& record, uint32_t index, float& value)
{
    const char* text = GetArgument(record, index);
    char* end = nullptr;
    // When the first character is refused, strtod is not called and end stays null, which the next
    // test takes as a failure.
    const double parsed = StartsWithNumber(text) ? std::strtod(text, &end) : 0.0;
    // The end pointer must have moved and stand on the terminator, so "1.5x" fails. strtod also
    // reads "inf" and "nan", which isfinite rejects, and the 3.0e38 limit keeps the cast inside
    // the range of float.
    if (end && end != text && *end == '\0' && std::isfinite(parsed) && std::fabs(parsed) <= 3.0e38) {
        value = static_cast<float>(parsed);
        return true;
    }
    ReportNotANumber(record, index, "a number");
    return false;
}

bool ReadStrictRect(const SNamedCommandRecord& record, uint32_t index, kt::core::CRect& rect)
{
    int32_t parts[4] = {};
    std::string_view rest = GetArgument(record, index);
    bool valid = true;
    // One space between numbers: a second one leaves a piece with no number.
    for (int i = 0; i < 4 && valid; ++i) {
        const size_t space = i < 3 ? rest.find(' ') : rest.size();
        // "10 20 300 40" gives "10", then "20", then "300"; the fourth piece is all that remains,
        // so a fifth number makes it fail. With too few numbers find returns npos, and substr is
        // not reached.
        valid = space != std::string_view::npos && ReadInteger(rest.substr(0, space), parts[i]);
        // Drops the number and its space. The last piece has no space after it, so min keeps the
        // cut within the text.
        rest.remove_prefix(valid ? std::min(space + 1, rest.size()) : 0);
    }
    if (!valid) {
        ReportNotANumber(record, index, "four integers \"x y width height\"");
        return false;
    }
    rect = kt::core::CRect(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

} // namespace game
