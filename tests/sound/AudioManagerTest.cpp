#include "tests/sound/AudioTestSupport.h"

#include "core/diag/UnreadableFiles.h"
#include "core/time/TimeGroup.h"
#include "sound/OpenALLibrary.h"
#include "sound/OpenALPool.h"

#include <AL/al.h>

namespace kt::sound {
namespace {

using namespace test;

size_t Count(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

class AudioManagerTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        WriteSound("sounds/long.ogg", MakeToneFile(440, 0.3, 2.0, 1, 22050));
        WriteSound("sounds/short.ogg", MakeToneFile(440, 0.3, 0.05, 1, 22050));
        WriteSound("sounds/empty.ogg", MakeVorbisFile({}, 1, 22050));
        Open();
    }
    SoundHandle PlayDeclared(const char* name) { return Manager().Play(name, -2, -2, -2, -2, -2); }
    float SourceGain(SoundHandle handle)
    {
        const CSound* sound = Manager().FindInstance(handle);
        if (!sound || !sound->GetVoice())
            return -1.0f;
        ALfloat gain = -1.0f;
        OpenAL().alGetSourcef(sound->GetVoice()->GetSource(), AL_GAIN, &gain);
        return gain;
    }
};

TEST_F(AudioManagerTest, HandlesCountEveryStartAttempt)
{
    Declare("<sound id='long' file='sounds/long.ogg' max_concurrent_sound_play='1'/>"
            "<sound id='missing' file='sounds/none.ogg'/>");
    EXPECT_FALSE(Manager().HasSoundType("missing")); // its file does not exist
    EXPECT_FALSE(Manager().HasSoundType(""));
    const SoundHandle first = PlayDeclared("long");
    EXPECT_EQ(first, 1);
    // No type, an empty name and the concurrency limit: 0, no instance, no number taken.
    EXPECT_EQ(PlayDeclared("nothing"), 0);
    EXPECT_EQ(PlayDeclared(""), 0);
    EXPECT_EQ(PlayDeclared("long"), 0);
    EXPECT_EQ(Manager().GetInstanceCount(), 1);
    // A start that fails for want of a voice still takes its number.
    Manager().Stop(first, 0);
    Manager().Update();
    WriteSound("sounds/long.ogg", "not a sound any more");
    core::CFileSystem::Destroy();
    Start(nullptr);
    EXPECT_EQ(PlayDeclared("long"), 0);
    WriteSound("sounds/long.ogg", MakeToneFile(440, 0.3, 2.0, 1, 22050));
    EXPECT_EQ(PlayDeclared("long"), first + 2);
}

// A start that fails says why, naming the file where that is the cause: a music whose
// file is noise is never said to be "already playing".
TEST_F(AudioManagerTest, AStartThatFailsSaysWhy)
{
    WriteSound("sounds/noise.ogg", std::string(4000, '\x5a'));
    WriteSound("sounds/once.ogg", MakeToneFile(440, 0.3, 2.0, 1, 22050));
    Declare("<sound id='noise' file='sounds/noise.ogg'/><sound id='once' file='sounds/once.ogg' "
            "max_concurrent_sound_play='1'/>");
    EXPECT_EQ(PlayDeclared("noise"), 0);
    EXPECT_EQ(Manager().GetLastPlayProblem(), "sounds/noise.ogg is not an Ogg Vorbis stream");
    EXPECT_EQ(PlayDeclared("nothing"), 0);
    EXPECT_EQ(Manager().GetLastPlayProblem(), "no sound \"nothing\" is declared");
    EXPECT_GT(PlayDeclared("once"), 0);
    EXPECT_EQ(Manager().GetLastPlayProblem(), "");
    EXPECT_EQ(PlayDeclared("once"), 0);
    EXPECT_NE(Manager().GetLastPlayProblem().find("may not start again yet"), std::string::npos);
}

// A declared sound whose file is missing is no type, yet it is told as its file missing,
// naming the id, the file and its declaration, never as undeclared: by the manager, and by
// the port to every box. A declaration made whole again is a type as any other.
TEST_F(AudioManagerTest, ADeclaredSoundWithoutItsFileIsToldAsItsFileMissing)
{
    Declare("<sound id='long' file='sounds/long.ogg'/>\n<sound id='ep_theme' file='sounds/ep/theme.ogg'/>");
    const std::string missing =
        "sound \"ep_theme\" is declared (properties/sounds.xml:3), but its file sounds/ep/theme.ogg is missing";
    EXPECT_FALSE(Manager().HasSoundType("ep_theme"));
    EXPECT_EQ(PlayDeclared("ep_theme"), 0);
    EXPECT_EQ(Manager().GetLastPlayProblem(), missing);
    struct Case {
        const char* name;
        std::string told;
    };
    const Case cases[] = {{"ep_theme", missing}, {"nothing", "undeclared"}, {"long", "undeclared"}, {"", "undeclared"}};
    ISoundPort& port = Sounds();
    for (const Case& c : cases) {
        EXPECT_EQ(port.FindMissingFile(c.name), c.told == "undeclared" ? "" : c.told) << c.name;
        EXPECT_EQ(port.DescribeNoSoundType(c.name, "undeclared"), c.told) << c.name;
    }
    WriteSound("sounds/ep/theme.ogg", MakeToneFile(440, 0.3, 0.05, 1, 22050));
    Declare("<sound id='ep_theme' file='sounds/ep/theme.ogg'/>");
    EXPECT_TRUE(Manager().HasSoundType("ep_theme"));
    EXPECT_EQ(port.FindMissingFile("ep_theme"), "");
}

// A sound file cut short, empty or noise is told once, however often it is asked for: in
// the log and on standard error, naming the file and why. One that cannot be decoded
// starts nothing; one cut short plays what it holds; the game goes on either way.
TEST_F(AudioManagerTest, ADamagedSoundFileIsToldOnceWithWhy)
{
    core::ForgetToldFiles();
    const std::string whole = MakeToneFile(440, 0.3, 1.0, 1, 22050);
    const std::string longer = MakeToneFile(440, 0.3, 4.0, 2, 44100);
    std::string noise(4000, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 73 + 19);
    const struct {
        const char* id;
        std::string bytes;
        bool plays;
        const char* told;
    } cases[] = {
        {"cut", longer.substr(0, longer.size() / 2), true,
         "A sound cannot be played whole: sounds/cut.ogg is cut short."},
        // The headers of a short sound reach past its half.
        {"half", whole.substr(0, whole.size() / 2), false, "A sound cannot be played: sounds/half.ogg is cut short."},
        {"headers", whole.substr(0, 100), false, "A sound cannot be played: sounds/headers.ogg is cut short."},
        {"nothing", "", false, "A sound cannot be played: sounds/nothing.ogg is empty."},
        {"noise", noise, false, "A sound cannot be played: sounds/noise.ogg is not an Ogg Vorbis stream."},
    };
    std::string declarations;
    for (const auto& c : cases) {
        WriteSound(std::string("sounds/") + c.id + ".ogg", c.bytes);
        declarations += std::string("<sound id='") + c.id + "' file='sounds/" + c.id + ".ogg'/>";
    }
    WriteSound("sounds/whole.ogg", whole);
    Declare(declarations + "<sound id='whole' file='sounds/whole.ogg'/>");
    core::testing::CLogCapture log;
    ::testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            const SoundHandle handle = PlayDeclared(c.id);
            EXPECT_EQ(handle != 0, c.plays) << c.id;
            EXPECT_EQ(Manager().WasLastPlayProblemTold(), !c.plays) << c.id;
            if (handle != 0) {
                EXPECT_TRUE(RunUntil([&] { return !Manager().IsPlaying(handle); })) << c.id;
            }
        }
    }
    // A whole file says nothing.
    const SoundHandle whole1 = PlayDeclared("whole");
    EXPECT_NE(whole1, 0);
    EXPECT_FALSE(Manager().WasLastPlayProblemTold());
    const std::string said = ::testing::internal::GetCapturedStderr();
    for (const auto& c : cases) {
        EXPECT_EQ(log.Count(c.told), 1u) << log.Contents();
        EXPECT_EQ(Count(said, std::string("Error: ") + c.told), 1u) << said;
    }
    EXPECT_EQ(Count(said, "A sound"), 5u) << said;
}

