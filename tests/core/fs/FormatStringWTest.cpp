/*
 * Checks FormatStringW against tables of formats, arguments and expected text. Format makes each
 * call while a table is being built and keeps the count, the text and the state of the guard,
 * which the loops then compare. One table has room to spare, the other runs out of it.
 */
#include "core/fs/FormatStringW.h"
#include "core/text/Utf.h"

#include <gtest/gtest.h>

#include <vector>

namespace kt::core {
namespace {

struct Formatted {
    int written;
    std::u16string text;
    bool guardIntact; // nothing written past the capacity
};

// Formats into a buffer of exactly capacity characters followed by a guard.
template <typename... Args>
Formatted Format(size_t capacity, const char16_t* format, Args... args)
{
    // With capacity 4 the buffer has 6 characters: 0 to 3 may be written, 4 is the guard, and 5
    // ends the string even if the call leaves no terminator.
    std::vector<char16_t> buffer(capacity + 2, u'#');
    buffer[capacity + 1] = 0;
    const int written = FormatStringW(buffer.data(), capacity, format, args...);
    return {written, std::u16string(buffer.data()), buffer[capacity] == u'#'};
}

TEST(FormatStringW, Directives)
{
    const struct {
        Formatted result;
        const char16_t* expected;
    } cases[] = {
        {Format(64, u"%s%s", u"save", u"01.sav"), u"save01.sav"},
        {Format(64, u"%i", 1234), u"1234"},
        {Format(64, u"! string %i is not found !", 42), u"! string 42 is not found !"},
        {Format(64, u"%05i|%5d|%ld", 42, 7, 0), u"00042|    7|0"},
        {Format(64, u"[%6s][%ls]", u"ab", u"cd"), u"[    ab][cd]"},
        {Format(64, u"%.2s|%3.1s", u"abc", u"xyz"), u"ab|  x"},
        {Format(64, u"100%%"), u"100%"},
        {Format(64, u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {Format(64, u"%i", -12), u"-12"},
        {Format(64, u"%04i", -12), u"-012"},
        {Format(64, u"%i", int(0x80000000u)), u"-2147483648"},
        {Format(64, u"a%xb%", 5), u"a%xb%"}, // unknown and cut-off directives stay as written
        {Format(64, u"äöü %s", u"日本"), u"äöü 日本"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.text, c.expected) << WideToUtf8(c.expected);
        // The count is in char16_t units without the terminator, so 10 for save01.sav.
        EXPECT_EQ(c.result.written, int(std::u16string(c.expected).size())) << WideToUtf8(c.expected);
    }
}

TEST(FormatStringW, StopsAtTheCapacity)
{
    // The capacity includes the terminator: 4 leaves room for abc, 1 for the empty string alone.
    const struct {
        Formatted result;
        const char16_t* expected;
    } cases[] = {
        {Format(4, u"%s%s", u"ab", u"cd"), u"abc"},
        {Format(1, u"%s", u"ab"), u""},
        {Format(3, u"%08i", 5), u"00"},
        {Format(5, u"%99999999999s", u"x"), u"    "}, // a huge width is bounded
        {Format(2, u"%%%%"), u"%"},
        {Format(6, u"%i%i%i", 123, 456, 789), u"12345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.text, c.expected) << WideToUtf8(c.expected);
        // A cut text returns what was stored, not the full length as snprintf would: 5 for 12345,
        // not 9.
        EXPECT_EQ(c.result.written, int(std::u16string(c.expected).size())) << WideToUtf8(c.expected);
        EXPECT_TRUE(c.result.guardIntact) << WideToUtf8(c.expected);
    }
    // With capacity 0 not even a terminator fits, so the buffer must stay untouched.
    char16_t untouched[2] = {u'#', 0};
    EXPECT_EQ(FormatStringW(untouched, 0, u"%s", u"abc"), 0);
    EXPECT_EQ(untouched[0], u'#');
}

} // namespace
} // namespace kt::core
