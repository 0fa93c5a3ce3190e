/*
 * Pins the text layout down to the pixel through three queries of CTextRender: where a character's
 * cell lies, which character a point hits, and how large a text is. The table test places whole
 * texts and compares each character's corner, and the round trip feeds cells back into the hit
 * test under several alignments. Other tests cover characters without glyphs, kerning, points that
 * hit nothing, metrics near the int range and refused arguments. The expected numbers follow from
 * the font of LayoutFontXml: most letters take 7 pixels with their gap, a space 5, and lines stand
 * 13 apart.
 */
#include "../GraphicsTestSupport.h"
#include "TextTestSupport.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"

#include <climits>
#include <map>

// The layout as every module sees it, without a device: line breaking, alignment,
// justification, kerning, and caret cells and hit tests that agree with each other.
namespace kt::graphics {
namespace {

using test::STestFont;

constexpr int LineStep = 13;   // pixel height 10 + line gap 3
constexpr int LineHeight = 14; // pixel height 10 + padding 2 + 2

struct SPlaced {
    char16_t Code;
    int X;
    int Y;
};

class TextLayoutTest : public ::testing::Test {
protected:
    // Every character's cell, relative to the layout rectangle.
    std::vector<SPlaced> Place(const std::u16string& text, const core::CRect& rect, uint32_t flags)
    {
        std::vector<SPlaced> placed;
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            core::CRect cell;
            // The 0 before the index is the text length, and 0 stands for the whole text up to its
            // terminator. This is an EXPECT because an ASSERT cannot be used in a function that
            // returns a value; after a failure the cell is still added, which keeps placed in step
            // with text.
            EXPECT_TRUE(Render.GetCharRect(&Font.Font, text.c_str(), rect, flags, 0, i, cell)) << i;
            // Cells come back with the rectangle's origin added, so it is taken off to let the
            // table list plain offsets.
            placed.push_back({text[i], cell.X - rect.X, cell.Y - rect.Y});
        }
        return placed;
    }

