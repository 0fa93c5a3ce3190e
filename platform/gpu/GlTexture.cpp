/*
 * Keeps one-level 2D textures in OpenGL and moves texels in and out of them. Creation translates
 * the format into GL's terms and allocates storage without contents. A lock hands out a staging
 * copy in system memory, read back from the GPU unless the caller discards, and EndLock uploads it
 * through WriteTexels. Uploads and read-backs bind the texture on a scratch unit, which is
 * released afterwards. A render-target texture gets its framebuffer on first use.
 */
#include "platform/gpu/GlTexture.h"

#include <SDL.h>

namespace kt::platform::gpu::gl {
namespace {

// Texture work happens on a unit the draws never use, so it leaves their bindings alone.
constexpr GLenum ScratchUnit = GL_TEXTURE7;

// Format and Type describe texels in client memory. Compressed formats leave them 0, because their
// GL calls take the internal format and a byte count instead.
struct SGlFormat {
    GLenum Internal = 0;
    GLenum Format = 0;
    GLenum Type = 0;
    bool Compressed = false;
};

// The 32-bit formats are B, G, R, A bytes in memory; the 16-bit ones pack A (when
// present) in the top bits, then R, G, B.
bool ToGl(EFormat format, SGlFormat& gl)
{
    switch (format) {
    case EFormat::A8R8G8B8:
    case EFormat::X8R8G8B8:
        gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
        return true;
    case EFormat::R5G6B5:
        gl = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
        return true;
    case EFormat::A1R5G5B5:
        gl = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
        return true;
    case EFormat::A4R4G4B4:
        gl = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
        return true;
    case EFormat::Dxt1:
        gl = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
        return true;
    case EFormat::Dxt3:
        gl = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
        return true;
    case EFormat::Dxt5:
        gl = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
        return true;
    case EFormat::Unknown:
        break;
    }
    return false;
}

GLsizei LevelBytes(const STextureDesc& desc)
{
    return static_cast<GLsizei>(RowPitch(desc.Format, desc.Width) * RowCount(desc.Format, desc.Height));
}

Result TakeError()
{
    // Returns the first error and empties the rest. It is also called before an operation, to
    // discard what earlier calls left, so that the second call reports on that operation alone.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return ResultOk;
    while (glGetError() != GL_NO_ERROR) {
    }
    return error == GL_OUT_OF_MEMORY ? ResultOutOfVideoMemory : ResultInvalidCall;
}

void BindScratch(GLuint name)
{
    glActiveTexture(ScratchUnit);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are packed without padding. A 16-bit texture 3 texels wide has rows of 6 bytes, where
    // GL's default alignment of 4 would step 8 and skew each following row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void UnbindScratch()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace

Result CGlTexture::Create(const STextureDesc& desc, std::shared_ptr<CTexture>& texture)
{
    SGlFormat gl;
    if (!ToGl(desc.Format, gl))
        return ResultInvalidCall;
    // S3TC is an extension rather than part of core OpenGL 3.3, so a context may lack it.
    if (gl.Compressed && !epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc"))
        return ResultNotAvailable;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (desc.Width > static_cast<uint32_t>(maxSize) || desc.Height > static_cast<uint32_t>(maxSize))
        return ResultInvalidCall;

    TakeError();
    // From here made owns the texture name, so returning on an error below deletes it, and the
    // caller's pointer stays as it was.
    std::shared_ptr<CGlTexture> made(new CGlTexture(desc));
    glGenTextures(1, &made->m_Name);
    BindScratch(made->m_Name);
    const auto width = static_cast<GLsizei>(desc.Width);
    const auto height = static_cast<GLsizei>(desc.Height);
    if (gl.Compressed)
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, gl.Internal, width, height, 0, LevelBytes(desc), nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.Internal), width, height, 0, gl.Format, gl.Type,
                     nullptr);
    // One level: complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    UnbindScratch();
    const Result result = TakeError();
    if (Failed(result))
        return result;
    texture = made;
    return ResultOk;
}

CGlTexture::~CGlTexture()
{
    // Without a context its objects are gone already.
    if (!SDL_GL_GetCurrentContext())
        return;
    if (m_Framebuffer)
        glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteTextures(1, &m_Name);
}

GLuint CGlTexture::BindFramebuffer()
{
    if ((GetDesc().Usage & UsageRenderTarget) == 0)
        return 0;
    if (m_Framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        return m_Framebuffer;
    }
    // Made on first use and then kept, so a texture that is neither drawn into nor read through a
    // framebuffer does without one.
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Name, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_Framebuffer);
        // Back to 0 so that the caller sees the failure and a later call tries again.
        m_Framebuffer = 0;
    }
    return m_Framebuffer;
}

uint8_t* CGlTexture::BeginLock(bool discard)
{
    const STextureDesc& desc = GetDesc();
    const auto bytes = static_cast<size_t>(LevelBytes(desc));
    // Not cleared: a discarding caller writes every texel, the read-back fills the rest.
    if (!m_Staging || m_StagingSize != bytes) {
        m_Staging.reset(new uint8_t[bytes]);
        m_StagingSize = bytes;
    }
    if (discard) {
        // Counts only discarding locks; EndLock uses the number to decide whether the staging
        // buffer is worth keeping.
        ++m_DiscardLocks;
        return m_Staging.get();
    }
    SGlFormat gl;
    ToGl(desc.Format, gl);
    BindScratch(m_Name);
    if (gl.Compressed)
        glGetCompressedTexImage(GL_TEXTURE_2D, 0, m_Staging.get());
    else
        glGetTexImage(GL_TEXTURE_2D, 0, gl.Format, gl.Type, m_Staging.get());
    UnbindScratch();
    return m_Staging.get();
}

Result CGlTexture::EndLock()
{
    // The whole level is uploaded even if the caller changed a few texels, which is why a lock
    // without discard has to read the old ones back first.
    const Result written = CGlTexture::WriteTexels(m_Staging.get());
    // The GPU holds the texels; the copy stays only for textures refilled repeatedly.
    if (m_DiscardLocks < 2) {
        // After the first discarding lock the count is 1 and the buffer is freed. From the second
        // on it stays, and BeginLock reuses it while the size matches.
        m_Staging.reset();
        m_StagingSize = 0;
    }
    return written;
}

Result CGlTexture::WriteTexels(const uint8_t* texels)
{
    const STextureDesc& desc = GetDesc();
    SGlFormat gl;
    ToGl(desc.Format, gl);
    TakeError();
    BindScratch(m_Name);
    const auto width = static_cast<GLsizei>(desc.Width);
    const auto height = static_cast<GLsizei>(desc.Height);
    // A compressed upload has to name the internal format the storage was created with; both come
    // from the same ToGl mapping.
    if (gl.Compressed)
        glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, gl.Internal, LevelBytes(desc), texels);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, gl.Format, gl.Type, texels);
    UnbindScratch();
    return TakeError();
}

} // namespace kt::platform::gpu::gl
