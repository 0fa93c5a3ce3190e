/*
 * Records the drawing state, checks calls and passes the accepted ones to the backend's Do
 * functions. Setters for states and bindings compare first and raise a dirty bit only on a change,
 * which tells the backend what to reapply. Start builds the back buffer and the defaults, and
 * Reset runs it again once outside holders of default-pool textures and of the back buffer have
 * let go. Draws are accepted between BeginScene and EndScene, a present only outside them. The
 * cooperative level decides whether presents and resets go ahead.
 */
#include "platform/gpu/Device.h"

#include <algorithm>
#include <cstring>

namespace kt::platform::gpu {

CDevice::~CDevice() = default;

Result CDevice::Start(const SPresentParameters& params)
{
    // The backend may change the size in this copy. m_Params is replaced only after success, so a
    // failed start keeps the previous parameters.
    SPresentParameters made = params;
    const Result result = DoReset(made);
    if (Failed(result))
        return result;
    m_Params = made;
    m_BackBuffer = std::make_shared<CSurface>(nullptr, made.BackBufferWidth, made.BackBufferHeight);
    m_RenderTarget = m_BackBuffer;
    m_InScene = false;
    SetDefaultStates();
    // Set last, so a successful start also ends a "lost" or "not reset" level left from before.
    m_CooperativeLevel = ResultOk;
    return ResultOk;
}

// Writes the arrays directly, past the comparisons in the setters, and marks everything dirty at
// the end, so the backend reapplies even values that did not change.
void CDevice::SetDefaultStates()
{
    auto state = [this](ERenderState s, uint32_t v) { m_RenderStates[static_cast<size_t>(s)] = v; };
    state(ERenderState::ZEnable, 0);
    state(ERenderState::ZWriteEnable, 1);
    state(ERenderState::AlphaBlendEnable, 0);
    state(ERenderState::SrcBlend, BlendOne);
    state(ERenderState::DestBlend, BlendZero);
    state(ERenderState::CullMode, CullCounterClockwise);
    state(ERenderState::Lighting, 1);
    state(ERenderState::SpecularEnable, 0);
    state(ERenderState::Clipping, 1);
    state(ERenderState::DitherEnable, 0);
    for (uint32_t i = 0; i < MaxStages; ++i) {
        SStage& stage = m_Stages[i];
        stage.Texture.reset();
        stage.States.fill(0);
        // Only stage 0 combines anything by default: it modulates texture with current colour and
        // takes alpha from the texture. The later stages are disabled.
        stage.States[StageColorOp] = i == 0 ? OpModulate : OpDisable;
        stage.States[StageColorArg1] = ArgTexture;
        stage.States[StageColorArg2] = ArgCurrent;
        stage.States[StageAlphaOp] = i == 0 ? OpSelectArg1 : OpDisable;
        stage.States[StageAlphaArg1] = ArgTexture;
        stage.States[StageAlphaArg2] = ArgCurrent;
        // Stage 0 uses coordinate set 0, stage 1 set 1, and so on.
        stage.States[StageTexCoordIndex] = i;
        stage.Samplers.fill(0);
        stage.Samplers[SamplerAddressU] = AddressWrap;
        stage.Samplers[SamplerAddressV] = AddressWrap;
        stage.Samplers[SamplerMagFilter] = FilterPoint;
        stage.Samplers[SamplerMinFilter] = FilterPoint;
        stage.Samplers[SamplerMipFilter] = FilterNone;
    }
    m_PixelShader.reset();
    std::fill(m_ShaderConstants.begin(), m_ShaderConstants.end(), 0.0f);
    m_Fvf = 0;
    m_Dirty = DirtyAll;
}

// Gives up the device's own references before Reset looks for others. A texture still bound here
// would count as held, and m_RenderTarget would keep the back buffer's use count at 2.
void CDevice::DropBindings()
{
    for (SStage& stage : m_Stages)
        stage.Texture.reset();
    m_RenderTarget.reset();
    m_PixelShader.reset();
}

// The list holds weak pointers, so it never keeps a texture alive. Entries of destroyed textures
// are purged here, and what remains is still held by someone.
bool CDevice::HoldsDefaultPoolTextures()
{
    m_DefaultPool.erase(std::remove_if(m_DefaultPool.begin(), m_DefaultPool.end(),
                                       [](const std::weak_ptr<CTexture>& t) { return t.expired(); }),
                        m_DefaultPool.end());
    return !m_DefaultPool.empty();
}

Result CDevice::Reset(const SPresentParameters& params)
{
    // Tested before anything is dropped, so a lost device keeps its bindings.
    if (m_CooperativeLevel == ResultDeviceLost)
        return ResultDeviceLost;
    DropBindings();
    // The old back buffer may be held only by this device.
    if (HoldsDefaultPoolTextures() || m_BackBuffer.use_count() > 1) {
        // The refused reset puts the back buffer in place as target again, but textures and pixel
        // shader stay unbound. Presents fail until a later reset succeeds.
        m_RenderTarget = m_BackBuffer;
        m_CooperativeLevel = ResultDeviceNotReset;
        return ResultInvalidCall;
    }
    // Released before the backend makes its new one. If Start then fails, the device has neither
    // back buffer nor render target, and another Reset can still pass the check above.
    m_BackBuffer.reset();
    ++m_Stats.Resets;
    const Result result = Start(params);
    if (Failed(result))
        m_CooperativeLevel = ResultDeviceNotReset;
    return result;
}

void CDevice::NotifyDisplayChanged()
{
    // A level that is already lost or not reset is left alone, so a lost device is not softened to
    // "not reset".
    if (!m_Params.Windowed && m_CooperativeLevel == ResultOk)
        m_CooperativeLevel = ResultDeviceNotReset;
}

Result CDevice::BeginScene()
{
    if (m_InScene)
        return ResultInvalidCall;
    m_InScene = true;
    // Makes the first draw of the scene count as a texture change, whatever the previous scene
    // drew last.
    m_DrawnInScene = false;
    return ResultOk;
}

Result CDevice::EndScene()
{
    if (!m_InScene)
        return ResultInvalidCall;
    m_InScene = false;
    return ResultOk;
}

Result CDevice::Present()
{
    if (m_InScene)
        return ResultInvalidCall;
    // Both other levels are answered with ResultDeviceLost; TestCooperativeLevel tells them apart.
    if (m_CooperativeLevel != ResultOk)
        return ResultDeviceLost;
    ++m_Stats.Presents;
    return DoPresent();
}

Result CDevice::Clear(uint32_t argb)
{
    ++m_Stats.Clears;
    return DoClear(argb);
}

void CDevice::SetBackBufferRasterized(bool rasterized)
{
    if (m_BackBufferRasterized == rasterized)
        return;
    m_BackBufferRasterized = rasterized;
    m_Dirty |= DirtyTarget;
}

void CDevice::SetRenderState(ERenderState state, uint32_t value)
{
    const auto index = static_cast<size_t>(state);
    // An unknown state is ignored without an error, and an equal value raises no dirty bit, which
    // spares the backend needless work.
    if (index >= m_RenderStates.size() || m_RenderStates[index] == value)
        return;
    m_RenderStates[index] = value;
    m_Dirty |= DirtyBlend;
}

void CDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    if (stage >= MaxStages || state >= StageStateCount || m_Stages[stage].States[state] == value)
        return;
    m_Stages[stage].States[state] = value;
    m_Dirty |= DirtyShading;
}

