// What the mixer actually played, rendered on OpenAL Soft's loopback device.
#include "tests/sound/AudioTestSupport.h"

#include <cmath>

namespace kt::sound {
namespace {

using namespace test;

class AudioOutputTest : public AudioFixture {};

TEST_F(AudioOutputTest, ADecodedToneLandsInTheMixAtItsLevel)
{
    WriteSound("sounds/tone.ogg", MakeToneFile(440, 0.5, 0.5, 2));
    Open();
    Declare("<sound id='tone' file='Sounds\\Tone.ogg'/>");
    ASSERT_TRUE(Manager().IsAvailable());
    const SoundHandle handle = Manager().Play("tone", -2, -2, -2, -2, -2);
    ASSERT_EQ(handle, 1);
    EXPECT_FLOAT_EQ(Manager().GetTypeLength("tone"), 500.0f);
    // Ended by itself and was removed.
    EXPECT_TRUE(RunUntil([&] { return !Manager().IsPlaying(handle); }));
    RunFor(100);
    const SWave wave = Finish();
    ASSERT_EQ(wave.Rate, 44100);
    const size_t start = wave.FirstLoud(0.05f);
    const size_t end = wave.EndOfLoud(0.05f);
    ASSERT_LT(start, end);
    // All of it, once, at the file's level (a sine of peak 0.5 has an RMS of 0.354).
    EXPECT_NEAR(double(end - start) / wave.Rate, 0.5, 0.01);
    EXPECT_NEAR(wave.Rms(start + 2000, end - 2000), 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_NEAR(wave.ToneAmplitude(440, start + 2000, end - 2000), 0.5, 0.02);
    EXPECT_LT(wave.ToneAmplitude(330, start + 2000, end - 2000), 0.01);
    EXPECT_LT(wave.Rms(end + 200, wave.Frames()), 0.001);
}

TEST_F(AudioOutputTest, GroupVolumeAndFadesChangeTheLevel)
{
    WriteSound("sounds/music.ogg", MakeToneFile(330, 0.6, 0.4, 2));
    Open();
    Declare("<sound id='music' file='sounds/music.ogg' group_template='music' repeat='-1'/>");
    const SoundHandle handle = Manager().Play("music", -2, -2, -2, -2, -2);
    ASSERT_NE(handle, 0);
    RunFor(500);
    Manager().SetGroupVolume("music", 50);
    RunFor(500);
    Manager().SetVolume(handle, 0, 600, 0);
    RunFor(900);
    EXPECT_TRUE(Manager().IsPlaying(handle)); // faded out, still playing
    const SWave wave = Finish();

    // The level in 20 ms windows: full, then a stretch at half, then falling to nothing,
    // each change at its time in the game, as the mix follows the game's clock alone.
    ASSERT_LT(wave.FirstLoud(0.05f), FrameAt(wave, 1));
    const size_t window = FrameAt(wave, 20);
    std::vector<double> levels;
    for (size_t frame = wave.FirstLoud(0.05f); frame + window <= wave.Frames(); frame += window)
        levels.push_back(wave.Rms(frame, frame + window));
    ASSERT_GT(levels.size(), 50u);
    const double full = 0.6 / std::sqrt(2.0);
    EXPECT_NEAR(*std::max_element(levels.begin(), levels.end()), full, 0.03);
    size_t at = 0;
    int fullWindows = 0, halfWindows = 0, fadingWindows = 0;
    for (; at < levels.size() && levels[at] > 0.9 * full; ++at)
        ++fullWindows;
    for (++at; at < levels.size() && std::fabs(levels[at] - full / 2) < 0.03 * full; ++at)
        ++halfWindows;
    for (++at; at < levels.size() && levels[at] > 0.005; ++at) {
        EXPECT_LT(levels[at], levels[at - 1] + 0.01) << "window " << at << " rose while fading";
        ++fadingWindows;
    }
    EXPECT_EQ(fullWindows, 25);
    EXPECT_NEAR(halfWindows, 25, 1);
    EXPECT_NEAR(fadingWindows, 27, 3); // a ramp, not a step
    for (; at < levels.size(); ++at)
        EXPECT_LT(levels[at], 0.005) << "window " << at << " after the fade";
}

TEST_F(AudioOutputTest, ALoopPlaysOnWithoutAGap)
{
    WriteSound("sounds/loop.ogg", MakeToneFile(441, 0.5, 0.25, 1));
    Open();
    Declare("<sound id='loop' file='sounds/loop.ogg' repeat='-1'/>");
    const SoundHandle handle = Manager().Play("loop", -2, -2, -2, -2, -2);
    ASSERT_NE(handle, 0);
    RunFor(1200);
    // The position keeps to the file while the loop goes round.
    EXPECT_LT(Manager().GetPosition(handle), 250.0f);
    EXPECT_GE(Manager().GetPosition(handle), 0.0f);
    const SWave wave = Finish();
    const size_t start = wave.FirstLoud(0.05f);
    ASSERT_LT(start, wave.Frames());
    // Four and more turns of the loop, never quiet for more than 2 ms.
    const size_t end = std::min(wave.Frames(), start + FrameAt(wave, 1000));
    size_t quietRun = 0, longestQuiet = 0;
    for (size_t frame = start; frame < end; ++frame) {
        quietRun = std::fabs(wave.Samples[frame * wave.Channels]) < 0.01f ? quietRun + 1 : 0;
        longestQuiet = std::max(longestQuiet, quietRun);
    }
    EXPECT_LT(longestQuiet, FrameAt(wave, 2));
    EXPECT_GT(wave.Rms(start, end), 0.2);
}

TEST_F(AudioOutputTest, ARepeatedSoundIsHeardThatManyTimes)
{
    // 100 ms of tone, then 100 ms of silence.
    std::vector<float> beep = tools::MakeTone(500, 0.5, 0.2, 1, 44100);
    std::fill(beep.begin() + 4410, beep.end(), 0.0f);
    WriteSound("sounds/beep.ogg", MakeVorbisFile(beep, 1));
    Open();
    Declare("<sound id='beep' file='sounds/beep.ogg' repeat='3'/>");
    ASSERT_NE(Manager().Play("beep", -2, -2, -2, -2, -2), 0);
    EXPECT_TRUE(RunUntil([&] { return Manager().GetInstanceCount() == 0; }));
    const SWave wave = Finish();
    int bursts = 0;
    for (size_t frame = wave.FirstLoud(0.05f); frame < wave.Frames(); frame = wave.FirstLoud(0.05f, frame)) {
        ++bursts;
        // Skip to the silence after this burst.
        size_t quiet = 0;
        while (frame < wave.Frames() && quiet < 1000) {
            quiet = std::fabs(wave.Samples[frame * wave.Channels]) < 0.01f ? quiet + 1 : 0;
            ++frame;
        }
    }
    EXPECT_EQ(bursts, 3);
}

} // namespace
} // namespace kt::sound
