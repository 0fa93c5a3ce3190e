// fuzz-links: kt_graphics kt_core
// Ogg Theora files from arbitrary bytes: headers read at open, the duration searched for
// near the end, then pictures decoded and converted as the player seeks. A damaged file
// must be refused, or played without touching memory outside its buffers.
#include "graphics/video/TheoraVideo.h"
#include "tests/fuzz/VideoFuzzInput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kt::test::UseNullDevice();
    if (size == 0 || size > (1u << 20))
        return 0;
    const std::string path = kt::test::WriteVideoInput("kt_fuzz_theora_", ".ogv", data, size);
    if (path.empty())
        return 0;
    kt::graphics::CTheoraOpaqueVideo video;
    if (video.Open(path.c_str())) {
        video.Seek(video.GetLength() / 2);
        video.Seek(video.GetLength() / 4);
        video.Present();
        video.Close();
    }
    kt::graphics::CTheoraTranslucentVideo pair;
    if (pair.Open(path.c_str(), path.c_str()))
        pair.Seek(pair.GetLength() / 2);
    return 0;
}
