/*
 * Turns 4:2:0 pictures from libvpx and Theora into four-byte pixels. The picture-level functions
 * unpack planes, strides and size, choose the alpha mode and end in ConvertYuvFrame, which checks
 * its arguments and hands the rows, two at a time and in bands, to the column converters. A null
 * picture or colour plane leaves the frame untouched. The frame must hold width x height x 4
 * bytes, since its size is not passed in.
 */
#include "graphics/video/YuvConversion.h"

#include "graphics/video/YuvBands.h"
#include "graphics/video/YuvRows.h"

#include <cstddef>

namespace kt::graphics {

// The 128-bit answer is fixed when the code is built; the wider two also depend on what the
// processor reports at run time.
bool IsYuvPathAvailable(EYuvPath path)
{
    switch (path) {
    case EYuvPath::Scalar:
        return true;
    case EYuvPath::Vector128:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case EYuvPath::Vector256:
#if defined(__x86_64__) || defined(__i386__)
        return kYuvAvx2Built && __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    case EYuvPath::Vector512:
#if defined(__x86_64__) || defined(__i386__)
        return kYuvAvx512Built && __builtin_cpu_supports("avx512bw");
#else
        return false;
#endif
    }
    return false;
}

// Tried from widest to narrowest, once: the static keeps the answer, and its initialisation is
// thread-safe, so decode workers may call this at the same time.
EYuvPath GetBestYuvPath()
{
    static const EYuvPath best = IsYuvPathAvailable(EYuvPath::Vector512)   ? EYuvPath::Vector512
                                 : IsYuvPathAvailable(EYuvPath::Vector256) ? EYuvPath::Vector256
                                 : IsYuvPathAvailable(EYuvPath::Vector128) ? EYuvPath::Vector128
                                                                           : EYuvPath::Scalar;
    return best;
}

void ConvertYuvFrame(EYuvPath path, EYuvAlpha alpha, uint8_t* frame, int width, int height, int yStride, int uStride,
                     int vStride, const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
                     const uint8_t* alphaPlane, int alphaStride)
{
    if (!frame || !yPlane || !uPlane || !vPlane || width <= 0 || height <= 0)
        return;
    if (alpha == EYuvAlpha::FromMask && !alphaPlane)
        return;
    // Running a path the processor lacks could stop on an illegal instruction; the scalar one
    // gives the same bytes.
    if (!IsYuvPathAvailable(path))
        path = EYuvPath::Scalar;
    const size_t outStride = size_t(width) * 4;
    // Rows in pairs: both rows of a pair share one chroma row.
    ConvertInBands((height + 1) / 2, long(width) * height, [&](int firstPair, int endPair) {
        for (int row = firstPair * 2; row < endPair * 2 && row < height; row += 2) {
            // Height 5 gives (5 + 1) / 2 = 3 pairs; the last starts at row 4 and gets null second
            // rows, so nothing past the planes or the frame is touched.
            const bool pair = row + 1 < height;
            SYuvRowPair rows{};
            rows.Width = width;
            rows.AlphaBytes = alpha;
            // The row is widened before the multiplication so that a large offset cannot overflow
            // int, and the signed type also allows a negative stride.
            rows.Luma[0] = yPlane + ptrdiff_t(row) * yStride;
            rows.Luma[1] = pair ? rows.Luma[0] + yStride : nullptr;
            if (alpha == EYuvAlpha::FromMask) {
                rows.Alpha[0] = alphaPlane + ptrdiff_t(row) * alphaStride;
                rows.Alpha[1] = pair ? rows.Alpha[0] + alphaStride : nullptr;
            }
            rows.U = uPlane + ptrdiff_t(row >> 1) * uStride;
            rows.V = vPlane + ptrdiff_t(row >> 1) * vStride;
            rows.Out[0] = frame + size_t(row) * outStride;
            rows.Out[1] = pair ? rows.Out[0] + outStride : nullptr;
            // Each call starts at the column the previous one returned, so the order must stay
            // widest first. With every step built, width 118 on the 512-bit path stops at 64, 96
            // and 112, and the scalar call does the last 6 columns.
            int done = path == EYuvPath::Vector512 ? ConvertColumnsAvx512(rows, 0) : 0;
            if (path == EYuvPath::Vector512 || path == EYuvPath::Vector256)
                done = ConvertColumnsAvx2(rows, done);
            if (path != EYuvPath::Scalar)
                done = ConvertColumnsSse2(rows, done);
            ConvertColumnsScalar(rows, done);
        }
    });
}

void ConvertYuvToRgbaImpl(uint8_t* frame, int width, int height, int yStride, int uStride, int vStride,
                          const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane)
{
    ConvertYuvFrame(GetBestYuvPath(), EYuvAlpha::Keep, frame, width, height, yStride, uStride, vStride, yPlane,
                    uPlane, vPlane, nullptr, 0);
}

void ConvertYuvToRgbaWithAlphaImpl(uint8_t* frame, int width, int height, int yStride, int uStride, int vStride,
                                   const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
                                   const uint8_t* alphaPlane, int alphaStride)
{
    ConvertYuvFrame(GetBestYuvPath(), EYuvAlpha::FromMask, frame, width, height, yStride, uStride, vStride, yPlane,
                    uPlane, vPlane, alphaPlane, alphaStride);
}

void ConvertYuvToRgba(uint8_t* frame, const vpx_image_t* image)
{
    if (!image)
        return;
    ConvertYuvToRgbaImpl(frame, int(image->d_w), int(image->d_h), image->stride[VPX_PLANE_Y],
                         image->stride[VPX_PLANE_U], image->stride[VPX_PLANE_V], image->planes[VPX_PLANE_Y],
                         image->planes[VPX_PLANE_U], image->planes[VPX_PLANE_V]);
}

void ConvertYuvToOpaqueRgba(uint8_t* frame, const vpx_image_t* image)
{
    if (!image)
        return;
    ConvertYuvFrame(GetBestYuvPath(), EYuvAlpha::Opaque, frame, int(image->d_w), int(image->d_h),
                    image->stride[VPX_PLANE_Y], image->stride[VPX_PLANE_U], image->stride[VPX_PLANE_V],
                    image->planes[VPX_PLANE_Y], image->planes[VPX_PLANE_U], image->planes[VPX_PLANE_V], nullptr, 0);
}

// The size comes from the colour picture alone, so the mask's luma must cover the same width and
// height; ConvertPair tests both pictures with VpxImageFits first.
void ConvertYuvToRgbaWithAlpha(uint8_t* frame, const vpx_image_t* colour, const vpx_image_t* alpha)
{
    if (!colour || !alpha)
        return;
    ConvertYuvToRgbaWithAlphaImpl(frame, int(colour->d_w), int(colour->d_h), colour->stride[VPX_PLANE_Y],
                                  colour->stride[VPX_PLANE_U], colour->stride[VPX_PLANE_V],
                                  colour->planes[VPX_PLANE_Y], colour->planes[VPX_PLANE_U],
                                  colour->planes[VPX_PLANE_V], alpha->planes[VPX_PLANE_Y],
                                  alpha->stride[VPX_PLANE_Y]);
}

void ConvertTheoraFrame(uint8_t* frame, const yuv_buffer* buffer)
{
    if (!buffer)
        return;
    // Theora keeps one stride for both chroma planes, hence uv_stride twice.
    ConvertYuvToRgbaImpl(frame, buffer->y_width, buffer->y_height, buffer->y_stride, buffer->uv_stride,
                         buffer->uv_stride, buffer->y, buffer->u, buffer->v);
}

void ConvertTheoraFrameWithAlpha(uint8_t* frame, const yuv_buffer* colour, const yuv_buffer* alpha)
{
    if (!colour || !alpha)
        return;
    ConvertYuvToRgbaWithAlphaImpl(frame, colour->y_width, colour->y_height, colour->y_stride, colour->uv_stride,
                                  colour->uv_stride, colour->y, colour->u, colour->v, alpha->y, alpha->y_stride);
}

bool VpxImageFits(const vpx_image_t* image, int width, int height)
{
    // I420 and YV12 differ only in the order of U and V in memory, and the conversions pick planes
    // by index, so both are accepted. A null picture gives false.
    return image && (image->fmt == VPX_IMG_FMT_I420 || image->fmt == VPX_IMG_FMT_YV12) && int(image->d_w) == width &&
           int(image->d_h) == height;
}

} // namespace kt::graphics
