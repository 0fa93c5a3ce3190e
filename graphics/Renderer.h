#pragma once
#include "core/math/Color.h"
#include "core/math/Matrix3.h"
#include "core/math/Quad.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "graphics/ScreenFit.h"
#include "graphics/BlendMode.h"
#include "graphics/DisplayMode.h"
#include "graphics/PrimitiveBatcher.h"
#include "graphics/RenderState.h"
#include "graphics/RendererHost.h"
#include "graphics/UvRect.h"

#include <memory>
#include <string>
#include <vector>

namespace kt::graphics {

class CDirect3DDevice;
class CFont;
class CImage;
class CPixelShader;
class CTextRender;
class CTexture;

// The program's 2D renderer. The game draws on a logical screen (the source size),
// which is fitted onto the back buffer, with bars when the aspect ratio is kept. It
// creates and resets the device, opens and closes each frame and offers the draw calls;
// these transform and clip their vertices in the render state and hand them to the
// batcher.
class CRenderer {
public:
    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // The application; may be null (no window: the device is created without one).
    void SetHost(IRendererHost* host) { m_Host = host; }
    static CDirect3DDevice& GetDeviceHolder();
    static void CalculateAspect(core::CVector2& scale, core::CVector2& offset, int sourceWidth, int sourceHeight,
                                int screenWidth, int screenHeight, bool keepAspect)
    {
        graphics::CalculateAspect(scale, offset, sourceWidth, sourceHeight, screenWidth, screenHeight, keepAspect);
    }

