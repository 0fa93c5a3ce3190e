/*
 * Runs the font generator on a real font and checks the picture and the XML properties file it
 * writes, both for their values and by laying text out from them. Three parser callbacks fill one
 * ParsedFont from the XML, and the fixture makes a single 16 pixel font that its tests share and
 * only read. Expected drawings and kerning come from FreeType through FreeTypeFace, apart from the
 * tool's own output. The tests outside the fixture run the tool with their own options, including
 * a table of bad inputs that must leave no output behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ToolTestSupport.h"
#include "core/text/Utf.h"
#include "core/xml/XmlParser.h"
#include "tools/common/FreeTypeFace.h"
#include "tools/fontgen/CharacterSet.h"
#include "tools/imagegen/TextPainter.h"

namespace kt::tools::testing {
namespace {

// One Char record. The rectangle is half-open: x2 and y2 are the first column and row outside the
// picture, so x1 10 and x2 18 mean 8 columns, 10 to 17. The picture includes the font's padding,
// which is why placing it has to step back by the left padding.
struct ParsedChar {
    char16_t code = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int advance = 0;
    int topOffset = 0;
};

// What the game reads from a font properties file: the Font attributes, the Char
// records and the Pair values.
struct ParsedFont {
    std::map<std::string, std::string> font;
    std::map<char16_t, ParsedChar> chars;
    // The key is the two characters in reading order, the preceding one first, as the layout test
    // builds it for its lookup.
    std::map<std::u16string, int> pairs;
    std::map<std::string, std::string> current; // attributes of the element being read
    std::string element;

    int FontValue(const std::string& name) const { return std::stoi(font.at(name)); }
};

std::string Str(const core::XmlPiece& piece)
{
    return std::string(piece.data, piece.length);
}

void OnStart(void* c, core::XmlStackEntry* stack, int depth)
{
    auto& f = *static_cast<ParsedFont*>(c);
    f.element = Str(stack[depth].name);
    // Without this, an attribute of the previous element would seem to belong to this one.
    f.current.clear();
}

void OnAttribute(void* c, core::XmlStackEntry*, int, core::XmlPiece name, core::XmlPiece value, bool)
{
    static_cast<ParsedFont*>(c)->current[Str(name)] = Str(value);
}

// Turns the collected attributes into a record. It relies on running after the element's
// attributes and before the next OnStart, which clears them. The ASSERT macros return from this
// callback only: the failure shows in the test result, not in what ParseFontFile returns.
void OnTagEnd(void* c, core::XmlStackEntry*, int)
{
    auto& f = *static_cast<ParsedFont*>(c);
    if (f.element == "Font") {
        f.font = f.current;
    } else if (f.element == "Char") {
        ParsedChar ch;
        const std::u16string code = core::Utf8ToWide(f.current.at("Code"));
        // Code must be exactly one UTF-16 unit; a character beyond U+FFFF would be a surrogate
        // pair of size 2 and fail here.
        ASSERT_EQ(code.size(), 1u) << f.current.at("Code");
        ch.code = code[0];
        ASSERT_EQ(std::sscanf(f.current.at("Rect").c_str(), "%d %d %d %d", &ch.x1, &ch.y1, &ch.x2, &ch.y2), 4);
        ch.advance = std::stoi(f.current.at("Width"));
        ch.topOffset = std::stoi(f.current.at("TopOffset"));
        // emplace leaves an existing entry alone and returns false, so a character written twice
        // is reported rather than silently replaced.
        EXPECT_TRUE(f.chars.emplace(ch.code, ch).second) << "twice: " << f.current.at("Code");
    } else if (f.element == "Pair") {
        f.pairs[core::Utf8ToWide(f.current.at("Chars"))] = std::stoi(f.current.at("Value"));
    }
}

bool ParseFontFile(const fs::path& path, ParsedFont& font)
{
    const std::string text = ReadDiskFile(path);
    return core::ParseXml(text.data(), static_cast<uint32_t>(text.size()), &font, OnStart, OnAttribute,
                          OnTagEnd, nullptr, nullptr);
}

class FontGenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new TempFolder();
        s_Run = RunFontGenTool({"--font", kDejaVuSans, "--size", "16", "--name", "sans16", "--out-dir",
                                s_Folder->Path().string()});
        // The outcomes are stored rather than asserted here. SetUp asserts them before each test,
        // the exit code first, so that a failed run is told by the tool's own message and not by a
        // missing file.
        s_ReadPicture = ReadPng(*s_Folder / "sans16.png", s_Picture);
        s_ParsedFile = ParseFontFile(*s_Folder / "sans16.xml", s_Font);
    }
    static void TearDownTestSuite()
    {
        delete s_Folder;
        s_Folder = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the picture
    // and the font without checking them again.
    void SetUp() override
    {
        ASSERT_EQ(s_Run.exitCode, 0) << s_Run.err;
        ASSERT_TRUE(s_ReadPicture);
        ASSERT_TRUE(s_ParsedFile);
    }

    static TempFolder* s_Folder;
    static ToolRun s_Run;
    static RgbaImage s_Picture;
    static bool s_ReadPicture;
    static ParsedFont s_Font;
    static bool s_ParsedFile;
};

TempFolder* FontGenTest::s_Folder = nullptr;
ToolRun FontGenTest::s_Run;
RgbaImage FontGenTest::s_Picture;
bool FontGenTest::s_ReadPicture = false;
ParsedFont FontGenTest::s_Font;
bool FontGenTest::s_ParsedFile = false;

TEST_F(FontGenTest, EveryRequestedCharacterHasAGlyphWithinThePictureAndTheLine)
{
    const int lineBox = s_Font.FontValue("PixHeight");
    for (const char16_t code : DefaultCharacterSet()) {
        if (code == u' ')
            continue; // the game makes the space glyph from the Space value
        const auto it = s_Font.chars.find(code);
        ASSERT_NE(it, s_Font.chars.end()) << "no glyph for " << static_cast<int>(code);
        const ParsedChar& c = it->second;
        EXPECT_TRUE(0 <= c.x1 && c.x1 <= c.x2 && c.x2 <= s_Picture.Width()) << static_cast<int>(code);
        EXPECT_TRUE(0 <= c.y1 && c.y1 <= c.y2 && c.y2 <= s_Picture.Height()) << static_cast<int>(code);
        EXPECT_GE(c.topOffset, 0);
        // The glyph picture, padding included, has to end inside the line: with a top offset of 4
        // and a height of 15, PixHeight must be at least 19.
        EXPECT_LE(c.topOffset + (c.y2 - c.y1), lineBox) << static_cast<int>(code);
        EXPECT_GT(c.advance, 0) << static_cast<int>(code);
    }
    EXPECT_EQ(s_Font.chars.size(), DefaultCharacterSet().size() - 1);
    EXPECT_EQ(s_Font.FontValue("Version"), 2);
    EXPECT_GT(s_Font.FontValue("Space"), 0);
}

TEST_F(FontGenTest, GlyphPicturesDoNotOverlapAndNoInkLiesOutsideThem)
{
    // One byte per pixel, row by row: pixel (x, y) is at y * width + x. The first glyph picture
    // that covers a pixel sets it to 1, so finding a 1 means that a second picture claims it too.
    std::vector<uint8_t> owner(static_cast<size_t>(s_Picture.Width()) * s_Picture.Height(), 0);
    for (const auto& [code, c] : s_Font.chars) {
        for (int y = c.y1; y < c.y2; ++y) {
            for (int x = c.x1; x < c.x2; ++x) {
                uint8_t& o = owner[static_cast<size_t>(y) * s_Picture.Width() + x];
                ASSERT_EQ(o, 0) << "pictures overlap at " << x << "," << y;
                o = 1;
            }
        }
    }
    int stray = 0;
    for (int y = 0; y < s_Picture.Height(); ++y) {
        for (int x = 0; x < s_Picture.Width(); ++x) {
            if (!owner[static_cast<size_t>(y) * s_Picture.Width() + x] && s_Picture.Get(x, y).a != 0)
                ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
    // Padding 1: the picture's border rows and columns stay clear for filtering.
    const ParsedChar& m = s_Font.chars.at(u'M');
    for (int x = m.x1; x < m.x2; ++x) {
        EXPECT_EQ(s_Picture.Get(x, m.y1).a, 0);
        EXPECT_EQ(s_Picture.Get(x, m.y2 - 1).a, 0);
    }
    EXPECT_EQ(s_Picture.Get(m.x2 - 1, m.y1 + 5).a, 0);
}

// Lays the text out as the game does (picture left = pen - left padding, top = line top
// + top offset, kerning of the preceding character before each glyph) and compares it
// with FreeType drawing the same text straight onto a picture at the same baseline.
TEST_F(FontGenTest, TextLaidOutFromTheFileMatchesFreeTypeRendering)
{
    const std::u16string text = u"AVToW\u00E4g\u20ACjy,";
    int padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    ASSERT_EQ(std::sscanf(s_Font.font.at("Padding").c_str(), "%d %d %d %d", &padLeft, &padTop, &padRight,
                          &padBottom), 4);
    // PixHeight counts the top and bottom padding, and Baseline is measured upwards from the
    // bottom of the unpadded line. With PixHeight 21, paddings of 1 and Baseline 4, the unpadded
    // height is 19 and the baseline lies 1 + 19 - 4 = 16 rows below the line top.
    const int pixelHeight = s_Font.FontValue("PixHeight") - padTop - padBottom;
    const int baselineBelowTop = padTop + pixelHeight - s_Font.FontValue("Baseline");

    const int lineX = 20;
    const int lineY = 10;
    RgbaImage fromFile(300, 60);
    int pen = 0;
    char16_t previous = 0;
    int kernedPairs = 0;
    for (const char16_t ch : text) {
        const ParsedChar& c = s_Font.chars.at(ch);
        const auto pair = s_Font.pairs.find(std::u16string{previous, ch});
        if (pair != s_Font.pairs.end()) {
            pen += pair->second;
            ++kernedPairs;
        }
        // The stored picture begins padLeft columns before the pen position. At pen 0 and a left
        // padding of 1 it starts at column 19, which puts the unpadded part at column 20.
        const int left = lineX + pen - padLeft;
        const int top = lineY + c.topOffset;
        for (int y = c.y1; y < c.y2; ++y) {
            for (int x = c.x1; x < c.x2; ++x)
                fromFile.Blend(left + x - c.x1, top + y - c.y1, {255, 255, 255, 255}, s_Picture.Get(x, y).a / 255.0f);
        }
        // The pen step is Width plus the font-wide SymbolGap; kerning is not part of it but is
        // added once the next character is known.
        pen += c.advance + s_Font.FontValue("SymbolGap");
        previous = ch;
    }
    EXPECT_GE(kernedPairs, 2) << "the text should exercise kerning";

    std::string error;
    auto face = FreeTypeFace::Open(kDejaVuSans, error);
    ASSERT_TRUE(face) << error;
    ASSERT_TRUE(face->SetPixelSize(16, error));
    const int faceAscender = face->Metrics().ascender;
    RgbaImage direct(300, 60);
    // DrawTextLine is given the top of the line, from which the face's ascender leads down to the
    // baseline. Subtracting the ascender puts both drawings on the same baseline, at lineY +
    // baselineBelowTop.
    ASSERT_TRUE(DrawTextLine(direct, *face, 16, core::WideToUtf8(text), lineX,
                             lineY + baselineBelowTop - faceAscender, false, {255, 255, 255, 255}, error));
    int differing = 0;
    int ink = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 300; ++x) {
            differing += fromFile.Get(x, y) != direct.Get(x, y);
            ink += direct.Get(x, y).a != 0;
        }
    }
    // Two blank pictures would also agree, so the direct drawing must hold a real amount of ink.
    EXPECT_GT(ink, 100);
    EXPECT_EQ(differing, 0);
}

TEST(FontGen, KerningPairsMatchTheFontsKerning)
{
    TempFolder folder;
    const ToolRun run = RunFontGenTool({"--font", kDejaVuSans, "--size", "32", "--name", "k", "--out-dir",
                                        folder.Path().string(), "--charset", "0x41-0x5A,0x61-0x7A"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ParsedFont font;
    ASSERT_TRUE(ParseFontFile(folder / "k.xml", font));
    std::string error;
    auto face = FreeTypeFace::Open(kDejaVuSans, error);
    ASSERT_TRUE(face && face->SetPixelSize(32, error)) << error;
    ASSERT_FALSE(font.pairs.empty());
    EXPECT_LT(font.pairs.at(u"AV"), 0);
    for (const auto& [chars, value] : font.pairs)
        EXPECT_EQ(value, face->Kerning(chars[0], chars[1])) << core::WideToUtf8(chars);
    // Every pair with kerning is written, and only pairs of the set.
    auto inSet = [](char16_t c) { return c <= 0x5A || c >= 0x61; };
    // 0x41 to 0x7A also spans the six codes 0x5B to 0x60 between Z and a; inSet drops them,
    // leaving 52 by 52 pairs. The values were compared above, so the count is what catches a
    // missing pair, or one written although its kerning is 0.
    int expected = 0;
    for (char16_t a = 0x41; a <= 0x7A; ++a) {
        for (char16_t b = 0x41; b <= 0x7A; ++b)
            expected += inSet(a) && inSet(b) && face->Kerning(a, b) != 0;
    }
    EXPECT_EQ(static_cast<int>(font.pairs.size()), expected);
}

TEST(FontGen, CharacterSetOptionsChooseTheGlyphs)
{
    TempFolder folder;
    // U+4E00 is not in the font: a warning, and the rest is made.
    const ToolRun run = RunFontGenTool({"--font", kDejaVuSans, "--size", "12", "--name", "few", "--out-dir",
                                        (folder / "deep/er").string(), "--charset", "U+0043, 65-66,0x7F-0x9F",
                                        "--extra-chars", "\xC3\xA9\xE2\x82\xAC\xE4\xB8\x80", "--padding", "0"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("no glyph for U+4E00"), std::string::npos) << run.err;
    ParsedFont font;
    ASSERT_TRUE(ParseFontFile(folder / "deep/er/few.xml", font));
    // The map is ordered by code, so the letters come out ascending whatever the order of the
    // options. The list mixes U+, decimal and 0x notations, and 0x7F-0x9F adds no glyph.
    std::u16string codes;
    for (const auto& entry : font.chars)
        codes += entry.first;
    EXPECT_EQ(codes, u"ABC\u00E9\u20AC");
    // Compares from the first space on, leaving out the left padding: "0 0 0 0" and "1 0 0 0" both
    // pass. With no space in the value, substr throws.
    EXPECT_EQ(font.font.at("Padding").substr(font.font.at("Padding").find(' ')), " 0 0 0");
}

struct BadFontRun {
    const char* what;
    std::vector<std::string> args; // "FOLDER" becomes the output folder
    // 1 for a font that cannot be used, 2 for a command line that is refused.
    int exitCode;
    std::string message;
};

TEST(FontGen, BadInputFailsWithAMessageAndWritesNothing)
{
    TempFolder folder;
    WriteDiskFile(folder / "not-a-font.ttf", "this is not a font\n");
    WriteDiskFile(folder / "empty.ttf", "");
    fs::create_directory(folder / "folder.ttf");
    const std::string notFont = (folder / "not-a-font.ttf").string();
    const std::string empty = (folder / "empty.ttf").string();
    const std::string folderFont = (folder / "folder.ttf").string();
    const BadFontRun cases[] = {
        {"missing font", {"--font", "/nonexistent/font.ttf", "--size", "16", "--name", "x"}, 1,
         "cannot open font '/nonexistent/font.ttf': No such file"},
        {"not a font", {"--font", notFont, "--size", "16", "--name", "x"}, 1,
         "cannot read font '" + notFont + "': unknown file format"},
        {"empty font", {"--font", empty, "--size", "16", "--name", "x"}, 1,
         "cannot read font '" + empty + "': it is empty"},
        {"folder font", {"--font", folderFont, "--size", "16", "--name", "x"}, 1,
         "cannot read font '" + folderFont + "': it is a folder"},
        {"no size", {"--font", kDejaVuSans, "--name", "x"}, 2, "missing --size"},
        {"size zero", {"--font", kDejaVuSans, "--size", "0", "--name", "x"}, 2, "--size"},
        {"size text", {"--font", kDejaVuSans, "--size", "16px", "--name", "x"}, 2, "--size"},
        {"size too big", {"--font", kDejaVuSans, "--size", "300", "--name", "x"}, 2, "--size"},
        {"bad padding", {"--font", kDejaVuSans, "--size", "16", "--name", "x", "--padding", "-1"}, 2, "--padding"},
        {"name with folder", {"--font", kDejaVuSans, "--size", "16", "--name", "a/b"}, 2, "--name"},
        {"backward range", {"--font", kDejaVuSans, "--size", "16", "--name", "x", "--charset", "90-65"}, 2,
         "runs backwards"},
        {"beyond 16 bits", {"--font", kDejaVuSans, "--size", "16", "--name", "x", "--charset", "0x1F600"}, 2,
         "beyond U+FFFF"},
        {"not a code", {"--font", kDejaVuSans, "--size", "16", "--name", "x", "--charset", "65,,66"}, 2,
         "empty item"},
        {"emoji extra", {"--font", kDejaVuSans, "--size", "16", "--name", "x", "--extra-chars", "\xF0\x9F\x98\x80"},
         2, "beyond U+FFFF"},
        {"unknown option", {"--font", kDejaVuSans, "--size", "16", "--name", "x", "--colour", "red"}, 2,
         "unknown option '--colour'"},
        {"option without value", {"--font", kDejaVuSans, "--size", "16", "--name"}, 2, "needs a value"},
    };
    for (const BadFontRun& c : cases) {
        // --out-dir goes in front so that the last case really ends with a bare --name; anything
        // appended would stand where its value belongs.
        std::vector<std::string> args = {"--out-dir", folder.Path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = RunFontGenTool(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_FALSE(fs::exists(folder / "x.png")) << c.what;
        EXPECT_FALSE(fs::exists(folder / "x.xml")) << c.what;
    }
}

} // namespace
} // namespace kt::tools::testing