    STestFont Font{test::LayoutFontXml(), 256, 64};
    CTextRender Render;
};

// One line of the expected layout: its characters (the line feed or the whitespace of
// a wrap included), each character's x, and the line's y.
struct SLineExpect {
    std::u16string Chars;
    std::vector<int> X;
    int Y;
};

struct SLayoutCase {
    const char* Name;
    std::u16string Text;
    int Width;
    int Height;
    uint32_t Flags;
    std::vector<SLineExpect> Lines;
};

// GoogleTest finds this by its name and prints the case's name in failures instead of the bytes of
// the struct.
void PrintTo(const SLayoutCase& c, std::ostream* out)
{
    *out << c.Name;
}

class TextLayoutTableTest : public TextLayoutTest, public ::testing::WithParamInterface<SLayoutCase> {};

TEST_P(TextLayoutTableTest, CharactersLandWhereTheLayoutPutsThem)
{
    const SLayoutCase& c = GetParam();
    // With an origin away from zero, a layout that forgets to add it or adds it twice misses the
    // expected offsets.
    const core::CRect rect(40, 30, c.Width, c.Height);
    const std::vector<SPlaced> placed = Place(c.Text, rect, c.Flags);
    size_t next = 0;
    for (const SLineExpect& line : c.Lines) {
        for (size_t i = 0; i < line.Chars.size(); ++i, ++next) {
            // Stops before an index past placed. The check after the loops catches the opposite, a
            // case that lists too few characters.
            ASSERT_LT(next, placed.size());
            SCOPED_TRACE("character " + std::to_string(next));
            EXPECT_EQ(placed[next].Code, line.Chars[i]);
            EXPECT_EQ(placed[next].X, line.X[i]);
            EXPECT_EQ(placed[next].Y, line.Y);
        }
    }
    EXPECT_EQ(next, placed.size());
}

// Some of the sums: "a a a" takes 3 * 7 + 2 * 5 = 31 of 40 pixels, so justifying widens both
// spaces by (40 - 31) / 2 = 4, drops the odd pixel and moves the second a from 12 to 16. Centring
// aa in 19 gives (19 - 14) / 2 = 2, and aligning it right gives 5. Two lines count as 26 high, so
// in a height of 40 they start at 7 in the middle and at 14 at the bottom. In AVX, V stands at 8 +
// 1 - 2 = 7 and X at 7 + 9 = 16.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TextLayoutTableTest,
    ::testing::Values(
        SLayoutCase{"OneLineLeft", u"aa aa", 100, 0, 0, {{u"aa aa", {0, 7, 14, 19, 26}, 0}}},
        SLayoutCase{"WrapAtTheLastSpace", u"aaa aaa", 30, 0, TextWordWrap,
                    {{u"aaa ", {0, 7, 14, 21}, 0}, {u"aaa", {0, 7, 14}, LineStep}}},
        // A word wider than the rectangle breaks after the character that reached the width.
        SLayoutCase{"LongWordBreaksAfterTheCharacterReachingTheWidth", u"aaaaaaaa", 20, 0, TextWordWrap,
                    {{u"aaa", {0, 7, 14}, 0}, {u"aaa", {0, 7, 14}, LineStep}, {u"aa", {0, 7}, 2 * LineStep}}},
        // The space at the break is not counted: the line ends exactly at the right edge.
        SLayoutCase{"RightAlignedWrappedLineEndsAtTheEdge", u"aa aa", 19, 0, TextWordWrap | TextAlignRight,
                    {{u"aa ", {5, 12, 19}, 0}, {u"aa", {5, 12}, LineStep}}},
        SLayoutCase{"CentredWrapped", u"aa aa", 19, 0, TextWordWrap | TextAlignCentre,
                    {{u"aa ", {2, 9, 16}, 0}, {u"aa", {2, 9}, LineStep}}},
        SLayoutCase{"CentredOverWideLineStartsAtZero", u"aaaaaa", 20, 0, TextAlignCentre,
                    {{u"aaaaaa", {0, 7, 14, 21, 28, 35}, 0}}},
        SLayoutCase{"RightAlignedOverWideLineStartsAtZero", u"aaaaaa", 20, 0, TextAlignRight,
                    {{u"aaaaaa", {0, 7, 14, 21, 28, 35}, 0}}},
        SLayoutCase{"LineFeedEndsTheLine", u"ab\ncd", 100, 0, 0, {{u"ab\n", {0, 7, 14}, 0}, {u"cd", {0, 7}, LineStep}}},
        SLayoutCase{"NarrowGlyphs", u"mim", 100, 0, 0, {{u"mim", {0, 10, 14}, 0}}},
        SLayoutCase{"JustifyWidensTheSpaces", u"a a a", 40, 0, TextJustify, {{u"a a a", {0, 7, 16, 23, 32}, 0}}},
        SLayoutCase{"JustifyLeavesTwoWordsAlone", u"a a", 40, 0, TextJustify, {{u"a a", {0, 7, 12}, 0}}},
        SLayoutCase{"JustifyWidensALastLineOfThreeWords", u"a a a a a a", 40, 0, TextWordWrap | TextJustify,
                    {{u"a a a ", {0, 7, 16, 23, 32, 39}, 0}, {u"a a a", {0, 7, 16, 23, 32}, LineStep}}},
        SLayoutCase{"MiddleOfTheRectangle", u"aa", 20, 40, TextAlignCentre | TextAlignMiddle, {{u"aa", {3, 10}, 13}}},
        // A trailing line feed counts one more, empty line: (40 - 2 * 13) / 2.
        SLayoutCase{"TrailingLineFeedCountsWhenCentring", u"a\n", 100, 40, TextAlignMiddle, {{u"a\n", {0, 7}, 7}}},
        SLayoutCase{"Bottom", u"a\na", 100, 40, TextAlignBottom, {{u"a\n", {0, 7}, 14}, {u"a", {0}, 27}}},
        SLayoutCase{"BottomOfATooSmallRectangleStartsAtTheTop", u"a\na\na", 100, 20, TextAlignBottom,
                    {{u"a\n", {0, 7}, 0}, {u"a\n", {0, 7}, LineStep}, {u"a", {0}, 2 * LineStep}}},
        SLayoutCase{"KerningPairMovesTheSecondGlyph", u"AVX", 100, 0, 0, {{u"AVX", {0, 7, 16}, 0}}},
        SLayoutCase{"KerningIsOrdered", u"VA", 100, 0, 0, {{u"VA", {0, 9}, 0}}},
        SLayoutCase{"ZeroWidthWrapsEveryCharacter", u"ab", 0, 0, TextWordWrap,
                    {{u"a", {0}, 0}, {u"b", {0}, LineStep}}},
        // The width compares unsigned: a negative width never wraps, and alignment
        // offsets below zero count as zero.
        SLayoutCase{"NegativeWidthNeverWraps", u"aa aa", -5, 0, TextWordWrap | TextAlignRight,
                    {{u"aa aa", {0, 7, 14, 19, 26}, 0}}}),
    [](const ::testing::TestParamInfo<SLayoutCase>& info) { return std::string(info.param.Name); });

