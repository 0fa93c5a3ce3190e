/*
 * Fills a size and format record for a texture file, choosing the PVR reader or the picture query
 * by the name.
 */
#include "graphics/image/SurfaceInfo.h"

#include "graphics/image/ImageLib.h"
#include "graphics/image/PvrFile.h"

#include <cstring>
#include <string>

namespace kt::graphics {

bool ReadSurfaceInfo(const char* path, core::SSurfaceInfo& info)
{
    info = core::SSurfaceInfo{};
    if (!path)
        return false;
    // The test also matches ".pvrlzo", so packed textures take this branch too.
    if (std::strstr(path, ".pvr")) {
        if (ReadPvrLzoHeader(path, &info.Width, &info.Height, &info.Format))
            return true;
        info.Problem = std::string(path) + " is no readable PVR texture";
        return false;
    }
    // An ordinary picture is format 1 whether or not its size can be read.
    info.Format = 1;
    // The size goes to locals first, so a failed query leaves the zeros in info.
    int width = 0;
    int height = 0;
    if (!misc::imagelib::QueryImageFile(path, width, height, &info.Problem))
        return false;
    info = {width, height, 1, {}};
    return true;
}

} // namespace kt::graphics
