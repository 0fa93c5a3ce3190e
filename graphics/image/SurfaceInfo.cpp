#include "graphics/image/SurfaceInfo.h"

#include "graphics/image/ImageLib.h"
#include "graphics/image/PvrFile.h"

#include <cstring>

namespace kt::graphics {

bool ReadSurfaceInfo(const char* path, core::SSurfaceInfo& info)
{
    info = core::SSurfaceInfo{};
    if (!path)
        return false;
    if (std::strstr(path, ".pvr"))
        return ReadPvrLzoHeader(path, &info.Width, &info.Height, &info.Format);
    // An ordinary picture is format 1 whether or not its size can be read.
    info.Format = 1;
    int width = 0;
    int height = 0;
    if (!misc::imagelib::QueryImageFile(path, width, height))
        return false;
    info = {width, height, 1};
    return true;
}

} // namespace kt::graphics
