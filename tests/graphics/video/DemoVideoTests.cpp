#include "VideoTestSupport.h"

#include "graphics/video/TheoraVideo.h"
#include "graphics/video/VideoFactory.h"
#include "graphics/video/WebMVideo.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <memory>

// The demo's videos, as the build made them beside the program, play to their end.
namespace kt::graphics::test {
namespace {

class DemoVideoTest : public VideoTest {
protected:
    std::string Demo(const char* name)
    {
        const std::string path = std::string(kt::test::BuildDir()) + "/" + name;
        if (std::filesystem::exists(path))
            return path;
        return {};
    }
    // The credits and their mask as the build made them, opened with the pool running;
    // the test is skipped when the build made no videos.
    void OpenCredits(CWebMTranslucentVideo& video)
    {
        const std::string colour = Demo("video/credits/credits.webm");
        const std::string mask = Demo("video/credits/credits_mask.webm");
        if (colour.empty() || mask.empty())
            GTEST_SKIP() << "the demo videos were not made (no ffmpeg)";
        StartPool();
        ASSERT_TRUE(video.Open(colour.c_str(), mask.c_str()));
    }
};

TEST_F(DemoVideoTest, CreditsWithTheirMaskPlayOnThePool)
{
    CWebMTranslucentVideo video;
    OpenCredits(video);
    if (IsSkipped() || HasFatalFailure())
        return;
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

// The credits' lines show only where the credits' box does: wherever the mask leaves the
// frame less than opaque (its margin and soft edge), nothing of their light text is seen
// from the end of the fade-in to the end, as the lines rise through the box.
TEST_F(DemoVideoTest, TheCreditsLinesStayInsideTheirBox)
{
    CWebMTranslucentVideo video;
    OpenCredits(video);
    if (IsSkipped() || HasFatalFailure())
        return;
    const int width = video.GetWidth();
    const int height = video.GetHeight();
    int checked = 0;
    for (int ms = 0; !video.IsEnded(); ms += 100) {
        Step(100);
        video.Update();
        video.Synchronise();
        if (ms < 1600)
            continue; // the whole box fades in over the first 1.5 s
        const uint8_t* pixels = video.GetFrameBuffer();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = pixels + (y * width + x) * 4;
                const bool light = p[0] > 160 && p[1] > 160 && p[2] > 160;
                ASSERT_FALSE(p[3] < 240 && light) << "light at " << x << ", " << y << " after " << ms << " ms, alpha "
                                                  << int(p[3]);
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 80);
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
