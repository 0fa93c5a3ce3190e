/*
 * Owns one OpenGL texture of fixed size that is allocated without content, filled as a whole by
 * Upload and deleted with the object. Creation and deletion need a current SDL context; without
 * one the constructor makes no texture.
 */
#include "platform/gpu/GlBareTexture.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace kt::platform::gpu {

CBareGlTexture::CBareGlTexture(int width, int height) : m_Width(width), m_Height(height)
{
    if (!SDL_GL_GetCurrentContext() || width <= 0 || height <= 0)
        return;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists. Under OpenGL's default minifying filter, which uses mipmaps, the
    // texture would otherwise be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_Name = name;
}

CBareGlTexture::~CBareGlTexture()
{
    if (m_Name && SDL_GL_GetCurrentContext()) {
        GLuint name = m_Name;
        glDeleteTextures(1, &name);
    }
}

// Reads width * height * 4 bytes, so 1228800 for 640 by 480, with no padding between rows.
void CBareGlTexture::Upload(const uint8_t* pixels)
{
    if (!m_Name || !pixels)
        return;
    glBindTexture(GL_TEXTURE_2D, m_Name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_Width, m_Height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void CBareGlTexture::Finish()
{
    if (SDL_GL_GetCurrentContext())
        glFinish();
}

} // namespace kt::platform::gpu
