#pragma once
#include "platform/gpu/Resources.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <memory>

namespace kt::platform::gpu::gl {

// A texture of one level. Locks go through a staging copy in memory: uploaded at
// unlock, read back at lock unless discarded. A texture refilled whole again and again
// (a video's, a movie's) keeps its copy from one lock to the next; others let it go after
// the upload. Render targets get a framebuffer the first time they are drawn into.
class CGlTexture final : public CTexture {
public:
    static Result Create(const STextureDesc& desc, std::shared_ptr<CTexture>& texture);
    ~CGlTexture() override;

    GLuint GetName() const { return m_Name; }
    // 0 when the texture cannot be drawn into. Leaves GL_FRAMEBUFFER bound to it.
    GLuint BindFramebuffer();

private:
    explicit CGlTexture(const STextureDesc& desc) : CTexture(desc) {}
    uint8_t* BeginLock(bool discard) override;
    Result EndLock() override;
    Result WriteTexels(const uint8_t* texels) override;

    GLuint m_Name = 0;
    GLuint m_Framebuffer = 0;
    std::unique_ptr<uint8_t[]> m_Staging;
    size_t m_StagingSize = 0;
    uint32_t m_DiscardLocks = 0;
};

} // namespace kt::platform::gpu::gl
