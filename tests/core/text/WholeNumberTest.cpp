#include "core/text/WholeNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kt::core {
namespace {

constexpr int64_t kMin32 = INT32_MIN;
constexpr int64_t kMax32 = INT32_MAX;

TEST(WholeNumber, OneRuleForBlanksSignsRangeAndWhatFollows)
{
    using E = EWholeNumber;
    const struct {
        std::string text;
        int64_t low, high;
        int base;
        E outcome;
        int64_t value;
    } cases[] = {
        {"42", kMin32, kMax32, 10, E::Whole, 42},
        {"", kMin32, kMax32, 10, E::Blank, 0},
        {" \t\r\n", kMin32, kMax32, 10, E::Blank, 0},
        {" 42", kMin32, kMax32, 10, E::Whole, 42},       // blanks before
        {"42 \t\n", kMin32, kMax32, 10, E::Whole, 42},    // and after
        {"\t-7\r\n", kMin32, kMax32, 10, E::Whole, -7},
        {"+7", kMin32, kMax32, 10, E::Whole, 7},
        {"-0", 0, 10, 10, E::Whole, 0},
        {"- 7", kMin32, kMax32, 10, E::NoDigits, 0},      // the sign belongs to the digits
        {"+-7", kMin32, kMax32, 10, E::NoDigits, 0},
        {"-", kMin32, kMax32, 10, E::NoDigits, 0},
        {"loud", kMin32, kMax32, 10, E::NoDigits, 0},
        {"007", kMin32, kMax32, 10, E::Whole, 7},         // leading zeros: decimal, not octal
        {"0010", kMin32, kMax32, 16, E::Whole, 16},
        {"12px", kMin32, kMax32, 10, E::TrailingText, 12}, // the leading number is kept
        {"4 2", kMin32, kMax32, 10, E::TrailingText, 4},
        {"2.5", kMin32, kMax32, 10, E::TrailingText, 2},
        {"0x1F", kMin32, kMax32, 10, E::TrailingText, 0}, // no prefix
        {"0x1F", kMin32, kMax32, 16, E::TrailingText, 0},
        {std::string("5\0", 2), kMin32, kMax32, 10, E::TrailingText, 5},
        {"1e3", kMin32, kMax32, 10, E::TrailingText, 1},
        {"ff", 0, 0xFFFFFF, 16, E::Whole, 255},
        {"A0b1C2", 0, 0xFFFFFF, 16, E::Whole, 0xA0B1C2},
        {"1A", 0, 100, 10, E::TrailingText, 1},
        {"2147483647", kMin32, kMax32, 10, E::Whole, kMax32},
        {"-2147483648", kMin32, kMax32, 10, E::Whole, kMin32},
        {"2147483648", kMin32, kMax32, 10, E::OutOfRange, kMax32}, // brought to the nearest end
        {"-2147483649", kMin32, kMax32, 10, E::OutOfRange, kMin32},
        {"101", 0, 100, 10, E::OutOfRange, 100},
        {"-5", 0, 100, 10, E::OutOfRange, 0},
        {"-3", -10, -5, 10, E::OutOfRange, -5},
        {"99999999999999999999999", kMin32, kMax32, 10, E::OutOfRange, kMax32}, // never wraps
        {"-99999999999999999999999", kMin32, kMax32, 10, E::OutOfRange, kMin32},
        {"18446744073709551617", 0, 10, 10, E::OutOfRange, 10}, // 2^64 + 1 would wrap to 1
        {"9223372036854775807", INT64_MIN, INT64_MAX, 10, E::Whole, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, 10, E::Whole, INT64_MIN},
        {"9223372036854775808", INT64_MIN, INT64_MAX, 10, E::OutOfRange, INT64_MAX},
        {"-9223372036854775809", INT64_MIN, INT64_MAX, 10, E::OutOfRange, INT64_MIN},
        {"4294967296x", 0, UINT32_MAX, 10, E::OutOfRange, UINT32_MAX}, // past the range, whatever follows
    };
    for (const auto& c : cases) {
        const SWholeNumber got = ParseWholeNumber(c.text, c.low, c.high, c.base);
        EXPECT_EQ(got.Outcome, c.outcome) << "\"" << c.text << "\" base " << c.base;
        EXPECT_EQ(got.Value, c.value) << "\"" << c.text << "\" base " << c.base;
        EXPECT_EQ(got.IsWhole(), c.outcome == E::Whole) << c.text;
    }
}

// A list read as "%i %i %i" reads it, with every number kept to the range instead of the
// scan's overflow; numbers after the first that does not read keep what they held.
TEST(WholeNumber, ListsReadAsTheCScanReadsThemWithinTheRange)
{
    const struct {
        const char* text;
        int read;
        int outOfRange;
        int64_t numbers[3]; // each starts as 7
    } cases[] = {
        {"1 -2 3", 3, -1, {1, -2, 3}},
        {" 0x10\t010 +9", 3, -1, {16, 8, 9}}, // base 16 and 8 by their prefix
        {"4,5", 1, -1, {4, 7, 7}},            // a comma ends the list
        {"4 x 5", 1, -1, {4, 7, 7}},
        {"", 0, -1, {7, 7, 7}},
        {"2147483648 -2147483649 1", 3, 0, {kMax32, kMin32, 1}},
        {"1 99999999999999999999999", 2, 1, {1, kMax32, 7}}, // past any long: never wraps
        {"1 2 -0x80000001", 3, 2, {1, 2, kMin32}},
        {"1 2 3 99999999999", 3, -1, {1, 2, 3}}, // what follows the count is not read
    };
    for (const auto& c : cases) {
        int64_t numbers[3] = {7, 7, 7};
        const SWholeNumberList list = ScanWholeNumbers(c.text, kMin32, kMax32, numbers, 3);
        EXPECT_EQ(list.Read, c.read) << c.text;
        EXPECT_EQ(list.OutOfRange, c.outOfRange) << c.text;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(numbers[i], c.numbers[i]) << c.text << " number " << i;
    }
}

} // namespace
} // namespace kt::core
