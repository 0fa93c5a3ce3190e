#include "tests/game/hud/HudTestSupport.h"
#include "tests/support/RecordingSoundPort.h"

#include "game/play/BackgroundSounds.h"

#include <climits>
#include <cstdlib>

namespace game {
namespace {

// The ambient sounds of level "L" of the stack quest, on the recording sound port and
// the driven game clock.
class BackgroundSoundsTest : public test::QuestFolderFixture {
protected:
    void SetUp() override
    {
        test::QuestFolderFixture::SetUp();
        LoadQuest(test::StackQuestXml());
        Play.Start("L");
    }
    void WriteSounds(const std::string& levelSounds)
    {
        kt::test::WriteDiskFile(m_Folder / "properties/background_sounds.xml",
                                "<?xml version=\"1.0\"?>\n<background_sounds><level id='L'>" + levelSounds +
                                    "</level></background_sounds>");
    }
    qe::CScene* Scene(const char* name) const { return Play.Level->FindScene(name); }
    void LoadOn(const char* scene) { Sounds.Load(CBackgroundSounds::kFileName, "L", Scene(scene)); }
    // Frames of 16 ms (the last one shorter).
    void Run(int ms)
    {
        while (ms > 0) {
            const int step = ms < 16 ? ms : 16;
            Time.Step(step);
            Sounds.Update();
            ms -= step;
        }
    }
    // The sound of the handle ends by itself.
    void Finish(int handle) { Port.Live.erase(handle); }
    static std::string Entry(const char* id, int start, int min, int max, const char* scenes, bool enabled = true)
    {
        return std::string("<sound id='") + id + "' start_delay='" + std::to_string(start) + "' min_delay='" +
               std::to_string(min) + "' max_delay='" + std::to_string(max) + "' play_from_start='" +
               (enabled ? "true" : "false") + "'>" + scenes + "</sound>";
    }

