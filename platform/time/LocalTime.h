#pragma once
#include <cstddef>
#include <cstdint>

namespace kt::platform {

// Broken-down local time with the C library's conventions.
struct LocalTimeFields {
    int Year = 0;   // years since 1900
    int Month = 0;  // 0 to 11
    int Day = 0;    // 1 to 31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// Seconds since 1970 -> local time; false when the time can't be represented.
bool ToLocalTime(int64_t time, LocalTimeFields& fields);
// Local time -> seconds since 1970 (daylight saving decided by the time zone); false
// when the fields name no representable time.
bool FromLocalTime(const LocalTimeFields& fields, int64_t& time);
// The date in the user's short date form, terminated; false when nothing was written.
bool FormatLocalShortDate(int64_t time, char* out, size_t size);

} // namespace kt::platform
