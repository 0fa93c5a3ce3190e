// The default output changing under a playing game, and a machine without sound.
#include "tests/sound/AudioTestSupport.h"

#include "core/diag/MessageBox.h"
#include "platform/dialog/MessageBox.h"
#include "sound/DeviceChangeNotifier.h"
#include "sound/OpenALLibrary.h"
#include "sound/OpenALPool.h"

#include <AL/al.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <sstream>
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

TEST_F(DeviceNotifierTest, WithNoDeviceOpenEveryPollTriesUntilOneIsTakenUp)
{
    Notifier().SetCallback(CountCall);
    // The callback takes a device up at its third try.
    const DeviceChangeNotifier::SDeviceState none{true, "", false};
    Notifier().SetProbe([none] { return g_Calls < 3 ? none : DeviceChangeNotifier::SDeviceState{true, "B", true}; });
    for (int calls = 1; calls <= 3; ++calls) {
        Notifier().Poll();
        EXPECT_EQ(g_Calls, calls);
    }
    // The device taken up is the one in use: no rebuild for it, one when it goes.
    EXPECT_EQ(Notifier().GetCurrentDeviceId(), "B");
    Notifier().Poll();
    EXPECT_EQ(g_Calls, 3);
    Notifier().SetProbe([] { return DeviceChangeNotifier::SDeviceState{false, "B", true}; });
    Notifier().Poll();
    EXPECT_EQ(g_Calls, 4);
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
    // As when that output comes back: the loopback device the test mixes from.
    static void BringTheOutputBack()
    {
        SetWaveOutputAvailable(true);
        SetLoopbackOutputRate(kRate);
    }
    static int SourceState(const CSound* sound)
    {
        ALint state = 0;
        OpenAL().alGetSourcei(sound->GetVoice()->GetSource(), AL_SOURCE_STATE, &state);
        return state;
    }
    static float SourceGain(const CSound* sound)
    {
        ALfloat gain = 0;
        OpenAL().alGetSourcef(sound->GetVoice()->GetSource(), AL_GAIN, &gain);
        return gain;
    }
    // The loudest 50 ms of the mix between two points of game time.
    static double Loudest(const SWave& wave, double fromMs, double toMs)
    {
        double loudest = 0;
        for (size_t frame = FrameAt(wave, fromMs); frame + 2205 <= FrameAt(wave, toMs); frame += 2205)
            loudest = std::max(loudest, wave.Rms(frame, frame + 2205));
        return loudest;
    }
    static constexpr const char* kLost =
        "Warning: The audio device was lost. The sound comes back when an audio device is available again.";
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
    OpenAL().alGetSourcef(playing->GetVoice()->GetSource(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f); // the group volume survives the new source
    RunFor(300);
    // The mix, before and after the rebuild, carries the music at half its level (0.18).
    const SWave wave = Finish();
    EXPECT_NEAR(Loudest(wave, 0, 1300), 0.5 * 0.5 / std::sqrt(2.0), 0.03);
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

    // The watch tries the output at every poll, quietly; a device that appears later is
    // taken up by the next poll.
    DeviceChangeNotifier::Instance().Poll();
    EXPECT_FALSE(Manager().IsAvailable());
    SetWaveOutputAvailable(true);
    DeviceChangeNotifier::Instance().Poll();
    EXPECT_TRUE(IsOpenALReady());
    EXPECT_TRUE(Manager().IsAvailable());
    EXPECT_NE(Manager().Play("music", -2, -2, -2, -2, -2), 0);
    Manager().Update();
    EXPECT_EQ(m_Boxes.size(), 1u);
}

TEST_F(DeviceChangeTest, ALostOutputIsToldOnceAndTheSoundComesBackWithTheNextDevice)
{
    WriteSound("sounds/music.ogg", MakeToneFile(330, 0.5, 3.0, 2));
    WriteSound("sounds/click.ogg", MakeToneFile(880, 0.5, 0.2, 2));
    Open();
    Declare("<sound id='music' file='sounds/music.ogg' group_template='music' repeat='-1'/>"
            "<sound id='held' file='sounds/music.ogg' repeat='-1'/>"
            "<sound id='click' file='sounds/click.ogg'/>");
    Manager().SetGroupVolume("music", 50);
    const SoundHandle music = Manager().Play("music", -2, -2, -2, -2, -2);
    const SoundHandle held = Manager().Play("held", -2, -2, -2, -2, -2);
    ASSERT_NE(music, 0);
    ASSERT_NE(held, 0);
    Manager().SetPaused(held, true);
    RunFor(300);

    // The server goes away: the rebuild finds nothing. The box waits for the next frame,
    // on the game's thread, and its handler plays with the voices: no lock is held.
    platform::SetMessageBoxHandler([this, music](const std::string& caption, const std::string& message) {
        m_Boxes.push_back(caption + ": " + message);
        Manager().SetVolume(music, 40, 0, 0);
    });
    TakeTheOutputAway();
    std::thread([] { OnDefaultDeviceChanged(); }).join();
    EXPECT_FALSE(IsOpenALReady());
    EXPECT_TRUE(m_Boxes.empty());
    RunFor(200);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], kLost);
    EXPECT_FALSE(Manager().IsAvailable());
    EXPECT_EQ(Manager().Play("click", -2, -2, -2, -2, -2), 0);
    EXPECT_TRUE(Manager().IsPlaying(music)); // held for the next device
    // Polls meanwhile find nothing to take up and say nothing.
    DeviceChangeNotifier::Instance().Poll();
    DeviceChangeNotifier::Instance().Poll();
    EXPECT_FALSE(IsOpenALReady());
    Manager().SetGroupVolume("music", 50);
    Manager().SetVolume(music, 100, 0, 0);
    // The game paused and resumed meanwhile (a box, the window left and back).
    Manager().SetAllPaused(true);
    Manager().SetAllPaused(false);
    Manager().SetPaused(held, true);

    // It comes back: the watch's next poll, on its own thread while the game runs its
    // frames, takes it up.
    BringTheOutputBack();
    std::thread watch([] { DeviceChangeNotifier::Instance().Poll(); });
    RunFor(100);
    watch.join();
    ASSERT_TRUE(IsOpenALReady());
    EXPECT_TRUE(Manager().IsAvailable());
    const CSound* playing = Manager().FindInstance(music);
    const CSound* paused = Manager().FindInstance(held);
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(SourceState(playing), AL_PLAYING);
    EXPECT_EQ(SourceState(paused), AL_PAUSED);
    EXPECT_FLOAT_EQ(SourceGain(playing), 0.5f); // the volumes as set while it was away
    const SoundHandle click = Manager().Play("click", -2, -2, -2, -2, -2);
    EXPECT_NE(click, 0);
    EXPECT_EQ(SourceState(Manager().FindInstance(click)), AL_PLAYING);
    RunFor(400);
    EXPECT_EQ(m_Boxes.size(), 1u);
    // Game time: lost at 300 ms, back by 600 ms, the click over until 800 ms.
    const SWave wave = Finish();
    const double level = 0.5 * 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(Loudest(wave, 0, 300), level, 0.03);
    EXPECT_LT(Loudest(wave, 350, 500), 0.001); // silent while it was away
    EXPECT_GT(Loudest(wave, 600, 800), level + 0.05);
    EXPECT_NEAR(Loudest(wave, 850, 1000), level, 0.03);
}

