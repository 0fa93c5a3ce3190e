/*
 * Drives the Theora players on the null device and checks which picture they show for a given
 * time. A test moves the clock with Step, lets Update take the new position over, and calls Draw,
 * which does the decoding; Seek decodes by itself. Results are read either from the texture or
 * from the player's frame buffer, and since each test frame has a grey of its own, one pixel is
 * enough to tell its number. The stream's packet count shows whether a call decoded anything. The
 * later tests feed the players cut, padded and damaged files.
 */
#include "VideoTestSupport.h"

#include "graphics/video/TheoraVideo.h"

#include <fstream>
#include <vector>

namespace kt::graphics::test {
namespace {

using TheoraVideoTest = VideoTest;

// A file that cannot be opened gives an empty string, not an error, so a missing fixture shows up
// only in the checks that follow.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The frame the texture shows, from its first pixel.
int TextureFrame(const CVideo& video)
{
    CImage image = video.GetImage();
    if (!image.GetTexture())
        return -1;
    // The pixels have to be brought back from the device before GetPixel has anything to look at,
    // and the copy is given up only after the value has been used.
    image.PrepareReadback();
    image.ReadPixels();
    const uint32_t* pixel = image.GetPixel(0, 0, -1);
    // The shift takes the green byte; any colour channel would do, as the frames are grey. Frame 3
    // has grey 69, and 69 / 23.28 = 2.96 rounds to 3.
    const int frame = pixel ? FrameOfGrey(int((*pixel >> 8) & 0xFF)) : -1;
    image.FreeCpuCopy();
    return frame;
}

TEST_F(TheoraVideoTest, DrawingDecodesUpToThePosition)
{
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.ogv").c_str()));
    EXPECT_EQ(video.GetLength(), 1000u);
    EXPECT_EQ(video.GetWidth(), 64);
    EXPECT_EQ(video.GetHeight(), 48);
    EXPECT_EQ(TextureFrame(video), 0);
    // The steps add up to positions 16, 110, 160, 310, 710 and 960, so the table covers staying in
    // a picture, moving to the next and passing several by.
    const struct {
        int Step;
        int Frame;
    } steps[] = {{16, 0}, {94, 1}, {50, 1}, {150, 3}, {400, 7}, {250, 9}};
    for (const auto& s : steps) {
        Step(s.Step);
        // Updating alone decodes nothing.
        const uint64_t packets = video.GetStream().GetPacketCount();
        video.Update();
        EXPECT_EQ(video.GetStream().GetPacketCount(), packets);
        video.Draw(*Renderer, 0, 0);
        EXPECT_EQ(TextureFrame(video), s.Frame) << "at " << video.GetPosition();
        EXPECT_EQ(ShownFrame(video.GetFrameBuffer()), s.Frame);
    }
}

// A picture shows from its start to the start of the next, never from its end.
TEST_F(TheoraVideoTest, EachPictureShowsFromItsStartTime)
{
    CTheoraOpaqueVideo opaque;
    ASSERT_TRUE(opaque.Open(VideoFixture("frames.ogv").c_str()));
    CTheoraTranslucentVideo translucent;
    ASSERT_TRUE(translucent.Open(VideoFixture("frames.ogv").c_str(), VideoFixture("mask.ogv").c_str()));
    // Drawn on: the first and the last millisecond of every picture.
    int position = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // With pictures 100 ms apart, frame 3 is tried at 300 and 399. The clock moves by
        // differences, so the steps alternate between 99 and 1 after a first step of 0.
        for (const int at : {frame * 100, frame * 100 + 99}) {
            Step(at - position);
            position = at;
            opaque.Update();
            translucent.Update();
            opaque.Draw(*Renderer, 0, 0);
            translucent.Draw(*Renderer, 0, 0);
            EXPECT_EQ(ShownFrame(opaque.GetFrameBuffer()), frame) << "opaque at " << at;
            EXPECT_EQ(ShownFrame(translucent.GetFrameBuffer()), frame) << "translucent at " << at;
            // The stream's frame time is the start of the picture shown, so it stays 300 at both
            // 300 and 399.
            EXPECT_EQ(opaque.GetStream().GetFrameTime(), frame * 100);
        }
    }
    // Seeks to a start, forwards and backwards.
    for (const int frame : {3, 8, 2, 5}) {
        // Playback stands at 999 here, so the seeks run back to 300, on to 800, back to 200 and on
        // to 500. The frame buffer is checked without a Draw between, so Seek itself must leave
        // the right picture there.
        opaque.Seek(uint32_t(frame * 100));
        translucent.Seek(uint32_t(frame * 100));
        EXPECT_EQ(ShownFrame(opaque.GetFrameBuffer()), frame) << "opaque seek to " << frame * 100;
        EXPECT_EQ(ShownFrame(translucent.GetFrameBuffer()), frame) << "translucent seek to " << frame * 100;
    }
}

TEST_F(TheoraVideoTest, SeekingForwardBackwardAndToThePositionItself)
{
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.ogv").c_str()));
    video.Seek(720);
    EXPECT_EQ(TextureFrame(video), 7);
    const uint64_t packets = video.GetStream().GetPacketCount();
    // A seek to the current position must not restart the stream: the packet count stays as it
    // was.
    video.Seek(720);
    EXPECT_EQ(video.GetStream().GetPacketCount(), packets);
    video.Seek(260);
    EXPECT_EQ(video.GetPosition(), 260u);
    EXPECT_EQ(TextureFrame(video), 2);
    // A target past the length of 1000 is ignored rather than clamped, so the position of the seek
    // before it remains.
    video.Seek(5000);
    EXPECT_EQ(video.GetPosition(), 260u);
}

TEST_F(TheoraVideoTest, APausedPlayerDecodesNothingWhenDrawn)
{
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.ogv").c_str()));
    video.Pause();
    Step(500);
    video.Update();
    const uint64_t packets = video.GetStream().GetPacketCount();
    // The clock has moved by 500 ms, but the paused player keeps position 0, so drawing finds no
    // later picture to decode.
    video.Draw(*Renderer, 0, 0, 32, 24);
    EXPECT_EQ(video.GetStream().GetPacketCount(), packets);
    EXPECT_EQ(video.GetPosition(), 0u);
    video.Resume();
    // One pause and two resumes leave the balance at minus one, and any balance other than zero
    // counts as paused.
    video.Resume();
    EXPECT_TRUE(video.IsPaused());
}

TEST_F(TheoraVideoTest, LoopingSeeksBackToTheRemainder)
{
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.ogv").c_str()));
    video.SetLoop(true);
    Step(950);
    video.Update();
    video.Draw(*Renderer, 0, 0);
    EXPECT_EQ(TextureFrame(video), 9);
    // 950 + 200 = 1150 is 150 past the length of 1000. The player has to go back in the stream to
    // show frame 1, as it has already decoded frame 9.
    Step(200);
    video.Update();
    video.Draw(*Renderer, 0, 0);
    EXPECT_EQ(video.GetPosition(), 150u);
    EXPECT_EQ(TextureFrame(video), 1);
}

TEST_F(TheoraVideoTest, DurationComesFromTheLastPagesAndSmallFilesAreSearchedWhole)
{
    // Under 4 KiB: the search must not read before the start of the data.
    ASSERT_LT(ReadText(VideoFixture("frames.ogv")).size(), 4096u);
    CTheoraOpaqueVideo small;
    ASSERT_TRUE(small.Open(VideoFixture("frames.ogv").c_str()));
    EXPECT_EQ(small.GetLength(), 1000u);
    CTheoraOpaqueVideo longer;
    ASSERT_TRUE(longer.Open(VideoFixture("long.ogv").c_str()));
    EXPECT_EQ(longer.GetLength(), 6000u);
    EXPECT_EQ(longer.GetWidth(), 160);
}

TEST_F(TheoraVideoTest, NoVideoPageNearTheEndGivesNoDurationAndLoopingNeverWraps)
{
    kt::test::CTempFolder folder("kt_theora");
    std::string bytes = ReadText(VideoFixture("frames.ogv"));
    // The filler holds no Ogg page and puts the real pages more than 70 KiB before the end of the
    // file, out of reach of the search for the length.
    bytes.append(70 * 1024, '\x5A');
    const std::string path = (folder.Path() / "tail.ogv").string();
    kt::test::WriteDiskFile(path, bytes);
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(path.c_str()));
    EXPECT_EQ(video.GetLength(), 0u);
    video.SetLoop(true);
    Step(1500);
    video.Update();
    video.Draw(*Renderer, 0, 0);
    // With a length of 0 there is nothing to wrap by, so the position runs on past the last
    // picture, which stays on show.
    EXPECT_EQ(video.GetPosition(), 1500u);
    EXPECT_EQ(TextureFrame(video), 9);
}

