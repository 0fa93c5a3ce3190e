/*
 * Implements the adapter and device interfaces without a graphics library, mostly by accepting
 * calls and doing no work. Textures are plain byte buffers, and a draw leaves a trace only while
 * recording is on, when DoDraw stores its vertices and the bound state. CNullGpu answers from its
 * stored modes and makes devices through CNullDevice::Create, which hands one over only after
 * Start has succeeded.
 */
#include "platform/gpu/NullDevice.h"

#include "platform/gpu/ShaderCompiler.h"

#include <cstring>

namespace kt::platform::gpu {
namespace {

class CNullTexture final : public CTexture {
public:
    // The pitch is widened to size_t before the multiplication, so the byte count is not cut to 32
    // bits. The texels start as zeros.
    explicit CNullTexture(const STextureDesc& desc)
        : CTexture(desc), m_Texels(size_t{RowPitch(desc.Format, desc.Width)} * RowCount(desc.Format, desc.Height))
    {
    }

private:
    // The caller writes straight into the texture's own memory, so there is nothing to upload at
    // unlock, and a discarding lock still shows the old contents.
    uint8_t* BeginLock(bool) override { return m_Texels.data(); }
    Result EndLock() override { return ResultOk; }

    std::vector<uint8_t> m_Texels;
};

// Reports "not yet" once, so callers that poll go round their loop.
class CNullQuery final : public CQuery {
public:
    Result IssueEnd() override
    {
        m_Polls = 0;
        return ResultOk;
    }
    Result GetData(bool) override { return m_Polls++ == 0 ? ResultNotReady : ResultOk; }

private:
    // Starts at 1, so a query that was never issued answers ResultOk at once. After IssueEnd the
    // first GetData gives ResultNotReady and the second ResultOk.
    int m_Polls = 1;
};

class CNullPixelShader final : public CPixelShader {};

// Both the limit DoCreateTexture enforces and the one GetDeviceCaps reports, so the two cannot
// drift apart.
constexpr uint32_t MaxTextureSize = 8192;

} // namespace

Result CNullDevice::Create(const SPresentParameters& params, std::unique_ptr<CDevice>& device)
{
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<CNullDevice> made(new CNullDevice());
    const Result result = made->Start(params);
    // On failure the caller's pointer keeps its old value.
    if (!Failed(result))
        device = std::move(made);
    return result;
}

Result CNullDevice::DoReset(SPresentParameters& params)
{
    // A window of the null device is always 1024 x 768.
    if (params.Windowed && (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)) {
        // One missing side replaces both: 640 x 0 becomes 1024 x 768. The sizes go back to the
        // caller through params.
        params.BackBufferWidth = 1024;
        params.BackBufferHeight = 768;
    }
    // A full-screen request is not filled in above, so a zero side fails here.
    return params.BackBufferWidth && params.BackBufferHeight ? ResultOk : ResultInvalidCall;
}

Result CNullDevice::DoClear(uint32_t)
{
    return ResultOk;
}

// Switching off empties the list, so the draws have to be read before that. Switching on again
// while recording keeps them.
void CNullDevice::SetRecording(bool recording)
{
    m_Recording = recording;
    if (!recording)
        m_Draws.clear();
}

Result CNullDevice::DoDraw(EPrimitiveType type, uint32_t vertexCount, const void* vertices, uint32_t stride)
{
    if (!m_Recording)
        return ResultOk;
    SDraw draw;
    draw.Type = type;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    draw.Vertices.resize(vertexCount);
    // Vertices lie stride bytes apart: with a stride of 32, vertex 2 is read from byte 64.
    // Whatever a step holds beyond a CTransformedVertex is left out.
    for (uint32_t i = 0; i < vertexCount; ++i)
        std::memcpy(&draw.Vertices[i], bytes + size_t{i} * stride, sizeof(CTransformedVertex));
    // These are bare pointers that keep nothing alive. They serve to compare with objects the test
    // still holds.
    draw.Texture = m_Stages[0].Texture.get();
    draw.Shader = m_PixelShader.get();
    draw.Target = m_RenderTarget->GetTexture();
    draw.SrcBlend = GetRenderState(ERenderState::SrcBlend);
    draw.DestBlend = GetRenderState(ERenderState::DestBlend);
    m_Draws.push_back(std::move(draw));
    return ResultOk;
}

Result CNullDevice::DoPresent()
{
    return ResultOk;
}

Result CNullDevice::DoCreateTexture(const STextureDesc& desc, std::shared_ptr<CTexture>& texture)
{
    // A side of 8192 passes, 8193 does not.
    if (desc.Width > MaxTextureSize || desc.Height > MaxTextureSize)
        return ResultOutOfVideoMemory;
    texture = std::make_shared<CNullTexture>(desc);
    return ResultOk;
}

Result CNullDevice::DoCreateQuery(std::shared_ptr<CQuery>& query)
{
    query = std::make_shared<CNullQuery>();
    return ResultOk;
}

Result CNullDevice::DoCreatePixelShader(const CompiledShader& code, std::shared_ptr<CPixelShader>& shader,
                                        std::string* error)
{
    // The code is only checked for being there. The shader object carries none of it and serves as
    // an identity for recorded draws.
    if (code.glsl.empty()) {
        if (error)
            *error = "no shader code";
        return ResultInvalidCall;
    }
    shader = std::make_shared<CNullPixelShader>();
    return ResultOk;
}

Result CNullDevice::DoReadPixels(const CSurface&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t*)
{
    return ResultNotAvailable;
}

CNullGpu::CNullGpu()
    : CGpu(EBackend::Null), m_Modes{{800, 600, EFormat::X8R8G8B8}, {1024, 768, EFormat::X8R8G8B8}},
      m_Desktop{1280, 1024, EFormat::X8R8G8B8}
{
}

uint32_t CNullGpu::GetAdapterModeCount(EFormat format)
{
    // Other formats count zero modes, in step with EnumAdapterModes, which refuses them at any
    // index.
    return format == EFormat::X8R8G8B8 ? static_cast<uint32_t>(m_Modes.size()) : 0;
}

Result CNullGpu::EnumAdapterModes(EFormat format, uint32_t index, SDisplayMode& mode)
{
    if (format != EFormat::X8R8G8B8 || index >= m_Modes.size())
        return ResultInvalidCall;
    mode = m_Modes[index];
    return ResultOk;
}

Result CNullGpu::GetDesktopMode(SDisplayMode& mode)
{
    if (m_Desktop.Width == 0 || m_Desktop.Height == 0)
        return ResultNotAvailable;
    mode = m_Desktop;
    return ResultOk;
}

Result CNullGpu::GetDeviceCaps(SDeviceCaps& caps)
{
    caps = {MaxTextureSize, MaxTextureSize, 0x0200};
    return ResultOk;
}

Result CNullGpu::CreateDevice(CWindow*, const SPresentParameters& params, std::unique_ptr<CDevice>& device)
{
    // The window is ignored and may be null.
    return CNullDevice::Create(params, device);
}

} // namespace kt::platform::gpu