void CDevice::SetSamplerState(uint32_t stage, uint32_t state, uint32_t value)
{
    if (stage >= MaxStages || state >= SamplerStateCount || m_Stages[stage].Samplers[state] == value)
        return;
    m_Stages[stage].Samplers[state] = value;
    m_Dirty |= DirtySamplers;
}

Result CDevice::SetTexture(uint32_t stage, const std::shared_ptr<CTexture>& texture)
{
    if (stage >= MaxStages)
        return ResultInvalidCall;
    if (m_Stages[stage].Texture != texture) {
        m_Stages[stage].Texture = texture;
        m_Dirty |= DirtyTextures | DirtyShading;
    }
    return ResultOk;
}

Result CDevice::SetRenderTarget(uint32_t index, const std::shared_ptr<CSurface>& surface)
{
    if (index != 0 || !surface)
        return ResultInvalidCall;
    CTexture* texture = surface->GetTexture();
    // A texture's surface needs the render-target usage. A surface without a texture must be this
    // very back buffer, so one from another device is refused.
    if (texture ? (texture->GetDesc().Usage & UsageRenderTarget) == 0 : surface != m_BackBuffer)
        return ResultInvalidCall;
    if (m_RenderTarget != surface) {
        m_RenderTarget = surface;
        m_Dirty |= DirtyTarget;
    }
    return ResultOk;
}

Result CDevice::GetRenderTarget(uint32_t index, std::shared_ptr<CSurface>& surface) const
{
    // The caller receives a shared reference. While it holds the back buffer this way, the use
    // count stays above 1 and Reset is refused.
    surface = index == 0 ? m_RenderTarget : nullptr;
    return surface ? ResultOk : ResultInvalidCall;
}

