/*
 * Supplies sound tests with encoded Vorbis data and a fixture, and makes OpenAL Soft mix into a
 * wave file instead of a device. The settings are made during static initialisation and live in a
 * temporary folder that is removed at exit. The fixture adds message box capture to the file
 * system fixture and undoes its changes in TearDown.
 */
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
        // The process id keeps test programs that run side by side out of each other's folder.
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
        // The overload with an error code does not throw, which a destructor must not do.
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
};

SWaveSetUp& WaveSetUp()
{
    // Built at the first call, so it is ready for whichever static initialiser or function asks
    // first.
    static SWaveSetUp setUp;
    return setUp;
}

// Set before main, so no OpenAL call can come first.
const bool g_WaveReady = (WaveSetUp(), true);

} // namespace

std::string MakeVorbisFile(const std::vector<float>& samples, int channels, int rate)
{
    std::string bytes, error;
    // ASSERT_TRUE would not compile here, as it returns without a value; after a failure the bytes
    // go back as they are.
    EXPECT_TRUE(tools::EncodeVorbis(samples, channels, rate, 0.4f, bytes, error)) << error;
    return bytes;
}

std::string MakeToneFile(double frequency, double amplitude, double seconds, int channels, int rate)
{
    return MakeVorbisFile(tools::MakeTone(frequency, amplitude, seconds, channels, rate), channels, rate);
}

const fs::path& WaveOutputPath()
{
    return WaveSetUp().Output;
}

// Only the inner folder comes and goes; alsoft.conf lies one level up and stays.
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
    // The handler holds a pointer to this fixture, so it must be gone before the fixture is.
    platform::SetMessageBoxHandler(nullptr);
    SetWaveOutputAvailable(true);
    FileSystemFixture::TearDown();
}

void SoundFixture::WriteSound(const std::string& name, const std::string& bytes)
{
    kt::test::WriteDiskFile(Here(name), bytes);
}

} // namespace kt::sound::test
