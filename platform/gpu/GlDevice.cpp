/*
 * Carries out the base device's state and calls through OpenGL in the window's context. A clear or
 * draw first settles the target, and a draw then sends blending, shading, textures and samplers,
 * each step skipped when its bit in m_Dirty is not set. The target comes first because it fixes
 * the size and vertical direction the programs take as uniforms. The picture goes either straight
 * into the window or into an off-screen renderbuffer, a choice made at reset and again after each
 * present. The other classes supply fences, linked pixel shaders, display modes and the device
 * itself.
 */
#include "platform/gpu/GlDevice.h"

#include "platform/gpu/GlPrograms.h"
#include "platform/gpu/GlTexture.h"
#include "platform/gpu/PresentedFrame.h"
#include "platform/gpu/ShaderCompiler.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace kt::platform::gpu::gl {
namespace {

GLenum ToGlBlend(uint32_t factor)
{
    switch (factor) {
    case BlendZero:
        return GL_ZERO;
    case BlendSrcAlpha:
        return GL_SRC_ALPHA;
    case BlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    // A factor not named above is taken as one, so glBlendFunc still gets a legal value.
    default:
        return GL_ONE;
    }
}

GLenum ToGlPrimitive(EPrimitiveType type)
{
    switch (type) {
    case EPrimitiveType::PointList:
        return GL_POINTS;
    case EPrimitiveType::LineList:
        return GL_LINES;
    case EPrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case EPrimitiveType::TriangleList:
        return GL_TRIANGLES;
    case EPrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case EPrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a type is added without a case.
    return GL_TRIANGLES;
}

GLint ToGlAddress(uint32_t mode)
{
    switch (mode) {
    case AddressWrap:
        return GL_REPEAT;
    case AddressMirror:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_CLAMP_TO_EDGE;
    }
}

// Textures have one level, so the mip filter has nothing to choose from.
GLint ToGlFilter(uint32_t filter)
{
    return filter == FilterLinear ? GL_LINEAR : GL_NEAREST;
}

// A fence in the command stream.
class CGlQuery final : public CQuery {
public:
    ~CGlQuery() override
    {
        // The query is handed out as a shared pointer and can outlive the context, and GL must not
        // be called without one.
        if (m_Sync && SDL_GL_GetCurrentContext())
            glDeleteSync(m_Sync);
    }
    Result IssueEnd() override
    {
        // Issuing again drops the earlier fence, so GetData answers for the commands up to the
        // latest IssueEnd.
        if (m_Sync)
            glDeleteSync(m_Sync);
        m_Sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        return m_Sync ? ResultOk : ResultInvalidCall;
    }
    Result GetData(bool flush) override
    {
        // A query that was never issued counts as finished.
        if (!m_Sync)
            return ResultOk;
        // The timeout of 0 makes this a poll that does not wait. Without the flush bit the fence
        // may still sit in the unsent command queue, and a caller polling in a loop could see
        // ResultNotReady until something else flushes.
        switch (glClientWaitSync(m_Sync, flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0)) {
        case GL_ALREADY_SIGNALED:
        case GL_CONDITION_SATISFIED:
            return ResultOk;
        case GL_TIMEOUT_EXPIRED:
            return ResultNotReady;
        default:
            return ResultInvalidCall;
        }
    }

private:
    GLsync m_Sync = nullptr;
};

// A compiled pixel shader linked with the device's vertex shader.
class CGlPixelShader final : public CPixelShader {
public:
    ~CGlPixelShader() override
    {
        if (Program && SDL_GL_GetCurrentContext())
            glDeleteProgram(Program);
    }
    GLuint Program = 0;
    // Locations stay -1 when the linked program has no such active uniform; glUniform calls ignore
    // that location.
    GLint TargetSize = -1;
    GLint YDirection = -1;
    GLint Constants = -1;
    // Registers of four floats to upload, already limited to MaxShaderConstants.
    GLsizei ConstantCount = 0;
};

} // namespace

Result CGlDevice::Create(CWindow& window, const SPresentParameters& params, std::unique_ptr<CDevice>& device)
{
    // The context has to be current before epoxy can tell its version; 33 means 3.3.
    if (!window.MakeCurrent() || epoxy_gl_version() < 33)
        return ResultNotAvailable;
    // On a failure below, made is destroyed and its destructor frees what was created so far; GL
    // ignores names that are still 0. The caller's device is written only on success.
    std::unique_ptr<CGlDevice> made(new CGlDevice(window));
    if (!made->CreateObjects())
        return ResultNotAvailable;
    const Result result = made->Start(params);
    if (!Failed(result))
        device = std::move(made);
    return result;
}

bool CGlDevice::CreateObjects()
{
    std::string error;
    m_FixedProgram = LinkProgram(FixedFragmentShader, error);
    if (!m_FixedProgram)
        return false;
    m_FixedTargetSize = glGetUniformLocation(m_FixedProgram, "uTargetSize");
    m_FixedYDirection = glGetUniformLocation(m_FixedProgram, "uYDirection");
    m_FixedHasTexture = glGetUniformLocation(m_FixedProgram, "uHasTexture");
    m_FixedColorStage = glGetUniformLocation(m_FixedProgram, "uColorStage");
    m_FixedAlphaStage = glGetUniformLocation(m_FixedProgram, "uAlphaStage");
    // glUniform1i writes to the program in use, so this comes first. The value stays with the
    // program and need not be sent again.
    glUseProgram(m_FixedProgram);
    glUniform1i(glGetUniformLocation(m_FixedProgram, "uTexture0"), 0);

    // The core profile cannot draw without a vertex array object. The attribute enables below are
    // stored in it, so it is bound before them and they are not repeated per draw.
    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    glGenBuffers(1, &m_VertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    for (GLuint attribute : {AttribPosition, AttribDiffuse, AttribSpecular, AttribTexCoord})
        glEnableVertexAttribArray(attribute);

    // A sampler object bound to a unit overrides the filter and wrap settings of the texture
    // there. These stay bound, and ApplySamplers only changes their parameters.
    glGenSamplers(MaxStages, m_Samplers);
    for (GLuint i = 0; i < MaxStages; ++i)
        glBindSampler(i, m_Samplers[i]);

    // Only the names are made here; MakeBackStorage gives the renderbuffer its size once a frame
    // has to go off-screen.
    glGenRenderbuffers(1, &m_BackColour);
    glGenFramebuffers(1, &m_BackFramebuffer);

    // 2D only: no depth, no culling, no dithering.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    return glGetError() == GL_NO_ERROR;
}

CGlDevice::~CGlDevice()
{
    // Bound textures and shaders are let go while the context is still current.
    m_Stages = {};
    m_PixelShader.reset();
    m_RenderTarget.reset();
    if (!m_Window.MakeCurrent())
        return;
    glDeleteProgram(m_FixedProgram);
    glDeleteBuffers(1, &m_VertexBuffer);
    glDeleteVertexArrays(1, &m_VertexArray);
    glDeleteSamplers(MaxStages, m_Samplers);
    glDeleteFramebuffers(1, &m_BackFramebuffer);
    glDeleteRenderbuffers(1, &m_BackColour);
}

Result CGlDevice::DoReset(SPresentParameters& params)
{
    if (!m_Window.MakeCurrent() || !m_Window.SetFullscreen(!params.Windowed))
        return ResultNotAvailable;
    // A zero in either dimension replaces both with the window's drawable size. params is a
    // reference, so the caller sees the size that was chosen.
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
        int width = 0;
        int height = 0;
        m_Window.GetDrawableSize(width, height);
        params.BackBufferWidth = static_cast<uint32_t>(width);
        params.BackBufferHeight = static_cast<uint32_t>(height);
    }
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)
        return ResultInvalidCall;
    m_Window.SetSwapInterval(params.PresentImmediately ? 0 : 1);