// A sound whose file is missing is left out, told once with where it was declared: the
// line of sounds.xml, or the dump alone, which holds no lines.
TEST_F(AudioManagerTest, AMissingSoundFileIsToldWithItsDeclaration)
{
    const std::string sounds = "\n<sound id='long' file='sounds/long.ogg'/>\n<sound id='gone'\n file='Sounds\\Gone.ogg'/>\n";
    const struct {
        const char* from;
        bool dump;
        const char* told;
    } cases[] = {
        {"xml", false, "[sound][2]: properties/sounds.xml:4: sound \"gone\": file \"sounds/gone.ogg\" not found"},
        {"dump", true, "[sound][2]: properties/sounds.bindump: sound \"gone\": file \"sounds/gone.ogg\" not found"},
    };
    for (const auto& c : cases) {
        if (c.dump) {
            Declare(sounds);
            core::CSoundDeclarations built;
            ASSERT_TRUE(built.BuildFromXml("properties/sounds.xml"));
            ASSERT_TRUE(built.SaveDump());
        }
        core::testing::CLogCapture log;
        Declare(sounds);
        EXPECT_EQ(log.Count(c.told), 1u) << c.from << "\n" << log.Contents();
        EXPECT_EQ(log.Count("not found"), 1u) << c.from << "\n" << log.Contents();
        EXPECT_TRUE(Manager().HasSoundType("long")) << c.from;
        EXPECT_FALSE(Manager().HasSoundType("gone")) << c.from;
    }
}

