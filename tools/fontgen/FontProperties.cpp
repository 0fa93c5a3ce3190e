/*
 * Writes the atlas metrics, glyphs and kerning pairs as XML text, built up in one string in the
 * order the atlas holds them. Numbers go through the integer form of Attribute, characters through
 * CharText, which escapes them; Attribute itself adds quotes but escapes nothing, so its caller
 * must pass text that is fit for XML.
 */
#include "tools/fontgen/FontProperties.h"

#include "core/text/Utf.h"
#include "core/text/XmlEscape.h"

namespace kt::tools {

namespace {

std::string CharText(char16_t code)
{
    return kt::core::XmlEscape(kt::core::WideToUtf8(std::u16string(1, code)));
}

std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string Attribute(const char* name, int value)
{
    return Attribute(name, std::to_string(value));
}

// A comment may not hold "--".
std::string CommentText(std::string text)
{
    // Searches again from the start after each change, as the dash left over can form a new pair
    // with the next one: "---" becomes "- --" and then "- - -".
    for (size_t at; (at = text.find("--")) != std::string::npos;)
        text.replace(at, 2, "- -");
    return text;
}

} // namespace

std::string FontPropertiesXml(const FontAtlas& atlas, const std::string& source)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<!-- made by ktfontgen from " + CommentText(source) + " -->\n";
    // The reader takes the pixel height without the top and bottom padding, and the
    // baseline as that height minus the Baseline value.
    const int pixelHeight = atlas.ascent + atlas.descent;
    xml += "<Font";
    xml += Attribute("Version", 2);
    xml += Attribute("Padding", std::to_string(atlas.paddingLeft) + " " + std::to_string(atlas.paddingTop) +
                                    " " + std::to_string(atlas.paddingRight) + " " +
                                    std::to_string(atlas.paddingBottom));
    // With ascent 12, descent 4 and padding 1 above and below, PixHeight is 18. The reader takes
    // off the 2 and then the Baseline of 4, and is back at 12 for the ascent.
    xml += Attribute("PixHeight", pixelHeight + atlas.paddingTop + atlas.paddingBottom);
    xml += Attribute("Baseline", atlas.descent);
    xml += Attribute("Space", atlas.space);
    xml += Attribute("LineGap", atlas.lineGap);
    xml += Attribute("SymbolGap", 0);
    xml += ">\n";
    for (const FontGlyph& g : atlas.glyphs) {
        xml += "  <Char";
        xml += Attribute("Code", CharText(g.code));
        // The second corner is exclusive: x 10 with width 8 is written as 10 and 18. A glyph
        // without ink gives "0 0 0 0".
        xml += Attribute("Rect", std::to_string(g.x) + " " + std::to_string(g.y) + " " +
                                     std::to_string(g.x + g.width) + " " + std::to_string(g.y + g.height));
        xml += Attribute("Width", g.advance);
        xml += Attribute("TopOffset", g.topOffset);
        xml += "/>\n";
    }
    for (const FontPair& p : atlas.pairs) {
        xml += "  <Pair";
        // Each character is escaped by itself before the two are joined.
        xml += Attribute("Chars", CharText(p.first) + CharText(p.second));
        xml += Attribute("Value", p.value);
        xml += "/>\n";
    }
    xml += "</Font>\n";
    return xml;
}

} // namespace kt::tools