TEST_F(TheoraVideoTest, TranslucentAlphaFollowsTheMaskAndSizesMustMatch)
{
    CTheoraTranslucentVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.ogv").c_str(), VideoFixture("mask.ogv").c_str()));
    EXPECT_EQ(video.GetLength(), 1000u);
    Step(450);
    video.Update();
    video.Draw(*Renderer, 0, 0);
    const uint8_t* frame = video.GetFrameBuffer();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ShownFrame(frame), 4);
    for (int x = 0; x < 64; x += 9) {
        const int mask = x * 4;
        // Mask luma 16 to 235 is stretched to alpha 0 to 255, with both ends clamped. Column 27
        // has mask 108, so (108 - 16) * 255 / 219 = 107; column 63 has mask 252 and gives 255. The
        // tolerance of 8 allows for lossy coding.
        const int expected = mask <= 16 ? 0 : mask >= 235 ? 255 : (mask - 16) * 255 / 219;
        EXPECT_NEAR(frame[(20 * 64 + x) * 4 + 3], expected, 8) << "column " << x;
    }
    video.Seek(150);
    EXPECT_EQ(ShownFrame(video.GetFrameBuffer()), 1);

    CLogCapture log;
    CTheoraTranslucentVideo mismatched;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(mismatched.Open(VideoFixture("frames.ogv").c_str(), VideoFixture("small.ogv").c_str()));
    // The size message goes to standard output as well as to the log, and both are checked.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("has diffrent width or height"), std::string::npos);
    EXPECT_FALSE(mismatched.IsOpen());
    EXPECT_TRUE(log.Contains("has diffrent width or height"));
}

