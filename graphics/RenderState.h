#pragma once
#include "core/math/Color.h"
#include "core/math/Matrix3.h"
#include "core/math/Polygon.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "graphics/BlendMode.h"
#include "graphics/StateStack.h"
#include "graphics/Vertex.h"

#include <memory>
#include <vector>

namespace kt::platform::gpu {
class CPixelShader;
}

namespace kt::graphics {

class CPixelShader;

// Triangles a clipped triangle can become: one more than the clip region has points.
constexpr int MaxFanTriangles = core::CPolygon::MaxPoints + 1;

// Room a vertex array of count vertices needs for TransformVertices to clip it in place.
constexpr int ClippedCapacity(int count)
{
    return count / 3 * 3 * MaxFanTriangles > count ? count / 3 * 3 * MaxFanTriangles : count;
}

// The drawing state as stacks (transform, colour, clip region, blend mode, pixel
// shader) and the screen matrix; turns logical vertices into clipped screen vertices.
class CRenderState {
public:
    CRenderState();

    // Every stack back to its single base entry: identity, opaque white, BlendNormal, no
    // shader; no clip region.
    void Reset();
    // Push or pop transform, colour and blend mode, the clip region when there is one,
    // then the shader.
    void PushAll();
    void PopAll();

    const core::CMatrix3& GetTransform() const { return m_Transforms.Top(); }
    const core::CColor& GetColor() const { return m_Colors.Top(); }
    EBlendMode GetBlendMode() const { return m_BlendModes.Top(); }
    CPixelShader* GetPixelShader() const { return m_Shaders.Top(); }

    void SetColor(const core::CColor& color) { m_Colors.Top() = color; }
    void SetBlendMode(EBlendMode mode) { m_BlendModes.Top() = mode; }
    void SetPixelShader(CPixelShader* shader) { m_Shaders.Top() = shader; }
    // The given transform applies before the one on the stack.
    void MultiplyTransform(const core::CMatrix3& matrix);

    void PushTransform() { m_Transforms.Push(); }
    void PopTransform() { m_Transforms.Pop(); }
    void PushColor() { m_Colors.Push(); }
    void PopColor() { m_Colors.Pop(); }
    void PushBlendMode() { m_BlendModes.Push(); }
    void PopBlendMode() { m_BlendModes.Pop(); }

    // Narrows the clip region to the rectangle (logical coordinates).
    void IntersectClip(const core::CRectF& rect);
    // Null without a clip region.
    const core::CPolygon* GetClipRegion() const { return m_Clips.IsEmpty() ? nullptr : &m_Clips.Top(); }

    // Logical coordinates to back-buffer pixels: scale, then offset.
    void SetScreenMatrix(const core::CVector2& scale, const core::CVector2& offset);
    const core::CMatrix3& GetScreenMatrix() const { return m_Screen; }

    // Transform and screen matrix, the clip region (unless skipClipping), then the
    // half-pixel shift of pixel centres. capacity is the room of the array:
    // ClippedCapacity(count) always suffices.
    void TransformVertices(CVertex* vertices, int& count, int capacity, bool skipClipping);
    // Clips a list of triangles, or one line, against the clip region, in place.
    void ClipPolygon(CVertex* vertices, int& count, int capacity);

    // The device shader of a pixel shader; null for none.
    std::shared_ptr<platform::gpu::CPixelShader> GetShaderHandle(const CPixelShader* shader) const;

private:
    CStateStack<core::CMatrix3> m_Transforms{"transform"};
    CStateStack<core::CColor> m_Colors{"colour"};
    CStateStack<core::CPolygon> m_Clips{"clip", -1};
    CStateStack<EBlendMode> m_BlendModes{"blend mode"};
    CStateStack<CPixelShader*> m_Shaders{"pixel shader"};
    core::CMatrix3 m_Screen;
    std::vector<CVertex> m_Clipped; // work room, kept between calls
};

} // namespace kt::graphics
