#pragma once
#include "platform/gpu/Device.h"
#include "platform/gpu/Gpu.h"
#include "platform/window/DisplayModes.h"

#include <epoxy/gl.h>

#include <vector>

namespace kt::platform::gpu::gl {

// The device over OpenGL 3.3 core, in the window's context. Its back buffer is a
// framebuffer of the back-buffer size that Present copies onto the window, turned the
// right way up and scaled to the window. When the presented frame need not stay
// readable (KeepsPresentedFrame) and the window is the back buffer's size, a frame is
// drawn straight into the window instead: no copy, and none of the driver's work for it.
class CGlDevice final : public CDevice {
public:
    static Result Create(CWindow& window, const SPresentParameters& params, std::unique_ptr<CDevice>& device);
    ~CGlDevice() override;

private:
    explicit CGlDevice(CWindow& window) : m_Window(window) {}
    bool CreateObjects();

    Result DoReset(SPresentParameters& params) override;
    Result DoClear(uint32_t argb) override;
    Result DoDraw(EPrimitiveType type, uint32_t vertexCount, const void* vertices, uint32_t stride) override;
    Result DoPresent() override;
    Result DoCreateTexture(const STextureDesc& desc, std::shared_ptr<CTexture>& texture) override;
    Result DoCreateQuery(std::shared_ptr<CQuery>& query) override;
    Result DoCreatePixelShader(const CompiledShader& code, std::shared_ptr<CPixelShader>& shader,
                               std::string* error) override;
    Result DoReadPixels(const CSurface& surface, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                        uint32_t* pixels) override;

    // Brings GL up to the recorded state; only what changed is sent.
    bool ApplyTarget();
    // Binds the framebuffer that holds the back buffer's picture; false when its
    // storage cannot be made.
    bool BindBackBuffer();
    bool MakeBackStorage();
    // An empty scissor while the back buffer (or the window it is shown in) is drawn
    // into on a frame that is not rasterized; none otherwise.
    void ApplyScissor(bool toBackBuffer);
    // Whether the next frame goes straight into the window.
    bool NextFrameInWindow() const;
    // The frame drawn, in the window: copied there from the back storage, then swapped.
    void ShowFrame();
    Result ReadWindowPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t* pixels);
    void ApplyBlend();
    void ApplyShading();
    void ApplyTextures();
    void ApplySamplers();

    CWindow& m_Window;
    GLuint m_VertexArray = 0;
    GLuint m_VertexBuffer = 0;
    GLuint m_BackFramebuffer = 0;
    GLuint m_BackColour = 0;
    bool m_HasBackStorage = false; // m_BackColour has the back buffer's size
    bool m_FrameInWindow = false;  // the back buffer is the window's own this frame
    bool m_KeepPresentedFrame = true;
    GLuint m_Samplers[MaxStages] = {};
    GLuint m_FixedProgram = 0;
    GLint m_FixedTargetSize = -1;
    GLint m_FixedYDirection = -1;
    GLint m_FixedHasTexture = -1;
    GLint m_FixedColorStage = -1;
    GLint m_FixedAlphaStage = -1;
    uint32_t m_TargetWidth = 0;
    uint32_t m_TargetHeight = 0;
    GLfloat m_YDirection = 1.0f; // -1 while drawing into the window
};

class CGlGpu final : public CGpu {
public:
    CGlGpu() : CGpu(EBackend::OpenGl) {}

    uint32_t GetAdapterModeCount(EFormat format) override;
    Result EnumAdapterModes(EFormat format, uint32_t index, SDisplayMode& mode) override;
    Result GetDesktopMode(SDisplayMode& mode) override;
    Result GetDeviceCaps(SDeviceCaps& caps) override;
    Result CreateDevice(CWindow* focusWindow, const SPresentParameters& params,
                        std::unique_ptr<CDevice>& device) override;

private:
    std::vector<SDisplaySize> m_Modes; // as last counted
};

} // namespace kt::platform::gpu::gl
