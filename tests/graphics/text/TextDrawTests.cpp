/*
 * Draws text through the renderer and compares the draw calls the null device recorded: vertices,
 * colours, texture and order. The fixture opens a frame with a test font over a dynamic texture;
 * DrawsOf isolates the calls of one piece of drawing, and Text shortens the raw text call to what
 * the tests vary. Expected values come either from pixel arithmetic on the font's metrics or from
 * a second drawing whose vertices must match.
 */
#include "../GraphicsTestSupport.h"
#include "TextTestSupport.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"

#include <cstring>
#include <functional>

// Text drawn on the null device: what reaches the device, in which order and where.
namespace kt::graphics {
namespace {

namespace gpu = platform::gpu;
using SDraw = gpu::CNullDevice::SDraw;

class TextDrawTest : public test::NullRendererTest {
protected:
    void SetUp() override
    {
        NullRendererTest::SetUp();
        CTexture* texture = CTextureManager::Instance().CreateDynamicTexture(256, 64);
        ASSERT_NE(texture, nullptr);
        Picture = std::make_unique<CImage>();
        Picture->CreateForTexture(texture);
        Font = std::make_unique<test::STestFont>(test::LayoutFontXml(), *Picture);
        ASSERT_TRUE(Renderer->BeginFrame());
    }
    void TearDown() override
    {
        // The font was built over Picture, so it goes first, and both go before the base fixture
        // is torn down.
        Font.reset();
        Picture.reset();
        NullRendererTest::TearDown();
    }
    // The draw calls some drawing makes, flushed.
    std::vector<SDraw> DrawsOf(const std::function<void()>& draw)
    {
        // Sends out whatever was still batched, so that ClearDraws removes it too. The second
        // flush is needed for the batch that draw leaves open.
        Renderer->Flush();
        Device()->ClearDraws();
        draw();
        Renderer->Flush();
        return Draws();
    }
    // first and last select characters by index, both ends included: 1 and 3 cover bcd of abcd,
    // and -1 for both selects none. Text is red and selected text green; a background colour of 0
    // adds no draw.
    void Text(const char16_t* text, const core::CRect& rect, uint32_t flags, int first = -1, int last = -1,
              uint32_t lineBack = 0, uint32_t selectionBack = 0)
    {
        Renderer->DrawTextRaw(&Font->Font, text, rect, flags, 0, core::CColor(0xFFFF0000u), core::CColor(lineBack),
                              core::CColor(0xFF00FF00u), core::CColor(selectionBack), first, last);
    }
    const gpu::CTexture* FontTexture() const { return Picture->GetTexture()->PeekDeviceTexture().get(); }

    std::unique_ptr<CImage> Picture;
    std::unique_ptr<test::STestFont> Font;
};

// Compares bit for bit, so even a rounding difference in one coordinate is a mismatch. The sizes
// come first because memcmp reads a's length from both.
bool SameVertices(const std::vector<CVertex>& a, const std::vector<CVertex>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(CVertex)) == 0;
}

TEST_F(TextDrawTest, GlyphsAreOneTexturedDrawWithTheirCellsAndColours)
{
    // Colours multiply channel by channel: 0xFF times 0x80 gives 0x80 for red and for green, and
    // the font's full blue has nothing to act on in either text colour.
    Font->Font.SetColor(core::CColor(0xFF8080FFu));
    const std::vector<SDraw> draws = DrawsOf([&] { Text(u"ab c", core::CRect(100, 50, 200, 0), 0, 1, 1); });
    ASSERT_EQ(draws.size(), 1u);
    const SDraw& glyphs = draws[0];
    EXPECT_EQ(glyphs.Texture, FontTexture());
    ASSERT_EQ(glyphs.Vertices.size(), 18u) << "three glyphs with pictures; the space has none";
    // 'a': the cell at 100 less the left padding, 1 below the line top, the picture
    // 8 x 12; pixel centres sit half a pixel up and left.
    const CVertex& topLeft = glyphs.Vertices[0];
    // A glyph takes six vertices, the first its top left and the sixth its bottom right corner, so
    // b starts at vertex 6 and c at 12.
    const CVertex& bottomRight = glyphs.Vertices[5];
    EXPECT_FLOAT_EQ(topLeft.X, 98.5f);
    EXPECT_FLOAT_EQ(topLeft.Y, 50.5f);
    EXPECT_FLOAT_EQ(bottomRight.X, 106.5f);
    EXPECT_FLOAT_EQ(bottomRight.Y, 62.5f);
    EXPECT_FLOAT_EQ(topLeft.U, 0.0f);
    EXPECT_FLOAT_EQ(bottomRight.U, 8.0f / 256.0f);
    EXPECT_FLOAT_EQ(bottomRight.V, 12.0f / 64.0f);
    // Text colour times the font's colour; the selected 'b' in the selected-text colour.
    EXPECT_EQ(glyphs.Vertices[0].Diffuse, 0xFF800000u);
    EXPECT_EQ(glyphs.Vertices[6].Diffuse, 0xFF008000u);
    EXPECT_EQ(glyphs.Vertices[12].Diffuse, 0xFF800000u);
    // 'c' after the space: 100 + 7 + 7 + 5 - 1.
    EXPECT_FLOAT_EQ(glyphs.Vertices[12].X, 117.5f);
}

// Backgrounds, selection and strokes go to the renderer as its own draws would, ahead
// of the glyphs of the same call.
TEST_F(TextDrawTest, BackgroundsSelectionAndStrokesAreTheRenderersOwnDraws)
{
    const core::CRect rect(100, 50, 200, 0);
    const std::vector<SDraw> text = DrawsOf([&] {
        Text(u"abcd", rect, TextUnderline | TextStrikeThrough, 1, 3, 0xFF202020u, 0xFF0000FFu);
    });
    // Line width 28; baseline 8: underline at 8 + 8, strike-through at 8 + 8 / 3 and on
    // 30 pixels past the line; the selection from 'b' to the end of 'd'.
    const std::vector<SDraw> expected = DrawsOf([&] {
        Renderer->FillQuad(core::CQuad(100, 50, 28, 14), core::CColor(0xFF202020u));
        Renderer->DrawLine(core::CVector2(100, 66), core::CVector2(128, 66), core::CColor(0xFFFF0000u));
        Renderer->DrawLine(core::CVector2(100, 60), core::CVector2(158, 60), core::CColor(0xFFFF0000u));
        // b starts one advance in, at 107, and three letters take 3 * 7 pixels less the gap after
        // d, which makes 20.
        Renderer->FillQuad(core::CQuad(107, 50, 20, 14), core::CColor(0xFF0000FFu));
    });
    ASSERT_EQ(text.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text[i].Type, expected[i].Type);
        EXPECT_EQ(text[i].Texture, nullptr);
        EXPECT_TRUE(SameVertices(text[i].Vertices, expected[i].Vertices));
    }
    EXPECT_EQ(text.back().Texture, FontTexture());
    EXPECT_EQ(text.back().Vertices.size(), 24u);
}