TEST_F(TextLayoutTest, CharacterWithoutGlyphTakesTheCellOfTheNextVisitedGlyph)
{
    const core::CRect rect(0, 0, 100, 0);
    // Split into two literals because a hex escape takes in every hex digit that follows it, and b
    // is one.
    const std::u16string text = u"a\x01" u"b\x01";
    core::CRect cell;
    ASSERT_TRUE(Render.GetCharRect(&Font.Font, text.c_str(), rect, 0, 0, 1, cell));
    // This is the cell of b: one advance in, 6 wide without the symbol gap, and 10 high without
    // the padding.
    EXPECT_EQ(cell, core::CRect(7, 0, 6, 10));
    // None after it: the last visited glyph before it.
    ASSERT_TRUE(Render.GetCharRect(&Font.Font, text.c_str(), rect, 0, 0, 3, cell));
    EXPECT_EQ(cell, core::CRect(7, 0, 6, 10));
    // A line feed is visited.
    ASSERT_TRUE(Render.GetCharRect(&Font.Font, u"a\x01\nb", rect, 0, 0, 1, cell));
    EXPECT_EQ(cell, core::CRect(7, 0, 0, 10));
}

// A letter of a translation that the font lacks is left out of the text, and the log
// names the font, the letter and the text once, however often the text is laid out;
// control characters are no letters.
TEST_F(TextLayoutTest, CharacterWithoutGlyphIsToldOncePerFontAndCharacter)
{
    // Has to exist before the first layout, since a message that comes only once would otherwise
    // be missed.
    const test::CLogCapture log;
    Font.Font.SetName(core::CNameString88("test"));
    const core::CRect rect(0, 0, 100, 0);
    core::CPoint size;
    // The second text repeats the missing letter of the first, so it must not be named in the log;
    // the third brings a new letter.
    for (const char16_t* text : {u"s\u0153ur", u"c\u0153ur\x01", u"ab\u00e7"})
        for (int pass = 0; pass < 2; ++pass)
            ASSERT_TRUE(Render.MeasureText(&Font.Font, text, rect, 0, 0, size));
    const std::string told = log.Text();
    const std::string oe = "[font][2]: Font 'test' has no glyph for \"\u0153\" (U+0153): it is left out of \"s\u0153ur\"";
    const std::string cedilla = "[font][2]: Font 'test' has no glyph for \"\u00e7\" (U+00E7): it is left out of \"ab\u00e7\"";
    EXPECT_NE(told.find(oe), std::string::npos) << told;
    EXPECT_NE(told.find(cedilla), std::string::npos) << told;
    EXPECT_EQ(told.find("c\u0153ur"), std::string::npos) << told;
    EXPECT_EQ(told.find("U+0001"), std::string::npos) << told;
    // Another font is told on its own.
    STestFont other{test::LayoutFontXml(), 256, 64};
    other.Font.SetName(core::CNameString88("other"));
    ASSERT_TRUE(Render.MeasureText(&other.Font, u"c\u0153ur", rect, 0, 0, size));
    EXPECT_NE(log.Text().find("Font 'other' has no glyph for \"\u0153\" (U+0153): it is left out of \"c\u0153ur\""),
              std::string::npos)
        << log.Text();
}

TEST_F(TextLayoutTest, CharRectOfEmptyTextAndOutOfRangeIndex)
{
    core::CRect cell(1, 2, 3, 4);
    ASSERT_TRUE(Render.GetCharRect(&Font.Font, u"", core::CRect(25, 35, 100, 100), 0, 0, 0, cell));
    // An empty text still has a caret place at index 0: the rectangle's corner, with no size.
    EXPECT_EQ(cell, core::CRect(25, 35, 0, 0));
    cell = core::CRect(1, 2, 3, 4);
    EXPECT_FALSE(Render.GetCharRect(&Font.Font, u"ab", core::CRect(), 0, 0, 2, cell));
    EXPECT_FALSE(Render.GetCharRect(&Font.Font, u"ab", core::CRect(), 0, 0, -1, cell));
    EXPECT_FALSE(Render.GetCharRect(&Font.Font, u"abc", core::CRect(), 0, 2, 2, cell)) << "past the given length";
    EXPECT_EQ(cell, core::CRect(1, 2, 3, 4));
}

