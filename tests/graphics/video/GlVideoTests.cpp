#include "VideoTestSupport.h"

#include "graphics/video/TheoraVideo.h"
#include "graphics/video/VideoFactory.h"
#include "graphics/video/WebMVideo.h"
#include "tests/support/TestPaths.h"

#include <memory>

// Translucent videos drawn through OpenGL over a background and read back: where the
// mask is dark the background shows, where it is bright the video does.
namespace kt::graphics::test {
namespace {

class GlVideoTest : public GlRendererTest {
protected:
    void SetUp() override
    {
        if (!*kt::test::VideoFixtureDir())
            GTEST_SKIP() << "no test videos (ffmpeg missing at build time)";
    }
    // The video at 8x scale (512 x 384) over red, read back; the mask's luma is 4 x (column).
    void DrawOverRed(CVideo& video)
    {
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->FillQuad(core::CQuad(0, 0, 1024, 768), core::CColor(colours::Red));
        Renderer->SetBlendMode(BlendNormal);
        video.Draw(*Renderer, 0, 0, 512, 384);
        Renderer->EndFrame();
        Read();
    }
    void ExpectMaskedByColumn(int frame)
    {
        const uint32_t grey = 0xFF000000u | uint32_t(FrameGrey(frame)) * 0x010101u;
        // Column 2 of the video: mask 8, alpha 0. Column 62: mask 248, alpha 255.
        EXPECT_TRUE(ColourNear(Pixel(2 * 8 + 4, 100), colours::Red, 4));
        EXPECT_TRUE(ColourNear(Pixel(62 * 8 + 4, 100), grey, 6));
        // Column 30: mask 120, alpha 121 of 255: half way.
        const uint32_t mixed = Pixel(30 * 8 + 4, 100);
        EXPECT_GT((mixed >> 16) & 0xFF, uint32_t(FrameGrey(frame)) + 20);
        EXPECT_LT((mixed >> 16) & 0xFF, 235u);
        // Outside the video: the background.
        EXPECT_EQ(Pixel(700, 500), colours::Red);
    }
};

TEST_F(GlVideoTest, TranslucentWebMShowsTheBackgroundWhereTheMaskIsDark)
{
    Open(1024, 768);
    std::unique_ptr<CVideo> video(
        CreateTranslucentVideo(VideoFixture("frames.webm").c_str(), VideoFixture("mask.webm").c_str()));
    ASSERT_EQ(video->GetLength(), 1000u);
    video->Seek(450);
    DrawOverRed(*video);
    ExpectMaskedByColumn(4);
}

TEST_F(GlVideoTest, TranslucentTheoraShowsTheBackgroundWhereTheMaskIsDark)
{
    Open(1024, 768);
    std::unique_ptr<CVideo> video(
        CreateTranslucentVideo(VideoFixture("frames.ogv").c_str(), VideoFixture("mask.ogv").c_str()));
    ASSERT_EQ(video->GetLength(), 1000u);
    video->Seek(250);
    DrawOverRed(*video);
    ExpectMaskedByColumn(2);
}

} // namespace
} // namespace kt::graphics::test