TEST_F(TextDrawTest, KernedPairDrawsTwoPixelsCloser)
{
    const auto lastGlyphX = [&](const char16_t* text) {
        // Vertex 12 opens the third glyph: its cell starts at 16 after AV and at 18 after AX.
        const std::vector<SDraw> draws = DrawsOf([&] { Text(text, core::CRect(0, 0, 200, 0), 0); });
        return draws.at(0).Vertices.at(12).X;
    };
    EXPECT_FLOAT_EQ(lastGlyphX(u"AVa"), lastGlyphX(u"AXa") - 2.0f);
}

TEST_F(TextDrawTest, TextAtAPointIsTheCentredBoxAroundIt)
{
    const std::vector<SDraw> at = DrawsOf([&] {
        Renderer->DrawTextAt(&Font->Font, u"centre me", 512, 384, 0, 0, 0, core::CColor(0xFFFF0000u),
                             core::CColor(0u));
    });
    // The box is 1000 pixels each way with the point in its middle: 512 - 500 is 12 and 384 - 500
    // is -116.
    const std::vector<SDraw> box = DrawsOf([&] { Text(u"centre me", core::CRect(12, -116, 1000, 1000), 0x240); });
    ASSERT_EQ(at.size(), 1u);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(SameVertices(at[0].Vertices, box[0].Vertices));
    // Nothing for an empty text or no font.
    EXPECT_TRUE(DrawsOf([&] {
                    Renderer->DrawTextAt(&Font->Font, u"", 5, 5, 2, 2, 0, core::CColor(), core::CColor());
                    Renderer->DrawTextAt(nullptr, u"x", 5, 5, 2, 2, 0, core::CColor(), core::CColor());
                }).empty());
}

TEST_F(TextDrawTest, FontWithoutPictureDrawsOnlyItsBackgroundsAndStrokes)
{
    Font->Font.SetImage(nullptr);
    const std::vector<SDraw> draws =
        DrawsOf([&] { Text(u"ab", core::CRect(0, 0, 100, 0), TextUnderline, -1, -1, 0xFF101010u); });
    ASSERT_EQ(draws.size(), 2u);
    for (const SDraw& draw : draws)
        EXPECT_EQ(draw.Texture, nullptr);
}

TEST_F(TextDrawTest, ManyLinesOfTextAreOneTextureDraw)
{
    std::u16string text;
    for (int i = 0; i < 100; ++i)
        text += u"abcdefg ";
    const std::vector<SDraw> draws =
        DrawsOf([&] { Text(text.c_str(), core::CRect(0, 0, 1000, 700), TextWordWrap | TextJustify); });
    ASSERT_EQ(draws.size(), 1u);
    // Spaces give no vertices, so each word counts seven glyphs of six. A word with its space
    // takes 7 * 7 + 5 = 54 pixels, which puts 18 words on a line of 1000 and spreads the text over
    // six lines.
    EXPECT_EQ(draws[0].Vertices.size(), 100u * 7 * 6);
}

TEST_F(TextDrawTest, GlyphsOutsideTheClipAreDropped)
{
    Renderer->SetClipRect(core::CRectF(0, 0, 10, 100));
    const std::vector<SDraw> draws = DrawsOf([&] { Text(u"aaaa", core::CRect(0, 0, 100, 0), 0); });
    ASSERT_EQ(draws.size(), 1u);
    // The clip's right edge, 10, becomes 9.5 with the half pixel shift; the picture of the second
    // a would reach to 13.5.
    for (const CVertex& v : draws[0].Vertices)
        EXPECT_LE(v.X, 9.5f);
}

} // namespace
} // namespace kt::graphics
