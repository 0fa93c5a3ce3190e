#include "tests/sound/SoundTestSupport.h"

#include "platform/dialog/MessageBox.h"
#include "sound/AudioManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace kt::sound::test {
namespace {

struct SWaveSetUp {
    fs::path Folder;
    fs::path Output;
    SWaveSetUp()
    {
        Folder = fs::temp_directory_path() / ("kt_sound_wave_" + std::to_string(::getpid()));
        Output = Folder / "out" / "mix.wav";
        fs::create_directories(Output.parent_path());
        const fs::path conf = Folder / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << Output.string() << "\n";
        // Read by OpenAL Soft once, at its first call in this process.
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        // Overrides the null output every test program asks for.
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~SWaveSetUp()
    {
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
};

SWaveSetUp& WaveSetUp()
{
    static SWaveSetUp setUp;
    return setUp;
}

// Set before main, so no OpenAL call can come first.
const bool g_WaveReady = (WaveSetUp(), true);

uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t Le16(const std::string& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

} // namespace

std::string MakeVorbisFile(const std::vector<float>& samples, int channels, int rate)
{
    std::string bytes, error;
    EXPECT_TRUE(tools::EncodeVorbis(samples, channels, rate, 0.4f, bytes, error)) << error;
    return bytes;
}

std::string MakeToneFile(double frequency, double amplitude, double seconds, int channels, int rate)
{
    return MakeVorbisFile(tools::MakeTone(frequency, amplitude, seconds, channels, rate), channels, rate);
}

double SWave::Rms(size_t from, size_t to) const
{
    to = std::min(to, Frames());
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (size_t frame = from; frame < to; ++frame) {
        const double value = Samples[frame * Channels];
        sum += value * value;
    }
    return std::sqrt(sum / double(to - from));
}

size_t SWave::FirstLoud(float threshold, size_t from) const
{
    for (size_t frame = from; frame < Frames(); ++frame) {
        if (std::fabs(Samples[frame * Channels]) > threshold)
            return frame;
    }
    return Frames();
}

size_t SWave::EndOfLoud(float threshold) const
{
    for (size_t frame = Frames(); frame > 0; --frame) {
        if (std::fabs(Samples[(frame - 1) * Channels]) > threshold)
            return frame;
    }
    return 0;
}

bool ReadWave(const fs::path& path, SWave& wave)
{
    const std::string bytes = kt::test::ReadDiskFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    int format = 0, bits = 0;
    wave = SWave();
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        size_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + size <= bytes.size()) {
            format = Le16(bytes, body);
            wave.Channels = Le16(bytes, body + 2);
            wave.Rate = static_cast<int>(Le32(bytes, body + 4));
            bits = Le16(bytes, body + 14);
            if (format == 0xFFFE && size >= 26)
                format = Le16(bytes, body + 24); // the sub-format's first field
        } else if (id == "data") {
            // A file still being written has no size yet: take what is there.
            if (size == 0 || body + size > bytes.size())
                size = bytes.size() - body;
            if (format == 3 && bits == 32) {
                wave.Samples.resize(size / 4);
                std::memcpy(wave.Samples.data(), bytes.data() + body, wave.Samples.size() * 4);
            } else if (format == 1 && bits == 16) {
                wave.Samples.resize(size / 2);
                for (size_t i = 0; i < wave.Samples.size(); ++i)
                    wave.Samples[i] = static_cast<int16_t>(Le16(bytes, body + i * 2)) / 32768.0f;
            } else {
                return false;
            }
            return wave.Channels > 0;
        }
        at = body + size + (size & 1);
    }
    return false;
}

const fs::path& WaveOutputPath()
{
    return WaveSetUp().Output;
}

void SetWaveOutputAvailable(bool available)
{
    std::error_code ignored;
    if (available)
        fs::create_directories(WaveSetUp().Output.parent_path(), ignored);
    else
        fs::remove_all(WaveSetUp().Output.parent_path(), ignored);
}

void SoundFixture::SetUp()
{
    FileSystemFixture::SetUp();
    Start(nullptr);
    SetWaveOutputAvailable(true);
    platform::SetMessageBoxHandler(
        [this](const std::string& caption, const std::string& message) { m_Boxes.push_back(caption + ": " + message); });
}

void SoundFixture::TearDown()
{
    // Voices read file bytes the file system hands out: they go first.
    CAudioManager::DestroyInstance();
    platform::SetMessageBoxHandler(nullptr);
    SetWaveOutputAvailable(true);
    FileSystemFixture::TearDown();
}

void SoundFixture::WriteSound(const std::string& name, const std::string& bytes)
{
    kt::test::WriteDiskFile(Here(name), bytes);
}

} // namespace kt::sound::test