    // Drops errors left by earlier calls, so the GL_OUT_OF_MEMORY test below is about the storage
    // made here.
    while (glGetError() != GL_NO_ERROR) {
    }
    const SPresentParameters previous = m_Params;
    m_Params = params;
    m_KeepPresentedFrame = KeepsPresentedFrame();
    // Storage from before the reset may have the old size. Marking it absent makes MakeBackStorage
    // allocate again under the same name.
    m_HasBackStorage = false;
    m_FrameInWindow = NextFrameInWindow();
    if (!m_FrameInWindow && !MakeBackStorage()) {
        m_Params = previous;
        return glGetError() == GL_OUT_OF_MEMORY ? ResultOutOfVideoMemory : ResultNotAvailable;
    }
    // Cannot fail at this point: the frame goes into the window, or its storage was made just
    // above.
    BindBackBuffer();
    // An empty scissor left by a frame that was not rasterized would stop the glClear below as
    // well.
    ApplyScissor(false);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_Dirty = DirtyAll;
    return ResultOk;
}

bool CGlDevice::NextFrameInWindow() const
{
    if (m_KeepPresentedFrame)
        return false;
    // Drawing directly needs an exact match, since nothing would scale the picture. An 800x600
    // back buffer in an 800x600 window qualifies; once the window is 1024x768, frames go
    // off-screen and are stretched when shown.
    int width = 0;
    int height = 0;
    m_Window.GetDrawableSize(width, height);
    return static_cast<uint32_t>(width) == m_Params.BackBufferWidth &&
           static_cast<uint32_t>(height) == m_Params.BackBufferHeight;
}

