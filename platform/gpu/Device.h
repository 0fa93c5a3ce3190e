#pragma once
#include "platform/gpu/Resources.h"
#include "platform/gpu/Result.h"
#include "platform/gpu/Types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kt::platform::gpu {

struct CompiledShader;

// What a device has done since its stats were last cleared.
struct SDeviceStats {
    uint64_t DrawCalls = 0;
    uint64_t Primitives = 0;
    uint64_t Vertices = 0;
    uint64_t Clears = 0;
    uint64_t Presents = 0;
    // Draws whose textures differ from the previous draw's in the scene (a scene's first
    // draw is one): binding a texture that nothing draws with costs no draw call.
    uint64_t TextureChanges = 0;
    uint64_t Resets = 0;
    uint64_t Queries = 0; // event queries asked for
};

// The drawing device, shaped after what the renderer asks of it:
// - create, reset and cooperative level with the lost-device result codes;
// - scene begin and end, clear, present;
// - render, texture-stage and sampler states; textures, render target, pixel shader;
// - drawing pre-transformed vertices from memory;
// - textures of one level, event queries, pixel shaders from compiled HLSL;
// - reading back a render target.
// This base records the state and checks the calls; a backend (OpenGL, or the null
// device for headless runs) does the work.
class CDevice {
public:
    virtual ~CDevice();
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    // ResultOk, ResultDeviceLost (nothing can be done yet) or ResultDeviceNotReset.
    Result TestCooperativeLevel() const { return m_CooperativeLevel; }
    // Fails with ResultInvalidCall while a default-pool texture or a reference to the
    // old back buffer is still held, as a real reset would.
    Result Reset(const SPresentParameters& params);
    // With the back-buffer size the backend chose.
    const SPresentParameters& GetPresentParameters() const { return m_Params; }

    // OpenGL never loses its device. A display change in full screen is reported as
    // "not reset" until the next reset, so the renderer rebuilds its mode.
    void NotifyDisplayChanged();
    // Test switch: TestCooperativeLevel answers this until a reset succeeds (a lost
    // device also refuses resets until switched to ResultDeviceNotReset).
    void ForceCooperativeLevel(Result level) { m_CooperativeLevel = level; }
    // Test switch: event queries cannot be created.
    void SetQueriesSupported(bool supported) { m_QueriesSupported = supported; }

    Result BeginScene();
    Result EndScene();
    // The whole back buffer onto the window.
    Result Present();
    // The whole render target.
    Result Clear(uint32_t argb);
    // Whether clears and draws into the back buffer reach its pixels (on until turned
    // off). A run that keeps only some frames turns it off for the others: every call is
    // made and checked as ever and textures drawn into are drawn in full, but the back
    // buffer, and the window at the present, keep what they had.
    void SetBackBufferRasterized(bool rasterized);

    void SetRenderState(ERenderState state, uint32_t value);
    uint32_t GetRenderState(ERenderState state) const { return m_RenderStates[static_cast<size_t>(state)]; }
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    void SetSamplerState(uint32_t stage, uint32_t state, uint32_t value);
    Result SetTexture(uint32_t stage, const std::shared_ptr<CTexture>& texture);
    // Index 0 only; the viewport follows the target's size.
    Result SetRenderTarget(uint32_t index, const std::shared_ptr<CSurface>& surface);
    Result GetRenderTarget(uint32_t index, std::shared_ptr<CSurface>& surface) const;
    Result SetPixelShader(const std::shared_ptr<CPixelShader>& shader);
    Result SetPixelShaderConstantF(uint32_t firstRegister, const float* values, uint32_t registerCount);
    Result SetFvf(uint32_t fvf);
    Result DrawPrimitiveUp(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, EFormat format, EPool pool,
                         std::shared_ptr<CTexture>& texture);
    Result CreateQuery(EQueryType type, std::shared_ptr<CQuery>& query);
    // error, when given, receives the link log of a failure.
    Result CreatePixelShader(const CompiledShader& code, std::shared_ptr<CPixelShader>& shader,
                             std::string* error = nullptr);

    // Pixels of a render target (the back buffer or a texture level), top row first,
    // as 0xAARRGGBB; the back buffer reads with alpha 0xFF.
    Result ReadPixels(const CSurface& surface, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                      uint32_t* pixels);

    const SDeviceStats& GetStats() const { return m_Stats; }
    void ClearStats() { m_Stats = {}; }

    static constexpr uint32_t MaxShaderConstants = 224;

protected:
    CDevice() = default;
    // Creation and reset share this: the backend sizes its back buffer, then every
    // state takes its default.
    Result Start(const SPresentParameters& params);

    // The backend's part. DoReset fills in the back-buffer size it made.
    virtual Result DoReset(SPresentParameters& params) = 0;
    virtual Result DoClear(uint32_t argb) = 0;
    virtual Result DoDraw(EPrimitiveType type, uint32_t vertexCount, const void* vertices, uint32_t stride) = 0;
    virtual Result DoPresent() = 0;
    virtual Result DoCreateTexture(const STextureDesc& desc, std::shared_ptr<CTexture>& texture) = 0;
    virtual Result DoCreateQuery(std::shared_ptr<CQuery>& query) = 0;
    virtual Result DoCreatePixelShader(const CompiledShader& code, std::shared_ptr<CPixelShader>& shader,
                                       std::string* error) = 0;
    virtual Result DoReadPixels(const CSurface& surface, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                uint32_t* pixels) = 0;

    struct SStage {
        std::shared_ptr<CTexture> Texture;
        std::array<uint32_t, StageStateCount> States{};
        std::array<uint32_t, SamplerStateCount> Samplers{};
    };

    // What changed since the backend last looked; it clears the bits it applies.
    enum : uint32_t {
        DirtyTarget = 1,
        DirtyBlend = 2,
        DirtyShading = 4, // program, stage operations, shader constants
        DirtyTextures = 8,
        DirtySamplers = 16,
        DirtyAll = 31,
    };

    SPresentParameters m_Params;
    std::array<uint32_t, static_cast<size_t>(ERenderState::Count)> m_RenderStates{};
    std::array<SStage, MaxStages> m_Stages;
    std::shared_ptr<CSurface> m_BackBuffer;
    std::shared_ptr<CSurface> m_RenderTarget;
    std::shared_ptr<CPixelShader> m_PixelShader;
    std::vector<float> m_ShaderConstants = std::vector<float>(MaxShaderConstants * 4, 0.0f);
    uint32_t m_Fvf = 0;
    uint32_t m_Dirty = DirtyAll;
    SDeviceStats m_Stats;
    bool m_BackBufferRasterized = true;

private:
    void SetDefaultStates();
    void DropBindings();
    bool HoldsDefaultPoolTextures();

    Result m_CooperativeLevel = ResultOk;
    bool m_QueriesSupported = true;
    bool m_InScene = false;
    // The textures of the scene's last draw, only compared, never used.
    std::array<const CTexture*, MaxStages> m_DrawnTextures{};
    bool m_DrawnInScene = false;
    std::vector<std::weak_ptr<CTexture>> m_DefaultPool;
};

} // namespace kt::platform::gpu
