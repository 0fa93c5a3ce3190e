#pragma once
#include "platform/gpu/Types.h"

namespace kt::graphics {

// The renderer's 32-byte vertex: screen x, y, z = 0, rhw = 1, diffuse 0xAARRGGBB,
// specular 0, u, v.
using CVertex = platform::gpu::CTransformedVertex;
using EPrimitiveType = platform::gpu::EPrimitiveType;

constexpr uint32_t VertexFormat = platform::gpu::FvfTransformedColoredTextured;

} // namespace kt::graphics
