/*
 * Checks how the text of one attribute turns into numbers, yes/no values, wide text, vectors and
 * colours. The table tests build a group through GroupWith for each row, read "v" from it and
 * compare, so a row holds a text and what the readers make of it. The other tests parse a small
 * document through ParseInto, which also gives a value the line and element that the log names.
 */
#include "core/settings/ColorAttribute.h"
#include "core/settings/SettingsGroup.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/core/settings/SettingsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace kt::core {
namespace {

using testing::ParseInto;

// A group with one attribute "v" of the given value, or none.
CSettingsGroupPtr GroupWith(const std::optional<std::string>& value)
{
    CSettingsGroupPtr group(new CSettingsGroup("g"));
    // nullopt adds no attribute at all, which differs from "": a number's Read leaves its output
    // alone for the first and writes 0 for the second.
    if (value)
        group->SetAttribute("v", value->c_str());
    return group;
}

// Each typed reader: Get gives the number or 0; Read gives the number or leaves the
// output alone. nullopt stands for "absent or not a number of that type".
template <typename T>
void ExpectReader(const CSettingsGroup& g, const std::optional<T>& expected, T got, const std::string& label)
{
    EXPECT_EQ(got, expected.value_or(T(0))) << label;
    // No row expects 7, so an output left alone can be told from one that was written, even when 0
    // was written.
    T read = T(7);
    g.Read("v", read);
    EXPECT_EQ(read, expected.value_or(T(7))) << label;
}

TEST(SettingsGetters, NumbersTable)
{
    using std::nullopt;
    // Negative text wraps in the unsigned types: "-3" is 4294967296 - 3 in 32 bits and 65536 - 3 =
    // 65533 in 16. Too large a value is refused, not wrapped, so "70000" is no uint16_t. The
    // blanks that whole numbers accept make a float unreadable.
    const struct {
        std::optional<std::string> value;
        std::optional<int> asInt;
        std::optional<unsigned int> asUInt;
        std::optional<uint16_t> asUShort;
        std::optional<float> asFloat;
    } cases[] = {
        {nullopt, nullopt, nullopt, nullopt, nullopt},
        {"", 0, 0u, 0, 0.0f},
        {"12", 12, 12u, 12, 12.0f},
        {"-3", -3, 4294967293u, 65533, -3.0f},
        {"2.5", nullopt, nullopt, nullopt, 2.5f},
        {"1e3", nullopt, nullopt, nullopt, 1000.0f},
        {"12px", nullopt, nullopt, nullopt, nullopt},
        // Whole numbers take blanks around them, as every reader of numbers in files does.
        {" 5", 5, 5u, 5, nullopt},
        {"5 \t", 5, 5u, 5, nullopt},
        {"  ", 0, 0u, 0, nullopt}, // blanks alone are an empty value
        {"+5", 5, 5u, 5, 5.0f},
        {"- 5", nullopt, nullopt, nullopt, nullopt},
        {"70000", 70000, 70000u, nullopt, 70000.0f},
        {"65535", 65535, 65535u, 65535, 65535.0f},
        {"4000000000", nullopt, 4000000000u, nullopt, 4e9f},
        {"-65535", -65535, 4294901761u, 1, -65535.0f},
        {"99999999999", nullopt, nullopt, nullopt, 99999999999.0f}, // long digit runs overflow nothing
    };
    for (const auto& c : cases) {
        const std::string label = c.value ? "\"" + *c.value + "\"" : "absent";
        const CSettingsGroupPtr g = GroupWith(c.value);
        ExpectReader(*g, c.asInt, g->GetInt("v"), label);
        ExpectReader(*g, c.asUShort, g->GetUShort("v"), label);
        ExpectReader(*g, c.asFloat, g->GetFloat("v"), label);
        // unsigned int is checked through Read alone, so ExpectReader, which also needs a Get
        // result, is not used.
        unsigned int u = 7;
        g->Read("v", u);
        EXPECT_EQ(u, c.asUInt.value_or(7u)) << label;
    }
}

// Anything but "true", "false" or nothing is a yes/no that cannot be read: false, and
// said by each read.
TEST(SettingsGetters, BoolIsTrueOnlyForExactlyTrue)
{
    // readFromTrue is what Read leaves in a bool that was true before: absent keeps true, while ""
    // and unreadable text write false. told marks the unreadable texts; "" becomes false without a
    // message.
    const struct {
        std::optional<std::string> value;
        bool get;
        bool readFromTrue;
        bool told;
    } cases[] = {
        {std::nullopt, false, true, false}, {"true", true, true, false}, {"false", false, false, false},
        {"True", false, false, true},       {"1", false, false, true},   {"", false, false, false},
        {"true ", false, false, true},      {"maybe", false, false, true},
    };
    for (const auto& c : cases) {
        const std::string name = c.value ? *c.value : "absent";
        testing::CLogCapture log;
        const CSettingsGroupPtr g = GroupWith(c.value);
        EXPECT_EQ(g->GetBool("v"), c.get) << name;
        bool b = true;
        g->Read("v", b);
        EXPECT_EQ(b, c.readFromTrue) << name;
        // GetBool and Read each log once, hence two.
        EXPECT_EQ(log.Count("is not \"true\" or \"false\"; false is used"), c.told ? 2u : 0u)
            << name << "\n" << log.Contents();
    }
}

TEST(SettingsGetters, AValueThatIsNotANumberIsLoggedNotThrown)
{
    testing::CLogCapture log;
    CSettingsGroup root;
    ASSERT_TRUE(ParseInto(root, "<button width='12px'/>"));
    const CSettingsGroupPtr button = root.GetChild("button");
    int width = 40;
    EXPECT_NO_THROW(button->Read("width", width));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(button->GetInt("width"), 0);
    EXPECT_EQ(button->GetFloat("width"), 0.0f);
    EXPECT_EQ(log.Count("[core][3]: line 1: value \"12px\" of attribute width in <button> is not a valid int; the "
                        "attribute is ignored"),
              2u);
    EXPECT_EQ(log.Count("is not a valid float"), 1u);
}

TEST(SettingsGetters, WideTextsAndVectors)
{
    CSettingsGroup root;
    // The escapes are UTF-8 bytes: C3 A9 is U+00E9 and E2 82 AC is U+20AC. A hex escape swallows
    // every hex digit after it, so text put straight after one must not start with 0-9 or a-f.
    ASSERT_TRUE(ParseInto(root, "<a t='caf\xC3\xA9 \xE2\x82\xAC' p='3.5 -2' half='4' bad='x 5' e=''/>"));
    const CSettingsGroupPtr a = root.GetChild("a");
    EXPECT_EQ(a->GetValueString("t"), u"caf\u00E9 \u20AC");
    EXPECT_EQ(a->GetValueString("none"), u"");
    std::u16string out = u"kept";
    a->ReadWString("none", out);
    EXPECT_EQ(out, u"kept");
    a->ReadWString("e", out);
    EXPECT_EQ(out, u"");

    // A missing second number counts as 0, but a first one that does not read gives (0, 0) even
    // though "x 5" has a good second.
    const struct {
        const char* key;
        float x, y;
    } vectors[] = {{"p", 3.5f, -2.0f}, {"half", 4.0f, 0.0f}, {"bad", 0.0f, 0.0f}, {"none", 0.0f, 0.0f}};
    for (const auto& v : vectors) {
        const CVector2 got = a->ReadVector2(v.key);
        EXPECT_EQ(got.X, v.x) << v.key;
        EXPECT_EQ(got.Y, v.y) << v.key;
    }
}

TEST(SettingsColors, ReadColorAttributeTable)
{
    // Text starting with "#" lists alpha, red, green and blue, and fields not read are 255. Other
    // text is one number with alpha in the top byte: 16711680 is 0x00FF0000, so red is 255 and
    // alpha 0. Digits before a letter still count, so "12abc" is blue 12.
    const struct {
        std::optional<std::string> value;
        int a, r, g, b;
    } cases[] = {
        {std::nullopt, 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"#128 255 0 0", 128, 255, 0, 0},
        {"#10", 10, 255, 255, 255},
        {"#0x10 0 0 0", 16, 0, 0, 0},
        {"#  1\t2   3 012", 1, 2, 3, 10},   // any blanks between; C notation (012 is octal)
        {"#1 x 3", 1, 255, 255, 255},       // the list ends at the first field that does not read
        {"#", 255, 255, 255, 255},
        {"-1", 255, 255, 255, 255},
        {"16711680", 0, 255, 0, 0},
        {"12abc", 0, 0, 0, 12},
        {"abc", 0, 0, 0, 0},
        {"4278190080", 255, 0, 0, 0},  // 0xFF000000 written unsigned
        {"-16777216", 255, 0, 0, 0},   // the same colour written signed
        {"4294967295", 255, 255, 255, 255},
    };
    for (const auto& c : cases) {
        const CSettingsGroupPtr g = GroupWith(c.value);
        // No row expects this starting colour, so each must overwrite it. An absent attribute does
        // so too, with zeros, unlike the number readers.
        CColor color(1, 2, 3, 4);
        const CColor& result = ReadColorAttribute(*g, color, "v");
        EXPECT_EQ(&result, &color);
        EXPECT_EQ(color, CColor(c.a, c.r, c.g, c.b)) << (c.value ? *c.value : "absent");
    }
}

} // namespace
} // namespace kt::core
