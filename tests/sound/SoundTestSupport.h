#pragma once
// What the sound tests share: Ogg Vorbis fixtures made with libvorbisenc, OpenAL Soft
// writing its mix into a wave file, and reading that file back.
#include "core/fs/FileSystem.h"
#include "tests/core/fs/FsFixtures.h"
#include "tools/soundgen/VorbisWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kt::sound::test {

namespace fs = std::filesystem;

// An Ogg Vorbis file of a sine.
std::string MakeToneFile(double frequency, double amplitude, double seconds, int channels, int rate = 44100);
// An Ogg Vorbis file of the samples (interleaved).
std::string MakeVorbisFile(const std::vector<float>& samples, int channels, int rate = 44100);

// The mix OpenAL wrote: every sample as a float, interleaved.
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
};
bool ReadWave(const fs::path& path, SWave& wave);

// OpenAL Soft in this test process writes its mix into WaveOutputPath(): the
// configuration is set before the library first starts. Removing the output folder
// makes opening a device fail, as on a machine without sound.
const fs::path& WaveOutputPath();
void SetWaveOutputAvailable(bool available);

// A fresh working folder with the sound files written into it, a fresh file system and
// message boxes recorded rather than shown.
class SoundFixture : public core::testing::FileSystemFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void WriteSound(const std::string& name, const std::string& bytes);
    // Boxes shown so far, as "caption: message".
    std::vector<std::string> m_Boxes;
};

} // namespace kt::sound::test
