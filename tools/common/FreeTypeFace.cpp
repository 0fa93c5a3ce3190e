/*
 * Opens a font through FreeType and hands out glyph coverage, kerning and line metrics in whole
 * pixels. Open yields a face only when it has outlines and a Unicode map, which the character
 * lookups rely on. SetPixelSize comes next, since rendering, kerning and metrics follow the face's
 * current size. The object owns both FreeType handles, and each render reuses the face's single
 * glyph slot.
 */
#include "tools/common/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kt::tools {

namespace {

// FreeType's 26.6 values count 64ths of a pixel: 96 is 1.5 and gives 2. Halves go away from zero,
// so -96 gives -2.
int RoundPixels(FT_Pos value26_6)
{
    return static_cast<int>(std::lround(value26_6 / 64.0));
}

int CeilPixels(FT_Pos value26_6)
{
    return static_cast<int>(std::ceil(value26_6 / 64.0));
}

// FreeType is built without its error strings here; its header lists them all the same.
const char* DescribeFreeTypeError(int error)
{
#undef FTERRORS_H_
// These macros turn FreeType's error list into the cases of a switch. The include guard is
// undefined above because the header was already read once and would otherwise expand to nothing.
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s)                                                                                           \
    case v: return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return nullptr;
}

} // namespace

std::string FreeTypeErrorText(int error)
{
    // FT_Error_String answers null when the library was built without its texts, hence the second
    // lookup and, for codes in neither, the bare number.
    if (const char* text = FT_Error_String(error))
        return text;
    if (const char* text = DescribeFreeTypeError(error))
        return text;
    return "FreeType error " + std::to_string(error);
}

FreeTypeFace::~FreeTypeFace()
{
    // The face goes before its library, because FT_Done_FreeType also destroys the faces still
    // open in it. Either handle can be null after Open stopped early.
    if (m_Face)
        FT_Done_Face(m_Face);
    if (m_Library)
        FT_Done_FreeType(m_Library);
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(const std::string& path, std::string& error)
{
    // FreeType says only "cannot open resource"; the C library knows why.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
    } else {
        error = "cannot open font '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    std::error_code ignored;
    // On some platforms fopen succeeds on a folder, so that is asked separately. If the size
    // cannot be read, file_size answers the largest value, not 0, and FreeType gets to judge the
    // file.
    if (std::filesystem::is_directory(path, ignored) || std::filesystem::file_size(path, ignored) == 0) {
        error = "cannot read font '" + path + "': it is " +
                (std::filesystem::is_directory(path, ignored) ? "a folder" : "empty");
        return nullptr;
    }
    std::unique_ptr<FreeTypeFace> face(new FreeTypeFace());
    face->m_Path = path;
    if (const FT_Error e = FT_Init_FreeType(&face->m_Library)) {
        // Early returns destroy the object, and the destructor frees every handle that is not
        // null; a failed call must leave none behind.
        face->m_Library = nullptr;
        error = "cannot start FreeType: " + FreeTypeErrorText(e);
        return nullptr;
    }
    if (const FT_Error e = FT_New_Face(face->m_Library, path.c_str(), 0, &face->m_Face)) {
        face->m_Face = nullptr;
        error = "cannot read font '" + path + "': " + FreeTypeErrorText(e);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->m_Face)) {
        error = "cannot use font '" + path + "': it has no outlines";
        return nullptr;
    }
    if (FT_Select_Charmap(face->m_Face, FT_ENCODING_UNICODE) != 0) {
        error = "cannot use font '" + path + "': it has no Unicode character map";
        return nullptr;
    }
    return face;
}

bool FreeTypeFace::SetPixelSize(int pixels, std::string& error)
{
    if (pixels <= 0) {
        error = "pixel size " + std::to_string(pixels) + " is not positive";
        return false;
    }
    // Width 0 tells FreeType to use the same value as the height.
    if (const FT_Error e = FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(pixels))) {
        error = "cannot set font '" + m_Path + "' to " + std::to_string(pixels) +
                " pixels: " + FreeTypeErrorText(e);
        return false;
    }
    return true;
}

bool FreeTypeFace::HasGlyph(char32_t code) const
{
    // Index 0 is the font's missing-glyph entry.
    return FT_Get_Char_Index(m_Face, code) != 0;
}

bool FreeTypeFace::RenderGlyph(char32_t code, GlyphBitmap& glyph, std::string& error)
{
    glyph = GlyphBitmap();
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    // A character the font lacks still succeeds here and draws the missing-glyph shape; ask
    // HasGlyph first to tell them apart. Embedded bitmaps are passed over so that the outline is
    // rendered.
    if (const FT_Error e = FT_Load_Char(m_Face, code, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP)) {
        error = std::string("cannot render ") + name + " of font '" + m_Path +
                "': " + FreeTypeErrorText(e);
        return false;
    }
    const FT_GlyphSlot slot = m_Face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank glyph such as a space has no pixels, so its mode does not matter and its advance is
    // still delivered.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO &&
        bitmap.rows > 0 && bitmap.width > 0) {
        error = std::string("cannot render ") + name + " of font '" + m_Path +
                "': unsupported pixel mode";
        return false;
    }
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = RoundPixels(slot->advance.x);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    const int stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int row = 0; row < glyph.rows; ++row) {
        // A negative pitch stores the rows bottom up.
        const int memoryRow = bitmap.pitch < 0 ? glyph.rows - 1 - row : row;
        const unsigned char* src = bitmap.buffer + static_cast<size_t>(memoryRow) * stride;
        uint8_t* dst = &glyph.coverage[static_cast<size_t>(row) * glyph.width];
        for (int x = 0; x < glyph.width; ++x) {
            // Mono rows pack eight pixels a byte, leftmost in the highest bit: x = 10 tests byte 1
            // with mask 0x20. Other gray depths are stretched to 0..255, so level 2 of 5 grays
            // becomes 2 * 255 / 4 = 127.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bitmap.num_grays == 256)
                dst[x] = src[x];
            else if (bitmap.num_grays > 1)
                dst[x] = static_cast<uint8_t>(src[x] * 255 / (bitmap.num_grays - 1));
            else
                dst[x] = src[x] ? 255 : 0;
        }
    }
    return true;
}

bool FreeTypeFace::HasKerning() const
{
    return FT_HAS_KERNING(m_Face);
}

int FreeTypeFace::Kerning(char32_t left, char32_t right) const
{
    if (!FT_HAS_KERNING(m_Face))
        return 0;
    const FT_UInt a = FT_Get_Char_Index(m_Face, left);
    const FT_UInt b = FT_Get_Char_Index(m_Face, right);
    if (a == 0 || b == 0)
        return 0;
    FT_Vector delta;
    if (FT_Get_Kerning(m_Face, a, b, FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return RoundPixels(delta.x);
}

FaceMetrics FreeTypeFace::Metrics() const
{
    const FT_Size_Metrics& m = m_Face->size->metrics;
    FaceMetrics metrics;
    metrics.ascender = CeilPixels(m.ascender);
    // FreeType gives the descender as negative below the baseline. Negating before rounding up
    // keeps the whole depth: -200 becomes 3.125, then 4. The line height rounds to nearest
    // instead, so it need not equal ascender plus descender.
    metrics.descender = CeilPixels(-m.descender);
    metrics.lineHeight = RoundPixels(m.height);
    return metrics;
}

} // namespace kt::tools
