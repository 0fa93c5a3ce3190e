#include "graphics/video/YuvConversion.h"

namespace kt::graphics {
namespace {

// Fixed point with 13 fractional bits; each product truncated towards zero.
struct SConversionTables {
    int Luma[256];
    int RedFromV[256];
    int GreenFromU[256];
    int GreenFromV[256];
    int BlueFromU[256];
    uint8_t Alpha[256];
    uint8_t ClampStore[1024]; // indices -320 to 703
    const uint8_t* Clamp;     // Clamp[i] for i in -320..703

    SConversionTables()
    {
        for (int i = 0; i < 256; ++i) {
            Luma[i] = int((8192 * 1.164 + 0.5) * (i - 16));
            RedFromV[i] = int((8192 * 1.596 + 0.5) * (i - 128));
            GreenFromU[i] = int((8192 * 0.391 + 0.5) * (i - 128));
            GreenFromV[i] = int((8192 * 0.813 + 0.5) * (i - 128));
            BlueFromU[i] = int((8192 * 2.018 + 0.5) * (i - 128));
            Alpha[i] = i <= 16 ? 0 : i >= 235 ? 255 : uint8_t((i - 16) * 255 / 219);
        }
        for (int i = -320; i < 704; ++i)
            ClampStore[i + 320] = uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
        Clamp = ClampStore + 320;
    }
};

const SConversionTables& Tables()
{
    static const SConversionTables tables;
    return tables;
}

// One pixel from its luma and the chroma terms of its 2 x 2 block.
template <bool WithAlpha>
inline void ConvertPixel(const SConversionTables& t, uint8_t* p, int luma, int blue, int green, int red,
                         const uint8_t* alpha)
{
    p[0] = t.Clamp[(luma + blue) >> 13];
    p[1] = t.Clamp[(luma - green) >> 13];
    p[2] = t.Clamp[(luma + red) >> 13];
    if (WithAlpha)
        p[3] = t.Alpha[*alpha];
}

// Rows in pairs: both rows of a pair share one chroma row, so each chroma sample is
// looked up once for the four pixels of its block.
template <bool WithAlpha>
void Convert(uint8_t* frame, int width, int height, int yStride, int uStride, int vStride, const uint8_t* yPlane,
             const uint8_t* uPlane, const uint8_t* vPlane, const uint8_t* alphaPlane, int alphaStride)
{
    if (!frame || !yPlane || !uPlane || !vPlane || width <= 0 || height <= 0 || (WithAlpha && !alphaPlane))
        return;
    const SConversionTables& t = Tables();
    const size_t outStride = size_t(width) * 4;
    for (int row = 0; row < height; row += 2) {
        const bool pair = row + 1 < height;
        const uint8_t* y0 = yPlane + ptrdiff_t(row) * yStride;
        const uint8_t* y1 = pair ? y0 + yStride : y0;
        const uint8_t* a0 = WithAlpha ? alphaPlane + ptrdiff_t(row) * alphaStride : nullptr;
        const uint8_t* a1 = WithAlpha && pair ? a0 + alphaStride : a0;
        const uint8_t* u = uPlane + ptrdiff_t(row >> 1) * uStride;
        const uint8_t* v = vPlane + ptrdiff_t(row >> 1) * vStride;
        uint8_t* out0 = frame + size_t(row) * outStride;
        uint8_t* out1 = pair ? out0 + outStride : out0;
        for (int x = 0; x < width; x += 2) {
            const int cu = u[x >> 1];
            const int cv = v[x >> 1];
            const int blue = t.BlueFromU[cu];
            const int red = t.RedFromV[cv];
            const int green = t.GreenFromU[cu] + t.GreenFromV[cv];
            // An odd width leaves the last block one pixel wide.
            const int columns = x + 1 < width ? 2 : 1;
            for (int k = 0; k < columns; ++k) {
                ConvertPixel<WithAlpha>(t, out0 + (x + k) * 4, t.Luma[y0[x + k]], blue, green, red,
                                        WithAlpha ? a0 + x + k : nullptr);
                if (pair)
                    ConvertPixel<WithAlpha>(t, out1 + (x + k) * 4, t.Luma[y1[x + k]], blue, green, red,
                                            WithAlpha ? a1 + x + k : nullptr);
            }
        }
    }
}

} // namespace

void ConvertYuvToRgbaImpl(uint8_t* frame, int width, int height, int yStride, int uStride, int vStride,
                          const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane)
{
    Convert<false>(frame, width, height, yStride, uStride, vStride, yPlane, uPlane, vPlane, nullptr, 0);
}

void ConvertYuvToRgbaWithAlphaImpl(uint8_t* frame, int width, int height, int yStride, int uStride, int vStride,
                                   const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
                                   const uint8_t* alphaPlane, int alphaStride)
{
    Convert<true>(frame, width, height, yStride, uStride, vStride, yPlane, uPlane, vPlane, alphaPlane, alphaStride);
}

void ConvertYuvToRgba(uint8_t* frame, const vpx_image_t* image)
{
    if (!image)
        return;
    ConvertYuvToRgbaImpl(frame, int(image->d_w), int(image->d_h), image->stride[VPX_PLANE_Y],
                         image->stride[VPX_PLANE_U], image->stride[VPX_PLANE_V], image->planes[VPX_PLANE_Y],
                         image->planes[VPX_PLANE_U], image->planes[VPX_PLANE_V]);
}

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
    return image && (image->fmt == VPX_IMG_FMT_I420 || image->fmt == VPX_IMG_FMT_YV12) && int(image->d_w) == width &&
           int(image->d_h) == height;
}

} // namespace kt::graphics
