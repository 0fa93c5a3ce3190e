/*
 * Turns lines, quads and pictures into coloured vertices and passes them to the batcher. Picture
 * calls other than DrawTexturedTriangle work out a texture range and end in DrawImageFrameRect or
 * DrawImageFrameQuad; a nine-grid becomes many of the former. Fully transparent draws and missing
 * or unreadable pictures are dropped before vertices are built. The rest goes through Submit,
 * which transforms and clips the array in place and sets shader, blend mode and texture before
 * adding the primitives. Since clipping can multiply triangles, each array is sized with
 * ClippedCapacity of its vertex count.
 */
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"

#include <algorithm>
#include <cmath>

// The draw calls: each builds its vertices in logical coordinates on the stack, in an
// array with room for what clipping can make of them.
namespace kt::graphics {

namespace {

// Z 0 and Rhw 1 describe a flat, already projected vertex, so texture coordinates are interpolated
// without perspective. X and Y are still logical here; TransformVertices turns them into pixels.
CVertex MakeVertex(float x, float y, uint32_t colour, float u = 0.0f, float v = 0.0f)
{
    CVertex vertex;
    vertex.X = x;
    vertex.Y = y;
    vertex.Z = 0.0f;
    vertex.Rhw = 1.0f;
    vertex.Diffuse = colour;
    vertex.Specular = 0;
    vertex.U = u;
    vertex.V = v;
    return vertex;
}

} // namespace

bool CRenderer::ColourDraws(const core::CColor& colour) const
{
    // Either alpha at zero makes the product zero. The blend mode is not consulted, so this holds
    // for all of them.
    return colour.A != 0 && m_RenderState->GetColor().A != 0;
}

uint32_t CRenderer::ShapeColour(const core::CColor& colour) const
{
    return colour.Multiplied(m_RenderState->GetColor()).ToArgb();
}

uint32_t CRenderer::ImageColour(const core::CColor& colour) const
{
    const core::CColor& current = m_RenderState->GetColor();
    // Multiplying by opaque white would only give the current colour back.
    return colour.IsOpaqueWhite() ? current.ToArgb() : colour.Multiplied(current).ToArgb();
}

CTexture* CRenderer::DrawnTexture(const CImage* image, const core::CColor& colour) const
{
    if (!ColourDraws(colour) || !image)
        return nullptr;
    // A picture whose file cannot be read shows nothing, whatever is wrong with it: one
    // that could not even be measured has no pixels, which would draw as a white block.
    CTexture* texture = image->GetTexture();
    return texture && !texture->IsUnreadable() ? texture : nullptr;
}

void CRenderer::Submit(CVertex* vertices, int count, int capacity, EGeometry geometry, CTexture* texture)
{
    m_RenderState->TransformVertices(vertices, count, capacity, m_SnapToPixels);
    // Clipping can leave nothing; returning here spares the batcher a change of state for an empty
    // draw.
    if (count < (geometry == EGeometry::Lines ? 2 : 3))
        return;
    // Clamping moves corners to the edge of the back buffer without adjusting texture coordinates,
    // which would distort a picture, so only the untextured quads of FillQuad ask for it. It
    // follows the half-pixel shift, so a corner at -0.5 comes back to 0.
    if (geometry == EGeometry::ClampedTriangles) {
        const auto width = static_cast<float>(m_Width);
        const auto height = static_cast<float>(m_Height);
        for (int i = 0; i < count; ++i) {
            vertices[i].X = std::clamp(vertices[i].X, 0.0f, width);
            vertices[i].Y = std::clamp(vertices[i].Y, 0.0f, height);
        }
    }
    m_Batcher->SetPixelShader(m_RenderState->GetShaderHandle(m_RenderState->GetPixelShader()));
    m_Batcher->SetBlendMode(m_RenderState->GetBlendMode());
    static const std::shared_ptr<platform::gpu::CTexture> NoTexture;
    // Untextured shapes set an empty pointer explicitly, so that the previous picture's texture
    // does not stay set for them.
    m_Batcher->SetTexture(0, texture ? texture->GetDeviceTexture() : NoTexture);
    m_Batcher->AddPrimitives(geometry == EGeometry::Lines ? EPrimitiveType::LineList : EPrimitiveType::TriangleList,
                             vertices, count);
}

void CRenderer::DrawLine(const core::CVector2& a, const core::CVector2& b, const core::CColor& colour)
{
    if (!ColourDraws(colour))
        return;
    const uint32_t argb = ShapeColour(colour);
    // A clipped line still has two vertices, and ClippedCapacity(2) is 2: the integer division 2 /
    // 3 gives 0, so the count itself is the larger value.
    constexpr int Room = ClippedCapacity(2);
    CVertex vertices[Room] = {MakeVertex(a.X, a.Y, argb), MakeVertex(b.X, b.Y, argb)};
    Submit(vertices, 2, Room, EGeometry::Lines, nullptr);
}

void CRenderer::DrawRect(const core::CRectF& rect, const core::CColor& colour)
{
    const core::CVector2 p0(rect.X, rect.Y);
    const core::CVector2 p1(rect.X + rect.Width, rect.Y);
    const core::CVector2 p2(rect.X + rect.Width, rect.Y + rect.Height);
    const core::CVector2 p3(rect.X, rect.Y + rect.Height);
    // Each corner begins one line and ends another, so all four are treated alike. The far edges
    // lie at X + Width and Y + Height: a rectangle 10 wide at X = 0 has vertical lines at 0 and
    // 10.
    DrawLine(p0, p3, colour);
    DrawLine(p1, p0, colour);
    DrawLine(p2, p1, colour);
    DrawLine(p3, p2, colour);
}

void CRenderer::FillQuad(const core::CQuad& quad, const core::CColor& colour)
{
    if (!ColourDraws(colour))
        return;
    const uint32_t argb = ShapeColour(colour);
    const core::CVector2* p = quad.Corners;
    constexpr int Room = ClippedCapacity(6);
    // The two triangles share the diagonal from corner 0 to corner 2, so the corners must follow
    // the outline in order. Room lets each of them grow into MaxFanTriangles triangles.
    CVertex vertices[Room] = {MakeVertex(p[0].X, p[0].Y, argb), MakeVertex(p[1].X, p[1].Y, argb),
                              MakeVertex(p[2].X, p[2].Y, argb), MakeVertex(p[0].X, p[0].Y, argb),
                              MakeVertex(p[2].X, p[2].Y, argb), MakeVertex(p[3].X, p[3].Y, argb)};
    Submit(vertices, 6, Room, EGeometry::ClampedTriangles, nullptr);
}

void CRenderer::DrawImage(const CImage* image, float x, float y, int frame, const core::CColor& colour)
{
    // Checked here because the image's size is read before DrawnTexture could reject null.
    if (!image)
        return;
    const core::CRectF destination(x, y, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()));
    DrawImageFrameRect(image, destination, image->GetFrameUV(frame), colour);
}