TEST_F(DeviceChangeTest, MusicStartedBeforeAnyDeviceIsHeardOnceOneOpens)
{
    TakeTheOutputAway();
    WriteSound("sounds/music.ogg", MakeToneFile(330, 0.5, 3.0, 2));
    WriteSound("sounds/click.ogg", MakeToneFile(880, 0.5, 0.2, 2));
    Open();
    Declare("<sound id='music' file='sounds/music.ogg' group_template='music' repeat='-1'/>"
            "<sound id='click' file='sounds/click.ogg'/>");
    Manager().SetGroupVolume("music", 50);
    // The menu's music asked for before the sound server runs waits for it; a click would
    // be over by then.
    const SoundHandle music = Manager().Play("music", -2, -2, -2, -2, -2);
    ASSERT_NE(music, 0);
    EXPECT_EQ(Manager().Play("click", -2, -2, -2, -2, -2), 0);
    RunFor(300);
    EXPECT_TRUE(Manager().IsPlaying(music));

    BringTheOutputBack();
    std::thread watch([] { DeviceChangeNotifier::Instance().Poll(); });
    RunFor(100);
    watch.join();
    ASSERT_TRUE(IsOpenALReady());
    const CSound* playing = Manager().FindInstance(music);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(SourceState(playing), AL_PLAYING);
    EXPECT_FLOAT_EQ(SourceGain(playing), 0.5f);
    RunFor(300);
    ASSERT_EQ(m_Boxes.size(), 1u); // the start-up warning alone
    const SWave wave = Finish();
    EXPECT_LT(Loudest(wave, 0, 300), 0.001);
    EXPECT_NEAR(Loudest(wave, 500, 700), 0.5 * 0.5 / std::sqrt(2.0), 0.03);
}

