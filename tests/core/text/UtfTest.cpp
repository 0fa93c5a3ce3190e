/*
 * Checks conversion between UTF-8 and UTF-16 in both directions: exact for valid text, U+FFFD in
 * place of what can't be decoded, and nothing cut at 70000 characters.
 */
#include "core/text/Utf.h"

#include <gtest/gtest.h>

namespace kt::core {
namespace {

struct RoundTrip {
    const char* utf8;
    std::u16string wide;
};

TEST(Utf, ValidTextRoundTrips)
{
    const RoundTrip cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},           // needs a surrogate pair
        {"a\xF4\x8F\xBF\xBFz", u"a\U0010FFFFz"},       // the highest code point
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
    }
}

// A sequence that begins well and is cut short gives one U+FFFD for all its bytes, as with E2 82.
// Bytes that can't form a valid sequence count one by one, so ED A0 80 gives three.
TEST(Utf, MalformedUtf8BecomesOneReplacementPerBadSequence)
{
    const struct {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},                 // lone continuation byte
        {"a\xC3", u"a\uFFFD"},                   // cut short at the end
        {"a\xE2\x82z", u"a\uFFFDz"},             // cut short before a valid byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xF5\x80", u"\uFFFD\uFFFD"},           // beyond U+10FFFF
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
}

// The unit after a lone surrogate is kept: D83D followed by 'x' loses only the surrogate.
TEST(Utf, UnpairedSurrogatesBecomeReplacement)
{
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(WideToUtf8(std::u16string{char16_t(0xDC00), u'a'}), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(WideToUtf8(std::u16string{char16_t(0xD83D), u'x'}), "\xEF\xBF\xBD" "x");
}

// 70000 is past what a 16-bit length can hold; U+00E9 takes two bytes in UTF-8, hence 140000.
TEST(Utf, LongTextsAreNotCut)
{
    const std::string long8(70000, 'x');
    EXPECT_EQ(Utf8ToWide(long8).size(), 70000u);
    EXPECT_EQ(WideToUtf8(std::u16string(70000, u'\u00E9')).size(), 140000u);
}

} // namespace
} // namespace kt::core
