/*
 * Exercises the sound port that Sounds() returns: the default one, which works through the audio
 * manager, and a CNullSoundPort put in its place with SetSoundPort. The fixture declares two sound
 * types that play the same two-second tone; the tests act through the port and look at the effect
 * through the port and Manager(). After a stop they call Manager().Update() before they check that
 * a sound has ended. The chosen port is shared state, so it is set back after each test.
 */
#include "tests/sound/AudioTestSupport.h"

#include "sound/NullSoundPort.h"
#include "sound/SoundPort.h"

namespace kt::sound {
namespace {

using namespace test;

class SoundPortTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        WriteSound("sounds/long.ogg", MakeToneFile(440, 0.3, 2.0, 1, 22050));
        Open();
        // With repeat -1 the theme starts over at its end, so within a test it falls silent only
        // when something stops it.
        Declare("<sound id='theme' file='sounds/long.ogg' group_template='music' volume='60' repeat='-1'/>"
                "<sound id='click' file='sounds/long.ogg' group_template='sound'/>");
    }
    void TearDown() override
    {
        // A port that a test has set is a local of that test and gone by now. Null makes Sounds()
        // answer with the default port again.
        SetSoundPort(nullptr);
        AudioFixture::TearDown();
    }
};

TEST_F(SoundPortTest, TheDefaultPortPlaysDeclaredTypesThroughTheAudioManager)
{
    ISoundPort& port = Sounds();
    const SoundHandle theme = port.Play("theme");
    // Handle 0 means that nothing was started, and FindInstance below is dereferenced without a
    // check.
    ASSERT_NE(theme, 0);
    EXPECT_TRUE(Manager().IsPlaying(theme));
    EXPECT_EQ(Manager().FindInstance(theme)->GetGroupName(), "music"); // the declared group
    EXPECT_EQ(port.GetTypeRepeat("theme"), -1);
    EXPECT_FLOAT_EQ(port.GetDeclaredVolume(theme), 60.0f);
    port.SetVolume(theme, 30.0f);
    EXPECT_FLOAT_EQ(port.GetVolume(theme), 30.0f);
    EXPECT_FLOAT_EQ(Manager().GetVolume(theme), 30.0f);

    // A named group takes the place of the declared one, for its volume and its stop.
    const SoundHandle click = port.PlayInGroup("click", "music");
    ASSERT_NE(click, 0);
    EXPECT_EQ(Manager().FindInstance(click)->GetGroupName(), "music");
    port.SetGroupVolume("music", 40.0f);
    EXPECT_FLOAT_EQ(Manager().GetGroupVolume("music"), 40.0f);
    EXPECT_FLOAT_EQ(port.GetGroupVolume("music"), 40.0f);
    // The theme is in this group by its declaration and the click by the call above, so one stop
    // must end both.
    port.StopGroup("music", 0.0f);
    Manager().Update();
    EXPECT_FALSE(port.IsPlaying(theme));
    EXPECT_FALSE(port.IsPlaying(click));

    EXPECT_EQ(port.Play("never_declared"), 0);
}

TEST_F(SoundPortTest, TheDefaultPortAnswersForTheAudioManager)
{
    ISoundPort& port = Sounds();
    EXPECT_TRUE(port.IsAvailable());
    EXPECT_TRUE(port.HasSoundType("theme"));
    EXPECT_FALSE(port.HasSoundType("never_declared"));

    // Long enough that a held-back test never sees the seeked sound wrap round.
    WriteSound("sounds/ten.ogg", MakeToneFile(440, 0.3, 10.0, 1, 22050));
    // Declares both ids anew. The position checks hold only if the theme now plays the ten-second
    // file, as 5 s lies beyond the end of the old one.
    Declare("<sound id='theme' file='sounds/ten.ogg' repeat='-1'/><sound id='click' file='sounds/long.ogg'/>");
    const SoundHandle theme = port.Play("theme");
    const SoundHandle click = port.Play("click");
    ASSERT_NE(theme, 0);
    // Seconds go in here but milliseconds come out of GetPosition, so 5.0 is read back as 5000 or
    // somewhat more.
    port.SetPosition(theme, 5.0f);
    const float position = port.GetPosition(theme); // milliseconds
    EXPECT_GE(position, 5000.0f);
    EXPECT_LT(position, 10000.0f);
    EXPECT_EQ(port.GetPosition(0), 0.0f);
    EXPECT_TRUE(port.SetPaused(theme, true));
    EXPECT_TRUE(Manager().FindInstance(theme)->IsPaused());
    EXPECT_FALSE(port.SetPaused(theme + click, true)); // never started

    port.StopAll(0.0f);
    Manager().Update();
    EXPECT_FALSE(port.IsPlaying(theme));
    EXPECT_FALSE(port.IsPlaying(click));
    // The stopped sounds must be gone from the manager, not merely silent.
    EXPECT_EQ(Manager().GetInstanceCount(), 0);
}

// stop_sound names a type: every sound of it stops, the others play on.
TEST_F(SoundPortTest, StopTypeStopsEverySoundOfThatTypeOnly)
{
    ISoundPort& port = Sounds();
    const SoundHandle first = port.Play("theme");
    const SoundHandle second = port.Play("theme");
    const SoundHandle click = port.Play("click");
    ASSERT_NE(second, 0);
    port.StopType("theme", 0.0f);
    // An unknown type must be passed over without touching the click, which is checked below.
    port.StopType("never_declared", 0.0f);
    Manager().Update();
    EXPECT_FALSE(port.IsPlaying(first));
    EXPECT_FALSE(port.IsPlaying(second));
    EXPECT_TRUE(port.IsPlaying(click));
}

TEST_F(SoundPortTest, TheNullPortPlaysNothingUntilTheAudioManagerIsRestored)
{
    CNullSoundPort silence;
    SetSoundPort(&silence);
    EXPECT_EQ(&Sounds(), &silence);
    EXPECT_FALSE(Sounds().IsAvailable());
    // The theme is declared, but the null port does not ask the audio manager.
    EXPECT_FALSE(Sounds().HasSoundType("theme"));
    EXPECT_EQ(Sounds().Play("theme"), 0);
    EXPECT_EQ(Manager().GetInstanceCount(), 0);
    EXPECT_FALSE(Sounds().IsPlaying(1));
    EXPECT_FLOAT_EQ(Sounds().GetGroupVolume("music"), 100.0f);

    // Puts the default port back while the null port, a local, still exists.
    SetSoundPort(nullptr);
    const SoundHandle theme = Sounds().Play("theme");
    EXPECT_NE(theme, 0);
    // A count of 1 shows that the Play on the null port left nothing behind.
    EXPECT_EQ(Manager().GetInstanceCount(), 1);
    Sounds().Stop(theme, 0.0f);
}

} // namespace
} // namespace kt::sound
