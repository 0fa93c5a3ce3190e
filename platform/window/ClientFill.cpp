#include "platform/window/ClientFill.h"

#include "platform/window/Window.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kt::platform {
namespace {

void ClearTo(uint32_t argb)
{
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace

void FillClientRects(CWindow& window, uint32_t backgroundArgb, const SFilledRect* rects, size_t count)
{
    if (!window.MakeCurrent())
        return;
    int clientWidth, clientHeight, drawableWidth, drawableHeight;
    window.GetClientSize(clientWidth, clientHeight);
    window.GetDrawableSize(drawableWidth, drawableHeight);
    if (clientWidth <= 0 || clientHeight <= 0)
        return;
    const double scaleX = static_cast<double>(drawableWidth) / clientWidth;
    const double scaleY = static_cast<double>(drawableHeight) / clientHeight;
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    ClearTo(backgroundArgb);
    glEnable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < count; ++i) {
        const SFilledRect& rect = rects[i];
        const int left = std::max(rect.X, 0), top = std::max(rect.Y, 0);
        const int right = std::min(rect.X + rect.Width, clientWidth);
        const int bottom = std::min(rect.Y + rect.Height, clientHeight);
        if (right <= left || bottom <= top)
            continue;
        // OpenGL counts rows from the bottom.
        const int x = static_cast<int>(left * scaleX), y = static_cast<int>((clientHeight - bottom) * scaleY);
        glScissor(x, y, static_cast<int>(right * scaleX) - x,
                  static_cast<int>((clientHeight - top) * scaleY) - y);
        ClearTo(rect.Argb);
    }
    glDisable(GL_SCISSOR_TEST);
}

bool ReadClientPixel(CWindow& window, int x, int y, uint32_t& argb)
{
    if (!window.MakeCurrent())
        return false;
    int clientWidth, clientHeight, drawableWidth, drawableHeight;
    window.GetClientSize(clientWidth, clientHeight);
    window.GetDrawableSize(drawableWidth, drawableHeight);
    if (x < 0 || y < 0 || x >= clientWidth || y >= clientHeight)
        return false;
    const int px = x * drawableWidth / clientWidth;
    const int py = drawableHeight - 1 - y * drawableHeight / clientHeight;
    unsigned char rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    argb = static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
           static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
    return glGetError() == GL_NO_ERROR;
}

} // namespace kt::platform