    kt::test::CRecordingSoundPort Port;
    test::CDrivenGameTime Time;
    test::CFakePlay Play;
    CBackgroundSounds Sounds;
};

TEST_F(BackgroundSoundsTest, DelaysLoopPauseAndWaitAsListed)
{
    WriteSounds(Entry("loop", 0, 0, 0, "<scene id='hall' vol='0.5'/>") +
                Entry("pause", 0, 2000, 2000, "<scene id='hall' vol='1'/>") +
                Entry("late", 500, 0, 0, "<scene id='hall' vol='1'/>"));
    LoadOn("hall");
    // The looping one at once, at half volume; the pausing one once; the late one waits.
    EXPECT_EQ(Port.Calls,
              (std::vector<std::string>{"Play loop", "SetVolume 1 50", "Play pause", "SetVolume 2 100"}));
    Run(496);
    EXPECT_EQ(Port.Names.size(), 2u);
    Run(16);
    EXPECT_EQ(Port.Names.back(), "late");
    // A looping sound that ends starts again at once; the other waits exactly 2 s.
    Finish(1);
    Finish(2);
    Run(16);
    EXPECT_EQ(Port.Names.back(), "loop");
    Port.Calls.clear();
    Run(1984);
    EXPECT_TRUE(Port.Calls.empty());
    Run(16);
    EXPECT_EQ(Port.Calls, (std::vector<std::string>{"Play pause", "SetVolume 5 100"}));
}

TEST_F(BackgroundSoundsTest, RandomPausesStayBetweenTheirBounds)
{
    WriteSounds(Entry("bird", 0, 1000, 3000, "<scene id='hall' vol='1'/>"));
    for (unsigned seed : {1u, 7u, 42u}) {
        std::srand(seed);
        Port.Reset();
        LoadOn("hall");
        Finish(1);
        int waited = 0;
        while (Port.Names.size() < 2 && waited < 5000) {
            Run(16);
            waited += 16;
        }
        EXPECT_GE(waited, 1000);
        EXPECT_LE(waited, 3000 + 32);
    }
}

// Pauses whose bounds lie at the ends of the int range: a pause below 0 plays again at
// once, one past the range waits on.
TEST_F(BackgroundSoundsTest, PausesAtTheEndsOfTheIntRangeStayInIt)
{
    WriteSounds(Entry("never", 0, INT_MAX, 0, "<scene id='hall' vol='1'/>") +
                Entry("again", 0, INT_MIN, INT_MAX, "<scene id='hall' vol='1'/>"));
    std::srand(1);
    LoadOn("hall");
    Finish(1);
    Finish(2);
    Run(16);
    EXPECT_EQ(Port.Names, (std::vector<std::string>{"never", "again", "again"}));
    Run(1000);
    EXPECT_EQ(Port.Names.size(), 3u);
}

TEST_F(BackgroundSoundsTest, VolumeFollowsTheSceneAndTheSecondaryScene)
{
    WriteSounds(Entry("wind", 0, 0, 0, "<scene id='hall' vol='0.25'/><scene id='c1' vol='0.75'/><scene id='c2' vol='0'/>") +
                Entry("off", 0, 0, 0, "<scene id='hall' vol='1'/>", false));
    LoadOn("hall");
    EXPECT_EQ(Port.Calls, (std::vector<std::string>{"Play wind", "SetVolume 1 25"}));
    // A close-up over it that lists the sound: its volume.
    Sounds.SetSecondaryScene(Scene("c1"));
    EXPECT_EQ(Port.Calls.back(), "SetVolume 1 75");
    // One that mutes it stops it; closing it starts the sound again.
    Sounds.SetSecondaryScene(Scene("c2"));
    EXPECT_EQ(Port.Calls.back(), "Stop 1");
    Sounds.SetSecondaryScene(nullptr);
    EXPECT_EQ(Port.Calls.back(), "SetVolume 2 25");
    // A location that does not list it stops it.
    Sounds.SetScene(Scene("street"));
    EXPECT_EQ(Port.Calls.back(), "Stop 2");
    EXPECT_FALSE(Sounds.GetEntries()[0].Started);
    // The disabled one plays once enabled, and stops when disabled.
    Sounds.SetScene(Scene("hall"));
    Port.Calls.clear();
    EXPECT_TRUE(Sounds.Enable("off"));
    EXPECT_EQ(Port.Calls, (std::vector<std::string>{"SetVolume 3 25", "Play off", "SetVolume 4 100"}));
    EXPECT_TRUE(Sounds.Disable("off"));
    EXPECT_EQ(Port.Calls.back(), "Stop 4");
    EXPECT_FALSE(Sounds.Enable("none"));
}

TEST_F(BackgroundSoundsTest, EnabledFlagsRoundTripAndALoadAppliesThem)
{
    WriteSounds(Entry("wind", 0, 0, 0, "<scene id='hall' vol='1'/>") +
                Entry("bird", 0, 0, 0, "<scene id='hall' vol='1'/>", false));
    LoadOn("hall");
    Sounds.Disable("wind");
    Sounds.Enable("bird");
    qe::CBinaryWriter writer;
    writer.Allocate(Sounds.GetStateSize());
    Sounds.SaveState(writer);
    EXPECT_EQ(writer.GetLength(), 4u + 2u * 100u);
    EXPECT_EQ(Sounds.GetStateSize(), 25504u);

    CBackgroundSounds loaded;
    qe::CBinaryReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(loaded.LoadState(reader));
    Port.Reset();
    loaded.Load(CBackgroundSounds::kFileName, "L", Scene("hall"));
    EXPECT_EQ(Port.Names, std::vector<std::string>{"bird"});
    // A block cut short or holding too many entries is refused.
    qe::CBinaryReader cut(writer.GetData(), 150);
    EXPECT_FALSE(loaded.LoadState(cut));
    const int32_t tooMany = 256;
    qe::CBinaryReader many(&tooMany, 4);
    EXPECT_FALSE(loaded.LoadState(many));
}

TEST_F(BackgroundSoundsTest, AMissingLevelIsReportedAndAMissingFileLogged)
{
    LoadOn("hall");
    EXPECT_TRUE(m_Boxes.empty());
    WriteSounds("");
    Sounds.Load(CBackgroundSounds::kFileName, "L2", Scene("hall"));
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Error: Can't find level 'L2' in background_sounds.xml"});
    EXPECT_TRUE(Port.Calls.empty());
}

// A sound no declaration holds, and a volume written as text, are named with the file and
// the line. The first stays silent; the second plays at volume 0, as an absent volume.
TEST_F(BackgroundSoundsTest, AnUndeclaredSoundAndAnUnreadableVolumeNameTheirLine)
{
    WriteSounds("\n" + Entry("ghost", 0, 0, 0, "<scene id='hall' vol='1'/>") + "\n" +
                Entry("rain", 0, 0, 0, "\n<scene id='hall' vol='loud'/>"));
    Port.Undeclared.insert("ghost");
    kt::graphics::test::CLogCapture log;
    LoadOn("hall");
    EXPECT_TRUE(log.Contains("[game][3]: properties/background_sounds.xml:3: sound \"ghost\" of level \"L\" is not "
                             "declared; it stays silent"))
        << log.Text();
    EXPECT_TRUE(log.Contains("[core][3]: properties/background_sounds.xml:5: value \"loud\" of attribute vol in "
                             "<scene> is not a valid float; the attribute is ignored"))
        << log.Text();
    EXPECT_EQ(Port.Calls, (std::vector<std::string>{"Play rain", "SetVolume 1 0"}));
    // Where no sound can play (a save check's port), nothing is declared and nothing said.
    Port.Reset();
    Port.Available = false;
    kt::graphics::test::CLogCapture quiet;
    LoadOn("hall");
    EXPECT_FALSE(quiet.Contains("not declared")) << quiet.Text();
}

class RandomBackgroundSoundsTest : public BackgroundSoundsTest {
protected:
    void WriteList(const std::string& sounds)
    {
        kt::test::WriteDiskFile(m_Folder / "properties/background_sounds2.xml",
                                "<?xml version=\"1.0\"?>\n<background_sounds2>" + sounds + "</background_sounds2>");
    }
    CRandomBackgroundSounds Random;
};

TEST_F(RandomBackgroundSoundsTest, AnEmptyListIsReadOncePlaysNothingAndSaysSoOnce)
{
    kt::graphics::test::CLogCapture log;
    for (int i = 0; i < 3; ++i)
        Random.Update(false);
    // Written later: the list was read once for this game window.
    WriteList("<sound id='a'/>");
    Random.Update(false);
    EXPECT_TRUE(Port.Calls.empty());
    const std::string text = log.Text();
    const size_t first = text.find("lists no sound");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("lists no sound", first + 1), std::string::npos);
}

TEST_F(RandomBackgroundSoundsTest, PausedForCutscenesSilencedByTheCommands)
{
    WriteList("<sound id='a'/><sound id='b'/>");
    Random.Update(false);
    ASSERT_EQ(Port.Names.size(), 1u);
    const int first = Random.GetHandle();
    Random.Update(false);
    EXPECT_EQ(Port.Names.size(), 1u); // still playing
    Random.Update(true);
    Random.Update(true);
    EXPECT_EQ(Port.Calls.back(), "Pause " + std::to_string(first));
    Random.Update(false);
    EXPECT_EQ(Port.Calls.back(), "Resume " + std::to_string(first));
    EXPECT_TRUE(Port.IsPlaying(first));
    // Stopped with its fade: nothing new until resumed.
    Random.Stop(300.0f);
    EXPECT_EQ(Port.Calls.back(), "Stop " + std::to_string(first) + " fade 300");
    Random.Update(false);
    EXPECT_EQ(Port.Names.size(), 1u);
    Random.Resume();
    Random.Update(false);
    EXPECT_EQ(Port.Names.size(), 2u);
}

TEST_F(RandomBackgroundSoundsTest, AnUndeclaredSoundIsReportedOnceAndLeftOut)
{
    WriteList("<sound id='ghost'/><sound id='ghost'/>");
    Port.Undeclared.insert("ghost");
    for (int i = 0; i < 5; ++i)
        Random.Update(false);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Error: sound not declared: ghost"});
    EXPECT_TRUE(Random.GetSoundIds().empty());
    EXPECT_TRUE(Port.Calls.empty());
}

TEST_F(RandomBackgroundSoundsTest, ASoundWhoseFileCannotPlayNamesTheFile)
{
    WriteList("<sound id='bird'/>");
    Port.Unplayable["bird"] = "sounds/ambient/bird.ogg is not an Ogg Vorbis stream";
    for (int i = 0; i < 3; ++i)
        Random.Update(false);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Error: can't play background sound (random version) sound: bird: "
                                                "sounds/ambient/bird.ogg is not an Ogg Vorbis stream"});
}

// A file the sound library told the player of already (once per file) gets no second box;
// the sound is still left out.
TEST_F(RandomBackgroundSoundsTest, ASoundWhoseFileWasToldAddsNoBox)
{
    WriteList("<sound id='bird'/>");
    Port.Unplayable["bird"] = "sounds/ambient/bird.ogg is not an Ogg Vorbis stream";
    Port.UnplayableTold = true;
    for (int i = 0; i < 3; ++i)
        Random.Update(false);
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_TRUE(Random.GetSoundIds().empty());
}

} // namespace
} // namespace game
