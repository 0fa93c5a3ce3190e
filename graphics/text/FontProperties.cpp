/*
 * Reads a font's XML properties file into a CFontProperties record. The XML parser calls back for
 * element starts, attributes and element ends, and the callbacks share one SParse: the start marks
 * the kind of element, an attribute is applied according to that mark as soon as it is met, and
 * the end of a Char stores the glyph. The order of attributes in the file therefore matters. Pairs
 * are only collected during the parse; ApplyFontPairs turns them into kerning afterwards, when all
 * glyphs are known.
 */
#include "graphics/text/FontProperties.h"

#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "core/text/WholeNumber.h"
#include "core/xml/XmlLineCounter.h"
#include "core/xml/XmlParser.h"
#include "core/xml/XmlValueReport.h"
#include "graphics/Image.h"
#include "graphics/text/TextMath.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kt::graphics {

namespace {

enum EElement : uintptr_t { ElementOther = 0, ElementFont, ElementChar, ElementPair };

// What the callbacks carry from one to the next during a single parse.
struct SParse {
    SParse(const char* text, uint32_t length, const char* file) : Lines(text, length), File(file ? file : "") {}

    core::CXmlLineCounter Lines;
    std::string File;
    int FontLine = 0; // of the Font element
    CFontProperties* Properties = nullptr;
    uint16_t Code = 0;
    SFontGlyphProperties Glyph; // one record for the whole file: a Char keeps what it omits
    // Left by the last Chars attribute, for the Value that follows.
    std::u16string PairChars;
    std::string Value; // the attribute value, terminated
};

// The file's name matches over its own length, without regard to case.
bool NameIs(core::XmlPiece name, const char* expected)
{
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; };
    if (name.length > std::strlen(expected))
        return false;
    // A shortened name matches as well: "Pad" is taken for Padding, and so is "P", because Padding
    // is tested before PixHeight. A longer one such as "Chars" is not taken for Char.
    for (uint32_t i = 0; i < name.length; ++i) {
        if (fold(name.data[i]) != fold(expected[i]))
            return false;
    }
    return true;
}

int Integer(const std::string& text)
{
    // Makes no report about bad text, unlike LineBoxHeight.
    return static_cast<int>(core::ParseWholeNumber(text, INT_MIN, INT_MAX).Value);
}

// A real number truncated; values beyond the int range are cut to it.
int TruncatedReal(const std::string& text)
{
    // strtod gives 0 for text that does not start with a number; 7.9 becomes 7.
    return TruncateToInt(std::strtod(text.c_str(), nullptr));
}

// Up to `count` numbers of the value as "%i" reads them (fields not read keep what they
// held); the first number beyond [low, high] is said with the line given, and all are
// brought into the range.
void ReadNumbers(const SParse& parse, int line, core::XmlPiece name, const char* element, int64_t low,
                 int64_t high, int64_t* numbers, int count)
{
    // The array goes in holding the fallback values and comes out with the numbers read; a
    // negative OutOfRange means there is nothing to report.
    const core::SWholeNumberList list = core::ScanWholeNumbers(parse.Value.c_str(), low, high, numbers, count);
    if (list.OutOfRange < 0)
        return;
    core::ReportXmlValue("font", core::DescribeXmlPlace(parse.File, line), parse.Value,
                         std::string_view(name.data, name.length), element,
                         core::FormatString("made of numbers from %lld to %lld", (long long)low, (long long)high),
                         core::FormatString("%lld is used", (long long)numbers[list.OutOfRange]));
}

// The line box height: a whole number of 0 or more. Anything else is said; a negative
// number is taken as 0, and a value not read whole as what the conversion made of it.
int LineBoxHeight(const SParse& parse, core::XmlPiece name)
{
    const core::SWholeNumber number = core::ParseWholeNumber(parse.Value, 0, INT_MAX);
    const int value = static_cast<int>(number.Value);
    if (number.IsWhole())
        return value;
    core::ReportXmlValue("font", core::DescribeXmlPlace(parse.File, parse.FontLine), parse.Value,
                         std::string_view(name.data, name.length), "Font", "a whole number of 0 or more",
                         core::FormatString("%d is used", value));
    return value;
}

void FontAttribute(SParse& parse, core::XmlPiece name)
{
    CFontProperties& p = *parse.Properties;
    const std::string& value = parse.Value;
    // PixHeight subtracts the padding read so far and Baseline counts from the resulting height,
    // so the file has to give Padding, PixHeight and Baseline in this order. With top padding 2
    // and bottom padding 3, PixHeight 30 is stored as 25 and Baseline 6 as 19.
    if (NameIs(name, "Version")) {
        p.Version = Integer(value);
    } else if (NameIs(name, "Padding")) {
        // The file's order is left, top, right, bottom; a number it leaves out keeps the value
        // already in the record.
        int* const fields[] = {&p.PaddingLeft, &p.PaddingTop, &p.PaddingRight, &p.PaddingBottom};
        int64_t numbers[4] = {p.PaddingLeft, p.PaddingTop, p.PaddingRight, p.PaddingBottom};
        ReadNumbers(parse, parse.FontLine, name, "Font", INT_MIN, INT_MAX, numbers, 4);
        for (int i = 0; i < 4; ++i)
            *fields[i] = static_cast<int>(numbers[i]);
    } else if (NameIs(name, "PixHeight")) {
        // Subtracted in 64 bits, so extreme values reach the clamp without overflowing.
        p.PixelHeight = ClampToInt(int64_t{LineBoxHeight(parse, name)} - p.PaddingTop - p.PaddingBottom);
    } else if (NameIs(name, "Baseline")) {
        p.Baseline = ClampToInt(int64_t{p.PixelHeight} - Integer(value));
    } else if (NameIs(name, "Space")) {
        p.Space = Integer(value);
    } else if (NameIs(name, "LineGap")) {
        p.LineGap = Integer(value);
    } else if (NameIs(name, "SymbolGap")) {
        p.SymbolGap = Integer(value);
    }
}

