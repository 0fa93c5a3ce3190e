/*
 * Plays CMinigameVideo with a real short video file copied into the test's own folder, and checks
 * which videos have a player, which sounds were asked for and when the puzzle completes. The start
 * video ends in one of two ways: it runs out, which leaves the sound alone, or a click cuts both
 * it and the sound. Either way the finish video takes over and completion is reported once. SetUp
 * must have copied the file before Talk() opens the scene, since all three videos use it.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/MinigameVideo.h"
#include "qe/objects/VideoObject.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

namespace game::test {
namespace {

std::string Video(const std::string& id, const char* flags = "0")
{
    // The guid is made from the id, so the three videos of a scene stay distinct although they
    // share one file.
    return "<video id=\"" + id + "\" guid=\"g" + id + "\" video_id=\"video/pane.webm\" animation_flags=\"" + flags +
           "\" object_flags=\"2\" color=\"#\" offset=\"300 300\" size=\"160 120\"/>";
}

class MinigameVideoTest : public PuzzleFixture<CMinigameVideo> {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        // The demo's few frames of video: one second at ten frames a second.
        const std::string from = std::string(kt::test::BuildDir()) + "/video/quest/pane.webm";
        // Skipping in SetUp also keeps the test body from running, so no test goes on without its
        // video.
        if (!std::filesystem::exists(from))
            GTEST_SKIP() << "no demo videos (ffmpeg missing at build time)";
        std::filesystem::create_directories(m_Folder.Path() / "video");
        std::filesystem::copy_file(from, m_Folder.Path() / "video/pane.webm");
    }
    CMinigameVideo& Talk(const std::string& arguments = Argument("start_video_id", "start") +
                                                       Argument("finish_video_id", "finish") +
                                                       Argument("hide_video_id", "idle") + Argument("sound_id", "talk"))
    {
        // "idle" is the one video with other animation flags; the first test expects it to have no
        // player once the puzzle is open.
        return Open("minigame_talking", Video("start") + Video("finish") + Video("idle", "3"), arguments);
    }
    qe::CVideoObject* VideoObject(const char* name) { return dynamic_cast<qe::CVideoObject*>(Object(name)); }
};

TEST_F(MinigameVideoTest, TheStartVideosEndCompletesWithoutCuttingTheSound)
{
    CMinigameVideo& talk = Talk();
    EXPECT_EQ(talk.GetHintTarget("any"), nullptr);
    EXPECT_TRUE(VideoObject("start")->HasPlayer());
    EXPECT_FALSE(Hidden("start"));
    EXPECT_FALSE(VideoObject("idle")->HasPlayer()); // stopped at the start
    EXPECT_FALSE(VideoObject("finish")->HasPlayer());
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"talk"});
    // The second runs out on the driven clock (the scene plays its videos, as the game
    // window's frame does); the frame after, the player is gone.
    for (int frame = 0; frame < 100 && CompleteCalls() == 0; ++frame) {
        Frame(1, 20);
        Scene("puzzle")->Update();
    }
    EXPECT_GE(m_Now, 1000.0 + 1000.0);
    EXPECT_TRUE(talk.IsDone());
    EXPECT_FALSE(Hidden("finish"));
    EXPECT_TRUE(VideoObject("finish")->HasPlayer());
    // No "stop talk" has been added: a video that runs out lets the sound play to its end, unlike
    // the click in the next test.
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"talk"});
    ExpectSolvedOnce();
}

TEST_F(MinigameVideoTest, AClickCutsTheSoundAndCompletesOnce)
{
    CMinigameVideo& talk = Talk();
    Frame(5, 20);
    // Far outside the videos, which are 160 x 120 at (300, 300): the click need not hit the
    // picture.
    EXPECT_TRUE(Click(900, 20)); // anywhere
    EXPECT_FALSE(VideoObject("start")->HasPlayer());
    EXPECT_TRUE(VideoObject("finish")->HasPlayer());
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"talk", "stop talk"}));
    EXPECT_TRUE(talk.IsDone());
    EXPECT_TRUE(Click(10, 10)); // swallowed, nothing more
    EXPECT_EQ(m_Play->Sounds.size(), 2u);
    ExpectSolvedOnce();
}

TEST_F(MinigameVideoTest, ShownAgainItRestartsTheVideoButNotTheSound)
{
    CMinigameVideo& talk = Talk();
    qe::CSceneView* view = talk.GetView();
    ASSERT_NE(view, nullptr);
    // Deactivating the puzzle and telling the video object are two separate calls here, since no
    // scene change runs in this test. Activate then has to give the start video its player back,
    // while the sound list must still hold the single "talk" from the opening.
    talk.Deactivate();
    VideoObject("start")->OnSceneDeactivated(); // as the scene's deactivation does
    talk.Activate(view);
    EXPECT_TRUE(VideoObject("start")->HasPlayer());
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"talk"});
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(MinigameVideoTest, EveryMoveShowsTheVideoCursor)
{
    Talk();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    EXPECT_TRUE(Move(5, 700));
    EXPECT_EQ(cursors.GetCursor(), CMinigameVideo::kVideoCursor);
}

TEST_F(MinigameVideoTest, WithoutAStartVideoItCompletesAtOnce)
{
    kt::graphics::test::CLogCapture log;
    // With no "start_video_id" there is no end to wait for: one frame is enough to complete, and
    // the finish video still gets its player.
    CMinigameVideo& talk = Talk(Argument("finish_video_id", "finish") + Argument("sound_id", "talk"));
    Frame();
    EXPECT_TRUE(talk.IsDone());
    EXPECT_TRUE(log.Contains("no start video, completed at once"));
    EXPECT_TRUE(VideoObject("finish")->HasPlayer());
    ExpectSolvedOnce();
}

} // namespace
} // namespace game::test
