/*
 * Pins the text form of the invoke exchange in both directions, by comparing literal strings in
 * memory. Outgoing calls and argument escaping are checked first, then the entity decoder, then
 * the parser that turns a whole request into a command or refuses it. Parsed requests come out in
 * two shapes: small commands with a name and decoded attributes, and data requests whose payload
 * is handed on still escaped.
 */
#include "wrapper/src/Protocol.h"

#include "tests/wrapper/WrapperFakes.h"

#include <gtest/gtest.h>

namespace wrapper {
namespace {

using testing::Command;

TEST(ProtocolTest, CallTextsAreExact)
{
    // BuildInvoke puts its argument in as given: the quotes arrive unescaped, so a caller with
    // outside text has to run EscapeArgument first.
    EXPECT_EQ(BuildInvoke("externalPause", "\"pause\""),
              "<invoke name=\"externalPause\"><arguments><string>\"pause\"</string></arguments></invoke>");
    EXPECT_EQ(BuildInvoke("setWidth", "1366"),
              "<invoke name=\"setWidth\"><arguments><string>1366</string></arguments></invoke>");
    // Outside text reaching an argument is escaped; the rest stays as it is.
    EXPECT_EQ(EscapeArgument("file:///home/a&b/<x>/"), "file:///home/a&amp;b/&lt;x>/");
}

TEST(ProtocolTest, EntitiesDecodeOnlyTheKnownForms)
{
    struct Case {
        const char* text;
        bool ok;
        const char* decoded;
    };
    // One bad entity refuses the whole text, even a lone ampersand. Numeric forms are decimal only
    // and come out as UTF-8, so 233 gives the two bytes C3 A9; zero and numbers too large are
    // refused.
    const Case cases[] = {
        {"&lt;a b=&quot;1&quot;/&gt; &amp;", true, "<a b=\"1\"/> &"},
        {"&#65;&#233;", true, "A\xC3\xA9"},
        {"&amp;lt;", true, "&lt;"}, // one pass only
        {"&apos;", false, ""},
        {"&#x41;", false, ""},
        {"&#;", false, ""},
        {"&#65", false, ""},
        {"&#0;", false, ""},
        {"&#99999999999;", false, ""},
        {"a & b", false, ""},
        {"plain", true, "plain"},
    };
    for (const Case& c : cases) {
        std::string decoded;
        EXPECT_EQ(DecodeEntities(c.text, decoded), c.ok) << c.text;
        // The output is compared only after success; after a refusal its content is not part of
        // the contract.
        if (c.ok) {
            EXPECT_EQ(decoded, c.decoded) << c.text;
        }
    }
}

TEST(ProtocolTest, CommandsParseEscapedOrNot)
{
    struct Case {
        std::string request;
        const char* name; // null: dropped
        const char* param;
    };
    // Escaped commands pass two layers of decoding: "&amp;amp;" in the address becomes "&amp;"
    // with the envelope, then "&" as an attribute value. A missing param reads as an empty string,
    // and unknown names still parse.
    const Case cases[] = {
        {Command("&lt;fullscreen param=&quot;true&quot;/&gt;"), "fullscreen", "true"},
        {Command("<fullscreen param=\"true\"/>"), "fullscreen", "true"},
        {Command("&lt;exit/&gt;"), "exit", ""},
        {Command("&lt;setSurveyURL param=&quot;https://a.test/?x=1&amp;amp;y=2&quot;/&gt;"), "setSurveyURL",
         "https://a.test/?x=1&y=2"},
        {Command("&lt;unknownThing/&gt;"), "unknownThing", ""},
        // A character section keeps its text as written, where "&apos;" stays unknown.
        {Command("<![CDATA[<speech param=\"&apos;\"/>]]>"), nullptr, nullptr},
        {Command("&lt;broken"), nullptr, nullptr},
        {Command(""), nullptr, nullptr},
        {"<invoke name=\"command\"><arguments/></invoke>", nullptr, nullptr},
        {"not xml at all", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SMovieCommand command;
        std::string why;
        const bool parsed = ParseMovieRequest(c.request, command, why);
        EXPECT_EQ(parsed, c.name != nullptr) << c.request << ": " << why;
        if (parsed && c.name) {
            EXPECT_EQ(command.Name, c.name) << c.request;
            EXPECT_EQ(command.Attribute("param"), c.param) << c.request;
        }
    }
}

TEST(ProtocolTest, DataRequestsAreCutFromTheirEnvelope)
{
    const std::string payload = "&lt;data fileName=&quot;slots/1&quot;&gt;\nline\n&lt;/data&gt;";
    SMovieCommand command;
    std::string why;
    ASSERT_TRUE(ParseMovieRequest(Command(payload), command, why)) << why;
    EXPECT_EQ(command.Name, "data");
    // The payload keeps its entities and its bare line feeds, unlike the attributes of other
    // commands.
    EXPECT_EQ(command.Payload, payload);

    // The shortest payload is the marker itself.
    ASSERT_TRUE(ParseMovieRequest(Command("&lt;data"), command, why));
    EXPECT_EQ(command.Payload, "&lt;data");

    // Thirty characters are cut only when they are the envelope's end.
    const std::string prefix = "<invoke name=\"command\" returntype=\"xml\"><arguments><string>&lt;data";
    // The closing tags are 9 + 12 + 9 = 30 characters. The three requests lack them, break off
    // inside them, or have one character after them, which shifts the last thirty by one.
    for (const std::string& bad : {prefix, prefix + " fileName=&quot;x&quot;&gt;&lt;/data&gt;</string></argu",
                                   prefix + "</string></arguments></invoke>x"}) {
        EXPECT_FALSE(ParseMovieRequest(bad, command, why)) << bad;
    }
}

} // namespace
} // namespace wrapper
