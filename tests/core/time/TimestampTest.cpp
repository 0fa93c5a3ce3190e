/*
 * Checks that timestamps of six dot-separated numbers are written as expected, read back to the
 * same time and refused when a number is missing or unreadable.
 */
#include "core/time/Timestamp.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kt::core {
namespace {

int64_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // With -1 mktime works out daylight saving itself; 0 would shift the July case by an hour in
    // zones that observe it.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

TEST(Timestamp, KeepsTheRawFieldsAndReadsBackWhatItWrites)
{
    const struct {
        int64_t time;
        // The numbers are those of std::tm, with years counted from 1900 and months from 0:
        // January 2024 is written as 0124.00.
        const char* text;
    } cases[] = {
        {LocalTime(2024, 1, 15, 10, 30, 0), "0124.00.15.10.30.00"},
        {LocalTime(1999, 12, 31, 23, 59, 59), "0099.11.31.23.59.59"},
        {LocalTime(2040, 7, 1, 0, 0, 5), "0140.06.01.00.00.05"}, // past 2038
    };
    for (const auto& c : cases) {
        std::string text;
        FormatTimestamp(c.time, text);
        EXPECT_EQ(text, c.text);
        int64_t back = 0;
        ASSERT_TRUE(ParseTimestamp(text, back)) << c.text;
        EXPECT_EQ(back, c.time) << c.text;
    }
}

TEST(Timestamp, RefusesTextWithoutSixNumbers)
{
    for (const char* text : {"", "0124.00.15", "garbage", "0124.00.15.10.30.x"}) {
        int64_t time = 77;
        EXPECT_FALSE(ParseTimestamp(text, time)) << text;
    }
}

TEST(Timestamp, ShortDateWritesADate)
{
    char text[64];
    ASSERT_TRUE(FormatShortDate(LocalTime(2024, 1, 15, 10, 30, 0), text));
    EXPECT_NE(std::string(text).find("15"), std::string::npos) << text;
}

} // namespace
} // namespace kt::core
