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

namespace {

// The decoder's reason, or why there is none for the path.
bool Said(bool done, const CImageDecoder* decoder, const char* path, std::string* why)
{
    if (!done && why)
        *why = decoder ? decoder->GetProblem() : std::string(path ? path : "") + " is no .png or .jpg picture";
    return done;
}

} // namespace

bool QueryImageFile(const char* path, int& width, int& height, std::string* why)
{
    const std::unique_ptr<CImageDecoder> decoder = CreateDecoder(path);
    return Said(decoder && decoder->QueryFile(path, width, height), decoder.get(), path, why);
}

bool LoadImageFile(const char* path, CImageBuffer& buffer, std::string* why)
{
    const std::unique_ptr<CImageDecoder> decoder = CreateDecoder(path);
    return Said(decoder && decoder->LoadFile(path, buffer), decoder.get(), path, why);
}

} // namespace kt::misc::imagelib