TEST_F(AudioManagerTest, StoppedInstancesLeaveAtTheNextUpdate)
{
    Declare("<sound id='long' file='sounds/long.ogg'/><sound id='short' file='sounds/short.ogg'/>"
            "<sound id='empty' file='sounds/empty.ogg'/>");
    const SoundHandle handle = PlayDeclared("long");
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(Manager().Stop(handle, 0));
    EXPECT_TRUE(Manager().IsPlaying(handle));
    Manager().Update();
    EXPECT_FALSE(Manager().IsPlaying(handle));
    EXPECT_FALSE(Manager().Stop(handle, 0));
    EXPECT_EQ(COpenALPool::Instance()->CountBusyVoices(), 0);

    // Shorter than one buffer: plays once and ends; no audio at all: never starts.
    const SoundHandle brief = PlayDeclared("short");
    const SoundHandle silent = PlayDeclared("empty");
    ASSERT_NE(brief, 0);
    ASSERT_NE(silent, 0);
    Manager().Update();
    Manager().Update();
    EXPECT_FALSE(Manager().IsPlaying(silent));
    EXPECT_TRUE(RunUntil([&] { return !Manager().IsPlaying(brief); }));
    EXPECT_EQ(COpenALPool::Instance()->CountBusyVoices(), 0);
}

TEST_F(AudioManagerTest, GainFollowsMasterGroupAndVolume)
{
    Declare("<sound id='music' file='sounds/long.ogg' group_template='music'/>"
            "<sound id='click' file='sounds/long.ogg' group_template='sound'/>"
            "<sound id='loose' file='sounds/long.ogg' group_template='never_declared' volume='100'/>");
    const struct {
        float master, group, expected;
    } table[] = {{50, 50, 0.25f}, {33, 33, 0.10f}, {100, 100, 1.0f}, {70, 100, 0.70f}};
    const SoundHandle music = PlayDeclared("music");
    const SoundHandle click = PlayDeclared("click");
    ASSERT_NE(music, 0);
    ASSERT_NE(click, 0);
    for (const auto& row : table) {
        Manager().SetMasterVolume(row.master);
        Manager().SetGroupVolume("music", row.group);
        EXPECT_FLOAT_EQ(SourceGain(music), row.expected) << row.master << " " << row.group;
    }
    // Group "music" at 0 silences its instances at once and only those.
    Manager().SetMasterVolume(100);
    Manager().SetGroupVolume("music", 0);
    EXPECT_FLOAT_EQ(SourceGain(music), 0.0f);
    EXPECT_FLOAT_EQ(SourceGain(click), 1.0f);
    // A group never added counts as 100.
    EXPECT_FLOAT_EQ(Manager().GetGroupVolume("nowhere"), 100.0f);
    Manager().PlayInGroup("loose", "nowhere", -2, 50, -2, -2, -2);
    EXPECT_FLOAT_EQ(SourceGain(Manager().Play("loose", -2, 50, -2, -2, -2)), 0.5f);
    // Explicit arguments replace the declared values, -2 keeps them.
    const SoundHandle custom = Manager().Play("click", 0.5f, 30, 3, 2, 1.5f);
    EXPECT_FLOAT_EQ(Manager().GetVolume(custom), 30);
    EXPECT_FLOAT_EQ(Manager().GetBalance(custom), 0.5f);
    EXPECT_EQ(Manager().GetPriority(custom), 3);
    EXPECT_EQ(Manager().GetRepeat(custom), 2);
    EXPECT_FLOAT_EQ(Manager().GetSpeed(custom), 1.0f);
    EXPECT_FLOAT_EQ(Manager().GetDeclaredVolume(custom), 100);
    EXPECT_FLOAT_EQ(SourceGain(custom), 0.3f);
}