TEST_F(TheoraVideoTest, BadFilesFailToOpen)
{
    kt::test::CTempFolder folder("kt_theora");
    const std::string good = ReadText(VideoFixture("frames.ogv"));
    CLogCapture log;
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"empty.ogv", ""},
        {"tiny.ogv", "Og"},
        {"headers_cut.ogv", good.substr(0, 200)},
        {"webm.ogv", ReadText(VideoFixture("frames.webm"))},
        {"noise.ogv", std::string(5000, '\x37')},
    };
    for (const auto& c : cases) {
        const std::string path = (folder.Path() / c.Name).string();
        kt::test::WriteDiskFile(path, c.Bytes);
        CTheoraOpaqueVideo video;
        EXPECT_FALSE(video.Open(path.c_str())) << c.Name;
        // A player whose Open failed must still accept Update and Draw, because its owner may go
        // on calling them.
        video.Update();
        video.Draw(*Renderer, 0, 0);
        EXPECT_EQ(video.GetLength(), 0u);
    }
    EXPECT_TRUE(log.Contains("No usable Theora stream in"));
    EXPECT_TRUE(log.Contains("Cannot read video \"" + (folder.Path() / "empty.ogv").string() + "\": it is empty"));
    // Damaged picture data: decoding goes on without a crash.
    std::string damaged = good;
    for (size_t i = 1200; i < damaged.size(); i += 5)
        damaged[i] = char(damaged[i] ^ 0x3C);
    const std::string path = (folder.Path() / "damaged.ogv").string();
    kt::test::WriteDiskFile(path, damaged);
    CTheoraOpaqueVideo video;
    // Either outcome of Open is accepted. If it succeeds, the seeks forward and back push the
    // changed bytes through the decoder.
    if (video.Open(path.c_str())) {
        video.Seek(900);
        video.Seek(100);
    }
}

} // namespace
} // namespace kt::graphics::test
