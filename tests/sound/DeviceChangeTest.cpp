// The default output changing under a playing game, and a machine without sound.
#include "tests/sound/AudioTestSupport.h"

#include "core/diag/MessageBox.h"
#include "platform/dialog/MessageBox.h"
#include "sound/DeviceChangeNotifier.h"
#include "sound/OpenALPool.h"

#include <AL/al.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace kt::sound {
namespace {

using namespace test;

std::atomic<int> g_Calls{0};
void CountCall()
{
    ++g_Calls;
}

// The notifier alone, fed by a scripted probe.
class DeviceNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Calls = 0;
        Notifier().SetProbe([this] { return m_State; });
    }
    void TearDown() override
    {
        Notifier().SetProbe(nullptr);
        Notifier().SetCallback(nullptr);
    }
    static DeviceChangeNotifier& Notifier() { return DeviceChangeNotifier::Instance(); }
    DeviceChangeNotifier::SDeviceState m_State{true, "A"};
};

TEST_F(DeviceNotifierTest, OnlyANewRenderDeviceCallsBack)
{
    Notifier().SetCallback(CountCall);
    EXPECT_EQ(Notifier().GetCurrentDeviceId(), "A"); // the device in use, not empty
    const struct {
        int flow;
        const char* id;
        int calls;
    } steps[] = {
        {DeviceChangeNotifier::FlowRender, "A", 0},  // the device in use
        {DeviceChangeNotifier::FlowRender, "B", 1},
        {DeviceChangeNotifier::FlowRender, "B", 1},  // the same for another role
        {DeviceChangeNotifier::FlowCapture, "C", 1}, // a microphone
        {DeviceChangeNotifier::FlowRender, "", 2},   // no output left
    };
    for (const auto& step : steps) {
        Notifier().OnDefaultDeviceChanged(step.flow, 0, step.id);
        EXPECT_EQ(g_Calls, step.calls) << step.id;
    }
}

TEST_F(DeviceNotifierTest, PollsCallOnceForEachLossAndEachNewDefault)
{
    Notifier().SetCallback(CountCall);
    Notifier().Poll();
    EXPECT_EQ(g_Calls, 0);
    m_State.Connected = false;
    Notifier().Poll();
    Notifier().Poll();
    EXPECT_EQ(g_Calls, 1);
    m_State = {true, "A"};
    Notifier().Poll();
    EXPECT_EQ(g_Calls, 1);
    m_State = {false, "B"}; // lost and replaced: one rebuild serves
    Notifier().Poll();
    EXPECT_EQ(g_Calls, 2);
    m_State = {true, "B"};
    Notifier().Poll();
    EXPECT_EQ(g_Calls, 2);
}

TEST_F(DeviceNotifierTest, TheWatchPollsOnItsOwnThread)
{
    Notifier().SetCallback(CountCall);
    m_State.DefaultName = "A";
    Notifier().Start(10);
    EXPECT_TRUE(Notifier().IsWatching());
    Notifier().SetProbe([] { return DeviceChangeNotifier::SDeviceState{true, "headphones"}; });
    // A long deadline only as the failure: a busy machine may hold the watch back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (g_Calls == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Notifier().Stop();
    EXPECT_FALSE(Notifier().IsWatching());
    EXPECT_EQ(g_Calls, 1);
    EXPECT_EQ(Notifier().GetCurrentDeviceId(), "headphones");
}

class DeviceChangeTest : public AudioFixture {
protected:
    // As on a machine whose only output goes away: the default device, which then fails.
    static void TakeTheOutputAway()
    {
        SetLoopbackOutputRate(0);
        SetWaveOutputAvailable(false);
    }
    static int SourceState(const CSound* sound)
    {
        ALint state = 0;
        alGetSourcei(sound->GetVoice()->GetSource(), AL_SOURCE_STATE, &state);
        return state;
    }
};