TEST_F(AudioManagerTest, DuckingLowersSoundsBelowALivePriority)
{
    Declare("<sound id='low' file='sounds/long.ogg' volume='50'/>"
            "<sound id='voice' file='sounds/long.ogg' priority='5'/>");
    Manager().SetPriorityVolume(5, -40);
    const SoundHandle low = PlayDeclared("low");
    EXPECT_FLOAT_EQ(SourceGain(low), 0.5f);
    const SoundHandle voice = PlayDeclared("voice");
    EXPECT_FLOAT_EQ(Manager().GetDuckingVolume(0), -40);
    EXPECT_FLOAT_EQ(SourceGain(low), 0.3f); // 50 - 40% of 50
    EXPECT_FLOAT_EQ(SourceGain(voice), 1.0f);
    Manager().Stop(voice, 0);
    Manager().Update();
    EXPECT_FLOAT_EQ(SourceGain(low), 0.5f);
}

TEST_F(AudioManagerTest, SoundsStartedWhileTheGameIsPausedWaitForIt)
{
    Declare("<sound id='long' file='sounds/long.ogg'/>");
    core::CTimeSystem::Instance().SetPaused(true);
    const SoundHandle handle = PlayDeclared("long");
    ASSERT_NE(handle, 0);
    const CSound* sound = Manager().FindInstance(handle);
    EXPECT_EQ(sound->GetPauseCount(), 1);
    EXPECT_EQ(sound->GetVoice()->GetState(), CVoice::EState::Paused);
    core::CTimeSystem::Instance().SetPaused(false);
    Manager().SetAllPaused(false);
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_EQ(sound->GetVoice()->GetState(), CVoice::EState::Playing);
}

TEST_F(AudioManagerTest, ResumingAfterAPauseKeepsEveryCopyOfADelayedSound)
{
    Declare("<sound id='ambience' file='sounds/long.ogg' repeat='-1' concurrent_sound_play_delay='300' "
            "max_concurrent_sound_play='2'/>");
    const SoundHandle first = PlayDeclared("ambience");
    ASSERT_NE(first, 0);
    EXPECT_EQ(PlayDeclared("ambience"), 0); // within the delay
    RunFor(320);
    const SoundHandle second = PlayDeclared("ambience");
    ASSERT_NE(second, 0);
    EXPECT_EQ(PlayDeclared("ambience"), 0); // two play already
    // The game loses the focus and gets it back at once: both copies play on.
    Manager().SetAllPaused(true);
    Manager().SetAllPaused(false);
    Manager().Update();
    EXPECT_TRUE(Manager().IsPlaying(first));
    EXPECT_TRUE(Manager().IsPlaying(second));
    EXPECT_EQ(Manager().FindType("ambience")->GetPlaying(), 2);
    // The limit still holds on resume: a third copy started while one was paused stops
    // the paused one when it comes back.
    Manager().SetPaused(first, true);
    RunFor(320);
    const SoundHandle third = PlayDeclared("ambience");
    ASSERT_NE(third, 0);
    Manager().SetPaused(first, false);
    Manager().Update();
    EXPECT_FALSE(Manager().IsPlaying(first));
    EXPECT_EQ(Manager().FindType("ambience")->GetPlaying(), 2);
}

TEST_F(AudioManagerTest, AStreamKeepsMostOfASecondQueuedAheadOfTheMixer)
{
    // A streaming pass that comes late on a busy machine must still find data queued,
    // or the music falls silent until the next pass.
    WriteSound("sounds/music.ogg", MakeToneFile(330, 0.3, 3.0, 2, 44100));
    Declare("<sound id='music' file='sounds/music.ogg' repeat='-1'/>");
    const SoundHandle handle = PlayDeclared("music");
    const CSound* sound = Manager().FindInstance(handle);
    ASSERT_TRUE(sound && sound->GetVoice());
    const unsigned source = sound->GetVoice()->GetSource();
    const double bytesPerSecond = 4.0 * 44100;
    EXPECT_TRUE(RunUntil([&] {
        ALint queued = 0;
        OpenAL().alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        return queued * COpenALPool::kBufferBytes / bytesPerSecond >= 0.6;
    }));
}

