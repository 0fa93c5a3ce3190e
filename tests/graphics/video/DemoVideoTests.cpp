#include "VideoTestSupport.h"

#include "graphics/video/TheoraVideo.h"
#include "graphics/video/VideoFactory.h"
#include "graphics/video/WebMVideo.h"

#include <filesystem>
#include <memory>

// The demo's videos, as the build made them beside the program, play to their end.
namespace kt::graphics::test {
namespace {

class DemoVideoTest : public VideoTest {
protected:
    std::string Demo(const char* name)
    {
#ifdef KT_DATA_DIR
        const std::string path = std::string(KT_DATA_DIR) + "/" + name;
        if (std::filesystem::exists(path))
            return path;
#endif
        return {};
    }
};

TEST_F(DemoVideoTest, CreditsWithTheirMaskPlayOnThePool)
{
    const std::string colour = Demo("video/credits/credits.webm");
    const std::string mask = Demo("video/credits/credits_mask.webm");
    if (colour.empty() || mask.empty())
        GTEST_SKIP() << "the demo videos were not made (no ffmpeg)";
    StartPool();
    CWebMTranslucentVideo video;
    ASSERT_TRUE(video.Open(colour.c_str(), mask.c_str()));
    EXPECT_EQ(video.GetWidth(), 400);
    EXPECT_EQ(video.GetLength(), 10000u);
    for (int frame = 0; frame < 130 && !video.IsEnded(); ++frame) {
        Step(33);
        video.Update();
    }
    video.Synchronise();
    // The mask has faded in over the middle; its margin along the border stays clear.
    const uint8_t* pixels = video.GetFrameBuffer();
    EXPECT_GT(pixels[(130 * 400 + 200) * 4 + 3], 200);
    EXPECT_EQ(pixels[3], 0);
}

TEST_F(DemoVideoTest, TheoraClipPlaysThroughTheFactory)
{
    const std::string name = Demo("video/intro.ogv");
    if (name.empty())
        GTEST_SKIP() << "the demo videos were not made (no ffmpeg)";
    bool ok = false;
    std::unique_ptr<CVideo> video(CreateOpaqueVideo(name.c_str(), &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(video->GetLength(), 2000u);
    EXPECT_EQ(video->GetWidth(), 320);
    for (int frame = 0; frame < 40; ++frame) {
        Step(50);
        video->Update();
        video->Draw(*Renderer, 0, 0);
    }
    EXPECT_EQ(video->GetPosition(), 2000u);
}

} // namespace
} // namespace kt::graphics::test
