/*
 * Turns second counts into local-time text and back, leaving the calendar work to the platform
 * layer and only laying out or scanning the six fields here.
 */
#include "core/time/Timestamp.h"

#include "core/text/Format.h"
#include "platform/time/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace kt::core {

void FormatTimestamp(int64_t time, std::string& text)
{
    platform::LocalTimeFields f;
    if (!platform::ToLocalTime(time, f)) {
        text.clear();
        return;
    }
    text = FormatString("%04d.%02d.%02d.%02d.%02d.%02d", f.Year, f.Month, f.Day, f.Hour, f.Minute, f.Second);
}

bool ParseTimestamp(const std::string& text, int64_t& time)
{
    platform::LocalTimeFields f;
    // Field widths are not enforced, so "124.0.15.10.30.0" reads like its zero-padded form, and
    // anything after the sixth number is ignored.
    if (std::sscanf(text.c_str(), "%d.%d.%d.%d.%d.%d", &f.Year, &f.Month, &f.Day, &f.Hour, &f.Minute, &f.Second) != 6)
        return false;
    return platform::FromLocalTime(f, time);
}

int64_t GetCurrentTime64()
{
    return static_cast<int64_t>(std::time(nullptr));
}

bool FormatShortDate(int64_t time, char (&text)[64])
{
    return platform::FormatLocalShortDate(time, text, sizeof(text));
}

} // namespace kt::core