TEST_F(AudioManagerTest, ALoopingSoundWithoutAudioEndsRatherThanHoldingItsVoice)
{
    Declare("<sound id='broken' file='sounds/empty.ogg' repeat='-1'/>");
    const SoundHandle handle = PlayDeclared("broken");
    ASSERT_NE(handle, 0);
    Manager().Update();
    Manager().Update();
    EXPECT_FALSE(Manager().IsPlaying(handle));
    EXPECT_EQ(COpenALPool::Instance()->CountBusyVoices(), 0);
}

TEST_F(AudioManagerTest, StopGroupHoldsTheVolumeWhileStopFadesIt)
{
    Declare("<sound id='music' file='sounds/long.ogg' group_template='music' repeat='-1'/>"
            "<sound id='effect' file='sounds/long.ogg' group_template='sound' repeat='-1'/>");
    const SoundHandle kept = PlayDeclared("music");
    const SoundHandle faded = PlayDeclared("effect");
    Manager().StopGroup("music", 400);
    EXPECT_TRUE(Manager().StopType("effect", 400));
    EXPECT_FALSE(Manager().StopType("nothing", 400));
    RunFor(200);
    EXPECT_FLOAT_EQ(Manager().GetVolume(kept), 100);
    // On its way down (the fade's exact course is a test of its own).
    EXPECT_GT(Manager().GetVolume(faded), 0.0f);
    EXPECT_LT(Manager().GetVolume(faded), 100.0f);
    RunFor(300);
    EXPECT_FALSE(Manager().IsPlaying(kept));
    EXPECT_FALSE(Manager().IsPlaying(faded));

    // StopAll with no fade: gone at the next update.
    const SoundHandle a = PlayDeclared("music");
    const SoundHandle b = PlayDeclared("effect");
    Manager().StopAll(0);
    Manager().Update();
    EXPECT_FALSE(Manager().IsPlaying(a));
    EXPECT_FALSE(Manager().IsPlaying(b));
}

TEST_F(AudioManagerTest, TheSixtyFifthSoundFindsNoVoice)
{
    core::testing::CLogCapture log;
    Declare("<sound id='long' file='sounds/long.ogg'/>");
    std::vector<SoundHandle> handles;
    for (int i = 0; i < 64; ++i)
        handles.push_back(PlayDeclared("long"));
    EXPECT_EQ(std::count(handles.begin(), handles.end(), 0), 0);
    EXPECT_EQ(PlayDeclared("long"), 0);
    EXPECT_NE(log.Contents().find(
                  "message: Total number of concurrently playing sounds exceeded allowed maximum (64)."),
              std::string::npos);
    Manager().Update();
    for (SoundHandle handle : handles)
        EXPECT_TRUE(Manager().IsPlaying(handle));
}

TEST_F(AudioManagerTest, ByTypeChangesReachOnlyLaterInstances)
{
    Declare("<sound id='long' file='sounds/long.ogg' volume='80' repeat='2'/>");
    const SoundHandle before = PlayDeclared("long");
    EXPECT_TRUE(Manager().SetTypeVolume("long", 40, 0, 0));
    EXPECT_TRUE(Manager().SetTypeRepeat("long", -5));
    EXPECT_TRUE(Manager().SetTypePriority("long", -7));
    EXPECT_FALSE(Manager().SetTypeVolume("other", 40, 0, 0));
    EXPECT_FLOAT_EQ(Manager().GetTypeVolume("long"), 40);
    EXPECT_EQ(Manager().GetTypeRepeat("long"), -1);
    EXPECT_EQ(Manager().GetTypePriority("long"), 0);
    EXPECT_FLOAT_EQ(Manager().GetVolume(before), 80);
    EXPECT_EQ(Manager().GetRepeat(before), 2);
    const SoundHandle after = PlayDeclared("long");
    EXPECT_FLOAT_EQ(Manager().GetVolume(after), 40);
    EXPECT_EQ(Manager().GetRepeat(after), -1);
    // A by-type fade is inherited and run by each later instance.
    Manager().SetTypeVolume("long", 0, 200, 0);
    const SoundHandle fading = PlayDeclared("long");
    RunFor(300);
    EXPECT_NEAR(Manager().GetVolume(fading), 0, 0.001);
    EXPECT_FLOAT_EQ(Manager().GetTypeVolume("long"), 40); // the type never runs its fade
}

} // namespace
} // namespace kt::sound