TEST_F(DeviceChangeTest, ALossIsToldOnlyWhileItLasts)
{
    WriteSound("sounds/music.ogg", MakeToneFile(330, 0.5, 3.0, 2));
    Open();
    Declare("<sound id='music' file='sounds/music.ogg' repeat='-1'/>");
    ASSERT_NE(Manager().Play("music", -2, -2, -2, -2, -2), 0);
    // The test makes every poll itself.
    DeviceChangeNotifier::Instance().Stop();
    RunFor(50);
    const auto lose = [] {
        TakeTheOutputAway();
        std::thread([] { OnDefaultDeviceChanged(); }).join();
        ASSERT_FALSE(IsOpenALReady());
    };
    const auto comeBack = [] {
        BringTheOutputBack();
        DeviceChangeNotifier::Instance().Poll();
        ASSERT_TRUE(IsOpenALReady());
    };
    // Lost and back while the game did not look (inactive): nothing to tell.
    lose();
    comeBack();
    RunFor(50);
    EXPECT_TRUE(m_Boxes.empty());
    // Lost while it looks: told once; then gone and back three times while the box
    // waited, back when it was answered: no second box.
    lose();
    RunFor(50);
    for (int flap = 0; flap < 3; ++flap) {
        comeBack();
        lose();
    }
    comeBack();
    RunFor(50);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], kLost);
    // The next loss that lasts is told again.
    lose();
    RunFor(50);
    EXPECT_EQ(m_Boxes.size(), 2u);
}

TEST_F(DeviceChangeTest, TheWatchNeverTakesStandardErrorAway)
{
    TakeTheOutputAway();
    Declare("");
    ASSERT_FALSE(IsOpenALReady());
    // Another thread writes lines while the watch tries to open an output, again and
    // again: every line reaches standard error, and the library adds none of its own.
    ::testing::internal::CaptureStderr();
    std::atomic<bool> stop{false};
    int written = 0;
    std::thread writer([&stop, &written] {
        while (!stop.load() || written < 1000)
            std::fprintf(stderr, "line %d\n", written++);
    });
    for (int poll = 0; poll < 20; ++poll)
        DeviceChangeNotifier::Instance().Poll();
    stop = true;
    writer.join();
    std::istringstream said(::testing::internal::GetCapturedStderr());
    int lines = 0;
    std::string other;
    for (std::string line; std::getline(said, line);) {
        if (line.rfind("line ", 0) == 0)
            ++lines;
        else
            other += line + "\n";
    }
    EXPECT_EQ(lines, written);
    EXPECT_EQ(other, "");
    EXPECT_FALSE(IsOpenALReady());
}

} // namespace
} // namespace kt::sound
