// fuzz-links: kt_graphics kt_core
// WebM files from arbitrary bytes: indexed at open, every block decoded and converted,
// then the player seeks about. A damaged file must be refused, or played without
// touching memory outside its buffers.
#include "graphics/Direct3DDevice.h"
#include "graphics/video/WebMVideo.h"
#include "graphics/video/YuvConversion.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& Path()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("kt_fuzz_webm_" + std::to_string(::getpid()) + ".webm")).string();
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
    if (size > (1u << 20) || !Write(data, size))
        return 0;
    {
        kt::graphics::CWebMStream stream;
        if (stream.Open(Path().c_str())) {
            std::vector<uint8_t> frame(size_t(stream.GetWidth()) * size_t(stream.GetHeight()) * 4);
            for (size_t i = 0; i < stream.GetBlocks().size() && i < 64; ++i) {
                stream.DecodeNext();
                if (kt::graphics::VpxImageFits(stream.GetImage(), int(stream.GetWidth()), int(stream.GetHeight())))
                    kt::graphics::ConvertYuvToRgba(frame.data(), stream.GetImage());
            }
            stream.Seek(stream.GetDuration() / 2);
            stream.Seek(0);
            stream.DecodeAhead();
        }
    }
    kt::graphics::CWebMOpaqueVideo video;
    if (video.Open(Path().c_str())) {
        video.Seek(video.GetLength() / 3);
        video.Seek(0);
        video.Close();
    }
    return 0;
}
