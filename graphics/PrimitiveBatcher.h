#pragma once
#include "graphics/BlendMode.h"
#include "graphics/DisplayMode.h"
#include "graphics/RenderLog.h"
#include "graphics/Vertex.h"
#include "platform/gpu/Resources.h"

#include <array>
#include <memory>
#include <vector>

namespace kt::platform::gpu {
class CDevice;
}

namespace kt::graphics {

// Collects the vertices of consecutive draws into one array and sends them in as few
// draw calls as the state allows. It caches the device state it applied (two texture
// stages, blend mode, pixel shader, render target) and touches the device only when a
// draw needs something else, at a flush and at frame boundaries.
class CPrimitiveBatcher {
public:
    static constexpr int ArrayBytes = 192000; // 6000 vertices of 32 bytes
    static constexpr int StageCount = 2;
    static constexpr int SlotCount = 25;

    CPrimitiveBatcher();
    CPrimitiveBatcher(const CPrimitiveBatcher&) = delete;
    CPrimitiveBatcher& operator=(const CPrimitiveBatcher&) = delete;

    // After every device creation or reset.
    bool SetDefaultRenderStates();
    void OnDeviceCreated() {}
    // The display's 32-bit modes; the desktop size alone when the display lists none.
    bool EnumerateDisplayModes(std::vector<CDisplayMode>& modes);
    bool Clear(uint32_t argb);
    bool BeginScene();
    // Flushes, ends the scene, presents and waits until the GPU has finished the frame.
    bool EndSceneAndPresent();

    void SetTexture(int stage, const std::shared_ptr<platform::gpu::CTexture>& texture);
    void SetStageValue(int stage, int slot, uint32_t value);
    void SetBlendMode(EBlendMode mode);
    void SetPixelShader(const std::shared_ptr<platform::gpu::CPixelShader>& shader);
    // Null for the back buffer.
    void SetRenderTarget(const std::shared_ptr<platform::gpu::CTexture>& texture);

    void AddPrimitives(EPrimitiveType type, const CVertex* vertices, int count);
    void Add(EPrimitiveType type, const void* vertices, int count, uint32_t vertexFormat, int stride);
    void Flush();
    void ApplyState(bool force);

    // The next frame is written to a render log.
    void ArmRenderLog() { m_RenderLogArmed = true; }
    // Lets go of every device object it holds (before a device reset or release).
    void ReleaseDeviceObjects();

    int GetVertexCount() const { return m_VertexCount; }

private:
    struct SStage {
        std::shared_ptr<platform::gpu::CTexture> Texture;
        std::array<uint32_t, SlotCount> Slots{};
    };

    platform::gpu::CDevice* Device() const;
    bool WantedDiffersFromApplied() const;
    void SetDefaultStages();

    bool m_UseEventQuery = true;
    bool m_Dirty = false;
    bool m_RenderLogArmed = false;
    std::unique_ptr<CRenderLog> m_RenderLog; // while a frame is logged
    std::array<SStage, StageCount> m_Wanted;
    std::array<SStage, StageCount> m_Applied;
    int m_WantedBlend = BlendNormal;
    int m_AppliedBlend = 0;
    std::shared_ptr<platform::gpu::CPixelShader> m_WantedShader;
    std::shared_ptr<platform::gpu::CPixelShader> m_AppliedShader;
    std::shared_ptr<platform::gpu::CTexture> m_WantedTarget;
    std::shared_ptr<platform::gpu::CTexture> m_AppliedTarget;
    uint32_t m_CurrentType;
    uint32_t m_CurrentFormat = 0;
    int m_CurrentStride = 0;
    int m_VertexCount = 0;
    std::unique_ptr<uint8_t[]> m_Vertices;
};

} // namespace kt::graphics