    // Lifecycle, device and screen.
    bool EnumerateDisplayModes();
    const std::vector<CDisplayMode>& GetDisplayModes() const { return m_DisplayModes; }
    bool InitGraphics();
    bool SetMode(bool fullscreen, bool colour32, int width, int height);
    void ReleaseDeviceResources(bool beforeReset);
    void ReadWindowSize();
    void SetSourceSize(int width, int height);
    void SetKeepAspect(bool keepAspect);
    core::CPoint GetSourceSize() const { return {m_SourceWidth, m_SourceHeight}; }
    core::CRect GetViewportRect() const;
    const core::CVector2& GetAspectScale() const { return m_AspectK; }
    const core::CVector2& GetAspectOffset() const { return m_AspectOffset; }
    bool IsFullscreen() const { return m_IsFullscreen; }
    bool IsColour32() const { return m_Colour32; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsDeviceLost() const { return m_DeviceLost; }
    CPrimitiveBatcher& GetBatcher() { return *m_Batcher; }
    CRenderState& GetRenderState() { return *m_RenderState; }
    bool GetSnapToPixels() const { return m_SnapToPixels; }
    void RestoreLostFullscreen();
    void RequestModeRestore(bool colour32);
    // Whether the next frame's clears and draws reach the back buffer's pixels (textures
    // drawn into always do): off for a frame nobody reads back nor sees.
    void SetFrameRasterized(bool rasterized);
    // False: skip drawing this frame.
    bool BeginFrame();
    bool EndFrame();
    bool TestCooperativeLevel();
    void Flush() { m_Batcher->Flush(); }
    bool Clear(const core::CColor& colour) { return m_Batcher->Clear(colour.ToArgb()); }
    // The back buffer's pixels (0xAARRGGBB, top row first) under a logical rectangle,
    // or all of it for an empty rectangle.
    bool CaptureScreen(std::unique_ptr<uint32_t[]>& pixels, int& width, int& height, const core::CRect& rect);
    // Null selects the back buffer; other textures must be render targets.
    void SetRenderTarget(CTexture* texture);

    // Draw calls, in logical coordinates.
    void DrawLine(const core::CVector2& a, const core::CVector2& b, const core::CColor& colour);
    void DrawRect(const core::CRectF& rect, const core::CColor& colour);
    void FillQuad(const core::CQuad& quad, const core::CColor& colour);
    void DrawImage(const CImage* image, float x, float y, int frame, const core::CColor& colour);
    void DrawImageStretched(const CImage* image, const core::CRectF& destination, int frame,
                            const core::CColor& colour);
    void DrawImageQuad(const CImage* image, const core::CQuad& quad, int frame, const core::CColor& colour);
    void DrawImageNineGrid(const CImage* image, const core::CRectF& destination, int frame,
                           const core::CColor& colour);
    void DrawImageRegionAt(const CImage* image, float x, float y, const core::CShortRect& source,
                           const core::CColor& colour);
    void DrawImageRegion(const CImage* image, const core::CRectF& destination, const core::CShortRect& source,
                         const core::CColor& colour);
    void DrawImageFrameRect(const CImage* image, const core::CRectF& destination, const CUvRect& uv,
                            const core::CColor& colour);
    void DrawImageFrameQuad(const CImage* image, const core::CQuad& quad, const CUvRect& uv,
                            const core::CColor& colour);
    void DrawImageRegionQuad(const CImage* image, const core::CQuad& quad, const core::CShortRect& source,
                             const core::CColor& colour);
    void DrawTexturedTriangle(const CImage* image, const core::CVector2 points[3], const core::CVector2 uvs[3],
                              const core::CColor& colour);
    void DrawImageRegionNineGrid(const CImage* image, const core::CRectF& destination,
                                 const core::CShortRect& source, const core::CColor& colour);
    void DrawNineGrid(const CImage* image, const core::CRectF& destination, const CUvRect& uv,
                      const core::CColor& colour);

    // Text, handed whole to the text renderer (CTextRender::RenderText).
    CTextRender& GetTextRender() { return *m_TextRender; }
    void DrawText(const CFont* font, const std::u16string& text, const core::CRect& rect, uint32_t flags, int length,
                  const core::CColor& textColour, const core::CColor& lineBackColour,
                  const core::CColor& selectedTextColour, const core::CColor& selectionBackColour, int firstSelected,
                  int lastSelected);
    void DrawTextRaw(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags, int length,
                     const core::CColor& textColour, const core::CColor& lineBackColour,
                     const core::CColor& selectedTextColour, const core::CColor& selectionBackColour,
                     int firstSelected, int lastSelected);
    // Text placed around a point, in a box of 1000 x 1000: mode 0 centres on the point,
    // 1 ends at it (right, bottom), any other starts at it (left, top).
    void DrawTextAt(const CFont* font, const std::u16string& text, float x, float y, int horizontalMode,
                    int verticalMode, int unused, const core::CColor& textColour,
                    const core::CColor& lineBackColour);
    void DrawTextAtRaw(const CFont* font, const char16_t* text, float x, float y, int horizontalMode,
                       int verticalMode, int unused, const core::CColor& textColour,
                       const core::CColor& lineBackColour);

    // The render state's stacks.
    void SetBlendMode(EBlendMode mode) { m_RenderState->SetBlendMode(mode); }
    EBlendMode GetBlendMode() const { return m_RenderState->GetBlendMode(); }
    void PushBlendMode() { m_RenderState->PushBlendMode(); }
    void PopBlendMode() { m_RenderState->PopBlendMode(); }
    void MultiplyTransform(const core::CMatrix3& matrix) { m_RenderState->MultiplyTransform(matrix); }
    const core::CMatrix3& GetTransform() const { return m_RenderState->GetTransform(); }
    void PushTransform() { m_RenderState->PushTransform(); }
    void PopTransform() { m_RenderState->PopTransform(); }
    void SetColor(const core::CColor& colour) { m_RenderState->SetColor(colour); }
    const core::CColor& GetColor() const { return m_RenderState->GetColor(); }
    void PushColor() { m_RenderState->PushColor(); }
    void PopColor() { m_RenderState->PopColor(); }
    void SetClipRect(const core::CRectF& rect) { m_RenderState->IntersectClip(rect); }
    void SetPixelShader(CPixelShader* shader) { m_RenderState->SetPixelShader(shader); }
    void PushState() { m_RenderState->PushAll(); }
    void PopState() { m_RenderState->PopAll(); }

    // Pushes every stack for the life of the scope.
    class PushTransformScope {
    public:
        explicit PushTransformScope(CRenderer& renderer) : m_Renderer(&renderer) { renderer.PushState(); }
        ~PushTransformScope() { PopTransformScope(); }
        PushTransformScope(const PushTransformScope&) = delete;
        PushTransformScope& operator=(const PushTransformScope&) = delete;
        // Pops now rather than at the end of the scope.
        void PopTransformScope()
        {
            if (m_Renderer)
                m_Renderer->PopState();
            m_Renderer = nullptr;
        }

    private:
        CRenderer* m_Renderer;
    };

private:
    enum class EGeometry { Lines, Triangles, ClampedTriangles };

    void UpdateAspect();
    // The common end of every draw: colour, transform and clip, then the batcher.
    // Textured draws bind the record's device texture, which loads it on first use.
    void Submit(CVertex* vertices, int count, int capacity, EGeometry geometry, CTexture* texture);
    // The image's texture; null when the draw would show nothing (no image, no texture
    // record, a picture file that cannot be read, or the colour or the current colour
    // fully transparent).
    CTexture* DrawnTexture(const CImage* image, const core::CColor& colour) const;
    bool ColourDraws(const core::CColor& colour) const;
    uint32_t ImageColour(const core::CColor& colour) const;
    uint32_t ShapeColour(const core::CColor& colour) const;
    CUvRect SourceToUv(const CImage& image, const core::CShortRect& source) const;

    bool m_KeepAspect = false;
    bool m_IsFullscreen = false;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Colour32 = false;
    std::vector<CDisplayMode> m_DisplayModes;
    std::unique_ptr<CRenderState> m_RenderState;
    std::unique_ptr<CTextRender> m_TextRender;
    std::unique_ptr<CPrimitiveBatcher> m_Batcher;
    bool m_DeviceLost = false;
    bool m_SnapToPixels = false;
    int m_SourceWidth = 0;
    int m_SourceHeight = 0;
    core::CVector2 m_AspectK{1.0f, 1.0f};
    core::CVector2 m_AspectOffset{0.0f, 0.0f};
    bool m_RestorePending = false;
    bool m_RestoreIssued = false;
    bool m_RestoreColour32 = false;
    // The device shaders went with the device and are due to be rebuilt.
    bool m_ShadersReleased = false;
    IRendererHost* m_Host = nullptr;
};

} // namespace kt::graphics