bool CGlDevice::MakeBackStorage()
{
    // Storage is kept until the next reset; allocating it again would lose the picture already
    // drawn.
    if (m_HasBackStorage)
        return true;
    glBindRenderbuffer(GL_RENDERBUFFER, m_BackColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(m_Params.BackBufferWidth),
                          static_cast<GLsizei>(m_Params.BackBufferHeight));
    // This binding stays in place on return, so a caller that wants another framebuffer has to
    // bind it afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, m_BackFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_BackColour);
    m_HasBackStorage = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return m_HasBackStorage;
}

bool CGlDevice::BindBackBuffer()
{
    if (m_FrameInWindow) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Flips the picture for the window. With a height of 600, a vertex at y 0 becomes (0 +
        // 0.5) * 2 / 600 - 1, about -0.998, near GL's bottom edge; times -1 it is 0.998, the top
        // of the window.
        m_YDirection = -1.0f;
        return true;
    }
    if (!MakeBackStorage())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_BackFramebuffer);
    m_YDirection = 1.0f;
    return true;
}

bool CGlDevice::ApplyTarget()
{
    if (!(m_Dirty & DirtyTarget))
        return true;
    const CSurface& surface = *m_RenderTarget;
    // A surface without a texture stands for the back buffer. When either kind cannot be bound,
    // the dirty bit stays set and the next clear or draw tries again.
    if (auto* texture = static_cast<CGlTexture*>(surface.GetTexture())) {
        if (!texture->BindFramebuffer())
            return false;
        m_YDirection = 1.0f;
    } else if (!BindBackBuffer()) {
        return false;
    }
    ApplyScissor(surface.GetTexture() == nullptr);
    m_TargetWidth = surface.GetWidth();
    m_TargetHeight = surface.GetHeight();
    glViewport(0, 0, static_cast<GLsizei>(m_TargetWidth), static_cast<GLsizei>(m_TargetHeight));
    m_Dirty &= ~DirtyTarget;
    m_Dirty |= DirtyShading; // the programs take the target size
    return true;
}

