/*
 * Gathers vertices in system memory and draws them in batches, keeping one copy of the state
 * callers want and one of the state last sent to the device. The setters only record a wish and
 * mark it dirty; Add compares the two copies, flushes what was gathered under the old state,
 * applies the new state and then copies the vertices in. Flush turns the array into one draw call
 * and empties it. A frame runs from BeginScene, which resends the whole state, to
 * EndSceneAndPresent, which flushes the rest and waits for the GPU. After a device is created or
 * reset, SetDefaultRenderStates has to run before anything is drawn, since the applied copy no
 * longer describes the device.
 */
#include "graphics/PrimitiveBatcher.h"

#include "core/diag/CrashHandler.h"
#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "graphics/CheckResult.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/TextureManager.h"
#include "platform/gpu/Device.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>

namespace kt::graphics {

namespace gpu = platform::gpu;

namespace {

// Lies outside the types 1 to 6 that Add accepts, so the first Add after it is set always takes
// the state-change branch.
constexpr uint32_t NoPrimitive = std::numeric_limits<uint32_t>::max();

// Indexed by primitive type 1..6: vertices per primitive step, and the fewest a draw needs.
constexpr int VertexStep[7] = {1, 1, 2, 1, 3, 1, 1};
// Entry 0 only pads the table, so that a type can index it directly.
constexpr int MinimumVertices[7] = {1, 1, 2, 2, 3, 3, 3};

// The stage slots that are sent, and what the device calls them. Slots 1 to 11 are
// texture-stage states of the same number; 13 to 18 are sampler states.
struct SSlot {
    int Slot;
    bool Sampler;
    uint32_t State;
};
constexpr SSlot UsedSlots[] = {
    {1, false, gpu::StageColorOp},      {2, false, gpu::StageColorArg1},   {3, false, gpu::StageColorArg2},
    {4, false, gpu::StageAlphaOp},      {5, false, gpu::StageAlphaArg1},   {6, false, gpu::StageAlphaArg2},
    {11, false, gpu::StageTexCoordIndex}, {13, true, gpu::SamplerAddressU}, {14, true, gpu::SamplerAddressV},
    {16, true, gpu::SamplerMagFilter},  {17, true, gpu::SamplerMinFilter}, {18, true, gpu::SamplerMipFilter},
};

// Seven vertices make two triangles as a list, with one left over, but five as a strip or fan,
// where each vertex after the second adds one.
uint32_t PrimitiveCount(uint32_t type, int vertices)
{
    const auto count = static_cast<uint32_t>(vertices);
    switch (static_cast<EPrimitiveType>(type)) {
    case EPrimitiveType::PointList:
        return count;
    case EPrimitiveType::LineList:
        return count / 2;
    case EPrimitiveType::LineStrip:
        // The test keeps the unsigned subtraction from wrapping: a count of 0 would otherwise give
        // 4294967295 lines.
        return count >= 2 ? count - 1 : 0;
    case EPrimitiveType::TriangleList:
        return count / 3;
    case EPrimitiveType::TriangleStrip:
    case EPrimitiveType::TriangleFan:
        return count >= 3 ? count - 2 : 0;
    }
    return 0;
}

} // namespace

// The vertex array is allocated once at its full size and reused by each batch.
CPrimitiveBatcher::CPrimitiveBatcher() : m_CurrentType(NoPrimitive), m_Vertices(new uint8_t[ArrayBytes]) {}

// Looked up at each use instead of being stored, so the batcher keeps no pointer to a device that
// has since been replaced. Callers must handle null.
gpu::CDevice* CPrimitiveBatcher::Device() const
{
    return CDirect3DDevice::Instance().GetDevice();
}

// Fills the wanted copy only and does not mark it dirty, so a forced ApplyState has to follow for
// the values to reach the device.
void CPrimitiveBatcher::SetDefaultStages()
{
    for (int i = 0; i < StageCount; ++i) {
        SStage& stage = m_Wanted[i];
        stage.Texture.reset();
        stage.Slots.fill(0);
        // Stage 0 multiplies the texture by the current colour, which in the first stage is the
        // vertex's diffuse colour: a texel of 0.5 with a diffuse of 0.5 gives 0.25. Stage 1 is
        // disabled, which ends the stage chain there.
        stage.Slots[1] = i == 0 ? gpu::OpModulate : gpu::OpDisable;
        stage.Slots[2] = gpu::ArgTexture;
        stage.Slots[3] = gpu::ArgCurrent;
        stage.Slots[4] = i == 0 ? gpu::OpModulate : gpu::OpDisable;
        stage.Slots[5] = gpu::ArgTexture;
        stage.Slots[6] = gpu::ArgCurrent;
        stage.Slots[11] = 0;
        stage.Slots[13] = gpu::AddressClamp;
        stage.Slots[14] = gpu::AddressClamp;
        stage.Slots[16] = gpu::FilterLinear;
        stage.Slots[17] = gpu::FilterLinear;
        // No mip filter means that only the top level is sampled.
        stage.Slots[18] = gpu::FilterNone;
    }
}

bool CPrimitiveBatcher::SetDefaultRenderStates()
{
    gpu::CDevice* device = Device();
    if (!device)
        return false;
    m_Dirty = false;
    m_WantedBlend = BlendNormal;
    m_AppliedBlend = 0;
    m_WantedShader.reset();
    m_AppliedShader.reset();
    m_WantedTarget.reset();
    m_AppliedTarget.reset();

    using gpu::ERenderState;
    // Blending stays enabled for every blend mode; ApplyState changes only the two factors.
    device->SetRenderState(ERenderState::AlphaBlendEnable, 1);
    device->SetRenderState(ERenderState::SrcBlend, gpu::BlendSrcAlpha);
    device->SetRenderState(ERenderState::DestBlend, gpu::BlendInvSrcAlpha);
    device->SetRenderState(ERenderState::Lighting, 0);
    device->SetRenderState(ERenderState::SpecularEnable, 0);
    device->SetRenderState(ERenderState::ZWriteEnable, 0);
    device->SetRenderState(ERenderState::ZEnable, 0);
    device->SetRenderState(ERenderState::CullMode, gpu::CullNone);
    device->SetRenderState(ERenderState::Clipping, 0);
    device->SetRenderState(ERenderState::DitherEnable, 0);
    device->SetFvf(VertexFormat);
    // Matches the format just sent, so Add does not send it again for ordinary vertices.
    m_CurrentFormat = VertexFormat;

    SetDefaultStages();
    // Forced, because a new or reset device has its own default states and a comparison with the
    // applied copy would skip values it has lost. With no wanted target, this also binds the back
    // buffer.
    ApplyState(true);
    return true;
}

// Both copies hold references, so both must let go: a Direct3D 9 reset fails while render targets
// or other default-pool resources are still alive. Vertices not yet drawn are dropped, not
// flushed.
void CPrimitiveBatcher::ReleaseDeviceObjects()
{
    for (int i = 0; i < StageCount; ++i) {
        m_Wanted[i].Texture.reset();
        m_Applied[i].Texture.reset();
    }
    m_WantedShader.reset();
    m_AppliedShader.reset();
    m_WantedTarget.reset();
    m_AppliedTarget.reset();
    m_VertexCount = 0;
}

bool CPrimitiveBatcher::EnumerateDisplayModes(std::vector<CDisplayMode>& modes)
{
    modes.clear();
    gpu::CGpu* direct3D = CDirect3DDevice::Instance().GetDirect3D();
    if (!direct3D)
        return false;
    const uint32_t count = direct3D->GetAdapterModeCount(gpu::EFormat::X8R8G8B8);
    for (uint32_t i = 0; i < count; ++i) {
        gpu::SDisplayMode mode;
        // A mode that cannot be read is left out and the rest are still listed.
        if (!gpu::Failed(direct3D->EnumAdapterModes(gpu::EFormat::X8R8G8B8, i, mode)))
            modes.push_back({static_cast<int32_t>(mode.Width), static_cast<int32_t>(mode.Height), 1});
    }
    if (!modes.empty())
        return true;
    // The screen-mode switch falls back to the last mode of the list: there must be one.
    gpu::SDisplayMode desktop;
    if (gpu::Failed(direct3D->GetDesktopMode(desktop))) {
        core::CLog::Instance().Print("graphics", core::LogError, "no display modes and no desktop size");
        return false;
    }
    core::CLog::Instance().Print("graphics", core::LogWarning, "no display modes listed; using the desktop size %ux%u",
                                 desktop.Width, desktop.Height);
    modes.push_back({static_cast<int32_t>(desktop.Width), static_cast<int32_t>(desktop.Height), 1});
    return true;
}

bool CPrimitiveBatcher::Clear(uint32_t argb)
{
    if (gpu::CDevice* device = Device())
        device->Clear(argb);
    return true;
}

bool CPrimitiveBatcher::BeginScene()
{
    gpu::CDevice* device = Device();
    // A true result from CheckResult is treated as failure here and in EndSceneAndPresent.
    if (!device || CheckResult(device->BeginScene(), "Begin scene", core::LogTrace))
        return false;
    device->Clear(0xFF000000u);
    // The log must exist before the forced ApplyState below, so that it opens with the texture and
    // blend mode the frame starts with.
    if (m_RenderLogArmed) {
        m_RenderLog = std::make_unique<CRenderLog>();
        m_RenderLog->Begin();
    }
    for (SStage& stage : m_Wanted)
        stage.Texture.reset();
    // Sends everything again, whatever the last frame left applied. It also releases the last
    // frame's textures from the applied copy, since the wanted ones were just cleared.
    ApplyState(true);
    m_VertexCount = 0;
    m_CurrentType = NoPrimitive;
    return true;
}

bool CPrimitiveBatcher::EndSceneAndPresent()
{
    // The vertices still waiting belong to this frame and must be drawn before the scene ends.
    Flush();
    for (SStage& stage : m_Wanted)
        stage.Texture.reset();
    gpu::CDevice* device = Device();
    if (!device)
        return true;
    device->EndScene();

    std::shared_ptr<gpu::CQuery> query;
    if (m_UseEventQuery) {
        // If the query cannot be created, later frames do not try again and present without the
        // wait.
        if (CheckResult(device->CreateQuery(gpu::EQueryType::Event, query), "Create query", core::LogWarning))
            m_UseEventQuery = false;
        else
            query->IssueEnd();
    }
    CheckResult(device->Present(), "Present", core::LogTrace);
    // No frame is queued ahead: wait until the GPU has drawn this one.
    if (query) {
        // Any result other than "not ready" ends the wait, a failure included, so an error from
        // the device does not keep the loop spinning.
        while (query->GetData(true) == gpu::ResultNotReady)
            std::this_thread::yield();
        query.reset();
    }
    if (m_RenderLog) {
        m_RenderLog->Write(core::WideToUtf8(diag::GetCrashDumpFolder()));
        m_RenderLog.reset();
        // Disarming here limits the log to one frame. It happens even when Write fails, so a
        // failed log is not retried.
        m_RenderLogArmed = false;
    }
    return true;
}

// Compares with the wanted texture, not the applied one. Switching from A to B and back to A
// before the next draw leaves the dirty flag set, but Add then finds no difference and the batch
// goes on.
void CPrimitiveBatcher::SetTexture(int stage, const std::shared_ptr<gpu::CTexture>& texture)
{
    if (stage < 0 || stage >= StageCount || m_Wanted[stage].Texture == texture)
        return;
    m_Wanted[stage].Texture = texture;
    m_Dirty = true;
}

void CPrimitiveBatcher::SetStageValue(int stage, int slot, uint32_t value)
{
    if (stage < 0 || stage >= StageCount || slot < 0 || slot >= SlotCount || m_Wanted[stage].Slots[slot] == value)
        return;
    m_Wanted[stage].Slots[slot] = value;
    m_Dirty = true;
}

void CPrimitiveBatcher::SetBlendMode(EBlendMode mode)
{
    if (m_WantedBlend == mode)
        return;
    m_WantedBlend = mode;
    m_Dirty = true;
}

void CPrimitiveBatcher::SetPixelShader(const std::shared_ptr<gpu::CPixelShader>& shader)
{
    if (m_WantedShader == shader)
        return;
    m_WantedShader = shader;
    m_Dirty = true;
}

void CPrimitiveBatcher::SetRenderTarget(const std::shared_ptr<gpu::CTexture>& texture)
{
    if (m_WantedTarget == texture)
        return;
    m_WantedTarget = texture;
    m_Dirty = true;
}

// The slower half of the check in Add, which calls it only when a setter has marked a change.
// Textures, shaders and targets are compared by identity, not by content.
bool CPrimitiveBatcher::WantedDiffersFromApplied() const
{
    for (int i = 0; i < StageCount; ++i) {
        if (m_Wanted[i].Texture != m_Applied[i].Texture || m_Wanted[i].Slots != m_Applied[i].Slots)
            return true;
    }
    return m_WantedBlend != m_AppliedBlend || m_WantedShader != m_AppliedShader || m_WantedTarget != m_AppliedTarget;
}

// Sends the differences between the two copies, or everything when forced, and records what was
// sent. It does not flush, so a caller with vertices waiting must do that first or they would be
// drawn with the new state.
void CPrimitiveBatcher::ApplyState(bool force)
{
    gpu::CDevice* device = Device();
    if (!device)
        return;
    for (int i = 0; i < StageCount; ++i) {
        SStage& wanted = m_Wanted[i];
        SStage& applied = m_Applied[i];
        const auto stage = static_cast<uint32_t>(i);
        for (const SSlot& slot : UsedSlots) {
            const uint32_t value = wanted.Slots[slot.Slot];
            if (!force && value == applied.Slots[slot.Slot])
                continue;
            if (slot.Sampler)
                device->SetSamplerState(stage, slot.State, value);
            else
                device->SetTextureStageState(stage, slot.State, value);
            applied.Slots[slot.Slot] = value;
        }
        if (force || wanted.Texture != applied.Texture) {
            device->SetTexture(stage, wanted.Texture);
            applied.Texture = wanted.Texture;
            // The render log follows the texture that draws.
            if (m_RenderLog && i == 0) {
                CTextureManager& textures = CTextureManager::Instance();
                m_RenderLog->OnTextureChange(textures.FindTextureByDeviceTexture(wanted.Texture.get()));
            }
        }
    }
    if (force || m_WantedTarget != m_AppliedTarget) {
        if (m_WantedTarget) {
            std::shared_ptr<gpu::CSurface> surface;
            // A texture is drawn into through its top level.
            if (!gpu::Failed(m_WantedTarget->GetSurfaceLevel(0, surface)))
                device->SetRenderTarget(0, surface);
        } else if (const auto& backBuffer = CDirect3DDevice::Instance().GetBackBuffer()) {
            device->SetRenderTarget(0, backBuffer);
        }
        m_AppliedTarget = m_WantedTarget;
    }
    if (force || m_WantedShader != m_AppliedShader) {
        device->SetPixelShader(m_WantedShader);
        m_AppliedShader = m_WantedShader;
    }
    if (force || m_WantedBlend != m_AppliedBlend) {
        using gpu::ERenderState;
        // With a source of 200 at half alpha over a destination of 100, normal gives 100 + 50 =
        // 150 and additive 100 + 100 = 200. BlendNone multiplies by one and zero, so the source
        // replaces the destination while blending stays enabled. Any other mode leaves the factors
        // as they were.
        switch (m_WantedBlend) {
        case BlendNone:
            device->SetRenderState(ERenderState::SrcBlend, gpu::BlendOne);
            device->SetRenderState(ERenderState::DestBlend, gpu::BlendZero);
            break;
        case BlendNormal:
            device->SetRenderState(ERenderState::SrcBlend, gpu::BlendSrcAlpha);
            device->SetRenderState(ERenderState::DestBlend, gpu::BlendInvSrcAlpha);
            break;
        case BlendAdditive:
            device->SetRenderState(ERenderState::SrcBlend, gpu::BlendSrcAlpha);
            device->SetRenderState(ERenderState::DestBlend, gpu::BlendOne);
            break;
        default:
            break;
        }
        m_AppliedBlend = m_WantedBlend;
        if (m_RenderLog)
            m_RenderLog->OnBlendModeChange(m_WantedBlend);
    }
}

void CPrimitiveBatcher::AddPrimitives(EPrimitiveType type, const CVertex* vertices, int count)
{
    Add(type, vertices, count, VertexFormat, sizeof(CVertex));
}

void CPrimitiveBatcher::Add(EPrimitiveType type, const void* vertices, int count, uint32_t vertexFormat, int stride)
{
    const auto typeIndex = static_cast<uint32_t>(type);
    // A vertex must fit the array; the loop below relies on it.
    if (count <= 0 || !vertices || typeIndex < 1 || typeIndex > 6 || stride < static_cast<int>(sizeof(CVertex)) ||
        stride > ArrayBytes)
        return;
    if ((m_Dirty && WantedDiffersFromApplied()) || typeIndex != m_CurrentType || vertexFormat != m_CurrentFormat ||
        stride != m_CurrentStride) {
        // The waiting vertices were gathered under the old state, type and stride, so they are
        // drawn before any of these change. Flush still reads the old m_CurrentType and
        // m_CurrentStride, which is why they are updated only further down.
        Flush();
        ApplyState(false);
        if (vertexFormat != m_CurrentFormat) {
            if (gpu::CDevice* device = Device())
                device->SetFvf(vertexFormat);
        }
        m_CurrentType = typeIndex;
        m_CurrentFormat = vertexFormat;
        m_CurrentStride = stride;
    }
    const auto* source = static_cast<const uint8_t*>(vertices);
    // The capacity depends on the stride: 6000 vertices of 32 bytes, but 4363 of 44.
    const int capacity = ArrayBytes / stride;
    int left = count;
    while (capacity - m_VertexCount < left) {
        const int room = capacity - m_VertexCount;
        // Rounds down so that no list primitive is cut in two. With a capacity of 4363, 4200
        // vertices waiting and a triangle list of 300 to add, there is room for 163: 162 are
        // taken, the batch is drawn with 4362, and the other 138 start the next one.
        int take = room - room % VertexStep[typeIndex];
        if (take < MinimumVertices[typeIndex])
            take = 0;
        std::memcpy(m_Vertices.get() + static_cast<size_t>(m_VertexCount) * stride, source,
                    static_cast<size_t>(take) * stride);
        m_VertexCount += take;
        source += static_cast<size_t>(take) * stride;
        left -= take;
        Flush();
    }
    // The remainder fits and is never empty, because each pass of the loop takes fewer vertices
    // than are left. It stays in the array for a later draw to join.
    std::memcpy(m_Vertices.get() + static_cast<size_t>(m_VertexCount) * stride, source,
                static_cast<size_t>(left) * stride);
    m_VertexCount += left;
    // Later draws skip the state comparison until a setter marks a change again.
    m_Dirty = false;
}

void CPrimitiveBatcher::Flush()
{
    if (m_VertexCount == 0)
        return;
    if (gpu::CDevice* device = Device()) {
        const auto type = static_cast<EPrimitiveType>(m_CurrentType);
        device->DrawPrimitiveUp(type, PrimitiveCount(m_CurrentType, m_VertexCount), m_Vertices.get(),
                                static_cast<uint32_t>(m_CurrentStride));
        if (m_RenderLog)
            m_RenderLog->OnBatch(type, m_Vertices.get(), m_VertexCount, m_CurrentStride);
    }
    // Cleared without a device too, so those vertices are dropped and do not pile up.
    m_VertexCount = 0;
}

} // namespace kt::graphics
