/*
 * Keeps a usable device behind the logical screen and opens and closes the frames drawn on it.
 * BeginFrame has TestCooperativeLevel check the device and, where needed, rebuild it through
 * InitGraphics; drawing and EndFrame should follow only when it returns true. Changes to the
 * source size, the aspect setting or the back buffer end in UpdateAspect, which gives the render
 * state its screen matrix and tells the host. Mode restores are requested first and carried out
 * later, linked by the restore flags.
 */
#include "graphics/Renderer.h"

#include "core/diag/FillrateStatistics.h"
#include "core/diag/Log.h"
#include "graphics/CheckResult.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/PixelShader.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/text/TextRender.h"
#include "platform/window/Window.h"

#include <algorithm>

namespace kt::graphics {

namespace gpu = platform::gpu;

CRenderer::CRenderer()
    : m_RenderState(std::make_unique<CRenderState>()), m_TextRender(std::make_unique<CTextRender>()),
      m_Batcher(std::make_unique<CPrimitiveBatcher>())
{
}

CRenderer::~CRenderer()
{
    // Runs while the batcher still exists, since members are destroyed after this body.
    ReleaseDeviceResources(false);
}

CDirect3DDevice& CRenderer::GetDeviceHolder()
{
    return CDirect3DDevice::Instance();
}

bool CRenderer::EnumerateDisplayModes()
{
    return m_Batcher->EnumerateDisplayModes(m_DisplayModes);
}

void CRenderer::ReadWindowSize()
{
    platform::CWindow* window = m_Host ? m_Host->GetMainWindow() : nullptr;
    if (window)
        window->GetDrawableSize(m_Width, m_Height);
}

void CRenderer::UpdateAspect()
{
    // A window keeps the picture's proportion in whatever size the window manager gives it
    // (one that tiles sizes it itself); full screen stretches it where the player asks.
    const bool keep = m_KeepAspect || !m_IsFullscreen;
    CalculateAspect(m_AspectK, m_AspectOffset, m_SourceWidth, m_SourceHeight, m_Width, m_Height, keep);
    m_RenderState->SetScreenMatrix(m_AspectK, m_AspectOffset);
    if (m_Host)
        m_Host->OnViewportChanged(GetViewportRect(), m_AspectK);
}

void CRenderer::SetSourceSize(int width, int height)
{
    m_SourceWidth = width;
    m_SourceHeight = height;
    UpdateAspect();
}

void CRenderer::SetKeepAspect(bool keepAspect)
{
    m_KeepAspect = keepAspect;
    UpdateAspect();
}

core::CRect CRenderer::GetViewportRect() const
{
    // Takes the bars to be equal on both sides: a width of 1000 with an offset of 100 leaves a
    // viewport 800 wide.
    return core::CRect(static_cast<int>(m_AspectOffset.X), static_cast<int>(m_AspectOffset.Y),
                       static_cast<int>(static_cast<float>(m_Width) - 2.0f * m_AspectOffset.X),
                       static_cast<int>(static_cast<float>(m_Height) - 2.0f * m_AspectOffset.Y));
}

bool CRenderer::InitGraphics()
{
    ReleaseDeviceResources(true);
    // In a window the drawable size replaces the one SetMode was given; full screen keeps the
    // requested size.
    if (!m_IsFullscreen)
        ReadWindowSize();
    core::CLog::Instance().Print(
        "renderer", core::LogInfo,
        "CRenderer::InitGraphics called with m_SourceWidth=%i m_SourceHeight=%i m_Width=%i m_Height=%i m_IsFullscreen=%i",
        m_SourceWidth, m_SourceHeight, m_Width, m_Height, m_IsFullscreen ? 1 : 0);
    // Stays true until the end, so a host called from UpdateAspect sees the device as lost. It is
    // cleared even if no device was made; TestCooperativeLevel then finds the device missing and
    // comes back here.
    m_DeviceLost = true;
    CDirect3DDevice& holder = GetDeviceHolder();
    // A failure is logged by the holder; without a device the next frame tries again.
    holder.CreateOrReset(m_Host ? m_Host->GetMainWindow() : nullptr, m_Width, m_Height, m_IsFullscreen);
    // Shaders released with the old device come back on the new one.
    if (m_ShadersReleased && holder.GetDevice()) {
        RecreateDeviceShaders();
        m_ShadersReleased = false;
    }
    UpdateAspect();
    core::CLog::Instance().Print("renderer", core::LogInfo,
                                 "CRenderer::InitGraphics calculated aspect: m_AspectK.X=%f m_AspectK.Y=%f "
                                 "m_AspectOffset.Y=%f m_AspectOffset.X=%f",
                                 m_AspectK.X, m_AspectK.Y, m_AspectOffset.Y, m_AspectOffset.X);
    if (holder.GetDevice())
        m_Batcher->SetDefaultRenderStates();
    m_DeviceLost = false;
    return true;
}

bool CRenderer::SetMode(bool fullscreen, bool colour32, int width, int height)
{
    if (fullscreen == m_IsFullscreen && colour32 == m_Colour32 && width == m_Width && height == m_Height)
        return true;
    // The first switch between window and full screen after an issued restore releases everything,
    // shaders and textures included, instead of only what a reset requires.
    if (fullscreen != m_IsFullscreen && m_RestoreIssued) {
        m_RestoreIssued = false;
        ReleaseDeviceResources(false);
    }
    m_IsFullscreen = fullscreen;
    m_Colour32 = colour32;
    m_Width = width;
    m_Height = height;
    return InitGraphics();
}

void CRenderer::ReleaseDeviceResources(bool beforeReset)
{
    // The batcher's cached bindings must not keep device objects alive across a reset.
    m_Batcher->ReleaseDeviceObjects();
    CTextureManager& textures = CTextureManager::Instance();
    CDirect3DDevice& holder = GetDeviceHolder();
    if (beforeReset) {
        textures.ReleaseDefaultPoolTextures();
        holder.ReleaseObjects(true);
        return;
    }
    // The full release also drops the shaders and leaves a flag for InitGraphics to rebuild them.
    // The branch above does not touch that flag.
    ReleaseDeviceShaders();
    m_ShadersReleased = true;
    textures.ReleaseDeviceTextures();
    holder.ReleaseObjects(false);
}

bool CRenderer::TestCooperativeLevel()
{
    if (gpu::CDevice* device = GetDeviceHolder().GetDevice()) {
        const gpu::Result level = device->TestCooperativeLevel();
        // A true result means the call reported a failure. Only the not-reset code goes on to the
        // rebuild below; with another one the frame is skipped and the next frame tests again.
        if (CheckResult(level, "Test cooperative level", core::LogTrace)) {
            m_DeviceLost = true;
            if (level != gpu::ResultDeviceNotReset)
                return false;
        }
    }
    // A pending restore of a lost full screen takes the place of the plain rebuild: everything is
    // released and the host is asked to set the mode again. The flag is cleared first so that the
    // request runs once.
    if (m_DeviceLost && m_RestorePending && m_IsFullscreen) {
        m_RestorePending = false;
        m_RestoreIssued = true;
        ReleaseDeviceResources(false);
        if (m_Host)
            m_Host->SetScreenMode(true, m_RestoreColour32, 0, 0);
        else
            InitGraphics();
    } else if (m_DeviceLost || !GetDeviceHolder().GetDevice()) {
        InitGraphics();
    }
    return true;
}

void CRenderer::RestoreLostFullscreen()
{
    if (!m_RestorePending || m_IsFullscreen)
        return;
    m_RestorePending = false;
    m_RestoreIssued = true;
    if (!m_Host)
        return;
    int width = 0;
    int height = 0;
    m_Host->GetStoredWindowSize(width, height);
    m_Host->SetScreenMode(false, m_RestoreColour32, width, height);
}

void CRenderer::RequestModeRestore(bool colour32)
{
    // Only noted here. TestCooperativeLevel acts on it when a full-screen device is lost,
    // RestoreLostFullscreen when the renderer is in a window.
    m_RestorePending = true;
    m_RestoreColour32 = colour32;
}

void CRenderer::SetFrameRasterized(bool rasterized)
{
    m_Batcher->Flush(); // what is drawn so far keeps the way it was asked for
    if (gpu::CDevice* device = GetDeviceHolder().GetDevice())
        device->SetBackBufferRasterized(rasterized);
}

bool CRenderer::BeginFrame()
{
    // The order matters, as the test may create the device that the second condition looks for.
    if (!TestCooperativeLevel() || !GetDeviceHolder().GetDevice())
        return false;
    if (!m_Batcher->BeginScene()) {
        m_DeviceLost = true;
        return false;
    }
    // Pushes left open and clip regions of the previous frame do not carry over.
    m_RenderState->Reset();
    diag::CFillrateStatistics::Instance().NextFrame();
    return true;
}

bool CRenderer::EndFrame()
{
    m_Batcher->EndSceneAndPresent();
    diag::CFillrateStatistics::Instance().Reset();
    return true;
}

bool CRenderer::CaptureScreen(std::unique_ptr<uint32_t[]>& pixels, int& width, int& height, const core::CRect& rect)
{
    // Cleared first so that a failing return leaves null and zero sizes.
    pixels.reset();
    width = 0;
    height = 0;
    gpu::CDevice* device = GetDeviceHolder().GetDevice();
    const auto& backBuffer = GetDeviceHolder().GetBackBuffer();
    if (m_DeviceLost || !device || !backBuffer)
        return false;
    int left = 0;
    int top = 0;
    int right = m_Width;
    int bottom = m_Height;
    if (rect.Width != 0 && rect.Height != 0) {
        const core::CRect area = rect.Intersect(core::CRect(0, 0, m_SourceWidth, m_SourceHeight));
        // Edges are converted rather than sizes, so adjoining rectangles meet: at scale 1.5 and
        // offset 0, X = 3 with width 3 covers pixels 4 to 8, and a neighbour at X = 6 starts at 9.
        const auto toScreen = [](int value, float scale, float offset) {
            return static_cast<int>(static_cast<float>(value) * scale + offset);
        };
        left = toScreen(area.X, m_AspectK.X, m_AspectOffset.X);
        top = toScreen(area.Y, m_AspectK.Y, m_AspectOffset.Y);
        right = toScreen(area.X + area.Width, m_AspectK.X, m_AspectOffset.X);
        bottom = toScreen(area.Y + area.Height, m_AspectK.Y, m_AspectOffset.Y);
    }
    // Never past the back buffer, whatever the sizes say.
    left = std::clamp(left, 0, static_cast<int>(backBuffer->GetWidth()));
    // The lower bound is the clamped left edge, so the width cannot be negative when it is cast to
    // an unsigned size below.
    right = std::clamp(right, left, static_cast<int>(backBuffer->GetWidth()));
    top = std::clamp(top, 0, static_cast<int>(backBuffer->GetHeight()));
    bottom = std::clamp(bottom, top, static_cast<int>(backBuffer->GetHeight()));
    if (right == left || bottom == top)
        return false;
    m_Batcher->Flush(); // what is drawn so far belongs in the picture
    std::unique_ptr<uint32_t[]> captured(new uint32_t[size_t(right - left) * size_t(bottom - top)]);
    if (gpu::Failed(device->ReadPixels(*backBuffer, static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                                       static_cast<uint32_t>(right - left), static_cast<uint32_t>(bottom - top),
                                       captured.get())))
        return false;
    pixels = std::move(captured);
    width = right - left;
    height = bottom - top;
    return true;
}

void CRenderer::SetRenderTarget(CTexture* texture)
{
    if (!texture) {
        m_Batcher->SetRenderTarget(nullptr);
        return;
    }
    // A texture without the render-target flag is ignored and the former target stays. The render
    // state is not changed either, so draws into a texture still pass through the screen matrix
    // and clip region.
    if (texture->GetFlags() & CTexture::FlagRenderTarget)
        m_Batcher->SetRenderTarget(texture->GetDeviceTexture());
}

} // namespace kt::graphics