void CGlDevice::ApplyScissor(bool toBackBuffer)
{
    if (toBackBuffer && !m_BackBufferRasterized) {
        glEnable(GL_SCISSOR_TEST);
        // A box of no size rejects all fragments and also stops glClear, so the calls of such a
        // frame run as usual without touching the picture. Render-target textures take the other
        // branch and are still drawn.
        glScissor(0, 0, 0, 0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void CGlDevice::ApplyBlend()
{
    if (!(m_Dirty & DirtyBlend))
        return;
    if (GetRenderState(ERenderState::AlphaBlendEnable))
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFunc(ToGlBlend(GetRenderState(ERenderState::SrcBlend)), ToGlBlend(GetRenderState(ERenderState::DestBlend)));
    if (GetRenderState(ERenderState::DitherEnable))
        glEnable(GL_DITHER);
    else
        glDisable(GL_DITHER);
    m_Dirty &= ~DirtyBlend;
}

void CGlDevice::ApplyShading()
{
    if (!(m_Dirty & DirtyShading))
        return;
    const auto width = static_cast<GLfloat>(m_TargetWidth);
    const auto height = static_cast<GLfloat>(m_TargetHeight);
    // Uniform values belong to a program, and this one may last have run with another target. Size
    // and direction are therefore sent again whichever program is chosen.
    if (auto* shader = static_cast<CGlPixelShader*>(m_PixelShader.get())) {
        glUseProgram(shader->Program);
        glUniform2f(shader->TargetSize, width, height);
        glUniform1f(shader->YDirection, m_YDirection);
        if (shader->Constants >= 0 && shader->ConstantCount > 0)
            glUniform4fv(shader->Constants, shader->ConstantCount, m_ShaderConstants.data());
    } else {
        const auto& stage = m_Stages[0].States;
        glUseProgram(m_FixedProgram);
        glUniform2f(m_FixedTargetSize, width, height);
        glUniform1f(m_FixedYDirection, m_YDirection);
        // This follows the stage 0 texture, so setting or removing that texture has to mark
        // DirtyShading as well as DirtyTextures.
        glUniform1i(m_FixedHasTexture, m_Stages[0].Texture ? 1 : 0);
        glUniform3i(m_FixedColorStage, static_cast<GLint>(stage[StageColorOp]), static_cast<GLint>(stage[StageColorArg1]),
                    static_cast<GLint>(stage[StageColorArg2]));
        glUniform3i(m_FixedAlphaStage, static_cast<GLint>(stage[StageAlphaOp]), static_cast<GLint>(stage[StageAlphaArg1]),
                    static_cast<GLint>(stage[StageAlphaArg2]));
    }
    m_Dirty &= ~DirtyShading;
}

void CGlDevice::ApplyTextures()
{
    if (!(m_Dirty & DirtyTextures))
        return;
    // Stages without a texture bind 0, so one that was removed does not stay attached to its unit.
    for (GLuint i = 0; i < MaxStages; ++i) {
        const auto* texture = static_cast<const CGlTexture*>(m_Stages[i].Texture.get());
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, texture ? texture->GetName() : 0);
    }
    glActiveTexture(GL_TEXTURE0);
    m_Dirty &= ~DirtyTextures;
}

void CGlDevice::ApplySamplers()
{
    if (!(m_Dirty & DirtySamplers))
        return;
    for (GLuint i = 0; i < MaxStages; ++i) {
        const auto& sampler = m_Stages[i].Samplers;
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_WRAP_S, ToGlAddress(sampler[SamplerAddressU]));
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_WRAP_T, ToGlAddress(sampler[SamplerAddressV]));
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_MAG_FILTER, ToGlFilter(sampler[SamplerMagFilter]));
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_MIN_FILTER, ToGlFilter(sampler[SamplerMinFilter]));
    }
    m_Dirty &= ~DirtySamplers;
}

Result CGlDevice::DoClear(uint32_t argb)
{
    if (!ApplyTarget())
        return ResultInvalidCall;
    // Splits 0xAARRGGBB into fractions: 0xFF804000 gives red 128/255, about 0.502, green 64/255,
    // about 0.251, blue 0 and alpha 1.
    const auto channel = [argb](int shift) { return static_cast<GLfloat>((argb >> shift) & 0xFF) / 255.0f; };
    glClearColor(channel(16), channel(8), channel(0), channel(24));
    // The viewport does not limit a clear but the scissor does, which is how ApplyTarget keeps
    // clears out of a back buffer that is not rasterized.
    glClear(GL_COLOR_BUFFER_BIT);
    return ResultOk;
}

