/*
 * Turns a font face and a list of codes into one atlas picture with metrics and kerning.
 * BuildFontAtlas first renders every glyph, because the shared ascent, descent and left padding
 * depend on the ink of all of them. Only then can it size the glyph rectangles, have Arrange place
 * them by shelf packing in a picture with power-of-two sides, and copy the ink across. Kerning
 * pairs come last and need no picture. An error part way leaves the atlas partly filled, so its
 * content counts only when true is returned.
 */
#include "tools/fontgen/FontAtlas.h"

#include <algorithm>
#include <cstdio>

namespace kt::tools {

namespace {

// A glyph record with its bitmap, kept together because the ink is copied only after the packing
// has set x and y.
struct RenderedGlyph {
    FontGlyph glyph;
    GlyphBitmap bitmap;
};

std::string CodeName(char16_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

bool HasInk(const GlyphBitmap& bitmap)
{
    return bitmap.width > 0 && bitmap.rows > 0;
}

// Gives the smallest power of two not below the value: 300 becomes 512, 256 stays 256, and 1 or
// less gives 1.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value)
        result *= 2;
    return result;
}

// Shelf packing, tallest pictures first; false when a row of `width` cannot hold one.
bool Pack(std::vector<FontGlyph*>& pictures, int width, int& usedHeight)
{
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (FontGlyph* g : pictures) {
        if (g->width > width)
            return false;
        // The row is full, so a new shelf opens below the tallest picture of this one. With width
        // 32, pictures 20 and 16 wide cannot share a row: the second goes to x 0, and y grows by
        // the first one's height.
        if (x + g->width > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->width;
        shelf = std::max(shelf, g->height);
    }
    usedHeight = y + shelf;
    return true;
}

bool Arrange(std::vector<RenderedGlyph>& rendered, int& atlasWidth, int& atlasHeight,
             std::string& error)
{
    // These point into `rendered`, so that vector must not grow or be reordered while they are in
    // use. Pack writes the positions straight into the glyphs through them, and a later try with a
    // wider picture overwrites the earlier ones.
    std::vector<FontGlyph*> pictures;
    long area = 0;
    for (RenderedGlyph& r : rendered) {
        if (r.glyph.width > 0) {
            pictures.push_back(&r.glyph);
            area += static_cast<long>(r.glyph.width) * r.glyph.height;
        }
    }
    // With falling heights the first picture on a shelf sets its height and little room is lost
    // above the others. The stable sort keeps glyphs of equal height in code order, so the same
    // input gives the same layout.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const FontGlyph* a, const FontGlyph* b) { return a->height > b->height; });
    // Start at the smallest square that could hold the bare area, as narrower tries would mostly
    // fail: an area of 5000 passes over 32 and 64 and starts at 128.
    int width = 32;
    while (static_cast<long>(width) * width < area)
        width *= 2;
    for (; width <= kMaxAtlasSide; width *= 2) {
        int used = 0;
        if (!Pack(pictures, width, used))
            continue;
        const int height = NextPowerOfTwo(std::max(used, 1));
        // Keep the picture roughly square: a tall strip wastes texture rows.
        if (height > 2 * width && width * 2 <= kMaxAtlasSide)
            continue;
        // Only the widest try can get here too tall, as the test above sends narrower ones on to
        // the next width.
        if (height > kMaxAtlasSide)
            break;
        atlasWidth = width;
        atlasHeight = height;
        return true;
    }
    error = "the glyphs do not fit a picture of " + std::to_string(kMaxAtlasSide) + " by " +
            std::to_string(kMaxAtlasSide) + " pixels";
    return false;
}

} // namespace

bool BuildFontAtlas(FreeTypeFace& face, const FontAtlasOptions& options, FontAtlas& atlas,
                    std::string& error)
{
    atlas = FontAtlas();
    if (options.padding < 0 || options.padding > 64) {
        error = "padding " + std::to_string(options.padding) + " is outside 0 to 64";
        return false;
    }
    if (!face.SetPixelSize(options.pixelSize, error))
        return false;

    std::vector<RenderedGlyph> rendered;
    for (const char16_t code : options.codes) {
        if (code == u' ')
            continue; // the font's space advance stands for it
        // A character the font lacks is no failure; it is noted for the caller and gets no glyph.
        if (!face.HasGlyph(code)) {
            atlas.missing.push_back(code);
            continue;
        }
        RenderedGlyph r;
        r.glyph.code = code;
        if (!face.RenderGlyph(code, r.bitmap, error))
            return false;
        r.glyph.advance = r.bitmap.advance;
        rendered.push_back(std::move(r));
    }

    const FaceMetrics metrics = face.Metrics();
    const int pad = options.padding;
    // Ink that reaches left of the pen or beyond the font's ascent and descent widens
    // the padding and the line, so that no picture starts before the pen minus the
    // left padding and no top offset is negative.
    int leftOverhang = 0;
    atlas.ascent = metrics.ascender;
    atlas.descent = metrics.descender;
    for (const RenderedGlyph& r : rendered) {
        if (!HasInk(r.bitmap))
            continue;
        // `left` is negative when ink starts before the pen: -2 asks for an overhang of 2. Glyphs
        // without ink are passed over above so that their offsets cannot widen the box.
        leftOverhang = std::max(leftOverhang, -r.bitmap.left);
        atlas.ascent = std::max(atlas.ascent, r.bitmap.top);
        atlas.descent = std::max(atlas.descent, r.bitmap.rows - r.bitmap.top);
    }
    atlas.paddingLeft = pad + leftOverhang;
    atlas.paddingTop = pad;
    atlas.paddingRight = pad;
    atlas.paddingBottom = pad;
    // Whatever the ink added to ascent and descent is taken out of the gap. A line height of 20
    // with 15 and 4 leaves 1; once the two reach 20 the gap stays 0 and the lines move apart.
    atlas.lineGap = std::max(0, metrics.lineHeight - atlas.ascent - atlas.descent);

    GlyphBitmap space;
    // A font without a usable space gets a quarter of the pixel size, at least 1: size 16 gives 4,
    // size 3 gives 1.
    if (face.HasGlyph(u' ') && face.RenderGlyph(u' ', space, error))
        atlas.space = space.advance;
    else
        atlas.space = std::max(1, options.pixelSize / 4);

    for (RenderedGlyph& r : rendered) {
        FontGlyph& g = r.glyph;
        // Checked before the ink test, since a glyph without ink still has its advance stored.
        if (g.advance < 0 || g.advance > kMaxGlyphByte) {
            error = "the advance of " + CodeName(g.code) + " is " + std::to_string(g.advance) +
                    " pixels; the font format holds 0 to 255";
            return false;
        }
        if (!HasInk(r.bitmap))
            continue;
        // The picture runs from the pen minus the shared left padding to the end of the ink plus
        // `pad`. With pad 1, paddingLeft 3, left -2 and 8 columns of ink it is 3 - 2 + 8 + 1 = 10
        // wide. As paddingLeft covers the largest overhang, at least `pad` blank columns stay
        // before the ink.
        g.width = atlas.paddingLeft + r.bitmap.left + r.bitmap.width + pad;
        g.height = pad + r.bitmap.rows + pad;
        g.topOffset = atlas.ascent - r.bitmap.top;
        if (g.topOffset > kMaxGlyphByte) {
            error = "the top offset of " + CodeName(g.code) + " is " +
                    std::to_string(g.topOffset) + " pixels; the font format holds 0 to 255";
            return false;
        }
    }

    int width = 0;
    int height = 0;
    if (!Arrange(rendered, width, height, error))
        return false;
    atlas.image = RgbaImage(width, height);
    for (const RenderedGlyph& r : rendered) {
        const FontGlyph& g = r.glyph;
        if (g.width > 0) {
            // The same sum as in the width above; the two must change together or the ink leaves
            // its rectangle.
            const int inkX = g.x + atlas.paddingLeft + r.bitmap.left;
            const int inkY = g.y + pad;
            for (int row = 0; row < r.bitmap.rows; ++row) {
                for (int col = 0; col < r.bitmap.width; ++col) {
                    const uint8_t alpha = r.bitmap.coverage[static_cast<size_t>(row) * r.bitmap.width + col];
                    atlas.image.Set(inkX + col, inkY + row, {255, 255, 255, alpha});
                }
            }
        }
        // Glyphs without ink are kept too, with an all-zero rectangle, because their advance still
        // moves the pen.
        atlas.glyphs.push_back(g);
    }

    // Tries every ordered pair, so the work grows with the square of the set. Walking the sorted
    // codes in both loops gives the pairs their order, and a space may come first in a pair.
    for (const char16_t first : options.codes) {
        if (!face.HasGlyph(first))
            continue;
        for (const char16_t second : options.codes) {
            // The space glyph is made without kerning, so pairs ending in it are useless.
            if (second == u' ' || !face.HasGlyph(second))
                continue;
            const int value = face.Kerning(first, second);
            if (value != 0)
                atlas.pairs.push_back({first, second, value});
        }
    }
    return true;
}

} // namespace kt::tools
