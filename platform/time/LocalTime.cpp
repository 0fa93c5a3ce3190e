/*
 * Converts between 64-bit seconds and local calendar fields through the C library. ToTm is the
 * checked step that reading and formatting share, while FromLocalTime goes the other way through
 * mktime.
 */
#include "platform/time/LocalTime.h"

#include <clocale>
#include <ctime>
#include <locale.h>

namespace kt::platform {
namespace {

bool ToTm(int64_t time, std::tm& out)
{
    const std::time_t t = static_cast<std::time_t>(time);
    // The round trip through time_t catches a value that a narrower time_t would cut short.
    return static_cast<int64_t>(t) == time && ::localtime_r(&t, &out) != nullptr;
}

} // namespace

bool ToLocalTime(int64_t time, LocalTimeFields& fields)
{
    std::tm tm{};
    if (!ToTm(time, tm))
        return false;
    fields = {tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    return true;
}

bool FromLocalTime(const LocalTimeFields& fields, int64_t& time)
{
    std::tm tm{};
    tm.tm_year = fields.Year;
    tm.tm_mon = fields.Month;
    tm.tm_mday = fields.Day;
    tm.tm_hour = fields.Hour;
    tm.tm_min = fields.Minute;
    tm.tm_sec = fields.Second;
    // A negative value makes mktime work out daylight saving itself; the zero set above would
    // claim standard time.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return false;
    time = static_cast<int64_t>(t);
    return true;
}

bool FormatLocalShortDate(int64_t time, char* out, size_t size)
{
    std::tm tm{};
    if (!out || size == 0 || !ToTm(time, tm))
        return false;
    // The user's date form from the environment, whatever the program's own locale.
    size_t written = 0;
    const locale_t user = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (user) {
        written = ::strftime_l(out, size, "%x", &tm, user);
        ::freelocale(user);
    } else {
        written = std::strftime(out, size, "%x", &tm);
    }
    // strftime gives 0 when the text and its terminator don't fit, and the buffer's content is
    // then undefined, so it is ended here.
    if (written == 0)
        out[0] = '\0';
    return written != 0;
}

} // namespace kt::platform
