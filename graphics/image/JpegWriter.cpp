#include "graphics/image/JpegWriter.h"

#include "core/diag/Log.h"
#include "core/fs/PathFunctions.h"
#include "core/text/Utf.h"
#include "graphics/image/JpegLibrary.h"

#include <algorithm>

namespace kt::misc::imagelib {
namespace {

// One compression with its error handler, released with it.
struct CJpegWrite {
    CJpegWrite() { cinfo.err = UseJpegError(error); }
    ~CJpegWrite()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
    CJpegWrite(const CJpegWrite&) = delete;
    CJpegWrite& operator=(const CJpegWrite&) = delete;

    jpeg_compress_struct cinfo{};
    SJpegError error{};
    bool created = false;
};

// Holds the recovery point, so it keeps no objects with destructors.
bool Compress(CJpegWrite& write, FILE* file, const uint32_t* pixels, int width, int height, int quality)
{
    if (setjmp(write.error.jump))
        return false;
    jpeg_compress_struct& cinfo = write.cinfo;
    jpeg_create_compress(&cinfo);
    write.created = true;
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    // The pixels' own byte order (B, G, R, unused): the library takes the colour
    // channels from each row without a converted copy.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(pixels) + size_t(cinfo.next_scanline) * width);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

bool WriteJpegFile(std::FILE* file, const uint32_t* pixels, int width, int height, int quality, std::string& reason)
{
    if (!file || !pixels || width <= 0 || height <= 0) {
        reason = "nothing to write";
        return false;
    }
    CJpegWrite write;
    if (Compress(write, file, pixels, width, height, std::min(quality, 100)))
        return true;
    reason = write.error.message;
    return false;
}

bool SaveJpeg(const std::u16string& path, const uint32_t* pixels, int width, int height, int quality)
{
    if (!pixels || width <= 0 || height <= 0)
        return false;
    FILE* file = core::OpenFileW(path, u"wb");
    if (!file) {
        core::CLog::Instance().Print("imagelib", core::LogError, "cannot create %s", core::WideToUtf8(path).c_str());
        return false;
    }
    std::string reason; // the library's words are already in the log
    bool written = WriteJpegFile(file, pixels, width, height, quality, reason);
    written = std::fclose(file) == 0 && written;
    return written;
}

} // namespace kt::misc::imagelib
