#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/qe/QuestTestSupport.h"

#include "core/time/TimeSystem.h"
#include "graphics/video/Video.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/GroupObject.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"
#include "qe/objects/VideoObject.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace qe {
namespace {

// Video objects on the null device with a driven game clock, playing the 1-second test
// video made at build time.
class VideoObjectTest : public kt::graphics::test::NullRendererTest {
protected:
    void SetUp() override
    {
        if (!*kt::test::VideoFixtureDir())
            GTEST_SKIP() << "no test videos (ffmpeg missing at build time)";
        NullRendererTest::SetUp();
        kt::core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        kt::core::CTimeSystem::Instance().Update();
        m_Old = std::filesystem::current_path();
        std::filesystem::copy_file(std::string(kt::test::VideoFixtureDir()) + "/frames.webm", m_Folder / "clip.webm");
        kt::test::WriteDiskFile(
            m_Folder / "properties/quest.xml",
            test::QuestXml("<scene id=\"room\" guid=\"R\" flags=\"1\" size=\"1024 768\"/><scene id=\"close\" "
                           "guid=\"C\" flags=\"2\" size=\"600 400\"/><scene id=\"other\" guid=\"O\"/>",
                           "<scene_content guid=\"R\"><objects><video id=\"once\" guid=\"V1\" video_id=\"clip.webm\" "
                           "animation_flags=\"1\" color=\"#\" offset=\"100 100\" size=\"64 48\"/><group id=\"g\">"
                           "<video id=\"loop\" guid=\"V2\" video_id=\"clip.webm\" animation_flags=\"3\" color=\"#\" "
                           "offset=\"300 300\" size=\"128 96\"/></group><video id=\"idle\" guid=\"V3\" "
                           "video_id=\"clip.webm\"/></objects></scene_content>"));
        std::filesystem::current_path(m_Folder.Path());
        m_Quest.BuildFromXml();
        m_Level.reset(m_Quest.CreateLevel("L", nullptr, nullptr));
        ASSERT_NE(m_Level, nullptr);
        m_Room = m_Level->FindScene("room");
    }
    void TearDown() override
    {
        m_Level.reset();
        if (!m_Old.empty())
            std::filesystem::current_path(m_Old);
        kt::core::CTimeSystem::Instance().SetClockSource(nullptr);
        NullRendererTest::TearDown();
    }
    // Frames of 100 ms of game time, each with the scene's update.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            m_Now += 100;
            kt::core::CTimeSystem::Instance().Update();
            m_Room->Update();
        }
    }
    CVideoObject* Video(const char* name) const
    {
        if (CVideoObject* video = m_Room->GetVideo(name); video != m_Level->GetFallbackObjects().Video)
            return video;
        CVideoObject* child = nullptr;
        m_Room->GetGroup("g")->TryGetVideo(name, child);
        return child;
    }

    kt::test::CTempFolder m_Folder{"kt_video_object"};
    std::filesystem::path m_Old;
    double m_Now = 1000.0;
    CQuestStructure m_Quest;
    std::unique_ptr<CLevel> m_Level;
    CScene* m_Room = nullptr;
};

// Playing once: the first activation only. Looping: every activation.
TEST_F(VideoObjectTest, PlayOnceAndLoopingOverThreeActivations)
{
    CVideoObject* once = Video("once");
    CVideoObject* loop = Video("loop");
    CVideoObject* idle = Video("idle");
    ASSERT_NE(once, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->IsLooped());
    EXPECT_FALSE(once->IsLooped());
    EXPECT_FALSE(once->HasPlayer()); // nothing plays before the scene is shown

    CSceneView view;
    view.SetViewSize(1024, 768);
    CScene* other = m_Level->FindScene("other");
    for (int activation = 1; activation <= 3; ++activation) {
        view.SetScene(m_Room);
        EXPECT_EQ(once->HasPlayer(), activation == 1) << activation;
        EXPECT_TRUE(loop->HasPlayer()) << activation;
        EXPECT_FALSE(idle->HasPlayer());
        Run(15);
        // Past its end the single playback lets go of its player; the loop goes on.
        EXPECT_FALSE(once->HasPlayer()) << activation;
        EXPECT_TRUE(loop->HasPlayer()) << activation;
        EXPECT_TRUE(loop->HitTest({300 + 60, 300 + 40}));
        EXPECT_FALSE(loop->HitTest({300 + 70, 300}));
        view.SetScene(other);
        EXPECT_FALSE(loop->HasPlayer());
        EXPECT_FALSE(once->IsPlaying());
        EXPECT_TRUE(loop->IsPlaying());
    }
    EXPECT_EQ(m_Room->GetActivationCount(), 2);
}

// A close-up opened over the scene keeps its videos playing; leaving for a scene that
// is no close-up stops them.
TEST_F(VideoObjectTest, CloseupsKeepTheVideosBelowPlaying)
{
    CVideoObject* loop = Video("loop");
    CSceneView view;
    view.SetScene(m_Room);
    ASSERT_TRUE(loop->HasPlayer());
    view.SetScene(m_Level->FindScene("close"));
    EXPECT_TRUE(loop->HasPlayer());
    view.SetScene(nullptr);
    EXPECT_TRUE(loop->HasPlayer()); // the close-up left; the room was not current
    view.SetScene(m_Room);
    view.SetScene(nullptr);
    EXPECT_FALSE(loop->HasPlayer());
}

TEST_F(VideoObjectTest, PlayingStateRoundTrips)
{
    CVideoObject* idle = Video("idle");
    EXPECT_FALSE(idle->IsPlaying());
    idle->Play(); // a video that does not loop plays without its flag
    EXPECT_TRUE(idle->HasPlayer());
    EXPECT_FALSE(idle->IsPlaying());
    CVideoObject* loop = Video("loop");
    loop->Play();
    CBinaryWriter writer;
    writer.Allocate(12);
    loop->SaveState(writer);
    EXPECT_EQ(writer.GetData()[11], 0x40); // bit 30
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(loop->HasPlayer());
    CBinaryReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(loop->LoadState(reader));
    EXPECT_TRUE(loop->IsPlaying());
    // Size 0 is never hit, player or not.
    loop->Play();
    loop->SetSize(0, 96);
    EXPECT_FALSE(loop->HitTest({300, 300}));
}

} // namespace
} // namespace qe