// The three kinds of answer agree about a kerned pair: it stands two pixels closer.
TEST_F(TextLayoutTest, KerningAgreesInCaretMeasureAndHitTest)
{
    const core::CRect rect(0, 0, 200, 0);
    core::CRect kerned;
    core::CRect plain;
    ASSERT_TRUE(Render.GetCharRect(&Font.Font, u"AVa", rect, 0, 0, 2, kerned));
    ASSERT_TRUE(Render.GetCharRect(&Font.Font, u"AXa", rect, 0, 0, 2, plain));
    // The a stands at 7 + 9 = 16 after the kerned pair and at 9 + 9 = 18 after AX.
    EXPECT_EQ(kerned.X, plain.X - 2);

    core::CPoint kernedSize;
    core::CPoint plainSize;
    ASSERT_TRUE(Render.MeasureText(&Font.Font, u"AV", rect, 0, 0, kernedSize));
    ASSERT_TRUE(Render.MeasureText(&Font.Font, u"AX", rect, 0, 0, plainSize));
    EXPECT_EQ(kernedSize.X, plainSize.X - 2);
    EXPECT_EQ(kernedSize.X, Font.Font.GetTextWidth(u"AV"));

    // The first x that hits the third character.
    const auto firstHitOfThird = [&](const char16_t* text) {
        // Walks along the line pixel by pixel in the nearest mode. The gap pixel before the third
        // cell, 17 for AXa, has to go to the second character, or the first hit would come before
        // the cell's left edge. The result is -1 if no x hits.
        for (int x = 0; x < 40; ++x) {
            int index = -2;
            bool left = false;
            bool upper = false;
            EXPECT_TRUE(Render.HitTest(&Font.Font, text, rect, 0, 0, core::CPoint(x, 5), false, index, left, upper));
            if (index == 2)
                return x;
        }
        return -1;
    };
    EXPECT_EQ(firstHitOfThird(u"AVa"), kerned.X);
    EXPECT_EQ(firstHitOfThird(u"AXa"), plain.X);
}

struct SRoundTrip {
    const char* Name;
    uint32_t Flags;
};

class TextRoundTripTest : public TextLayoutTest, public ::testing::WithParamInterface<SRoundTrip> {};

// Pointing inside a character's cell finds that character, in both modes, with the
// halves telling where in the cell the point lies.
TEST_P(TextRoundTripTest, HitTestFindsTheCharacterOfEveryCell)
{
    const std::u16string text = u"the quick brown fox jumps over\nthe lazy dog and its mime";
    const core::CRect rect(17, 23, 90, 120);
    const uint32_t flags = GetParam().Flags;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        // The cell of a line feed has no width, so there is no pixel inside it to point at.
        if (text[i] == u'\n')
            continue;
        SCOPED_TRACE("character " + std::to_string(i));
        core::CRect cell;
        ASSERT_TRUE(Render.GetCharRect(&Font.Font, text.c_str(), rect, flags, 0, i, cell));
        // HitTest takes points relative to the rectangle's corner, while the cell comes back with
        // that corner added.
        const int x = cell.X - rect.X;
        const int y = cell.Y - rect.Y;
        struct SPoint {
            core::CPoint At;
            bool Left;
            bool Upper;
        };
        // The first point lies on the left edge in the upper half, the second on the last column
        // in the lower half; x + cell.Width would already be outside the cell.
        const SPoint points[] = {{{x, y + 5}, true, true}, {{x + cell.Width - 1, y + 9}, false, false}};
        for (const SPoint& p : points) {
            for (const bool exact : {true, false}) {
                // The outputs start with values that no right answer has, so one left unwritten
                // fails the checks below.
                int index = -2;
                bool left = !p.Left;
                bool upper = !p.Upper;
                ASSERT_TRUE(Render.HitTest(&Font.Font, text.c_str(), rect, flags, 0, p.At, exact, index, left, upper));
                EXPECT_EQ(index, i) << "exact " << exact << " at " << p.At.X << "," << p.At.Y;
                EXPECT_EQ(left, p.Left);
                EXPECT_EQ(upper, p.Upper);
            }
        }
    }
}

