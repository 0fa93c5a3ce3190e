#pragma once
#include "tools/common/RgbaImage.h"

namespace kt::tools {

// Shapes blended over the picture. Pixel (x, y) covers the square from (x, y) to
// (x + 1, y + 1); everything outside the picture is clipped.

void FillRect(RgbaImage& image, int x, int y, int width, int height, Rgba colour);
// An outline of the given thickness lying inside the rectangle.
void FrameRect(RgbaImage& image, int x, int y, int width, int height, int thickness, Rgba colour);
// Anti-aliased; a circle when both radii are equal.
void FillEllipse(RgbaImage& image, float cx, float cy, float rx, float ry, Rgba colour);
// Anti-aliased, with round ends.
void DrawLine(RgbaImage& image, float x1, float y1, float x2, float y2, float width, Rgba colour);
// Each row takes the colour between top and bottom in proportion to its place.
void VerticalGradient(RgbaImage& image, int x, int y, int width, int height, Rgba top, Rgba bottom);

} // namespace kt::tools
