// "play_animation" on what has a length of its own: an image with frames and videos.
#include "tests/graphics/TextureTestSupport.h"
#include "tests/qe/QuestTestSupport.h"

#include "core/time/TimeSystem.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/objects/VideoObject.h"
#include "qe/scripts/BuiltinCommands.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace qe {
namespace {

// A named command record with up to two arguments, laid out as the dump holds it.
struct SCommand {
    scripts::SNamedCommandRecord Record{};
    scripts::SNamePair Second{};

    // Only the values of the arguments are filled in, their names stay empty. The count comes from
    // the whole list but two places exist, so pass two arguments at most.
    SCommand(const char* name, const std::vector<std::string>& arguments)
    {
        Record.Name.Assign(name);
        // The hash is worked out from the text, so it is updated after the text is assigned.
        Record.Name.UpdateHash();
        Record.ArgumentCount = uint32_t(arguments.size());
        scripts::SNamePair* pairs[] = {&Record.FirstArgument, &Second};
        for (size_t i = 0; i < arguments.size() && i < 2; ++i) {
            pairs[i]->Value.Assign(arguments[i].c_str());
            pairs[i]->Value.UpdateHash();
        }
    }
};
// A command receives only Record and can find a second argument only by its place right behind it.
// Padding or a new field in between would break that.
static_assert(offsetof(SCommand, Second) == sizeof(scripts::SNamedCommandRecord));

// A scene with an image of four frames of 100 ms ("flip", looping) and the 1-second test
// video played once and looping, on the null device with a driven clock.
class PlayAnimationTest : public kt::graphics::test::NullRendererTest {
protected:
    void SetUp() override
    {
        // The folder name is empty when no videos were made.
        if (!*kt::test::VideoFixtureDir())
            GTEST_SKIP() << "no test videos (ffmpeg missing at build time)";
        NullRendererTest::SetUp();
        // Time now moves only when a test changes m_Now. The Update that follows takes the new
        // clock over before the level is built.
        kt::core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        kt::core::CTimeSystem::Instance().Update();
        m_Files = std::make_unique<kt::graphics::test::CDeclaredTextures>();
        m_Files->Write("flip.png", kt::graphics::test::SolidPng(40, 10, 0xFFFF0000u));
        // The 40 by 10 picture is cut into 4 columns, so each frame is 10 by 10 and one round
        // lasts 4 * 100 = 400 ms.
        ASSERT_TRUE(m_Files->Declare("<surfaces>" + kt::graphics::test::SurfaceXml("flip.png", 40, 10) +
                                     "</surfaces><group id='g'><image id='flip' path='flip.png' cols='4' rows='1' "
                                     "anim_type='loop' frame_delay='100'/></group>"));
        std::filesystem::copy_file(std::string(kt::test::VideoFixtureDir()) + "/frames.webm", "clip.webm");
        kt::test::WriteDiskFile(
            "properties/quest.xml",
            test::OneSceneXml("<image id='flip' guid='I' image_id='flip' color='#' offset='50 50' size='10 10'/>"
                              "<video id='once' guid='V1' video_id='clip.webm' animation_flags='1' color='#' "
                              "offset='100 100' size='64 48'/><video id='loop' guid='V2' video_id='clip.webm' "
                              "animation_flags='3' color='#' offset='300 300' size='64 48'/>"));
        // Reads the quest file written just above, so it cannot move up.
        m_Quest.BuildFromXml();
        m_Level.reset(m_Quest.CreateLevel("L", nullptr, nullptr));
        ASSERT_NE(m_Level, nullptr);
        m_Scene = m_Level->GetScene(0);
    }
    void TearDown() override
    {
        // Level, quest and textures go in the reverse of the order they were set up in.
        m_Level.reset();
        m_Quest.Clear();
        m_Files.reset();
        // The clock source captures this fixture and must not stay behind when it is gone.
        kt::core::CTimeSystem::Instance().SetClockSource(nullptr);
        NullRendererTest::TearDown();
    }
    // Frames of 50 ms until the command is done; -1 when it is not within 100.
    int FramesToDone(scripts::CCommandBase& command)
    {
        // Asks before stepping, so a command that is finished on creation gives 0.
        for (int frame = 0; frame < 100; ++frame) {
            if (command.IsFinished())
                return frame;
            // Clock first, then the scene, then the command, which so sees objects already
            // advanced to the current frame.
            m_Now += 50;
            kt::core::CTimeSystem::Instance().Update();
            m_Scene->Update();
            command.Update();
        }
        return -1;
    }

    double m_Now = 1000.0;
    std::unique_ptr<kt::graphics::test::CDeclaredTextures> m_Files;
    CQuestStructure m_Quest;
    std::unique_ptr<CLevel> m_Level;
    CScene* m_Scene = nullptr;
};

TEST_F(PlayAnimationTest, ImagesAndVideosPlayForTheirLength)
{
    CImageObject* flip = nullptr;
    ASSERT_TRUE(m_Scene->TryGetImage("flip", flip));
    EXPECT_EQ(flip->GetAnimationLength(), 400);
    struct SCase {
        const char* What;
        std::vector<std::string> Arguments;
        int Frames;
    };
    // The frame counts are times divided by 50 ms: 400 / 50 = 8, 150 / 50 = 3, 1000 / 50 = 20 and
    // 100 / 50 = 2. A looping video has no end to wait for, hence 0.
    const SCase cases[] = {
        {"an image of four 100 ms frames: 400 ms", {"flip"}, 8},
        {"the image for a time of its own", {"flip", "150"}, 3},
        {"a video played once: its length", {"once"}, 20},
        {"a video played once for 100 ms", {"once", "100"}, 2},
        {"a looping video: at once, and it plays on", {"loop"}, 0},
        {"a looping video ignores the time", {"loop", "500"}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Declared before the command that is built from its record, so it is destroyed after it.
        const SCommand command("play_animation", c.Arguments);
        scripts::CPlayAnimationCommand play(command.Record, m_Scene, nullptr);
        EXPECT_EQ(FramesToDone(play), c.Frames);
    }
    CVideoObject* loop = m_Scene->GetVideo("loop");
    ASSERT_NE(loop, nullptr);
    // The commands are long done by now, but the looping video they started must still be playing.
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_TRUE(loop->IsLooped());
}

// The image starts from its first frame whenever the command plays it.
TEST_F(PlayAnimationTest, PlayingAnImageStartsItsFramesAgain)
{
    CImageObject* flip = nullptr;
    ASSERT_TRUE(m_Scene->TryGetImage("flip", flip));
    // Moves the image off its start, to 2 * 100 = 200 ms, so that a restart can be seen.
    flip->SetFrame(2);
    EXPECT_EQ(flip->GetTime(), 200);
    EXPECT_EQ(flip->GetCurrentFrame(), 2);
    const SCommand command("play_animation", {"flip"});
    // Creating the command is enough to restart the image: nothing is updated before the checks.
    scripts::CPlayAnimationCommand play(command.Record, m_Scene, nullptr);
    EXPECT_EQ(flip->GetTime(), 0);
    EXPECT_EQ(flip->GetCurrentFrame(), 0);
}

} // namespace
} // namespace qe