// Each set of flags names at most one horizontal and one vertical alignment, because the layout
// refuses combinations.
INSTANTIATE_TEST_SUITE_P(Alignments, TextRoundTripTest,
                         ::testing::Values(SRoundTrip{"Left", 0}, SRoundTrip{"Wrapped", TextWordWrap},
                                           SRoundTrip{"WrappedCentred", TextWordWrap | TextAlignCentre},
                                           SRoundTrip{"WrappedRight", TextWordWrap | TextAlignRight},
                                           SRoundTrip{"WrappedJustified", TextWordWrap | TextJustify},
                                           SRoundTrip{"WrappedMiddle", TextWordWrap | TextAlignMiddle},
                                           SRoundTrip{"RightBottom", TextAlignRight | TextAlignBottom}),
                         [](const ::testing::TestParamInfo<SRoundTrip>& info) { return std::string(info.param.Name); });

TEST_F(TextLayoutTest, NearestHitOnTheLineOfThePoint)
{
    const core::CRect rect(0, 0, 200, 0);
    int index = 0;
    bool left = false;
    bool upper = false;
    // Right of the end of the first line: its last character.
    ASSERT_TRUE(Render.HitTest(&Font.Font, u"ab\nabcd", rect, 0, 0, core::CPoint(25, 3), false, index, left, upper));
    EXPECT_EQ(index, 2) << "the line feed, at x 14, is nearest";
    ASSERT_TRUE(Render.HitTest(&Font.Font, u"ab\nabcd", rect, 0, 0, core::CPoint(60, LineStep + 3), false, index,
                               left, upper));
    // The second line starts at index 3, so 6 is its d, whose cell covers 21 to 26; x 60 lies
    // beyond its right half.
    EXPECT_EQ(index, 6);
    EXPECT_FALSE(left);
    // Exact finds nothing there.
    ASSERT_TRUE(Render.HitTest(&Font.Font, u"ab\nabcd", rect, 0, 0, core::CPoint(60, LineStep + 3), true, index,
                               left, upper));
    // Finding nothing is an answer too: the call returns true with index -1, whereas refused
    // arguments return false and leave index alone.
    EXPECT_EQ(index, -1);
}

TEST_F(TextLayoutTest, PointBetweenTwoLineBandsFindsNothing)
{
    // Line gap 10 is more than the padding above and below together (4): the bands
    // [0, 14] and [20, 34] leave a gap.
    STestFont spaced(test::LayoutFontXml(10), 256, 64);
    // The second line starts at 10 + 10 = 20. With the usual line gap of 3 the bands are [0, 14]
    // and [13, 27], which overlap and leave no such hole.
    int index = 0;
    bool left = false;
    bool upper = false;
    ASSERT_TRUE(Render.HitTest(&spaced.Font, u"ab\nab", core::CRect(0, 0, 100, 0), 0, 0, core::CPoint(3, 17), false,
                               index, left, upper));
    // Even the nearest mode needs the point to be within some line's band.
    EXPECT_EQ(index, -1);
    ASSERT_TRUE(Render.HitTest(&spaced.Font, u"ab\nab", core::CRect(0, 0, 100, 0), 0, 0, core::CPoint(3, 21), false,
                               index, left, upper));
    EXPECT_EQ(index, 3);
}

TEST_F(TextLayoutTest, MeasureIgnoresWrapAndAlignment)
{
    core::CPoint size(-1, -1);
    // The longer line's width, and one line step plus the line box.
    ASSERT_TRUE(Render.MeasureText(&Font.Font, u"ab\nabcd", core::CRect(0, 0, 10, 5),
                                   TextWordWrap | TextAlignRight | TextAlignBottom, 0, size));
    // Four letters of 7 make 28, the last gap included, and the height is 13 + 14 = 27. Wrapped at
    // 10 pixels, the text would come out narrower and taller.
    EXPECT_EQ(size, core::CPoint(28, LineStep + LineHeight));
    ASSERT_TRUE(Render.MeasureText(&Font.Font, u"", core::CRect(0, 0, 10, 5), 0, 0, size));
    EXPECT_EQ(size, core::CPoint(0, 0));
}