TEST_F(DeviceChangeTest, MusicGoesOnFromWhereItWasAcrossARebuild)
{
    WriteSound("sounds/music.ogg", MakeToneFile(330, 0.5, 3.0, 2));
    Open();
    Declare("<sound id='music' file='sounds/music.ogg' group_template='music' repeat='-1'/>"
            "<sound id='paused' file='sounds/music.ogg'/>");
    Manager().SetGroupVolume("music", 50);
    const SoundHandle music = Manager().Play("music", -2, -2, -2, -2, -2);
    const SoundHandle paused = Manager().Play("paused", -2, -2, -2, -2, -2);
    ASSERT_NE(music, 0);
    ASSERT_NE(paused, 0);
    Manager().SetPaused(paused, true);
    RunFor(700);
    const float before = Manager().GetPosition(music);

    // The watch thread rebuilds while the game goes on with its frames; no frame is
    // mixed while the voices move, so the music moves on by the 300 ms mixed plus the
    // real time the rebuild took, which it counts as played.
    double rebuildMs = 0.0;
    std::thread watch([&rebuildMs] {
        const auto start = std::chrono::steady_clock::now();
        OnDefaultDeviceChanged();
        rebuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
    RunFor(300);
    watch.join();
    EXPECT_TRUE(IsOpenALReady());
    // The music loops every 3 s: measure round that circle.
    const double after = Manager().GetPosition(music);
    // Beyond the 300 ms, in [-2, 2998): a little below 0 is rounding, more is lost time.
    const double moved = std::fmod(std::fmod(after - before - 300.0, 3000.0) + 3002.0, 3000.0) - 2.0;
    EXPECT_LE(moved, rebuildMs + 2.0) << "from " << before << " ms to " << after << " ms, rebuilt in "
                                      << rebuildMs << " ms";

    const CSound* playing = Manager().FindInstance(music);
    const CSound* held = Manager().FindInstance(paused);
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(SourceState(playing), AL_PLAYING);
    EXPECT_EQ(SourceState(held), AL_PAUSED); // still paused, as its instance says
    ALfloat gain = 0;
    alGetSourcef(playing->GetVoice()->GetSource(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f); // the group volume survives the new source
    RunFor(300);
    // The mix, before and after the rebuild, carries the music at half its level (0.18).
    const SWave wave = Finish();
    double loudest = 0;
    for (size_t frame = 0; frame + 2205 <= wave.Frames(); frame += 2205)
        loudest = std::max(loudest, wave.Rms(frame, frame + 2205));
    EXPECT_NEAR(loudest, 0.5 * 0.5 / std::sqrt(2.0), 0.03);
}

TEST_F(DeviceChangeTest, WithoutADeviceTheGameRunsSilent)
{
    TakeTheOutputAway();
    WriteSound("sounds/music.ogg", MakeToneFile(330, 0.5, 0.5, 2));
    // The library's own probe errors stay off the terminal: they go to the log.
    ::testing::internal::CaptureStderr();
    Declare("<sound id='music' file='sounds/music.ogg'/>");
    EXPECT_FALSE(Manager().IsAvailable());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "Warning: Cannot initialize audio subsystem.");
    EXPECT_TRUE(core::AreMessageBoxesSuppressed()); // lifted for that box only
    EXPECT_TRUE(Manager().HasSoundType("music"));
    EXPECT_EQ(Manager().Play("music", -2, -2, -2, -2, -2), 0);
    EXPECT_EQ(Manager().Play("music", -2, -2, -2, -2, -2), 0);
    EXPECT_EQ(Manager().GetInstanceCount(), 0);
    Manager().Update();

    // A device that appears later is taken up by the next rebuild.
    SetWaveOutputAvailable(true);
    OnDefaultDeviceChanged();
    EXPECT_TRUE(IsOpenALReady());
    EXPECT_NE(Manager().Play("music", -2, -2, -2, -2, -2), 0);
    EXPECT_EQ(m_Boxes.size(), 1u);
}

TEST_F(DeviceChangeTest, ARebuildThatFindsNoDeviceWarnsOnceTheLocksAreFree)
{
    WriteSound("sounds/music.ogg", MakeToneFile(330, 0.5, 1.0, 2));
    Open();
    Declare("<sound id='music' file='sounds/music.ogg' repeat='-1'/>");
    const SoundHandle music = Manager().Play("music", -2, -2, -2, -2, -2);
    ASSERT_NE(music, 0);
    // The box handler runs a voice operation: it would wait for ever if the rebuild
    // still held the voice locks.
    platform::SetMessageBoxHandler([this, music](const std::string& caption, const std::string& message) {
        m_Boxes.push_back(caption + ": " + message);
        Manager().SetVolume(music, 40, 0, 0);
    });
    TakeTheOutputAway();
    std::thread watch([] { OnDefaultDeviceChanged(); });
    watch.join();
    EXPECT_FALSE(IsOpenALReady());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "Warning: Cannot initialize audio subsystem.");
    EXPECT_FLOAT_EQ(Manager().GetVolume(music), 40);
    EXPECT_EQ(Manager().Play("music", -2, -2, -2, -2, -2), 0);
    Manager().Update();
}

} // namespace
} // namespace kt::sound
