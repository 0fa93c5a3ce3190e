#include "../GraphicsTestSupport.h"
#include "TextTestSupport.h"

#include <climits>
#include <cstring>

// Font properties files into glyph blocks, byte for byte, and the checks a block read
// from a file must pass.
namespace kt::graphics {
namespace {

using test::STestFont;

// Little-endian bytes, written field by field.
class CBytes {
public:
    // The parameter type fixes the width: an int argument is converted to it first. Returning the
    // object lets a whole record be written as one chain in field order.
    CBytes& U16(uint16_t v) { return Put(&v, 2); }
    CBytes& I16(int16_t v) { return Put(&v, 2); }
    CBytes& U8(uint8_t v) { return Put(&v, 1); }
    CBytes& U32(uint32_t v) { return Put(&v, 4); }
    CBytes& I32(int32_t v) { return Put(&v, 4); }
    CBytes& F32(float v) { return Put(&v, 4); }
    CBytes& Zeros(size_t n)
    {
        // The count form of append keeps the zero bytes; a std::string carries its own length, so
        // they do not end it.
        m_Bytes.append(n, '\0');
        return *this;
    }
    const std::string& Text() const { return m_Bytes; }

private:
    CBytes& Put(const void* v, size_t n)
    {
        // Copies the value as it lies in memory, so the result is little-endian only on a
        // little-endian machine. Nothing is added between calls, so a gap in the layout has to be
        // written out.
        m_Bytes.append(static_cast<const char*>(v), n);
        return *this;
    }
    std::string m_Bytes;
};

// Takes the block by its Size, since it holds many zero bytes, so that two blocks can be compared
// as plain strings.
std::string BlockBytes(const STestFont& font)
{
    return std::string(reinterpret_cast<const char*>(font.Block.get()), font.Size);
}

std::string Xml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

TEST(FontBlock, LayoutOfABlockBuiltFromProperties)
{
    // The top and bottom padding come off the line box and the baseline off what is left: 20 - 2 -
    // 4 = 14, then 14 - 3 = 11. KernPairs says 9, yet the block is sized by the pairs actually
    // recorded.
    const STestFont font(Xml("<Font Version=\"2\" Padding=\"1 2 3 4\" PixHeight=\"20\" Baseline=\"3\" Space=\"5\" "
                             "LineGap=\"2\" SymbolGap=\"1\" KernPairs=\"9\">\n"
                             "  <Char Code=\"A\" Rect=\"0 0 8 10\" Width=\"7.9\" TopOffset=\"2\"/>\n"
                             "  <Char Code=\"V\" Rect=\"8 0 16 10\" Width=\"300\" TopOffset=\"-1\"/>\n"
                             "  <Pair Chars=\"AV\" Value=\"-2\"/>\n"
                             "  <Pair Chars=\"V\" Value=\"5\"/>\n"
                             "  <Pair Chars=\"AZ\" Value=\"3\"/>\n"
                             "</Font>\n"),
                         64, 32);
    // Glyphs: line feed, space, A, V. Two recorded pairs ("V" alone is dropped); "AZ"
    // has no glyph to go to and leaves four zero bytes.
    const uint32_t kerning = 48 + 4 * 36;
    // The header is twelve 4-byte fields, 48 bytes, and a glyph record takes 36, so kerning starts
    // at 48 + 144 = 192 and the two 4-byte pair records end the block at 200.
    CBytes expected;
    // Magic, total size, pixel height 14, space 5, line gap 2, symbol gap 1, baseline 11, then the
    // padding as left 1, right 3, top 2, bottom 4, which is not the order of the file, and last
    // the glyph count.
    expected.U32(0x02544E46).U32(kerning + 8).I32(14).I32(5).I32(2).I32(1).I32(11).I32(1).I32(3).I32(2).I32(4).I32(4);
    // The generated line feed has no advance and no picture. Its kerning count is 0, yet its
    // offset still points to the start of the kerning records instead of being 0.
    expected.U16(10).U8(0).U8(0).I16(0).I16(0).I16(0).I16(0).F32(0).F32(0).F32(0).F32(0).I32(0).U32(kerning);
    expected.U16(32).U8(5).U8(0).I16(0).I16(0).I16(0).I16(0).F32(0).F32(0).F32(0).F32(0).I32(0).U32(kerning);
    // The width of 7.9 is cut to 7, not rounded to 8.
    expected.U16('A').U8(7).U8(2).I16(0).I16(0).I16(8).I16(10);
    // Texture coordinates are the rectangle's corners over the 64x32 texture: 8 / 64 = 0.125 and
    // 10 / 32 = 0.3125.
    expected.F32(0).F32(0).F32(8 / 64.0f).F32(10 / 32.0f).I32(0).U32(kerning);
    // An advance above 255 and a negative top offset keep their low byte.
    expected.U16('V').U8(300 & 0xFF).U8(0xFF).I16(8).I16(0).I16(8).I16(10);
    // V is the one glyph with a pair, so its count is 1. No glyph before it has any, so its run
    // also begins at 192.
    expected.F32(8 / 64.0f).F32(0).F32(16 / 64.0f).F32(10 / 32.0f).I32(1).U32(kerning);
    // A pair is stored with its second character and keyed by the first: AV sits under V as 'A'
    // with -2.
    expected.U16('A').I16(-2).Zeros(4);
    EXPECT_EQ(BlockBytes(font), expected.Text());
    std::string problem;
    EXPECT_TRUE(CheckFontBlock(font.Block.get(), font.Size, problem)) << problem;
}

// One small file and the glyph record expected from it. Name becomes part of the test's name, so
// it must be unique and made of letters, digits and underscores.
struct SGlyphCase {
    const char* Name;
    std::string Body; // inside <Font ...>
    std::string FontAttributes;
    char16_t Code;
    int Advance;
    int TopOffset;
    core::CShortRect Rect;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SGlyphCase; without it a failing case would be printed as raw bytes.
void PrintTo(const SGlyphCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Width and height may be negative, which the case of a Rect with two numbers needs.
core::CShortRect Rect(int x, int y, int w, int h)
{
    return core::CShortRect(core::CRect(x, y, w, h));
}

class FontGlyphTest : public ::testing::TestWithParam<SGlyphCase> {};

TEST_P(FontGlyphTest, GlyphRecordAsTheFileDescribesIt)
{
    const SGlyphCase& c = GetParam();
    const STestFont font(Xml("<Font " + c.FontAttributes + ">" + c.Body + "</Font>"), 64, 64);
    const SFontGlyph* glyph = font.Font.FindGlyph(c.Code);
    // The checks below read through the pointer, so a missing glyph has to end the test here.
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Advance, c.Advance);
    EXPECT_EQ(glyph->TopOffset, c.TopOffset);
    EXPECT_EQ(Rect(glyph->X, glyph->Y, glyph->Width, glyph->Height), c.Rect);
}

// The attribute gives two corners, the record one corner and a size: "2 3 7 9" becomes 7 - 2 = 5
// wide and 9 - 3 = 6 high in version 2, but 9 - 3 + 1 = 7 high in version 1 or with no version.
// With only "2 3" the size is 0 - 2 = -2 by 0 - 3 = -3. The euro sign is three bytes in UTF-8 but
// one UTF-16 unit, and the letter after it is ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, FontGlyphTest,
    ::testing::Values(
        SGlyphCase{"VersionTwo", "<Char Code=\"a\" Rect=\"2 3 7 9\" Width=\"5\"/>", "Version=\"2\"", u'a', 5, 0,
                   Rect(2, 3, 5, 6)},
        // Older files count the bottom row in: one pixel more.
        SGlyphCase{"VersionOne", "<Char Code=\"a\" Rect=\"2 3 7 9\" Width=\"5\"/>", "Version=\"1\"", u'a', 5, 0,
                   Rect(2, 3, 5, 7)},
        SGlyphCase{"NoVersion", "<Char Code=\"a\" Rect=\"2 3 7 9\" Width=\"5\"/>", "", u'a', 5, 0, Rect(2, 3, 5, 7)},
        // One record for the whole file: a Char keeps what it does not give.
        SGlyphCase{"OmittedAttributesKeepThePreviousChar",
                   "<Char Code=\"a\" Rect=\"2 3 7 9\" Width=\"5\" TopOffset=\"4\"/><Char Code=\"b\" Width=\"6\"/>",
                   "Version=\"2\"", u'b', 6, 4, Rect(2, 3, 5, 6)},
        SGlyphCase{"LaterCharOfTheSameCodeWins",
                   "<Char Code=\"a\" Rect=\"0 0 1 1\" Width=\"5\"/><Char Code=\"a\" Width=\"8\"/>", "Version=\"2\"",
                   u'a', 8, 0, Rect(0, 0, 1, 1)},
        // Names match without regard to case, over the length written in the file.
        SGlyphCase{"NamesIgnoreCaseAndMatchTheirOwnLength", "<CHAR code=\"a\" RECT=\"2 3 7 9\" Wid=\"5\" top=\"3\"/>",
                   "VERSION=\"2\"", u'a', 5, 3, Rect(2, 3, 5, 6)},
        // Missing numbers: x2 and y2 count as 0.
        SGlyphCase{"RectWithTwoNumbers", "<Char Code=\"a\" Rect=\"2 3\" Width=\"5\"/>", "Version=\"2\"", u'a', 5, 0,
                   Rect(2, 3, -2, -3)},
        SGlyphCase{"UnreadableNumbersCountAsZero", "<Char Code=\"a\" Rect=\"2 3 7 9\" Width=\"wide\" TopOffset=\"x\"/>",
                   "Version=\"2\"", u'a', 0, 0, Rect(2, 3, 5, 6)},
        SGlyphCase{"CodeIsTheFirstUtf16Unit", "<Char Code=\"\xE2\x82\xAC\xC3\xA9\" Rect=\"0 0 4 4\" Width=\"9\"/>",
                   "Version=\"2\"", u'\x20AC', 9, 0, Rect(0, 0, 4, 4)},
        SGlyphCase{"EscapedCode", "<Char Code=\"&amp;\" Rect=\"0 0 4 4\" Width=\"9\"/>", "Version=\"2\"", u'&', 9, 0,
                   Rect(0, 0, 4, 4)},
        // The generated space replaces the file's.
        SGlyphCase{"SpaceIsGenerated", "<Char Code=\" \" Rect=\"0 0 4 4\" Width=\"9\"/>", "Version=\"2\" Space=\"3\"",
                   u' ', 3, 0, Rect(0, 0, 0, 0)}),
    [](const ::testing::TestParamInfo<SGlyphCase>& info) { return std::string(info.param.Name); });

TEST(FontBlock, MetricsFollowTheOrderOfTheAttributes)
{
    // Each metric builds on those read before it: 20 - 2 - 0 = 18 for the pixel height, then 18 -
    // 4 = 14 for the baseline. Padding therefore stands before PixHeight, and PixHeight before
    // Baseline.
    const STestFont font(Xml("<Font Padding=\"1 2\" PixHeight=\"20\" Baseline=\"4\" Space=\"3\" LineGap=\"5\" "
                             "SymbolGap=\"-1\"/>"),
                         8, 8);
    const CFont& f = font.Font;
    EXPECT_EQ(f.GetPaddingLeft(), 1);
    EXPECT_EQ(f.GetPaddingTop(), 2);
    EXPECT_EQ(f.GetPaddingRight(), 0) << "missing numbers leave the field";
    EXPECT_EQ(f.GetPaddingBottom(), 0);
    EXPECT_EQ(f.GetPixelHeight(), 18);
    EXPECT_EQ(f.GetBaseline(), 14);
    EXPECT_EQ(f.GetSpace(), 3);
    EXPECT_EQ(f.GetLineGap(), 5);
    EXPECT_EQ(f.GetSymbolGap(), -1);
    // Every block has the space and the line feed.
    EXPECT_EQ(f.GetGlyphCount(), 2);
    // The table is sorted by code, so the line feed (10) comes before the space (32).
    EXPECT_EQ(f.GetGlyphTable()[0].Code, u'\n');
    EXPECT_EQ(f.GetGlyphTable()[1].Code, u' ');
}

// A line box height that is negative or not a whole number is named with the file and the
// Font element's line; a negative one is taken as 0.
TEST(FontBlock, ALineBoxHeightThatCannotBeReadNamesTheFileAndLine)
{
    const struct {
        const char* value;
        int pixelHeight;
        const char* said; // empty: nothing
    } cases[] = {
        {"-5", 0, "value \"-5\" of attribute PixHeight in <Font> is not a whole number of 0 or more; 0 is used"},
        {"tall", 0, "value \"tall\" of attribute PixHeight in <Font> is not a whole number of 0 or more; 0 is used"},
        {"20px", 20, "value \"20px\" of attribute PixHeight in <Font> is not a whole number of 0 or more; 20 is used"},
        {"20", 20, ""},
    };
    for (const auto& c : cases) {
        test::CLogCapture log;
        const std::string xml =
            Xml(std::string("<!-- made by hand -->\n<Font Version=\"2\"\n PixHeight=\"") + c.value +
                "\"/>");
        CFontProperties properties;
        ::testing::internal::CaptureStderr();
        // The result is 0 for each value in the table: a height that cannot be read does not fail
        // the parse. The stderr capture has to be closed before the next round opens another, as
        // GoogleTest allows one at a time.
        EXPECT_EQ(ParseFontProperties(xml.data(), uint32_t(xml.size()), properties, "fonts/menu.xml"), 0);
        const std::string stderrText = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(properties.PixelHeight, c.pixelHeight) << c.value;
        const std::string line = std::string("fonts/menu.xml:3: ") + c.said;
        // A message must reach both the log and stderr; for the good value the log must not
        // mention the attribute at all.
        if (*c.said) {
            EXPECT_TRUE(log.Contains("[font][3]: " + line)) << log.Text();
            EXPECT_NE(stderrText.find(line), std::string::npos) << stderrText;
        } else {
            EXPECT_FALSE(log.Contains("PixHeight")) << log.Text();
        }
    }
}

// Metrics read or reckoned past the int range (a glyph corner past the 16-bit range) are
// kept to it, and a number of a list that is past it is named with the file and line.
TEST(FontBlock, NumbersPastTheirRangeAreKeptToIt)
{
    // In the first case 0 - 3 = -3 and -3 - 2147483647 = -2147483650, two below the smallest int,
    // so INT_MIN is kept. In the second, taking away a large negative baseline goes past INT_MAX.
    // Two paddings of -2147483648 push the height up by 4294967296, and two of 2147483647 push it
    // down by nearly as much. These four give no message; a number in the Padding list that does
    // not fit does.
    const struct {
        const char* attributes;
        // A pointer to member lets one table check whichever metric a case is about.
        int CFontProperties::*field;
        int expected;
        const char* said; // empty: nothing
    } cases[] = {
        // The pixel height goes below 0 through the padding, then the baseline takes the
        // largest int from it.
        {"Padding=\"0 3 0 0\" PixHeight=\"0\" Baseline=\"2147483647\"", &CFontProperties::Baseline, INT_MIN, ""},
        {"PixHeight=\"10\" Baseline=\"-99999999999\"", &CFontProperties::Baseline, INT_MAX, ""},
        {"Padding=\"0 -2147483648 0 -2147483648\" PixHeight=\"2147483647\"", &CFontProperties::PixelHeight,
         INT_MAX, ""},
        {"Padding=\"0 2147483647 0 2147483647\" PixHeight=\"0\"", &CFontProperties::PixelHeight, INT_MIN, ""},
        {"Padding=\"99999999999 1\"", &CFontProperties::PaddingLeft, INT_MAX,
         "value \"99999999999 1\" of attribute Padding in <Font> is not made of numbers from -2147483648 to "
         "2147483647; 2147483647 is used"},
        {"Padding=\"1 -0x80000001\"", &CFontProperties::PaddingTop, INT_MIN,
         "value \"1 -0x80000001\" of attribute Padding in <Font> is not made of numbers from -2147483648 to "
         "2147483647; -2147483648 is used"},
        {"Padding=\"1 2 3 99999999999999999999999\"", &CFontProperties::PaddingBottom, INT_MAX,
         "value \"1 2 3 99999999999999999999999\" of attribute Padding in <Font> is not made of numbers from "
         "-2147483648 to 2147483647; 2147483647 is used"},
        // As "%i" reads them: base 16 and 8 by their prefix.
        {"Padding=\"0x10 010\"", &CFontProperties::PaddingTop, 8, ""},
    };
    for (const auto& c : cases) {
        test::CLogCapture log;
        const std::string xml = Xml(std::string("<!-- made by hand -->\n<Font ") + c.attributes + "/>");
        CFontProperties properties;
        ::testing::internal::CaptureStderr();
        ParseFontProperties(xml.data(), uint32_t(xml.size()), properties, "fonts/menu.xml");
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(properties.*c.field, c.expected) << c.attributes;
        if (*c.said)
            EXPECT_TRUE(log.Contains(std::string("fonts/menu.xml:3: ") + c.said)) << log.Text();
        else
            EXPECT_FALSE(log.Contains("is not")) << c.attributes << "\n" << log.Text();
    }
}

TEST(FontBlock, GlyphCornersPastTheShortRangeAreKeptToIt)
{
    test::CLogCapture log;
    const std::string xml =
        Xml("<Font Version=\"2\">\n<Char Code=\"a\" Rect=\"40000 -40000 32767 -32768\"/></Font>");
    CFontProperties properties;
    ::testing::internal::CaptureStderr();
    ParseFontProperties(xml.data(), uint32_t(xml.size()), properties, "fonts/menu.xml");
    ::testing::internal::GetCapturedStderr();
    // Corners are kept to the range before the size is taken: 32767 - 32767 = 0 and -32768 -
    // -32768 = 0. From the numbers as written the width would be 32767 - 40000 = -7233.
    const core::CShortRect& rect = properties.Glyphs[u'a'].Rect;
    EXPECT_EQ(rect.X, 32767);
    EXPECT_EQ(rect.Y, -32768);
    EXPECT_EQ(rect.Width, 0);
    EXPECT_EQ(rect.Height, 0);
    EXPECT_TRUE(log.Contains("fonts/menu.xml:3: value \"40000 -40000 32767 -32768\" of attribute Rect in <Char> is "
                             "not made of numbers from -32768 to 32767; 32767 is used"))
        << log.Text();
}

TEST(FontBlock, KerningAndTextWidth)
{
    const STestFont font(test::LayoutFontXml(), 256, 64);
    const CFont& f = font.Font;
    const SFontGlyph* v = f.FindGlyph(u'V');
    ASSERT_NE(v, nullptr);
    // The glyph of the second character is asked about the character before it, matching how pairs
    // are stored.
    EXPECT_EQ(f.FindKerning(v, u'A'), -2);
    EXPECT_EQ(f.FindKerning(v, u'X'), 0);
    EXPECT_EQ(f.FindKerning(f.FindGlyph(u'A'), u'V'), 0) << "pairs are ordered";
    EXPECT_EQ(f.FindGlyph(u'\x01'), nullptr);
    EXPECT_EQ(f.GetTextWidth(u""), 0);
    EXPECT_EQ(f.GetTextWidth(u" "), 5) << "space advance and symbol gap";
    // A and V take 18 with their symbol gaps; the pair's -2 brings them to 16.
    EXPECT_EQ(f.GetTextWidth(u"AV"), 16);
    EXPECT_EQ(f.GetTextWidth(u"A\x01V"), 18) << "no glyph adds nothing, and breaks the pair";
    EXPECT_EQ(f.GetTextWidth(u"a\na"), 15) << "a line feed is one more glyph";
}

TEST(FontBlock, TextureWithoutSizeGivesNoUvs)
{
    test::CLogCapture log;
    // A 0x0 texture leaves nothing to divide by: 7 / 0 in float would be infinity. The coordinates
    // stay 0 and the glyph can still be found.
    const STestFont font(Xml("<Font Version=\"2\"><Char Code=\"a\" Rect=\"2 3 7 9\" Width=\"5\"/></Font>"), 0, 0);
    const SFontGlyph* glyph = font.Font.FindGlyph(u'a');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->U1, 0.0f);
    EXPECT_EQ(glyph->U2, 0.0f);
    EXPECT_EQ(glyph->V2, 0.0f);
    EXPECT_TRUE(log.Contains("has a texture of 0x0 texels"));
}

// A block from a file is refused unless every record it points at lies inside it, in
// the order the lookups rely on.
TEST(FontBlock, CheckRefusesBlocksThatCannotBeReadSafely)
{
    const STestFont font(test::LayoutFontXml(), 256, 64);
    const std::string good = BlockBytes(font);
    std::string problem;
    // If the undamaged block were refused, the refusals below would prove nothing.
    ASSERT_TRUE(CheckFontBlock(good.data(), static_cast<uint32_t>(good.size()), problem)) << problem;

    // The pointer difference is the record's index in the table; times 36 bytes and past the
    // 48-byte header it gives the byte offset of V's record. Within a record the kerning count
    // lies at byte 28 and the kerning offset at byte 32.
    const size_t vGlyph = 48 + 36 * (font.Font.FindGlyph(u'V') - font.Font.GetGlyphTable());
    struct SCase {
        const char* Name;
        size_t Offset;
        std::string Bytes; // written over the good block at Offset
        size_t Cut;        // bytes cut off the end
    };
    const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // For "cut short" the size field is lowered by the same 8 bytes, so it agrees with the file
    // and only the records running past the end are left to refuse. Code 9 written over the space
    // comes after the line feed's 10 and breaks the order. Offset 48 lies inside the file but
    // points at the glyph records instead of the kerning.
    const SCase cases[] = {
        {"wrong magic", 0, "FNT\x01", 0},
        {"size field differs from the file", 4, u32(uint32_t(good.size() + 4)), 0},
        {"cut short", 4, u32(uint32_t(good.size() - 8)), 8},
        {"shorter than a header", 0, "", good.size() - 20},
        {"glyph count past the end", 44, u32(1000), 0},
        {"negative glyph count", 44, u32(uint32_t(-1)), 0},
        {"codes out of order", 48 + 36, std::string("\x09\x00", 2), 0},
        {"kerning offset past the end", vGlyph + 32, u32(uint32_t(good.size())), 0},
        {"kerning offset inside the glyphs", vGlyph + 32, u32(48), 0},
        {"kerning count too large", vGlyph + 28, u32(1000), 0},
        {"negative kerning count", vGlyph + 28, u32(uint32_t(-3)), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string bad = good;
        // As many bytes are inserted as are overwritten, so the length changes only through the
        // cut. The case shorter than a header keeps 20 of the 48 bytes.
        bad.replace(c.Offset, c.Bytes.size(), c.Bytes);
        bad.resize(bad.size() - c.Cut);
        // Aligned, as a block in memory is.
        std::unique_ptr<uint32_t[]> copy = AllocateFontBlock(static_cast<uint32_t>(bad.size()));
        std::memcpy(copy.get(), bad.data(), bad.size());
        EXPECT_FALSE(CheckFontBlock(copy.get(), static_cast<uint32_t>(bad.size()), problem));
    }
}

} // namespace
} // namespace kt::graphics
