/*
 * Takes vertices from logical coordinates to clipped device pixels, using the top of each state
 * stack. Clip regions are kept in screen space: IntersectClip carries a rectangle through the
 * transform and screen matrix of that moment, so a later transform moves drawings but not the
 * region. TransformVertices applies the same two matrices to the vertices, which lets ClipPolygon
 * compare the two directly. An empty clip stack means no clipping, while a region without points
 * hides everything.
 */
#include "graphics/RenderState.h"

#include "core/diag/Log.h"
#include "core/math/Quad.h"
#include "graphics/PixelShader.h"
#include "graphics/VertexClipper.h"

#include <algorithm>
#include <cmath>

namespace kt::graphics {

CRenderState::CRenderState()
{
    Reset();
}

void CRenderState::Reset()
{
    m_Transforms.Reset(core::CMatrix3());
    m_Colors.Reset(core::CColor(0xFFFFFFFFu));
    m_BlendModes.Reset(BlendNormal);
    m_Shaders.Reset(nullptr);
    m_Clips.Clear();
}

void CRenderState::PushAll()
{
    m_Transforms.Push();
    m_Colors.Push();
    m_BlendModes.Push();
    // With no region there is nothing to copy. A region that IntersectClip adds after such a push
    // is taken off by the matching PopAll, which leaves the stack empty again.
    if (!m_Clips.IsEmpty())
        m_Clips.Push();
    m_Shaders.Push();
}

void CRenderState::PopAll()
{
    m_Transforms.Pop();
    m_Colors.Pop();
    m_BlendModes.Pop();
    if (!m_Clips.IsEmpty())
        m_Clips.Pop();
    m_Shaders.Pop();
}

void CRenderState::MultiplyTransform(const core::CMatrix3& matrix)
{
    m_Transforms.Top() = core::CMatrix3::Multiply(matrix, m_Transforms.Top());
}

void CRenderState::SetScreenMatrix(const core::CVector2& scale, const core::CVector2& offset)
{
    // The offset stands last so that it is added in back-buffer pixels: with scale 2 and offset 5,
    // x = 10 becomes 25, not 30.
    m_Screen = core::CMatrix3::Multiply(core::CMatrix3::Scale(scale.X, scale.Y),
                                        core::CMatrix3::Translation(offset.X, offset.Y));
}

void CRenderState::IntersectClip(const core::CRectF& rect)
{
    const core::CMatrix3 toScreen = core::CMatrix3::Multiply(m_Transforms.Top(), m_Screen);
    const core::CQuad quad = core::CQuad(rect).Transformed(toScreen);
    if (m_Clips.IsEmpty()) {
        core::CPolygon region;
        region.Assign(quad.Corners, 4);
        m_Clips.PushValue(region);
        return;
    }
    core::CPolygon& top = m_Clips.Top();
    // Clipping never widens a region, so an empty one stays empty until it is popped or reset.
    if (top.Count() == 0)
        return;
    if (top.Count() == 4) {
        bool same = true;
        for (int i = 0; i < 4; ++i) {
            same = same && std::fabs(top.GetPoint(i).X - quad.Corners[i].X) < 0.5f &&
                   std::fabs(top.GetPoint(i).Y - quad.Corners[i].Y) < 0.5f;
        }
        if (same) {
            top.Assign(quad.Corners, 4);
            return;
        }
    }
    // Each of the four edges adds at most one point to a convex region, so this holds the full
    // result, even one too large to keep.
    constexpr int Room = 4 + core::CPolygon::MaxPoints;
    core::CVector2 points[Room];
    const int count = core::ClipConvexPolygon(quad.Corners, 4, top, points, Room);
    if (count < 3) {
        top.Clear();
        return;
    }
    if (count > core::CPolygon::MaxPoints) {
        // Rotated regions nested many times over; the outer region stays in force.
        core::CLog::Instance().Print("renderer", core::LogWarning,
                                     "clip region of %d points exceeds %d; the outer region is kept", count,
                                     core::CPolygon::MaxPoints);
        return;
    }
    top.Assign(points, count);
}

void CRenderState::TransformVertices(CVertex* vertices, int& count, int capacity, bool skipClipping)
{
    const core::CMatrix3 m = core::CMatrix3::Multiply(m_Transforms.Top(), m_Screen);
    for (int i = 0; i < count; ++i) {
        CVertex& v = vertices[i];
        const float x = v.X;
        const float y = v.Y;
        v.X = x * m.m00 + y * m.m10 + m.m20;
        v.Y = x * m.m01 + y * m.m11 + m.m21;
    }
    // Clipping comes before the half-pixel shift because the region is stored unshifted.
    if (!skipClipping)
        ClipPolygon(vertices, count, capacity);
    // The device puts pixel centres on whole coordinates.
    for (int i = 0; i < count; ++i) {
        vertices[i].X -= 0.5f;
        vertices[i].Y -= 0.5f;
    }
}

void CRenderState::ClipPolygon(CVertex* vertices, int& count, int capacity)
{
    if (m_Clips.IsEmpty())
        return;
    const core::CPolygon& region = m_Clips.Top();
    if (region.Count() < 3) {
        count = 0;
        return;
    }
    if (count < 2)
        return;
    switch (ClassifyAgainstRectangle(region, vertices, count)) {
    case ERectClip::Inside:
        return;
    case ERectClip::Outside:
        count = 0;
        return;
    case ERectClip::NotRectangle:
    case ERectClip::Partial:
        break;
    }
    // Two vertices are a line and stay two when cut. Larger counts are read as triangles, so lines
    // must come one at a time.
    if (count == 2) {
        if (!ClipLine(vertices[0], vertices[1], region))
            count = 0;
        return;
    }
    m_Clipped.resize(static_cast<size_t>(ClippedCapacity(count)));
    int clipped = 0;
    // The output goes to a separate buffer, since a triangle may grow into several and overwrite
    // input not yet read. The array's own capacity limits what is copied back.
    const int room = std::min(capacity, static_cast<int>(m_Clipped.size()));
    if (!ClipTriangles(vertices, count, region, m_Clipped.data(), room, clipped)) {
        core::CLog::Instance().Print("renderer", core::LogError,
                                     "clipped geometry exceeds the vertex array (%d vertices); the rest is dropped",
                                     capacity);
    }
    std::copy(m_Clipped.begin(), m_Clipped.begin() + clipped, vertices);
    count = clipped;
}

std::shared_ptr<platform::gpu::CPixelShader> CRenderState::GetShaderHandle(const CPixelShader* shader) const
{
    return shader ? FindDeviceShader(shader->GetCode()) : nullptr;
}

} // namespace kt::graphics
