#pragma once
#include <theora/theora.h>
#include <vpx/vpx_image.h>

#include <cstdint>

namespace kt::graphics {

// YUV 4:2:0 (BT.601, limited range) to 32-bit pixels, four bytes each in the order
// blue, green, red, alpha, rows packed at width x 4 bytes. The opaque forms leave the
// alpha byte as it is; the forms with alpha take it from the luma of a second (mask)
// picture of the same size. They touch nothing but their arguments, so they may run on
// any thread.
void ConvertYuvToRgbaImpl(uint8_t* frame, int width, int height, int yStride, int uStride, int vStride,
                          const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane);
void ConvertYuvToRgbaWithAlphaImpl(uint8_t* frame, int width, int height, int yStride, int uStride, int vStride,
                                   const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
                                   const uint8_t* alphaPlane, int alphaStride);

// Every path gives the same bytes (tests compare them): the integer tables one pixel at
// a time, 16 pixels a step in 128-bit vectors, 32 in 256-bit or 64 in 512-bit ones
// (then the narrower steps, then one pixel at a time for the columns left over).
enum class EYuvPath { Scalar, Vector128, Vector256, Vector512 };
bool IsYuvPathAvailable(EYuvPath path);
// The widest path this processor has; the conversions below use it.
EYuvPath GetBestYuvPath();
// What a conversion does with the alpha bytes: keeps those in the frame, writes 255, or
// takes them from the luma of a mask picture.
enum class EYuvAlpha { Keep, Opaque, FromMask };
// Any conversion; the alpha plane is read only for FromMask, which converts nothing
// without one.
void ConvertYuvFrame(EYuvPath path, EYuvAlpha alpha, uint8_t* frame, int width, int height, int yStride, int uStride,
                     int vStride, const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane,
                     const uint8_t* alphaPlane, int alphaStride);

// A decoded VP8 picture at its display size.
void ConvertYuvToRgba(uint8_t* frame, const vpx_image_t* image);
// The same into a frame whose alpha bytes are all 255 (the players fill theirs once):
// writes 255 instead of keeping them, so the old pixels are never read.
void ConvertYuvToOpaqueRgba(uint8_t* frame, const vpx_image_t* image);
void ConvertYuvToRgbaWithAlpha(uint8_t* frame, const vpx_image_t* colour, const vpx_image_t* alpha);
// A decoded Theora picture at its luma size.
void ConvertTheoraFrame(uint8_t* frame, const yuv_buffer* buffer);
void ConvertTheoraFrameWithAlpha(uint8_t* frame, const yuv_buffer* colour, const yuv_buffer* alpha);

// True when the decoded picture is 4:2:0 at exactly width x height, so that converting
// it stays inside a frame buffer of that size.
bool VpxImageFits(const vpx_image_t* image, int width, int height);

} // namespace kt::graphics
