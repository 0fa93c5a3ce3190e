// fuzz-links: kt_graphics kt_core
// Ogg Theora files from arbitrary bytes: headers read at open, the duration searched for
// near the end, then pictures decoded and converted as the player seeks. A damaged file
// must be refused, or played without touching memory outside its buffers.
#include "graphics/Direct3DDevice.h"
#include "graphics/video/TheoraVideo.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string& Path()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("kt_fuzz_theora_" + std::to_string(::getpid()) + ".ogv")).string();
    return path;
}

bool Write(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(Path().c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool device = [] {
        kt::graphics::CDirect3DDevice::Instance().SetBackend(kt::platform::gpu::EBackend::Null);
        return kt::graphics::CDirect3DDevice::Instance().CreateOrReset(nullptr, 64, 64, false);
    }();
    (void)device;
    if (size == 0 || size > (1u << 20) || !Write(data, size))
        return 0;
    kt::graphics::CTheoraOpaqueVideo video;
    if (video.Open(Path().c_str())) {
        video.Seek(video.GetLength() / 2);
        video.Seek(video.GetLength() / 4);
        video.Present();
        video.Close();
    }
    kt::graphics::CTheoraTranslucentVideo pair;
    if (pair.Open(Path().c_str(), Path().c_str()))
        pair.Seek(pair.GetLength() / 2);
    return 0;
}