Result CGlDevice::DoDraw(EPrimitiveType type, uint32_t vertexCount, const void* vertices, uint32_t stride)
{
    if (!ApplyTarget())
        return ResultInvalidCall;
    ApplyBlend();
    ApplyShading();
    ApplyTextures();
    ApplySamplers();

    // The last vertex counts only its own fields, not a full stride, so nothing past the caller's
    // data is read. Three vertices at stride 40 take 80 bytes plus one CTransformedVertex.
    // vertexCount must be at least 1.
    const auto bytes = static_cast<GLsizeiptr>((vertexCount - 1) * stride + sizeof(CTransformedVertex));
    const auto step = static_cast<GLsizei>(stride);
    glBindVertexArray(m_VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    // Giving the buffer new storage for each draw lets the driver leave the old one to draws still
    // in flight instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STREAM_DRAW);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    // Each pointer call records the buffer bound at that moment along with the stride, which may
    // differ from draw to draw.
    glVertexAttribPointer(AttribPosition, 4, GL_FLOAT, GL_FALSE, step, at(offsetof(CTransformedVertex, X)));
    // Colours are 0xAARRGGBB words: B, G, R, A bytes.
    glVertexAttribPointer(AttribDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, step,
                          at(offsetof(CTransformedVertex, Diffuse)));
    glVertexAttribPointer(AttribSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, step,
                          at(offsetof(CTransformedVertex, Specular)));
    glVertexAttribPointer(AttribTexCoord, 2, GL_FLOAT, GL_FALSE, step, at(offsetof(CTransformedVertex, U)));
    glDrawArrays(ToGlPrimitive(type), 0, static_cast<GLsizei>(vertexCount));
    return ResultOk;
}

Result CGlDevice::DoPresent()
{
    // A frame left out of the back buffer has nothing to show: the window keeps its
    // picture, and no copy of the whole frame goes to the X server.
    if (m_BackBufferRasterized)
        ShowFrame();
    // A window resized since decides the way of the next frame.
    m_FrameInWindow = NextFrameInWindow();
    // ShowFrame may have bound other framebuffers and the next frame may go another way, so the
    // target is applied afresh.
    m_Dirty |= DirtyTarget;
    return ResultOk;
}

void CGlDevice::ShowFrame()
{
    if (!m_FrameInWindow && MakeBackStorage()) {
        int width = 0;
        int height = 0;
        m_Window.GetDrawableSize(width, height);
        const auto backWidth = static_cast<GLint>(m_Params.BackBufferWidth);
        const auto backHeight = static_cast<GLint>(m_Params.BackBufferHeight);
        // Source and destination are bound separately for the copy. This replaces the drawing
        // target, which DoPresent then marks dirty.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_BackFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Row 0 of the back buffer is the top of the picture: turned over for the window.
        const GLenum filter = width == backWidth && height == backHeight ? GL_NEAREST : GL_LINEAR;
        // A blit obeys the scissor too. DoPresent gets here only for a rasterized frame, so this
        // call turns the test off.
        ApplyScissor(true);
        // The destination runs from height down to 0, which puts source row 0 at the top of the
        // window. An 800x600 picture in a 1024x768 window is stretched with linear filtering;
        // equal sizes copy pixel for pixel.
        glBlitFramebuffer(0, 0, backWidth, backHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT, filter);
    }
    m_Window.SwapBuffers();
}

Result CGlDevice::DoCreateTexture(const STextureDesc& desc, std::shared_ptr<CTexture>& texture)
{
    return CGlTexture::Create(desc, texture);
}

Result CGlDevice::DoCreateQuery(std::shared_ptr<CQuery>& query)
{
    query = std::make_shared<CGlQuery>();
    return ResultOk;
}

Result CGlDevice::DoCreatePixelShader(const CompiledShader& code, std::shared_ptr<CPixelShader>& shader,
                                      std::string* error)
{
    std::string log;
    const GLuint program = LinkProgram(code.glsl, log);
    if (!program) {
        if (error)
            *error = log;
        return ResultInvalidCall;
    }
    auto made = std::make_shared<CGlPixelShader>();
    made->Program = program;
    made->TargetSize = glGetUniformLocation(program, "uTargetSize");
    made->YDirection = glGetUniformLocation(program, "uYDirection");
    made->Constants = glGetUniformLocation(program, kConstantArrayName);
    // The limit keeps the upload in ApplyShading within MaxShaderConstants registers.
    made->ConstantCount = static_cast<GLsizei>(std::min<int>(code.constantRegisterCount, MaxShaderConstants));
    // The sampler uniforms below need their program in use. That displaces the program of the last
    // draw, so DirtyShading is set afterwards.
    glUseProgram(program);
    // Sampler register n reads texture unit n.
    for (size_t unit = 0; unit < code.samplerNames.size(); ++unit) {
        // Registers with an empty name are skipped: for the names "a", "" and "b", a reads unit 0
        // and b reads unit 2.
        if (!code.samplerNames[unit].empty())
            glUniform1i(glGetUniformLocation(program, code.samplerNames[unit].c_str()), static_cast<GLint>(unit));
    }
    m_Dirty |= DirtyShading;
    shader = made;
    return ResultOk;
}

Result CGlDevice::DoReadPixels(const CSurface& surface, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                               uint32_t* pixels)
{
    if (auto* texture = static_cast<CGlTexture*>(surface.GetTexture())) {
        if (!texture->BindFramebuffer())
            return ResultInvalidCall;
    } else if (m_FrameInWindow) {
        return ReadWindowPixels(x, y, width, height, pixels);
    } else if (!BindBackBuffer()) {
        return ResultInvalidCall;
    }
    // The surface read need not be the current render target, so the next draw has to bind its own
    // framebuffer again.
    m_Dirty |= DirtyTarget;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows are stored top first already.
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    if (!surface.GetTexture()) {
        const size_t count = size_t{width} * height;
        for (size_t i = 0; i < count; ++i)
            pixels[i] |= 0xFF000000u; // the back buffer has no alpha
    }
    return glGetError() == GL_NO_ERROR ? ResultOk : ResultInvalidCall;
}

Result CGlDevice::ReadWindowPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t* pixels)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Reads the frame still being drawn, not the one last swapped onto the screen.
    glReadBuffer(GL_BACK);
    m_Dirty |= DirtyTarget;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The window counts rows from the bottom: read, then put the top row first.
    const auto bottom = static_cast<GLint>(m_Params.BackBufferHeight) - static_cast<GLint>(y + height);
    // With 600 rows, y 10 and height 20 give bottom 570. GL rows 570 to 589 then arrive as picture
    // rows 29 up to 10, lowest first.
    glReadPixels(static_cast<GLint>(x), bottom, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    // Swaps rows from the outside in. A height of 5 exchanges rows 0 and 4, then 1 and 3, and
    // leaves row 2; a height of 0 or 1 fails the test at once and swaps nothing.
    for (uint32_t top = 0, low = height; top + 1 < low; ++top, --low)
        std::swap_ranges(pixels + size_t{top} * width, pixels + size_t{top + 1} * width, pixels + size_t{low - 1} * width);
    const size_t count = size_t{width} * height;
    for (size_t i = 0; i < count; ++i)
        pixels[i] |= 0xFF000000u; // the window keeps no alpha
    return glGetError() == GL_NO_ERROR ? ResultOk : ResultInvalidCall;
}

