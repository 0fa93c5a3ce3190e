/*
 * Draws flat rectangles and pictures into a window's back buffer and reads single pixels back,
 * with scissored clears and a framebuffer blit in place of shaders. Both drawing functions first
 * go through MakeClientAreaCurrent, which makes the context current and gives the scale from
 * client units to buffer pixels. Client rows count from the top and OpenGL's from the bottom, so
 * each function turns y over. Nothing here swaps the buffers; that is left to the caller.
 */
#include "platform/window/ClientFill.h"

#include "platform/window/Window.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kt::platform {
namespace {

// Splits the colour into the 0 to 1 parts OpenGL takes: 0xFFFF8000 gives red 1, green about 0.5,
// blue 0 and alpha 1. The clear keeps to the scissor box while that test is on, which is how it
// fills a rectangle.
void ClearTo(uint32_t argb)
{
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The client area of the window whose context is now current, and how many back-buffer
// pixels a client pixel covers; false without a window or area.
struct SClientArea {
    int Width = 0, Height = 0;
    double ScaleX = 1, ScaleY = 1;
};

bool MakeClientAreaCurrent(CWindow& window, SClientArea& area)
{
    if (!window.MakeCurrent())
        return false;
    int drawableWidth, drawableHeight;
    window.GetClientSize(area.Width, area.Height);
    window.GetDrawableSize(drawableWidth, drawableHeight);
    // Must come before the divisions below, which an empty client area would turn into divisions
    // by zero.
    if (area.Width <= 0 || area.Height <= 0)
        return false;
    area.ScaleX = static_cast<double>(drawableWidth) / area.Width;
    area.ScaleY = static_cast<double>(drawableHeight) / area.Height;
    glViewport(0, 0, drawableWidth, drawableHeight);
    return true;
}

} // namespace

void FillClientRects(CWindow& window, uint32_t backgroundArgb, const SFilledRect* rects, size_t count)
{
    SClientArea area;
    if (!MakeClientAreaCurrent(window, area))
        return;
    const int clientWidth = area.Width, clientHeight = area.Height;
    const double scaleX = area.ScaleX, scaleY = area.ScaleY;
    // The background has to reach the whole buffer, so a scissor test left on by earlier drawing
    // goes off first.
    glDisable(GL_SCISSOR_TEST);
    ClearTo(backgroundArgb);
    glEnable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < count; ++i) {
        const SFilledRect& rect = rects[i];
        // Clips to the client area: X -10 with Width 30 becomes left 0, right 20.
        const int left = std::max(rect.X, 0), top = std::max(rect.Y, 0);
        const int right = std::min(rect.X + rect.Width, clientWidth);
        const int bottom = std::min(rect.Y + rect.Height, clientHeight);
        if (right <= left || bottom <= top)
            continue;
        // OpenGL counts rows from the bottom.
        const int x = static_cast<int>(left * scaleX), y = static_cast<int>((clientHeight - bottom) * scaleY);
        // The size is the difference of the scaled edges, not a scaled size, so rectangles that
        // touch in client units touch in pixels too. At scale 1.5, client 1 to 2 gives x 1 and
        // width 2, and its neighbour starts at 3.
        glScissor(x, y, static_cast<int>(right * scaleX) - x,
                  static_cast<int>((clientHeight - top) * scaleY) - y);
        ClearTo(rect.Argb);
    }
    glDisable(GL_SCISSOR_TEST);
}

void DrawClientPicture(CWindow& window, int x, int y, int width, int height, const uint32_t* argbPixels)
{
    SClientArea area;
    if (width <= 0 || height <= 0 || !MakeClientAreaCurrent(window, area))
        return;
    // A blit from a texture needs no shader; it clips to the back buffer by itself.
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, argbPixels);
    glGenFramebuffers(1, &framebuffer);
    // The texture becomes the blit's source through this framebuffer; the draw side is 0, the
    // window's own buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would cut a blit as well.
    glDisable(GL_SCISSOR_TEST);
    // Row 0 of the texture is the picture's top row; OpenGL counts rows from the bottom.
    const int left = static_cast<int>(x * area.ScaleX), right = static_cast<int>((x + width) * area.ScaleX);
    // The top edge is the larger number, so the blit turns the picture over. With client height
    // 100, y 10, height 20 and scale 1, row 0 starts at edge 90 and the last row ends at 70.
    const int top = static_cast<int>((area.Height - y) * area.ScaleY);
    const int bottom = static_cast<int>((area.Height - y - height) * area.ScaleY);
    glBlitFramebuffer(0, 0, width, height, left, top, right, bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

bool ReadClientPixel(CWindow& window, int x, int y, uint32_t& argb)
{
    if (!window.MakeCurrent())
        return false;
    int clientWidth, clientHeight, drawableWidth, drawableHeight;
    window.GetClientSize(clientWidth, clientHeight);
    window.GetDrawableSize(drawableWidth, drawableHeight);
    // Passing this check also means that both client sizes are above zero, so the divisions below
    // can't fail.
    if (x < 0 || y < 0 || x >= clientWidth || y >= clientHeight)
        return false;
    const int px = x * drawableWidth / clientWidth;
    // With 100 client rows over 200 buffer rows, y 0 reads row 199, the topmost, and y 99 reads
    // row 1.
    const int py = drawableHeight - 1 - y * drawableHeight / clientHeight;
    unsigned char rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    argb = static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
           static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
    return glGetError() == GL_NO_ERROR;
}

} // namespace kt::platform