Result CDevice::SetPixelShader(const std::shared_ptr<CPixelShader>& shader)
{
    if (m_PixelShader != shader) {
        m_PixelShader = shader;
        m_Dirty |= DirtyShading;
    }
    return ResultOk;
}

Result CDevice::SetPixelShaderConstantF(uint32_t firstRegister, const float* values, uint32_t registerCount)
{
    // The start is checked first so that the subtraction cannot wrap, as a sum of the two could.
    // With 224 registers, start 220 allows a count of 4 but not 5.
    if (!values || firstRegister > MaxShaderConstants || registerCount > MaxShaderConstants - firstRegister)
        return ResultInvalidCall;
    // A register is four floats, so register 2 begins at element 8.
    std::memcpy(&m_ShaderConstants[firstRegister * 4], values, registerCount * 4 * sizeof(float));
    m_Dirty |= DirtyShading;
    return ResultOk;
}

Result CDevice::SetFvf(uint32_t fvf)
{
    // Any value is stored and no dirty bit raised; an unsupported one shows up as a refused draw.
    m_Fvf = fvf;
    return ResultOk;
}

Result CDevice::DrawPrimitiveUp(EPrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    // Only the pre-transformed vertex is understood.
    if (!m_InScene || !vertices || m_Fvf != FvfTransformedColoredTextured || stride < sizeof(CTransformedVertex))
        return ResultInvalidCall;
    const uint32_t vertexCount = VertexCountFor(type, primitiveCount);
    // A draw without vertices succeeds, but reaches neither the stats nor the backend.
    if (vertexCount == 0)
        return ResultOk;
    ++m_Stats.DrawCalls;
    bool changed = !m_DrawnInScene;
    for (uint32_t stage = 0; stage < MaxStages; ++stage) {
        // The loop goes through all stages even after a difference, because each remembered
        // pointer must be brought up to date. Three draws in a scene with textures A, A, B count
        // two changes: the first draw and the switch to B.
        changed |= m_Stages[stage].Texture.get() != m_DrawnTextures[stage];
        m_DrawnTextures[stage] = m_Stages[stage].Texture.get();
    }
    m_DrawnInScene = true;
    m_Stats.TextureChanges += changed ? 1 : 0;
    m_Stats.Primitives += primitiveCount;
    m_Stats.Vertices += vertexCount;
    return DoDraw(type, vertexCount, vertices, stride);
}

Result CDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, EFormat format,
                              EPool pool, std::shared_ptr<CTexture>& texture)
{
    // Cleared first, so a refused request does not leave the caller with an older texture.
    texture.reset();
    const bool renderTarget = (usage & UsageRenderTarget) != 0;
    // Render targets live in the default pool and hold whole texels.
    if (width == 0 || height == 0 || levels > 1 || RowPitch(format, width) == 0 ||
        (renderTarget && (pool != EPool::Default || IsBlockCompressed(format))))
        return ResultInvalidCall;
    const Result result = DoCreateTexture({width, height, format, usage, pool}, texture);
    // Only default-pool textures are remembered, as they are the ones that must be gone before a
    // reset.
    if (!Failed(result) && pool == EPool::Default)
        m_DefaultPool.push_back(texture);
    return result;
}

Result CDevice::CreateQuery(EQueryType type, std::shared_ptr<CQuery>& query)
{
    query.reset();
    // Counted before the check, so refused requests are included.
    ++m_Stats.Queries;
    if (type != EQueryType::Event || !m_QueriesSupported)
        return ResultNotAvailable;
    return DoCreateQuery(query);
}

Result CDevice::CreatePixelShader(const CompiledShader& code, std::shared_ptr<CPixelShader>& shader,
                                  std::string* error)
{
    shader.reset();
    return DoCreatePixelShader(code, shader, error);
}

Result CDevice::ReadPixels(const CSurface& surface, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                           uint32_t* pixels)
{
    // Position is checked before size so that the subtractions cannot wrap. On a surface 640 wide,
    // x = 600 allows a width of 40 but not 41.
    if (!pixels || width == 0 || height == 0 || x > surface.GetWidth() || y > surface.GetHeight() ||
        width > surface.GetWidth() - x || height > surface.GetHeight() - y)
        return ResultInvalidCall;
    if (!surface.GetTexture() && &surface != m_BackBuffer.get())
        return ResultInvalidCall;
    return DoReadPixels(surface, x, y, width, height, pixels);
}

} // namespace kt::platform::gpu
