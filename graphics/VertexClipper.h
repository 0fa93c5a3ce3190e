#pragma once
#include "core/math/Polygon.h"
#include "graphics/Vertex.h"

namespace kt::graphics {

// How an axis-aligned rectangular clip region meets a vertex list.
enum class ERectClip {
    NotRectangle, // the region is not such a rectangle: clip in full
    Inside,       // every vertex inside (edges included): nothing to do
    Outside,      // all beyond one side, or the rectangle under half a pixel: nothing drawn
    Partial,      // clip in full
};
ERectClip ClassifyAgainstRectangle(const core::CPolygon& region, const CVertex* vertices, int count);

// Clips count / 3 whole triangles against the convex region (at least 3 points) into
// out. Each remaining piece is a fan of triangles whose u and v follow the triangle's
// own mapping, clamped to [0, 1]; every vertex takes the colour, z and rhw of the first
// input vertex. Degenerate triangles are dropped. Stops, returning false, when out
// cannot hold more; outCount is what was written.
bool ClipTriangles(const CVertex* in, int count, const core::CPolygon& region, CVertex* out, int capacity,
                   int& outCount);

// Cuts the line a-b to the region, in place; false when none of it is inside.
bool ClipLine(CVertex& a, CVertex& b, const core::CPolygon& region);

} // namespace kt::graphics
