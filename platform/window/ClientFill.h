#pragma once
#include <cstddef>
#include <cstdint>

namespace kt::platform {

class CWindow;

struct SFilledRect {
    int X = 0, Y = 0, Width = 0, Height = 0; // client coordinates; may reach past the edges
    uint32_t Argb = 0;
};

// Flat drawing for a window with nothing else to show: clears the back buffer to the
// background and fills the rectangles in order (the parts inside the client area).
// SwapBuffers shows the result.
void FillClientRects(CWindow& window, uint32_t backgroundArgb, const SFilledRect* rects, size_t count);

// Copies a picture (rows top to bottom, opaque ARGB) into the back buffer at client x, y,
// over what FillClientRects drew; the parts outside the client area are left out.
void DrawClientPicture(CWindow& window, int x, int y, int width, int height, const uint32_t* argbPixels);

// The colour of one back-buffer pixel (client coordinates, before the swap); false
// outside the client area or without a window.
bool ReadClientPixel(CWindow& window, int x, int y, uint32_t& argb);

} // namespace kt::platform