void CharAttribute(SParse& parse, core::XmlPiece name)
{
    const std::string& value = parse.Value;
    SFontGlyphProperties& glyph = parse.Glyph;
    if (NameIs(name, "Code")) {
        const std::u16string code = core::Utf8ToWide(value);
        // Only the first UTF-16 unit counts; an empty value gives code 0.
        parse.Code = code.empty() ? 0 : code[0];
    } else if (NameIs(name, "Rect")) {
        // Only noted here; BuildFromXml refuses the font once the parse is over.
        if (parse.Properties->Image && parse.Properties->Image->GetFrameCount() > 1)
            parse.Properties->RectOnAnimatedImage = true;
        // The file gives two corners. Numbers left out fall back to the carried glyph's position
        // for the first corner and to 0 for the second.
        int64_t corners[4] = {glyph.Rect.X, glyph.Rect.Y, 0, 0};
        ReadNumbers(parse, parse.Lines.LineOf(name.data), name, "Char", SHRT_MIN, SHRT_MAX, corners, 4);
        glyph.Rect.X = static_cast<int16_t>(corners[0]);
        glyph.Rect.Y = static_cast<int16_t>(corners[1]);
        const int64_t x2 = corners[2];
        const int64_t y2 = corners[3];
        // Corners 10, 20 and 18, 32 give a width of 8 and a height of 12, or 13 below version 2.
        // The version must have been read from the Font element before any Char.
        glyph.Rect.Width = static_cast<int16_t>(x2 - glyph.Rect.X);
        glyph.Rect.Height = static_cast<int16_t>(y2 - glyph.Rect.Y + (parse.Properties->Version < 2 ? 1 : 0));
    } else if (NameIs(name, "Width")) {
        glyph.Advance = TruncatedReal(value);
    } else if (NameIs(name, "TopOffset")) {
        glyph.TopOffset = Integer(value);
    }
}

void PairAttribute(SParse& parse, core::XmlPiece name)
{
    if (NameIs(name, "Chars")) {
        // Has to come before Value in the element, as the pair is recorded the moment Value is
        // read.
        parse.PairChars = core::Utf8ToWide(parse.Value);
    } else if (NameIs(name, "Value")) {
        // A pair needs two characters; any after the second are ignored.
        if (parse.PairChars.size() >= 2)
            parse.Properties->Pairs.push_back({parse.PairChars[0], parse.PairChars[1], Integer(parse.Value)});
    }
}

void OnElementStart(void* context, core::XmlStackEntry* stack, int depth)
{
    auto& parse = *static_cast<SParse*>(context);
    const core::XmlPiece name = stack[depth].name;
    EElement element = ElementOther;
    if (NameIs(name, "Font")) {
        element = ElementFont;
        parse.FontLine = parse.Lines.LineOf(name.data);
    } else if (NameIs(name, "Char"))
        element = ElementChar;
    else if (NameIs(name, "Pair"))
        element = ElementPair;
    // Elements of another kind are marked too, so that OnAttribute passes over their attributes.
    stack[depth].user[0] = element;
}

void OnAttribute(void* context, core::XmlStackEntry* stack, int depth, core::XmlPiece name, core::XmlPiece value,
                 bool)
{
    auto& parse = *static_cast<SParse*>(context);
    // A copy, because strtod and the list scanner take terminated text while the parser gives a
    // pointer with a length.
    parse.Value.assign(value.data, std::min(value.length, MaxFontAttributeLength));
    switch (stack[depth].user[0]) {
    case ElementFont:
        FontAttribute(parse, name);
        break;
    case ElementChar:
        CharAttribute(parse, name);
        break;
    case ElementPair:
        PairAttribute(parse, name);
        break;
    default:
        break;
    }
}

void OnElementEnd(void* context, core::XmlStackEntry* stack, int depth)
{
    auto& parse = *static_cast<SParse*>(context);
    // Stored at the end, when all attributes are in; a code given twice keeps the later glyph. The
    // record is copied and not reset, so the next Char starts from it.
    if (stack[depth].user[0] == ElementChar)
        parse.Properties->Glyphs[parse.Code] = parse.Glyph;
}

} // namespace

int ParseFontProperties(const char* text, uint32_t length, CFontProperties& properties, const char* fileName)
{
    SParse parse(text, length, fileName);
    parse.Properties = &properties;
    int open = 0;
    core::ParseXml(text, length, &parse, OnElementStart, OnAttribute, nullptr, OnElementEnd, nullptr, &open);
    return open;
}

void ApplyFontPairs(CFontProperties& properties)
{
    std::map<uint16_t, std::map<uint16_t, int>> kerning; // second -> first -> value
    // Keyed by the second character, whose glyph owns the entry: the pair A, V with value -2 goes
    // to V under A. A pair given again replaces the earlier value.
    for (const SFontPair& pair : properties.Pairs)
        kerning[pair.Second][pair.First] = pair.Value;
    // Pairs whose second character has no glyph drop out here, and glyphs without pairs lose any
    // kerning they had.
    for (auto& [code, glyph] : properties.Glyphs) {
        const auto found = kerning.find(code);
        if (found != kerning.end())
            glyph.Kerning = found->second;
        else
            glyph.Kerning.clear();
    }
}

} // namespace kt::graphics
