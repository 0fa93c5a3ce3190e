/*
 * Checks that XmlEscape turns the five markup characters into named entities and bytes below 0x20
 * into two-digit hex references, and that the wide and ANSI variants give escaped UTF-8.
 */
#include "core/text/XmlEscape.h"

#include <gtest/gtest.h>

namespace kt::core {
namespace {

TEST(XmlEscape, Table)
{
    const struct {
        // A std::string keeps its length, so the one-byte NUL case reaches the function; built
        // from a const char* it would arrive empty.
        std::string in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"plain text 123", "plain text 123"},
        {"&", "&amp;"},
        {"<", "&lt;"},
        {">", "&gt;"},
        {"\"", "&quot;"},
        {"'", "&apos;"},
        {"\t", "&#x09;"},
        {"\n\r", "&#x0A;&#x0D;"},
        {std::string(1, '\0'), "&#x00;"},
        {"\x1F", "&#x1F;"},
        {"\x7F ~", "\x7F ~"},                                  // only bytes below 0x20 are references
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"}, // UTF-8 sequences pass unchanged
        {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlEscape(c.in), c.out) << c.in;
}

TEST(XmlEscape, WideAndAnsiGoThroughUtf8)
{
    EXPECT_EQ(XmlEscapeWide(u"\u00E9 & \U0001F600\t"), "\xC3\xA9 &amp; \xF0\x9F\x98\x80&#x09;");
    EXPECT_EQ(XmlEscapeAnsi("\xC3\xA9<"), "\xC3\xA9&lt;");
}

} // namespace
} // namespace kt::core
