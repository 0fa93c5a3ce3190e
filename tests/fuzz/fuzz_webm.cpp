// fuzz-links: kt_graphics kt_core
// WebM files from arbitrary bytes: indexed at open, every block decoded and converted,
// then the player seeks about. A damaged file must be refused, or played without
// touching memory outside its buffers.
#include "graphics/video/WebMVideo.h"
#include "graphics/video/YuvConversion.h"
#include "tests/fuzz/VideoFuzzInput.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kt::test::UseNullDevice();
    if (size > (1u << 20))
        return 0;
    const std::string path = kt::test::WriteVideoInput("kt_fuzz_webm_", ".webm", data, size);
    if (path.empty())
        return 0;
    {
        kt::graphics::CWebMStream stream;
        if (stream.Open(path.c_str())) {
            // Sized on the first picture that fits: most damaged files claim a size and
            // decode nothing, and zeroing their claim would be most of a run.
            std::vector<uint8_t> frame;
            for (size_t i = 0; i < stream.GetBlocks().size() && i < 64; ++i) {
                stream.DecodeNext();
                if (!kt::graphics::VpxImageFits(stream.GetImage(), int(stream.GetWidth()), int(stream.GetHeight())))
                    continue;
                frame.resize(size_t(stream.GetWidth()) * size_t(stream.GetHeight()) * 4);
                kt::graphics::ConvertYuvToRgba(frame.data(), stream.GetImage());
            }
            stream.Seek(stream.GetDuration() / 2);
            stream.Seek(0);
            stream.DecodeAhead();
        }
    }
    kt::graphics::CWebMOpaqueVideo video;
    if (video.Open(path.c_str())) {
        video.Seek(video.GetLength() / 3);
        video.Seek(0);
        video.Close();
    }
    return 0;
}
