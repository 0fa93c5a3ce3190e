/*
 * Works out the sizes that texture storage and draw calls need: bytes per row, rows per level and
 * vertices per draw. RowPitch times RowCount gives the bytes of one level.
 */
#include "platform/gpu/Types.h"

namespace kt::platform::gpu {

bool IsBlockCompressed(EFormat format)
{
    return format == EFormat::Dxt1 || format == EFormat::Dxt3 || format == EFormat::Dxt5;
}

uint32_t RowPitch(EFormat format, uint32_t width)
{
    // A partly covered block still takes its full size: width 5 gives (5 + 3) / 4 = 2 blocks, so
    // 16 bytes in Dxt1.
    const uint32_t blocks = (width + 3) / 4;
    switch (format) {
    case EFormat::A8R8G8B8:
    case EFormat::X8R8G8B8:
        return width * 4;
    case EFormat::R5G6B5:
    case EFormat::A1R5G5B5:
    case EFormat::A4R4G4B4:
        return width * 2;
    case EFormat::Dxt1:
        return blocks * 8;
    case EFormat::Dxt3:
    case EFormat::Dxt5:
        return blocks * 16;
    case EFormat::Unknown:
        break;
    }
    return 0;
}

uint32_t RowCount(EFormat format, uint32_t height)
{
    return IsBlockCompressed(format) ? (height + 3) / 4 : height;
}

uint32_t VertexCountFor(EPrimitiveType type, uint32_t primitiveCount)
{
    switch (type) {
    case EPrimitiveType::PointList:
        return primitiveCount;
    case EPrimitiveType::LineList:
        return primitiveCount * 2;
    case EPrimitiveType::LineStrip:
        // Zero primitives must give 0, not the one extra vertex that starts a strip.
        return primitiveCount ? primitiveCount + 1 : 0;
    case EPrimitiveType::TriangleList:
        return primitiveCount * 3;
    case EPrimitiveType::TriangleStrip:
    case EPrimitiveType::TriangleFan:
        return primitiveCount ? primitiveCount + 2 : 0;
    }
    return 0;
}

} // namespace kt::platform::gpu
