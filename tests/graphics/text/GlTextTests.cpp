/*
 * Draws text with a font generated on the spot and compares the captured frame with a reckoned
 * one. MakeFont runs the font tool, then uses its picture twice: as the image the font draws from
 * and, kept in Picture, as the source for Expected, which blends the glyphs in software. Expected
 * asks the renderer's own GetCharRect for each cell, so it checks that drawing agrees with the
 * layout, not that the layout is right. A second test checks the row, length and thickness of an
 * underline.
 */
#include "../GraphicsTestSupport.h"
#include "TextTestSupport.h"
#include "core/fs/FileSystem.h"
#include "graphics/image/ImageLib.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"
#include "tools/fontgen/FontGenCommand.h"

#include <sstream>

// A line of text in a font made by the font tool, drawn through OpenGL and read back:
// every pixel is what the glyph pictures blended at their cells give.
namespace kt::graphics {
namespace {

// The file has to be installed: no other font is tried.
constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GlTextTest : public test::GlRendererTest {
protected:
    // The tool's font at that size, loaded as the game loads it.
    bool MakeFont(int size)
    {
        std::ostringstream out;
        std::ostringstream err;
        const std::string name = "sans" + std::to_string(size);
        // The tool leaves a .png and an .xml of this name in the folder, and both are read back
        // below.
        if (tools::RunFontGen({"--font", DejaVuSans, "--size", std::to_string(size), "--name", name, "--out-dir",
                               m_Folder.Path().string()},
                              out, err) != 0) {
            ADD_FAILURE() << err.str();
            return false;
        }
        if (!misc::imagelib::LoadImageFile((m_Folder / (name + ".png")).c_str(), Picture)) {
            ADD_FAILURE() << "the glyph picture does not decode";
            return false;
        }
        const uint32_t* pixels = Picture.GetPixels();
        CImage* image = MakeImage(Picture.GetWidth(), Picture.GetHeight(),
                                  std::vector<uint32_t>(pixels, pixels + Picture.GetWidth() * Picture.GetHeight()));
        // No picture name is declared, as the image is handed to LoadFont directly.
        core::FontDeclaration declaration;
        declaration.id = core::CInternedName(core::CNameString88(name.c_str()));
        declaration.file = m_Folder / (name + ".xml");
        // A null image ends here, before LoadFont is called.
        return image && core::CFontManager::Instance().LoadFont(declaration, image, Font);
    }

    // The frame the text should make: black, then each glyph picture blended in white
    // at the cell the layout gives it.
    std::vector<int> Expected(const std::u16string& text, const core::CRect& rect, int width, int height)
    {
        // One value per pixel is enough, since white text on black has equal red, green and blue.
        std::vector<int> grey(size_t(width) * height, 0);
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            const SFontGlyph* glyph = Font.FindGlyph(text[i]);
            core::CRect cell;
            if (!glyph || !Renderer->GetTextRender().GetCharRect(&Font, text.c_str(), rect, 0, 0, i, cell))
                continue;
            // The glyph picture starts left of the cell by the left padding. Nothing is clipped
            // here, so the text must lie wholly inside the frame.
            const int left = cell.X - Font.GetPaddingLeft();
            const int top = cell.Y + glyph->TopOffset;
            for (int y = 0; y < glyph->Height; ++y) {
                for (int x = 0; x < glyph->Width; ++x) {
                    const uint32_t texel = Picture.GetPixels()[size_t(glyph->Y + y) * Picture.GetWidth() + glyph->X + x];
                    const int alpha = static_cast<int>(texel >> 24);
                    int& dst = grey[size_t(top + y) * width + left + x];
                    // Adding 127 rounds to the nearest value. Alpha 128 gives 32767 / 255 = 128 on
                    // black, and 49023 / 255 = 192 when blended over that, so overlapping glyphs
                    // build up in text order.
                    dst = (255 * alpha + dst * (255 - alpha) + 127) / 255;
                }
            }
        }
        return grey;
    }

    test::CTempFolder m_Folder;
    misc::imagelib::CImageBuffer Picture;
    CFont Font;
};

TEST_F(GlTextTest, DrawnLineMatchesTheGlyphPicturesPixelForPixel)
{
    Open(1024, 768);
    ASSERT_TRUE(MakeFont(16));
    const std::u16string text = u"Hello, W\u00f6rld! AVA fig.";
    const core::CRect rect(100, 100, 800, 40);
    ASSERT_TRUE(Renderer->BeginFrame());
    // Black under the text matches the zeros Expected starts from.
    Renderer->FillQuad(core::CQuad(0, 0, 1024, 768), core::CColor(0xFF000000u));
    Renderer->DrawText(&Font, text, rect, 0, 0, core::CColor(), core::CColor(0u), core::CColor(), core::CColor(0u),
                       -1, -1);
    Renderer->EndFrame();
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> frame = Capture(width, height);
    ASSERT_EQ(width, 1024);

    const std::vector<int> expected = Expected(text, rect, width, height);
    int ink = 0;
    int wrong = 0;
    // The window starts 20 pixels left of and above the text rectangle, so stray ink there is
    // caught too.
    for (int y = 80; y < 160; ++y) {
        for (int x = 80; x < 600; ++x) {
            const int want = expected[size_t(y) * width + x];
            // Spreads the grey over three channels: 200 is 0xC8 and becomes 0xFFC8C8C8.
            const uint32_t want32 = 0xFF000000u | uint32_t(want) * 0x010101u;
            // Counted from the expected frame: an empty expectation would match an empty frame, so
            // the test also asks for more than 200 bright pixels.
            ink += want > 128;
            // The count goes up only on a mismatch, and only the first five are printed.
            if (!test::ColourNear(frame[size_t(y) * width + x], want32, 2) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << test::ColourNear(frame[size_t(y) * width + x], want32, 2).message();
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(ink, 200) << "the text was drawn";
}

TEST_F(GlTextTest, UnderlineRunsTheLineWidthBelowTheBaseline)
{
    Open(1024, 768);
    ASSERT_TRUE(MakeFont(16));
    const core::CRect rect(100, 100, 800, 40);
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->FillQuad(core::CQuad(0, 0, 1024, 768), core::CColor(0xFF000000u));
    Renderer->DrawText(&Font, u"under", rect, TextUnderline, 0, core::CColor(0xFF00FF00u), core::CColor(0u),
                       core::CColor(), core::CColor(0u), -1, -1);
    Renderer->EndFrame();
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> frame = Capture(width, height);
    core::CPoint size;
    // The measured width is the length the underline should have.
    ASSERT_TRUE(Renderer->GetTextRender().MeasureText(&Font, u"under", rect, 0, 0, size));
    // A line on a whole y lies between two pixel centres: the device takes the row above.
    const int underline = rect.Y + Font.GetBaseline() + 8;
    const auto green = [&](int x, int y) { return frame[size_t(y) * width + x] == 0xFF00FF00u; };
    // Probes 2 pixels in from the left to settle which of the two rows was used; the checks below
    // work from that row.
    const int y = green(rect.X + 2, underline) ? underline : underline - 1;
    // The first and last pixel of the line are left out, so its exact ends are not tested.
    for (int x = rect.X + 1; x < rect.X + size.X - 1; ++x)
        ASSERT_TRUE(green(x, y)) << "at " << x << "," << y;
    EXPECT_FALSE(green(rect.X + size.X + 2, y));
    // With the row below, shows that the line is one pixel thick at this column.
    EXPECT_FALSE(green(rect.X + 2, y - 1));
    EXPECT_FALSE(green(rect.X + 2, y + 1));
}

} // namespace
} // namespace kt::graphics
