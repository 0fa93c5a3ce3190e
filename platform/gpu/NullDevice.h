#pragma once
#include "platform/gpu/Device.h"
#include "platform/gpu/Gpu.h"

#include <vector>

namespace kt::platform::gpu {

// A device without a GPU: it checks and counts every call, keeps texture contents in
// memory and draws nothing (reading pixels back is not available).
class CNullDevice final : public CDevice {
public:
    // One draw call as the device saw it.
    struct SDraw {
        EPrimitiveType Type = EPrimitiveType::TriangleList;
        std::vector<CTransformedVertex> Vertices;
        const CTexture* Texture = nullptr;
        const CPixelShader* Shader = nullptr;
        const CTexture* Target = nullptr; // null: the back buffer
        uint32_t SrcBlend = 0;
        uint32_t DestBlend = 0;
    };

    static Result Create(const SPresentParameters& params, std::unique_ptr<CDevice>& device);

    // Keeps every draw from now on (until switched off) for tests to look at.
    void SetRecording(bool recording);
    const std::vector<SDraw>& GetDraws() const { return m_Draws; }
    void ClearDraws() { m_Draws.clear(); }

private:
    CNullDevice() = default;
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

    bool m_Recording = false;
    std::vector<SDraw> m_Draws;
};

// The adapter of the null device. Its display modes and desktop are whatever a test
// sets (by default 800x600, 1024x768 and a 1280x1024 desktop).
class CNullGpu final : public CGpu {
public:
    CNullGpu();
    void SetDisplayModes(std::vector<SDisplayMode> modes) { m_Modes = std::move(modes); }
    // A zero size makes the desktop unreadable.
    void SetDesktopMode(const SDisplayMode& mode) { m_Desktop = mode; }

    uint32_t GetAdapterModeCount(EFormat format) override;
    Result EnumAdapterModes(EFormat format, uint32_t index, SDisplayMode& mode) override;
    Result GetDesktopMode(SDisplayMode& mode) override;
    Result GetDeviceCaps(SDeviceCaps& caps) override;
    Result CreateDevice(CWindow* focusWindow, const SPresentParameters& params,
                        std::unique_ptr<CDevice>& device) override;

private:
    std::vector<SDisplayMode> m_Modes;
    SDisplayMode m_Desktop;
};

} // namespace kt::platform::gpu
