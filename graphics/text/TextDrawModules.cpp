/*
 * Turns the steps of a layout walk into draw calls. Glyphs are gathered as vertices while the walk
 * runs and reach the batcher only in End, whereas line backgrounds, selection runs and strokes go
 * to the renderer as the walk meets them. The glyph quads are therefore submitted after all of
 * those. Positions arrive relative to the rectangle's corner and are moved to the screen here. The
 * Renderer and State pointers must be set before the walk begins.
 */
#include "core/math/Quad.h"
#include "graphics/Image.h"
#include "graphics/PrimitiveBatcher.h"
#include "graphics/RenderState.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/text/Font.h"
#include "graphics/text/TextMath.h"
#include "graphics/text/TextRender.h"

// The modules that draw: glyphs, line backgrounds, selection and strokes.
namespace kt::graphics {

namespace {

const core::CColor NoColor(0u);

const core::CColor& Or(const core::CColor* color, const core::CColor& fallback)
{
    return color ? *color : fallback;
}

// Both ends are inclusive: 2 and 4 select the indices 2, 3 and 4. The default pair of -1 matches
// nothing, because text indices start at 0.
bool IsSelected(const CTextRender::WalkContext& context, int index)
{
    return context.FirstSelected <= index && index <= context.LastSelected;
}

CVertex GlyphVertex(float x, float y, uint32_t argb, float u, float v)
{
    return CVertex{x, y, 0.0f, 1.0f, argb, 0, u, v};
}

// A layout position on the screen; the sum may pass the int range.
float At(int64_t a, int64_t b, int64_t c = 0)
{
    return static_cast<float>(a + b + c);
}

} // namespace

bool CTextRender::WalkModuleNormalRender::Begin(WalkContext& context)
{
    m_Vertices.clear();
    // Both colours are fixed here for the whole walk, so a glyph only has to choose between two
    // ready values. The state's and the font's colours tint normal and selected text alike.
    const core::CColor& current = State->GetColor();
    const core::CColor& fontColor = context.Font->GetColor();
    m_TextArgb = Or(context.TextColor, core::CColor()).Multiplied(current).Multiplied(fontColor).ToArgb();
    m_SelectedArgb = Or(context.SelectedTextColor, core::CColor()).Multiplied(current).Multiplied(fontColor).ToArgb();
    // Without a texture OnGlyph collects nothing, but OnLine still fills the line backgrounds.
    m_Texture.reset();
    const CImage* image = context.Font->GetImage();
    if (image && image->GetTexture())
        m_Texture = image->GetTexture()->GetDeviceTexture();
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnLine(WalkContext& context, int, int y, int x, int width)
{
    const core::CColor& back = Or(context.LineBackColor, NoColor);
    // The whole ARGB value is tested, so only a colour with all four channels at zero skips the
    // fill.
    if (back.ToArgb() != 0)
        Renderer->FillQuad(core::CQuad(At(context.Rect.X, x), At(context.Rect.Y, y), static_cast<float>(width),
                                       context.LineHeight),
                           back);
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnGlyph(WalkContext& context, const GlyphInfo& info)
{
    const SFontGlyph& glyph = *info.Glyph;
    // Spaces and line feeds have no picture: nothing would be drawn.
    if (!m_Texture || glyph.Width <= 0 || glyph.Height <= 0)
        return true;
    const uint32_t argb = IsSelected(context, info.Index) ? m_SelectedArgb : m_TextArgb;
    // The picture starts left of the pen by the font's left padding: a rectangle at 100, a pen at
    // 12 and a padding of 2 give 110. The quad takes the size of the picture, not the advance, so
    // neighbouring quads may overlap.
    const float left = At(context.Rect.X, info.X, -int64_t{context.Font->GetPaddingLeft()});
    const float top = At(context.Rect.Y, info.Y, glyph.TopOffset);
    const float right = left + glyph.Width;
    const float bottom = top + glyph.Height;
    // Two triangles share the diagonal from top right to bottom left and wind the same way. End
    // relies on exactly six vertices for each glyph.
    m_Vertices.push_back(GlyphVertex(left, top, argb, glyph.U1, glyph.V1));
    m_Vertices.push_back(GlyphVertex(right, top, argb, glyph.U2, glyph.V1));
    m_Vertices.push_back(GlyphVertex(left, bottom, argb, glyph.U1, glyph.V2));
    m_Vertices.push_back(GlyphVertex(left, bottom, argb, glyph.U1, glyph.V2));
    m_Vertices.push_back(GlyphVertex(right, top, argb, glyph.U2, glyph.V1));
    m_Vertices.push_back(GlyphVertex(right, bottom, argb, glyph.U2, glyph.V2));
    return true;
}

bool CTextRender::WalkModuleNormalRender::End(WalkContext&)
{
    CPrimitiveBatcher& batcher = Renderer->GetBatcher();
    batcher.SetBlendMode(State->GetBlendMode());
    batcher.SetPixelShader(State->GetShaderHandle(State->GetPixelShader()));
    // Clipping can turn the six vertices into more, so the buffer has room for the largest result.
    constexpr int Room = ClippedCapacity(6);
    CVertex quad[Room];
    for (size_t at = 0; at + 6 <= m_Vertices.size(); at += 6) {
        // Each quad is transformed in a scratch copy, because the transform rewrites both the
        // vertices and the count.
        std::copy(m_Vertices.begin() + at, m_Vertices.begin() + at + 6, quad);
        int count = 6;
        State->TransformVertices(quad, count, Room, Renderer->GetSnapToPixels());
        // Fewer than three vertices cannot form a triangle, so such a quad is dropped.
        if (count > 2) {
            batcher.SetTexture(0, m_Texture);
            batcher.AddPrimitives(EPrimitiveType::TriangleList, quad, count);
        }
    }
    // Clearing here keeps the vector's memory for the next text, while the reset stops this module
    // from holding the texture between calls.
    m_Vertices.clear();
    m_Texture.reset();
    return true;
}

bool CTextRender::WalkModuleSelectionRender::Begin(WalkContext&)
{
    m_Open = false;
    return true;
}

// Does nothing when no run is open, so callers need not check first.
void CTextRender::WalkModuleSelectionRender::Close(WalkContext& context)
{
    if (!m_Open)
        return;
    Renderer->FillQuad(core::CQuad(m_Rect), Or(context.SelectionBackColor, NoColor));
    m_Open = false;
}

// A run still open here belongs to the previous line. Closing it makes the next selected glyph
// start a new rectangle at its own line's top.
bool CTextRender::WalkModuleSelectionRender::OnLine(WalkContext& context, int, int, int, int)
{
    Close(context);
    return true;
}

bool CTextRender::WalkModuleSelectionRender::OnGlyph(WalkContext& context, const GlyphInfo& info)
{
    if (!IsSelected(context, info.Index)) {
        Close(context);
        return true;
    }
    const float x = At(context.Rect.X, info.X);
    const auto advance = static_cast<float>(info.Glyph->Advance);
    if (m_Open) {
        // Measured from the start of the run rather than summed from advances, so kerning, symbol
        // gaps and justification are covered too. A run opened at 100, followed by a glyph at 110
        // with advance 7, becomes 17 wide.
        m_Rect.Width = x + advance - m_Rect.X;
    } else {
        m_Rect = core::CRectF(x, At(context.Rect.Y, info.Y), advance, context.LineHeight);
        m_Open = true;
    }
    return true;
}

// A selection that reaches the last visited glyph has nothing after it to close it, so that run is
// filled here.
bool CTextRender::WalkModuleSelectionRender::End(WalkContext& context)
{
    Close(context);
    return true;
}

// The stroke is drawn as the line is announced, since its position and width are known before the
// first glyph. It lies 8 pixels below the font's baseline.
bool CTextRender::WalkModuleUnderlineRender::OnLine(WalkContext& context, int, int y, int x, int width)
{
    const float left = At(context.Rect.X, x);
    const float at = At(context.Rect.Y, y, int64_t{context.Font->GetBaseline()} + 8);
    Renderer->DrawLine(core::CVector2(left, at), core::CVector2(left + static_cast<float>(width), at),
                       Or(context.TextColor, core::CColor()));
    return true;
}

bool CTextRender::WalkModuleStrikethroughRender::OnLine(WalkContext& context, int, int y, int x, int width)
{
    const int baseline = context.Font->GetBaseline();
    const float left = At(context.Rect.X, x);
    const float at = At(context.Rect.Y, y, int64_t{baseline} + baseline / 3);
    // The stroke runs on 30 pixels past the end of the line, as it always has.
    Renderer->DrawLine(core::CVector2(left, at), core::CVector2(left + static_cast<float>(int64_t{width} + 30), at),
                       Or(context.TextColor, core::CColor()));
    return true;
}

} // namespace kt::graphics