void CRenderer::DrawImageStretched(const CImage* image, const core::CRectF& destination, int frame,
                                   const core::CColor& colour)
{
    if (image)
        DrawImageFrameRect(image, destination, image->GetFrameUV(frame), colour);
}

void CRenderer::DrawImageQuad(const CImage* image, const core::CQuad& quad, int frame, const core::CColor& colour)
{
    if (image)
        DrawImageFrameQuad(image, quad, image->GetFrameUV(frame), colour);
}

void CRenderer::DrawImageNineGrid(const CImage* image, const core::CRectF& destination, int frame,
                                  const core::CColor& colour)
{
    if (image)
        DrawNineGrid(image, destination, image->GetFrameUV(frame), colour);
}

CUvRect CRenderer::SourceToUv(const CImage& image, const core::CShortRect& source) const
{
    const CTexture* texture = image.GetTexture();
    // An empty source, or a texture without a size to divide by, selects the image's own range.
    if (source.Width == 0 || source.Height == 0 || !texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return image.GetUVRect();
    const auto textureWidth = static_cast<float>(texture->GetWidth());
    const auto textureHeight = static_cast<float>(texture->GetHeight());
    // Source pixels count from the top left of the whole texture, not of the image's part of it: X
    // = 32 with width 64 in a texture 256 wide gives 0.125 to 0.375.
    return {static_cast<float>(source.X) / textureWidth, static_cast<float>(source.Y) / textureHeight,
            static_cast<float>(source.X + source.Width) / textureWidth,
            static_cast<float>(source.Y + source.Height) / textureHeight};
}

void CRenderer::DrawImageRegionAt(const CImage* image, float x, float y, const core::CShortRect& source,
                                  const core::CColor& colour)
{
    DrawImageRegion(image, core::CRectF(x, y, static_cast<float>(source.Width), static_cast<float>(source.Height)),
                    source, colour);
}

void CRenderer::DrawImageRegion(const CImage* image, const core::CRectF& destination, const core::CShortRect& source,
                                const core::CColor& colour)
{
    if (image)
        DrawImageFrameRect(image, destination, SourceToUv(*image, source), colour);
}

void CRenderer::DrawImageRegionQuad(const CImage* image, const core::CQuad& quad, const core::CShortRect& source,
                                    const core::CColor& colour)
{
    if (image)
        DrawImageFrameQuad(image, quad, SourceToUv(*image, source), colour);
}

void CRenderer::DrawImageRegionNineGrid(const CImage* image, const core::CRectF& destination,
                                        const core::CShortRect& source, const core::CColor& colour)
{
    if (image)
        DrawNineGrid(image, destination, SourceToUv(*image, source), colour);
}

void CRenderer::DrawImageFrameRect(const CImage* image, const core::CRectF& destination, const CUvRect& uv,
                                   const core::CColor& colour)
{
    CTexture* texture = DrawnTexture(image, colour);
    if (!texture)
        return;
    const uint32_t argb = ImageColour(colour);
    const float left = destination.X;
    const float top = destination.Y;
    const float right = destination.X + destination.Width;
    const float bottom = destination.Y + destination.Height;
    const CVertex topLeft = MakeVertex(left, top, argb, uv.Left, uv.Top);
    const CVertex topRight = MakeVertex(right, top, argb, uv.Right, uv.Top);
    const CVertex bottomLeft = MakeVertex(left, bottom, argb, uv.Left, uv.Bottom);
    const CVertex bottomRight = MakeVertex(right, bottom, argb, uv.Right, uv.Bottom);
    constexpr int Room = ClippedCapacity(6);
    // Both triangles share the diagonal from top right to bottom left and run clockwise on screen.
    CVertex vertices[Room] = {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
    Submit(vertices, 6, Room, EGeometry::Triangles, texture);
}

void CRenderer::DrawImageFrameQuad(const CImage* image, const core::CQuad& quad, const CUvRect& uv,
                                   const core::CColor& colour)
{
    CTexture* texture = DrawnTexture(image, colour);
    if (!texture)
        return;
    const uint32_t argb = ImageColour(colour);
    // Four triangles meet in the centre, at the middle of the texture range. With only two, a quad
    // that is no parallelogram would show a bend in the picture along one diagonal. Corners are
    // taken as top left, top right, bottom right, bottom left of the picture, so another order
    // turns or mirrors it.
    const core::CVector2 centre = quad.UnitCoordsToPoint(core::CVector2(0.5f, 0.5f));
    const CVertex c = MakeVertex(centre.X, centre.Y, argb, (uv.Left + uv.Right) / 2.0f, (uv.Top + uv.Bottom) / 2.0f);
    const core::CVector2* p = quad.Corners;
    const CVertex p0 = MakeVertex(p[0].X, p[0].Y, argb, uv.Left, uv.Top);
    const CVertex p1 = MakeVertex(p[1].X, p[1].Y, argb, uv.Right, uv.Top);
    const CVertex p2 = MakeVertex(p[2].X, p[2].Y, argb, uv.Right, uv.Bottom);
    const CVertex p3 = MakeVertex(p[3].X, p[3].Y, argb, uv.Left, uv.Bottom);
    constexpr int Room = ClippedCapacity(12);
    CVertex vertices[Room] = {c, p0, p3, c, p1, p0, c, p2, p1, c, p3, p2};
    Submit(vertices, 12, Room, EGeometry::Triangles, texture);
}

// The image supplies only the texture. The uvs are used as they are, across the whole texture, so
// the caller has to allow for the image's own range within it.
void CRenderer::DrawTexturedTriangle(const CImage* image, const core::CVector2 points[3], const core::CVector2 uvs[3],
                                     const core::CColor& colour)
{
    CTexture* texture = DrawnTexture(image, colour);
    if (!texture)
        return;
    const uint32_t argb = ShapeColour(colour);
    constexpr int Room = ClippedCapacity(3);
    CVertex vertices[Room];
    for (int i = 0; i < 3; ++i)
        vertices[i] = MakeVertex(points[i].X, points[i].Y, argb, uvs[i].X, uvs[i].Y);
    Submit(vertices, 3, Room, EGeometry::Triangles, texture);
}

// Cuts the source into thirds both ways. Corner cells keep their size, while the middle thirds are
// repeated to fill the destination and a last, partial repeat takes up the remainder.
void CRenderer::DrawNineGrid(const CImage* image, const core::CRectF& destination, const CUvRect& uv,
                             const core::CColor& colour)
{
    if (!image || !image->GetTexture())
        return;
    // The ratio of uv to this range gives the source size in logical pixels: half the range of an
    // image 90 wide is 45.
    const CUvRect whole = image->GetUVRect();
    const float wholeWidth = whole.Right - whole.Left;
    const float wholeHeight = whole.Bottom - whole.Top;
    if (wholeWidth == 0.0f || wholeHeight == 0.0f)
        return;
    // The source in logical pixels.
    const float sw = static_cast<float>(image->GetWidth()) * (uv.Right - uv.Left) / wholeWidth;
    const float sh = static_cast<float>(image->GetHeight()) * (uv.Bottom - uv.Top) / wholeHeight;
    if (sw == 0.0f || sh == 0.0f)
        return;
    const float w = destination.Width;
    const float h = destination.Height;
    // A source larger than the destination on either axis leaves no room for tiling and is
    // stretched whole; an exact fit needs no tiling.
    if (sw > w || sh > h || (sw == w && sh == h)) {
        DrawImageFrameRect(image, destination, uv, colour);
        return;
    }

    const float cw = sw / 3.0f;
    const float ch = sh / 3.0f;
    const float ua = uv.Left + (uv.Right - uv.Left) / 3.0f;
    const float ub = uv.Left + 2.0f * (uv.Right - uv.Left) / 3.0f;
    const float va = uv.Top + (uv.Bottom - uv.Top) / 3.0f;
    const float vb = uv.Top + 2.0f * (uv.Bottom - uv.Top) / 3.0f;
    // Two cells are set aside for the ends. With a source 30 wide and w = 75, cw is 10, nx is
    // floor(55 / 10) = 5 and rx is 75 - 70 = 5.
    const int nx = static_cast<int>(std::floor((w - 2.0f * cw) / cw));
    const float rx = w - static_cast<float>(nx + 2) * cw;
    const int ny = static_cast<int>(std::floor((h - 2.0f * ch) / ch));
    const float ry = h - static_cast<float>(ny + 2) * ch;

    // A run of cells along one axis: its size and the texture range it shows.
    struct SCell {
        float Size;
        float From;
        float To;
    };
    // Builds the first end, the repeats, the remainder and the last end in order. In the example
    // above that is 10, five times 10, 5 and 10, together 75.
    const auto cells = [](float edge, float first, float second, float last, int repeats, float rest, float full) {
        std::vector<SCell> run;
        run.push_back({full, edge, first});
        for (int i = 0; i < repeats; ++i)
            run.push_back({full, first, second});
        // The partial cell shows the same share of the middle third as its share of a full cell,
        // so the pattern is not squeezed: 5 of 10 pixels take half the range. A remainder under
        // one logical pixel gets no cell, and the run ends that much short of the destination.
        if (rest >= 1.0f)
            run.push_back({rest, first, first + (second - first) * rest / full});
        run.push_back({full, second, last});
        return run;
    };
    const std::vector<SCell> columns = cells(uv.Left, ua, ub, uv.Right, nx, rx, cw);
    const std::vector<SCell> rows = cells(uv.Top, va, vb, uv.Bottom, ny, ry, ch);
    float y = destination.Y;
    for (const SCell& row : rows) {
        float x = destination.X;
        for (const SCell& column : columns) {
            // Each cell is a draw of its own under the current transform and clip region, so 8
            // columns and 8 rows make 64 draws. Positions add up the cell sizes, which makes
            // neighbours share an edge.
            DrawImageFrameRect(image, core::CRectF(x, y, column.Size, row.Size),
                               CUvRect{column.From, row.From, column.To, row.To}, colour);
            x += column.Size;
        }
        y += row.Size;
    }
}

} // namespace kt::graphics