uint32_t CGlGpu::GetAdapterModeCount(EFormat format)
{
    if (format != EFormat::X8R8G8B8)
        return 0;
    // EnumAdapterModes reads this list, so a count has to come first; before one the list is empty
    // and any index is refused. Counting again replaces it, and old indices may then mean other
    // modes.
    m_Modes = EnumerateDisplayModes();
    return static_cast<uint32_t>(m_Modes.size());
}

Result CGlGpu::EnumAdapterModes(EFormat format, uint32_t index, SDisplayMode& mode)
{
    if (format != EFormat::X8R8G8B8 || index >= m_Modes.size())
        return ResultInvalidCall;
    mode = {static_cast<uint32_t>(m_Modes[index].Width), static_cast<uint32_t>(m_Modes[index].Height),
            EFormat::X8R8G8B8};
    return ResultOk;
}

Result CGlGpu::GetDesktopMode(SDisplayMode& mode)
{
    SDisplaySize size;
    if (!GetDesktopSize(size))
        return ResultNotAvailable;
    mode = {static_cast<uint32_t>(size.Width), static_cast<uint32_t>(size.Height), EFormat::X8R8G8B8};
    return ResultOk;
}

Result CGlGpu::GetDeviceCaps(SDeviceCaps& caps)
{
    GLint size = 4096; // what every GL 3.3 implementation offers
    // The limit can be asked for only with a current context; otherwise the starting value is
    // reported.
    if (SDL_GL_GetCurrentContext())
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    caps = {static_cast<uint32_t>(size), static_cast<uint32_t>(size), 0x0300};
    return ResultOk;
}

Result CGlGpu::CreateDevice(CWindow* focusWindow, const SPresentParameters& params, std::unique_ptr<CDevice>& device)
{
    if (!focusWindow || !focusWindow->IsOpen())
        return ResultInvalidCall;
    // The device keeps a reference to the window, so the window has to outlive it.
    return CGlDevice::Create(*focusWindow, params, device);
}

} // namespace kt::platform::gpu::gl
