/*
 * Checks printf-style formatting to UTF-16 and to narrow text, including what happens with null
 * strings, unknown conversions and %n.
 */
#include "core/text/Format.h"

#include <gtest/gtest.h>

namespace kt::core {
namespace {

// In a wide format %s and %ls take UTF-16 text, while %hs and %S take narrow text, read as UTF-8.
TEST(FormatW, StringConversionsFollowTheWideConventions)
{
    EXPECT_EQ(FormatW(u"Can't load profile '%s'", u"Anna"), u"Can't load profile 'Anna'");
    EXPECT_EQ(FormatW(u"%ls/%hs/%S", u"wide", "narrow", "also narrow"), u"wide/narrow/also narrow");
    EXPECT_EQ(FormatW(u"%hs", "caf\xC3\xA9"), u"caf\u00E9");
    EXPECT_EQ(FormatW(u"[%5s][%-5s][%.2s]", u"ab", u"ab", u"abcd"), u"[   ab][ab   ][ab]");
    EXPECT_EQ(FormatW(u"%c%hc%C", u'\u00E9', 'x', 'y'), u"\u00E9xy");
    EXPECT_EQ(FormatW(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
}

TEST(FormatW, NumbersFollowPrintf)
{
    EXPECT_EQ(FormatW(u"%d %i %u %x %X %o", -5, 7, 4000000000u, 255, 255, 8), u"-5 7 4000000000 ff FF 10");
    EXPECT_EQ(FormatW(u"%02i:%03i", 5, 42), u"05:042");
    // The * takes its width from the arguments: 4, then 7, gives three blanks and "7".
    EXPECT_EQ(FormatW(u"%.3f %.0f %*d", 0.25, 2.0, 4, 7), u"0.250 2    7");
    EXPECT_EQ(FormatW(u"%lld %I64d %zu %ld", -(1LL << 40), 1LL << 40, size_t(3), -9L), u"-1099511627776 1099511627776 3 -9");
    EXPECT_EQ(FormatW(u"100%% %q"), u"100% %q");
}

// %n leaves no output, and target keeps its 1234.
TEST(FormatW, RefusesToWriteThroughPercentN)
{
    int target = 1234;
    EXPECT_EQ(FormatW(u"ab%ncd", &target), u"abcd");
    EXPECT_EQ(target, 1234);
}

// The result is 3002 characters long.
TEST(FormatString, GrowsPastItsStackBuffer)
{
    const std::string long8(3000, 'y');
    EXPECT_EQ(FormatString("<%s>", long8.c_str()), "<" + long8 + ">");
}

} // namespace
} // namespace kt::core