// Metrics near the int range (a damaged font) saturate the layout instead of wrapping
// it round.
TEST_F(TextLayoutTest, ExtremeMetricsSaturate)
{
    std::string xml = test::LayoutFontXml();
    // The counts 14 and 13 are the lengths of the replaced text, which has to match LayoutFontXml
    // letter for letter: without a match find returns npos and replace throws.
    xml.replace(xml.find("PixHeight=\"14\""), 14, "PixHeight=\"2000000000\"");
    xml.replace(xml.find("SymbolGap=\"1\""), 13, "SymbolGap=\"2000000000\"");
    const STestFont huge(xml, 256, 64);
    const std::u16string text = u"aaa aaa\naaa";
    core::CPoint size;
    ASSERT_TRUE(Render.MeasureText(&huge.Font, text.c_str(), core::CRect(0, 0, 100, 100), 0, 0, size));
    // One letter already advances by more than 2000000000, so the second passes INT_MAX,
    // 2147483647. Two lines do the same for the height.
    EXPECT_EQ(size.X, INT_MAX);
    EXPECT_EQ(size.Y, INT_MAX);
    for (const uint32_t flags : {TextWordWrap | TextJustify | TextAlignMiddle, TextAlignRight | TextAlignBottom}) {
        core::CRect cell;
        // Index 9 is the middle letter of the last line, so both the lines above it and the
        // letters before it go into its position. Only success is asked for here, not a certain
        // cell.
        ASSERT_TRUE(Render.GetCharRect(&huge.Font, text.c_str(), core::CRect(-50, -50, 100, 100), flags, 0, 9, cell));
        int index = 0;
        bool left = false;
        bool upper = false;
        // The point takes both ends of the int range, where plain int differences between it and a
        // cell could overflow as well.
        ASSERT_TRUE(Render.HitTest(&huge.Font, text.c_str(), core::CRect(0, 0, 100, 100), flags, 0,
                                   core::CPoint(INT_MAX, INT_MIN), false, index, left, upper));
    }
    EXPECT_EQ(huge.Font.GetTextWidth(text), INT_MAX);
}

TEST(TextLayoutArguments, BadFlagsAndTextAreRefusedWithTheirMessage)
{
    test::CLogCapture log;
    STestFont font(test::LayoutFontXml(), 256, 64);
    CTextRender render;
    struct SCase {
        const char16_t* Text;
        uint32_t Flags;
        const char* Message;
    };
    const SCase cases[] = {
        {u"a", TextWordWrap | TextWrapMode2, "Invalid text wrapping flags"},
        {u"a", TextWordWrap | TextWrapMode4, "Invalid text wrapping flags"},
        {u"a", TextAlignCentre | TextAlignRight, "Invalid horizontal text alignment"},
        {u"a", TextAlignLeft | TextJustify, "Invalid horizontal text alignment"},
        {u"a", TextAlignMiddle | TextAlignBottom, "Invalid vertical text alignment"},
        {nullptr, 0, "CTextRender::RenderText - invalid string pointer"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Message);
        // A refusal must come before any output is written, so the cell here and the index below
        // start with values that have to survive the call.
        core::CRect cell(9, 9, 9, 9);
        EXPECT_FALSE(render.GetCharRect(&font.Font, c.Text, core::CRect(0, 0, 50, 50), c.Flags, 0, 0, cell));
        EXPECT_EQ(cell, core::CRect(9, 9, 9, 9));
        int index = 7;
        bool left = false;
        bool upper = false;
        EXPECT_FALSE(render.HitTest(&font.Font, c.Text, core::CRect(0, 0, 50, 50), c.Flags, 0, core::CPoint(), false,
                                    index, left, upper));
        EXPECT_EQ(index, 7);
        EXPECT_TRUE(log.Contains(c.Message));
    }
    // Measuring clears the alignment before checking it.
    core::CPoint size;
    // The same pair of alignments that both other queries refused above is therefore accepted
    // here.
    EXPECT_TRUE(render.MeasureText(&font.Font, u"a", core::CRect(), TextAlignCentre | TextAlignRight, 0, size));
    // No font, or a font that never loaded.
    CFont empty;
    EXPECT_FALSE(render.MeasureText(nullptr, u"a", core::CRect(), 0, 0, size));
    EXPECT_FALSE(render.MeasureText(&empty, u"a", core::CRect(), 0, 0, size));
}

} // namespace
} // namespace kt::graphics
