#include "graphics/image/ImageLib.h"

#include "graphics/image/JpegDecoder.h"
#include "graphics/image/PngDecoder.h"

#include <cstring>
#include <strings.h>

namespace kt::misc::imagelib {

std::unique_ptr<CImageDecoder> CreateDecoder(const char* path)
{
    const char* extension = path ? std::strrchr(path, '.') : nullptr;
    if (!extension)
        return nullptr;
    if (strcasecmp(extension, ".png") == 0)
        return std::make_unique<CPNGDecoder>();
    if (strcasecmp(extension, ".jpg") == 0)
        return std::make_unique<CJPEGDecoder>();
    return nullptr;
}

bool QueryImageFile(const char* path, int& width, int& height)
{
    const std::unique_ptr<CImageDecoder> decoder = CreateDecoder(path);
    return decoder && decoder->QueryFile(path, width, height);
}

bool LoadImageFile(const char* path, CImageBuffer& buffer)
{
    const std::unique_ptr<CImageDecoder> decoder = CreateDecoder(path);
    return decoder && decoder->LoadFile(path, buffer);
}

} // namespace kt::misc::imagelib
