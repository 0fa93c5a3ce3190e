#pragma once
// The mix OpenAL Soft's wave output writes, read back as float samples.
#include <cstddef>
#include <filesystem>
#include <vector>

namespace kt::test {

// Every sample as a float, interleaved.
struct SWave {
    int Channels = 0;
    int Rate = 0;
    std::vector<float> Samples;
    size_t Frames() const { return Channels ? Samples.size() / Channels : 0; }
    // Root mean square of the first channel over [from, to) frames.
    double Rms(size_t from, size_t to) const;
    // The first frame whose level passes the threshold, or Frames().
    size_t FirstLoud(float threshold, size_t from = 0) const;
    // The frame after the last loud one.
    size_t EndOfLoud(float threshold) const;
    // The amplitude of a sine of `frequency` Hz in the first channel over [from, to).
    double ToneAmplitude(double frequency, size_t from, size_t to) const;
};

// 16-bit or 32-bit float samples; a file still being written is read as far as it goes.
bool ReadWave(const std::filesystem::path& path, SWave& wave);

} // namespace kt::test
