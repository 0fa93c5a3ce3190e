#pragma once
// What the sound tests share: Ogg Vorbis fixtures made with libvorbisenc, a mix as
// samples, and OpenAL Soft's wave output as the default device, which a test can take away.
#include "core/fs/FileSystem.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/support/WaveFile.h"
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

using kt::test::SWave;

// OpenAL Soft's default device in this test process writes its mix into
// WaveOutputPath(): the configuration is set before the library first starts. Removing
// the output folder makes opening the device fail, as on a machine without sound.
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
