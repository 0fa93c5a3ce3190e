// fuzz-links: kt_graphics kt_core
// Texture files from arbitrary bytes through the image library's own entry points: the
// first byte picks the kind (PNG, JPEG, PVR, packed PVR), the rest is the file. A
// damaged file must be refused or decoded without touching memory outside its buffers.
#include "graphics/image/DxtDecoder.h"
#include "graphics/image/ImageLib.h"
#include "graphics/image/PvrFile.h"

#include <cstdint>
#include <vector>

namespace {

const char* const kNames[] = {"fuzz.png", "fuzz.jpg", "fuzz.pvr", "fuzz.pvrlzo"};

void Picture(const char* name, const uint8_t* data, uint32_t size)
{
    const auto decoder = kt::misc::imagelib::CreateDecoder(name);
    int width = 0, height = 0;
    decoder->ReadHeader(data, size, width, height);
    kt::misc::imagelib::CImageBuffer buffer;
    if (!decoder->Decode(data, size, buffer))
        return;
    if (buffer.GetWidth() <= 0 || buffer.GetHeight() <= 0 || !buffer.GetPixels())
        __builtin_trap();
    // The last pixel is inside the block.
    volatile uint32_t sink = buffer.GetPixels()[size_t(buffer.GetWidth()) * buffer.GetHeight() - 1];
    (void)sink;
}

void Texture(const char* name, const uint8_t* data, uint32_t size, bool packed)
{
    kt::graphics::CPvrFile file;
    if (!file.Parse(data, size, packed, name))
        return;
    const kt::graphics::SPvrHeader& header = file.GetHeader();
    volatile uint8_t sink = 0;
    if (file.GetTexelBytes() > 0)
        sink = file.GetTexels()[file.GetTexelBytes() - 1];
    (void)sink;
    // What an upload reads must be there before it is read.
    const int format = file.GetFormatId();
    const uint64_t needed = kt::graphics::TexelDataSize(format, header.Width, header.Height);
    if (needed > file.GetTexelBytes() || uint64_t(header.Width) * header.Height > (1u << 20))
        return;
    std::vector<uint32_t> pixels(size_t(header.Width) * header.Height);
    kt::graphics::DecodeDxt(format, file.GetTexels(), file.GetTexelBytes(), header.Width, header.Height,
                            pixels.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > UINT32_MAX)
        return 0;
    const int kind = data[0] % 4;
    const uint8_t* file = data + 1;
    const uint32_t length = uint32_t(size - 1);
    if (kind < 2)
        Picture(kNames[kind], file, length);
    else
        Texture(kNames[kind], file, length, kind == 3);
    return 0;
}
