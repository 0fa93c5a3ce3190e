#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kt::core {

// Local time as "%04d.%02d.%02d.%02d.%02d.%02d" of the C library's broken-down fields
// as they are: years since 1900 and months from 0, so 15 January 2024 10:30:00 is
// "0124.00.15.10.30.00". Stored data holds this form; ParseTimestamp reads it back.
// An unrepresentable time gives an empty text.
void FormatTimestamp(int64_t time, std::string& text);
// False when the text does not hold six numbers or they name no local time.
bool ParseTimestamp(const std::string& text, int64_t& time);

// Seconds since 1970.
int64_t GetCurrentTime64();

// The date of the time in the user's short date form, at most 63 characters; false
// when no date was written.
bool FormatShortDate(int64_t time, char (&text)[64]);

} // namespace kt::core
