#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kt::tools {

// One rendered glyph: 8-bit coverage, placed relative to the pen on the baseline.
struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;    // pen to the first column, right positive
    int top = 0;     // baseline to the first row, up positive
    int advance = 0; // whole pixels
    std::vector<uint8_t> coverage; // rows x width, top row first
};

// Line metrics in whole pixels at the current size.
struct FaceMetrics {
    int ascender = 0;   // baseline up to the top of the line
    int descender = 0;  // baseline down to the bottom of the line, positive
    int lineHeight = 0; // baseline to baseline as the font recommends
};

// A TrueType font opened through FreeType, rendered at one pixel size at a time.
class FreeTypeFace {
public:
    ~FreeTypeFace();

    // Null with the error filled in when the file is missing or not a font.
    static std::unique_ptr<FreeTypeFace> Open(const std::string& path, std::string& error);

    bool SetPixelSize(int pixels, std::string& error);
    bool HasGlyph(char32_t code) const;
    // Anti-aliased coverage of the character's glyph.
    bool RenderGlyph(char32_t code, GlyphBitmap& glyph, std::string& error);
    bool HasKerning() const;
    // Pen adjustment in pixels between two characters; 0 without kerning.
    int Kerning(char32_t left, char32_t right) const;
    FaceMetrics Metrics() const;
    const std::string& Path() const { return m_Path; }

    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

private:
    FreeTypeFace() = default;

    FT_LibraryRec_* m_Library = nullptr;
    FT_FaceRec_* m_Face = nullptr;
    std::string m_Path;
};

// FreeType's own text for an error code.
std::string FreeTypeErrorText(int error);

} // namespace kt::tools
