#pragma once
#include "platform/gpu/Resources.h"

#include <epoxy/gl.h>

#include <vector>

namespace kt::platform::gpu::gl {

// A texture of one level. Locks go through a staging copy in memory: uploaded at
// unlock, read back at lock unless discarded. Render targets get a framebuffer the
// first time they are drawn into.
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

    GLuint m_Name = 0;
    GLuint m_Framebuffer = 0;
    std::vector<uint8_t> m_Staging;
};

} // namespace kt::platform::gpu::gl
