// fuzz-links: kt_sound
// The Ogg Vorbis stream over arbitrary bytes: opening, reading to the end, the length,
// a seek and a rewind. The first two bytes choose the seek time and the read size.
#include "sound/OggVorbisStream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1u << 22))
        return 0;
    const double seekSeconds = data[0] / 16.0;
    const int readBytes = 2 + (data[1] % 64) * 256;
    // An exact copy, so a read past the end meets the sanitizer's red zone.
    const std::vector<uint8_t> file(data + 2, data + size);
    kt::sound::COggVorbisStream stream(data[1] % 2 ? 8192 : 512);
    if (!stream.OpenMemory(file.data(), static_cast<uint32_t>(file.size())))
        return 0;
    std::vector<uint8_t> buffer(static_cast<size_t>(readBytes));
    volatile double sink = stream.GetLength() + stream.GetSampleRate();
    // Bounded, so a long (or endless) stream cannot stall the run.
    int total = 0;
    for (int read; total < (4 << 20) && (read = stream.Read(buffer.data(), readBytes)) > 0;)
        total += read;
    if (!stream.Seek(seekSeconds))
        stream.Rewind();
    for (int i = 0; i < 8 && stream.Read(i % 2 ? nullptr : buffer.data(), readBytes) > 0; ++i)
        sink = sink + buffer[0];
    (void)sink;
    return 0;
}
