#include "game/commands/CommandParameters.h"

#include "core/diag/MessageBox.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace game {

using qe::scripts::GetArgument;
using qe::scripts::GetArgumentCount;
using qe::scripts::SNamedCommandRecord;

namespace {

void ReportNotANumber(const SNamedCommandRecord& record, uint32_t index, const char* what)
{
    kt::core::ShowMessageBoxFormat("Error", "Command '%s': parameter %u must be %s, not '%s'.", record.Name.GetText(),
                                   index + 1, what, GetArgument(record, index));
}

bool StartsWithNumber(const char* text)
{
    return *text != '\0' && !std::isspace(static_cast<unsigned char>(*text));
}

// An integer at the start of text (no blank before it); end is where it stopped.
bool ParseInteger(const char* text, const char*& end, int32_t& value)
{
    if (!StartsWithNumber(text))
        return false;
    char* stop = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &stop, 10);
    end = stop;
    if (stop == text || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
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
    const char* text = GetArgument(record, index);
    const char* end = nullptr;
    if (ParseInteger(text, end, value) && *end == '\0')
        return true;
    ReportNotANumber(record, index, "an integer");
    return false;
}

bool ReadStrictFloat(const SNamedCommandRecord& record, uint32_t index, float& value)
{
    const char* text = GetArgument(record, index);
    char* end = nullptr;
    const double parsed = StartsWithNumber(text) ? std::strtod(text, &end) : 0.0;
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
    const char* cursor = GetArgument(record, index);
    bool valid = true;
    for (int i = 0; i < 4 && valid; ++i) {
        // One space between numbers; ParseInteger refuses a second one.
        if (i > 0 && *cursor != ' ') {
            valid = false;
            break;
        }
        const char* end = nullptr;
        valid = ParseInteger(i > 0 ? cursor + 1 : cursor, end, parts[i]);
        cursor = end;
    }
    if (!valid || *cursor != '\0') {
        ReportNotANumber(record, index, "four integers \"x y width height\"");
        return false;
    }
    rect = kt::core::CRect(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

} // namespace game
