/*
 * Checks the WebM players, the stream below them and the factory that picks a player by file name.
 * Here Update both moves the position and brings the texture up to date, so the tests step the
 * clock, call Update and read the texture back without drawing. Playback runs once on the main
 * thread and once with the thread pool, which has to be started before a player is created for
 * that player to use it. Block lists and decode counts from the stream tell what a call had to
 * decode. The last tests give the players missing, cut and damaged files and check what is
 * reported and how often.
 */
#include "VideoTestSupport.h"

#include "core/diag/UnreadableFiles.h"
#include "graphics/video/VideoFactory.h"
#include "graphics/video/YuvConversion.h"
#include "graphics/video/TheoraVideo.h"
#include "graphics/video/WebMVideo.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace kt::graphics::test {
namespace {

// The texture's pixels as the device holds them (0xAARRGGBB).
std::vector<uint32_t> TexturePixels(const CVideo& video)
{
    CImage image = video.GetImage();
    if (!image.GetTexture())
        return {};
    // The pixels are copied into the vector before the CPU copy is released, so the result
    // outlives both the image and the video. The range assumes rows that follow one another
    // without padding.
    image.PrepareReadback();
    image.ReadPixels();
    std::vector<uint32_t> pixels(image.GetTexture()->GetCpuCopy(),
                                 image.GetTexture()->GetCpuCopy() + size_t(image.GetWidth()) * image.GetHeight());
    image.FreeCpuCopy();
    return pixels;
}

// The frame the texture shows, from its first pixel.
int Shown(const CVideo& video)
{
    const std::vector<uint32_t> pixels = TexturePixels(video);
    // An empty vector means the player has no texture, which gives -1, a number no frame has.
    // Otherwise the green byte decides: frame 5 has grey 116, and 116 / 23.28 = 4.98 rounds to 5.
    return pixels.empty() ? -1 : FrameOfGrey(int((pixels[0] >> 8) & 0xFF));
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // A file that cannot be opened yields an empty vector; the tests that depend on the contents
    // check the size first.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Playback with and without the thread pool must look the same.
class WebMPlaybackTest : public VideoTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        // The pool must run before the test body creates its players. VideoTest::TearDown stops
        // and destroys it again.
        if (GetParam())
            StartPool();
    }
};

TEST_P(WebMPlaybackTest, ShowsTheFrameThatHoldsThePosition)
{
    CWebMOpaqueVideo video;
    // The choice between pool and main thread is already made when the player is constructed,
    // before any file is open.
    ASSERT_EQ(video.UsesPool(), GetParam());
    ASSERT_TRUE(video.Open(VideoFixture("frames.webm").c_str()));
    EXPECT_EQ(video.GetLength(), 1000u);
    EXPECT_EQ(video.GetWidth(), 64);
    EXPECT_EQ(video.GetHeight(), 48);
    EXPECT_EQ(Shown(video), 0);
    // Frame steps of a 60 Hz game and longer ones that pass frames by.
    const struct {
        int Step;
        uint32_t Position;
        int Frame;
    } steps[] = {{16, 16, 0}, {84, 100, 1}, {50, 150, 1}, {17, 167, 1}, {133, 300, 3}, {350, 650, 6}, {300, 950, 9}};
    // Positions 100 and 300 fall exactly on the start of a picture and must already show it. The
    // step from 300 to 650 skips frames 4 and 5, which still have to be decoded on the way to 6.
    for (const auto& s : steps) {
        Step(s.Step);
        video.Update();
        EXPECT_EQ(video.GetPosition(), s.Position);
        EXPECT_EQ(Shown(video), s.Frame) << "at " << s.Position;
    }
    // Without looping the last frame stays and the player is ended.
    Step(100);
    video.Update();
    EXPECT_TRUE(video.IsEnded());
    EXPECT_EQ(Shown(video), 9);
}

TEST_P(WebMPlaybackTest, LoopingWrapsByTheRemainder)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.webm").c_str()));
    video.SetLoop(true);
    Step(950);
    video.Update();
    EXPECT_EQ(Shown(video), 9);
    Step(100);
    video.Update();
    // 950 + 100 = 1050 wraps to 50, in frame 0. The next step of 230 leads to 280, in frame 2,
    // which shows that decoding goes on normally after the wrap.
    EXPECT_EQ(video.GetPosition(), 50u);
    EXPECT_EQ(Shown(video), 0);
    EXPECT_FALSE(video.IsEnded());
    Step(230);
    video.Update();
    EXPECT_EQ(Shown(video), 2);
}

// Both WebM players reaching exactly their end time: a looping one is back at its start
// showing the first frame, any other has ended.
TEST_P(WebMPlaybackTest, AtTheExactEndALoopWrapsAndAnythingElseEnds)
{
    for (const bool loop : {true, false}) {
        // New players are made in each round while the clock runs on, so their positions must
        // count from their own opening and not from the clock's start.
        CWebMOpaqueVideo opaque;
        CWebMTranslucentVideo translucent;
        ASSERT_TRUE(opaque.Open(VideoFixture("frames.webm").c_str()));
        ASSERT_TRUE(translucent.Open(VideoFixture("frames.webm").c_str(), VideoFixture("mask.webm").c_str()));
        opaque.SetLoop(loop);
        translucent.SetLoop(loop);
        // One step lands exactly on the length. The end belongs to the next round and not to the
        // last frame: a looping player is left with a remainder of 0.
        Step(1000);
        opaque.Update();
        translucent.Update();
        EXPECT_EQ(opaque.IsEnded(), !loop) << "loop " << loop;
        EXPECT_EQ(translucent.IsEnded(), !loop) << "loop " << loop;
        if (loop) {
            EXPECT_EQ(opaque.GetPosition(), 0u);
            EXPECT_EQ(translucent.GetPosition(), 0u);
            EXPECT_EQ(Shown(opaque), 0);
            EXPECT_EQ(Shown(translucent), 0);
        }
    }
}

TEST_P(WebMPlaybackTest, PlaysAt60HzFrameByFrameWithoutFallingBehind)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.webm").c_str()));
    // 59 steps of 16 ms reach 944, still inside the last frame, so the end is not touched. At 96
    // the picture must be frame 0 and at 112 frame 1; the first late picture stops the test.
    for (int frame = 1; frame <= 59; ++frame) {
        Step(16);
        video.Update();
        ASSERT_EQ(Shown(video), int(video.GetPosition() / 100)) << "at " << video.GetPosition();
    }
}

TEST_P(WebMPlaybackTest, TranslucentAlphaFollowsTheMask)
{
    CWebMTranslucentVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.webm").c_str(), VideoFixture("mask.webm").c_str()));
    EXPECT_EQ(video.UsesPool(), GetParam());
    Step(350);
    video.Update();
    const std::vector<uint32_t> texture = TexturePixels(video);
    ASSERT_EQ(texture.size(), 64u * 48u);
    EXPECT_EQ(FrameOfGrey(int((texture[0] >> 8) & 0xFF)), 3);
    for (int x = 0; x < 64; x += 7) {
        const int mask = x * 4;
        // Alpha is the mask's luma range 16 to 235 stretched to 0 to 255. Column 28 has mask 112,
        // so (112 - 16) * 255 / 219 = 111. Columns 0 and 63 check the clamped ends.
        const int expected = mask <= 16 ? 0 : mask >= 235 ? 255 : (mask - 16) * 255 / 219;
        const uint32_t pixel = texture[10 * 64 + x];
        EXPECT_NEAR(int(pixel >> 24), expected, 6) << "column " << x;
        // The colour must stay the plain grey of frame 3, which is 69, in every tested column: the
        // mask goes into alpha alone and does not darken the picture.
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), FrameGrey(3), 3);
    }
}

// Each WebMPlaybackTest runs twice, and the suffix tells in a failure report which way of decoding
// went wrong.
INSTANTIATE_TEST_SUITE_P(Pool, WebMPlaybackTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnThePool" : "OnTheMainThread";
                         });

// Colour and mask videos out of step: the pool decodes ahead only the stream that is
// behind, and whatever it left must still be decoded before the picture is drawn.
struct STranslucentPair {
    const char* Colour;
    // The step limits how many frames can be told apart between luma 16 and 235: 20 reaches frame
    // number 10, 14 reaches 15 and 8 reaches 27. It must match the luma the file was made with, or
    // the frame numbers come out wrong.
    int ColourLumaStep; // luma 16 + step x N in frame N
    const char* Mask;
    int MaskLumaStep;
};

// GoogleTest finds this through the namespace of the type and uses it to name the pair in failure
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const STranslucentPair& pair, std::ostream* out) { *out << pair.Colour << " under " << pair.Mask; }

// The pool is not started in a SetUp here because the test needs one player created without it and
// one with it.
class WebMTranslucentPairTest : public VideoTest, public ::testing::WithParamInterface<STranslucentPair> {};

// The block shown at a time: the last one starting at or before it (the last of all once
// a shorter stream has ended).
int BlockAt(const std::vector<SWebMBlock>& blocks, int64_t time)
{
    // Blocks are expected in order of time. With blocks at 0, 100 and 200, time 150 gives 1 and
    // time 900 gives 2. A time before the first block gives 0.
    int index = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].TimeMs <= time)
            index = int(i);
    }
    return index;
}

// Undoes the conversion to RGB: luma above 16 was multiplied by 1.164. Frame 5 with step 20 has
// green 116, and 116 / 1.164 / 20 = 4.98 rounds to 5.
int ColourFrame(uint32_t pixel, int lumaStep) { return int(std::lround(((pixel >> 8) & 0xFF) / 1.164 / lumaStep)); }
// The same for alpha, which was stretched by 255 / 219. Mask frame 5 with step 14 has luma 70
// above black and alpha 81, and 81 * 219 / 255 / 14 = 4.97 rounds to 5.
int MaskFrame(uint32_t pixel, int lumaStep) { return int(std::lround((pixel >> 24) * 219.0 / 255.0 / lumaStep)); }

TEST_P(WebMTranslucentPairTest, PlaysEveryFrameAlikeWithAndWithoutThePool)
{
    const STranslucentPair& pair = GetParam();
    const std::string colourFile = VideoFixture(pair.Colour);
    const std::string maskFile = VideoFixture(pair.Mask);
    // These two streams are opened only for their block times. They give the expected frame
    // numbers independently of both players.
    CWebMStream colour;
    CWebMStream mask;
    ASSERT_TRUE(colour.Open(colourFile.c_str()));
    ASSERT_TRUE(mask.Open(maskFile.c_str()));
    CWebMTranslucentVideo direct;
    ASSERT_FALSE(direct.UsesPool());
    ASSERT_TRUE(direct.Open(colourFile.c_str(), maskFile.c_str()));
    // The order matters: the first player is created and opened before the pool exists and decodes
    // directly, the second one after it.
    StartPool();
    CWebMTranslucentVideo pooled;
    ASSERT_TRUE(pooled.UsesPool());
    ASSERT_TRUE(pooled.Open(colourFile.c_str(), maskFile.c_str()));
    int lastColour = -1;
    while (!direct.IsEnded()) {
        const int64_t at = direct.GetPosition();
        const std::vector<uint32_t> expected = TexturePixels(direct);
        ASSERT_FALSE(expected.empty());
        // The whole texture is compared, not just the first pixel, so a mask or picture that is
        // only partly up to date is noticed too.
        ASSERT_TRUE(TexturePixels(pooled) == expected) << "at " << at << " the pool shows another picture";
        lastColour = ColourFrame(expected[0], pair.ColourLumaStep);
        EXPECT_EQ(lastColour, BlockAt(colour.GetBlocks(), at)) << "at " << at;
        EXPECT_EQ(MaskFrame(expected[0], pair.MaskLumaStep), BlockAt(mask.GetBlocks(), at)) << "at " << at;
        // A step of 7 ms is much shorter than a picture of either video, so no picture is passed
        // by, and the comparison falls at changing distances from the picture changes.
        Step(7);
        direct.Update();
        pooled.Update();
        ASSERT_EQ(pooled.IsEnded(), direct.IsEnded()) << "at " << at;
    }
    // Makes sure that the loop really went through to the last colour picture. If the player had
    // ended at once, lastColour would still be -1.
    EXPECT_EQ(lastColour, int(colour.GetBlocks().size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(Pairs, WebMTranslucentPairTest,
                         ::testing::Values(STranslucentPair{"frames.webm", 20, "mask_short.webm", 20},
                                           STranslucentPair{"frames25.webm", 8, "mask15.webm", 14}),
                         [](const ::testing::TestParamInfo<STranslucentPair>& info) {
                             // The names follow the order of the pairs above. A further pair needs
                             // a name of its own here, because GoogleTest demands unique names
                             // within a suite.
                             return info.index == 0 ? std::string("MaskEndsHalfWay")
                                                    : std::string("Mask15fpsUnderVideo25fps");
                         });

using WebMVideoTest = VideoTest;

// ffmpeg's VP8 decoder is exact, so its planes converted here must equal ours.
TEST_F(WebMVideoTest, FramesMatchAnotherDecoder)
{
    for (const char* name : {"frames", "odd"}) {
        const std::vector<uint8_t> reference = ReadBytes(VideoFixture(std::string(name) + ".yuv"));
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open(VideoFixture(std::string(name) + ".webm").c_str())) << name;
        const int width = video.GetWidth();
        const int height = video.GetHeight();
        // Chroma planes have half the width and height, rounded up so that an odd last column or
        // row keeps its colour: width 64 gives 32, width 33 gives 17.
        const int chromaWidth = (width + 1) / 2;
        const int chromaHeight = (height + 1) / 2;
        // One luma plane and two chroma planes lie one after another for each frame. At 64x48 that
        // is 3072 + 2 * 768 = 4608 bytes, so ten frames must make 46080.
        const size_t planes = size_t(width) * height + 2 * size_t(chromaWidth) * chromaHeight;
        ASSERT_EQ(reference.size(), planes * 10) << name;
        std::vector<uint8_t> expected(size_t(width) * height * 4, 0xFF);
        for (int frame = 0; frame < 10; ++frame) {
            const uint8_t* y = reference.data() + planes * frame;
            const uint8_t* u = y + size_t(width) * height;
            const uint8_t* v = u + size_t(chromaWidth) * chromaHeight;
            ConvertYuvToRgbaImpl(expected.data(), width, height, width, chromaWidth, chromaWidth, y, u, v);
            // The target is the middle of the frame, 350 for frame 3, so that this test does not
            // depend on how exact start times are treated.
            video.Seek(uint32_t(frame * 100 + 50));
            ASSERT_EQ(std::memcmp(video.GetFrameBuffer(), expected.data(), expected.size()), 0)
                << name << " frame " << frame;
        }
    }
}

TEST_F(WebMVideoTest, SeekingDecodesOnlyWhatTheTargetNeeds)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.webm").c_str()));
    const CWebMStream& stream = video.GetStream();
    video.Seek(520);
    EXPECT_EQ(ShownFrame(video.GetFrameBuffer()), 5);
    // Inside the frame shown: nothing to decode.
    const uint64_t before = stream.GetDecodeCount();
    video.Seek(560);
    EXPECT_EQ(stream.GetDecodeCount(), before);
    EXPECT_EQ(ShownFrame(video.GetFrameBuffer()), 5);
    // Forward within a key-frame group: only the frames after the one shown.
    video.Seek(730);
    // Frame 5 is already decoded, so 6 and 7 are the two added.
    EXPECT_EQ(stream.GetDecodeCount(), before + 2);
    EXPECT_EQ(ShownFrame(video.GetFrameBuffer()), 7);
    // Backwards: from the key frame at 400 through the target.
    video.Seek(650);
    // A VP8 frame between key frames builds on the one before it, so frame 6 cannot be decoded
    // alone once 7 has been: frames 4, 5 and 6 are decoded again, three in all.
    EXPECT_EQ(stream.GetDecodeCount(), before + 2 + 3);
    EXPECT_EQ(ShownFrame(video.GetFrameBuffer()), 6);
    // At or past the end: ignored.
    video.Seek(1000);
    EXPECT_EQ(video.GetPosition(), 650u);
}

TEST_F(WebMVideoTest, PausesNestAndResumeHasNoLowerBound)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.webm").c_str()));
    // Pauses behave like a count in which only zero means running. Resuming a player that was not
    // paused brings it to minus one, and the Pause further down brings it back to zero.
    video.Resume();
    EXPECT_TRUE(video.IsPaused());
    Step(250);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 0u);
    video.Pause();
    EXPECT_FALSE(video.IsPaused());
    video.Pause();
    Step(250);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 0u);
    video.Resume();
    // The 250 ms that passed during the pause are lost and not caught up on: after this step the
    // position is 250, not 500.
    Step(250);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 250u);
}

TEST_F(WebMVideoTest, AFileWithoutADurationEndsAfterItsLastFrameAndLoops)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("noduration.webm").c_str()));
    // The last frame starts at 900, and another 100 ms must be granted to it; a length of 900
    // would cut it off and make the loop below wrap too early.
    EXPECT_EQ(video.GetLength(), 1000u);
    video.SetLoop(true);
    Step(950);
    video.Update();
    EXPECT_EQ(ShownFrame(video.GetFrameBuffer()), 9);
    Step(200);
    video.Update();
    EXPECT_EQ(video.GetPosition(), 150u);
    EXPECT_EQ(ShownFrame(video.GetFrameBuffer()), 1);
}

TEST_F(WebMVideoTest, ColourAndMaskOfDifferentSizesFailWithTheSizeMessage)
{
    CLogCapture log;
    CWebMTranslucentVideo video;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(video.Open(VideoFixture("frames.webm").c_str(), VideoFixture("small.webm").c_str()));
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string expected = "Video \"" + VideoFixture("frames.webm") + "\" and alpha video \"" +
                                 VideoFixture("small.webm") + "\" has diffrent width or height\n";
    // Compared as a whole and not searched for, so any further output during Open fails the test
    // as well.
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(log.Contains("has diffrent width or height"));
    // The colour file on its own was fine, yet the failed pair must leave nothing half open: no
    // length and no texture.
    EXPECT_FALSE(video.IsOpen());
    EXPECT_EQ(video.GetLength(), 0u);
    EXPECT_EQ(video.GetTexture(), nullptr);
}

TEST_F(WebMVideoTest, ClosingReleasesTheTextureAndReopeningWorks)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("frames.webm").c_str()));
    ASSERT_NE(video.GetTexture(), nullptr);
    const size_t textures = CTextureManager::Instance().GetTextureCount();
    // Opened again without a Close before it. The texture count must not grow, so the old texture
    // has to go when the new one comes.
    ASSERT_TRUE(video.Open(VideoFixture("small.webm").c_str()));
    EXPECT_EQ(video.GetWidth(), 32);
    EXPECT_EQ(CTextureManager::Instance().GetTextureCount(), textures);
    video.Close();
    EXPECT_EQ(video.GetTexture(), nullptr);
    EXPECT_EQ(CTextureManager::Instance().GetTextureCount(), textures - 1);
    EXPECT_EQ(video.GetWidth(), 0);
    // Closing a player that is already closed must do no harm.
    video.Close();
}

TEST_F(WebMVideoTest, PlayersDestroyedWhileDecodingAheadWaitForTheirTask)
{
    StartPool();
    // Whether the task is still queued, running or done when the players go depends on timing;
    // repeating it makes it likelier that several of these cases occur.
    for (int i = 0; i < 20; ++i) {
        auto opaque = std::make_unique<CWebMOpaqueVideo>();
        auto translucent = std::make_unique<CWebMTranslucentVideo>();
        ASSERT_TRUE(opaque->Open(VideoFixture("frames.webm").c_str()));
        ASSERT_TRUE(translucent->Open(VideoFixture("frames.webm").c_str(), VideoFixture("mask.webm").c_str()));
        // 120 ms leads into frame 1, so both players have a new picture to show and a reason to
        // decode ahead.
        Step(120);
        opaque->Update();
        translucent->Update();
        // A task is queued or running now; the players go anyway.
    }
}

TEST_F(WebMVideoTest, BadFilesFailToOpenWithAReason)
{
    kt::test::CTempFolder folder("kt_webm");
    const std::vector<uint8_t> good = ReadBytes(VideoFixture("frames.webm"));
    ASSERT_GT(good.size(), 200u);
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        kt::test::WriteDiskFile(folder.Path() / name, std::string(bytes.begin(), bytes.end()));
        return (folder.Path() / name).string();
    };
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 120);
    std::vector<uint8_t> garbage(4000);
    // A fixed formula gives the bytes 11, 48, 85 and so on, so a failure can be repeated, which
    // random bytes would not allow.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t(i * 37 + 11);
    // Frame data overwritten: the decoder refuses frames, playback carries on.
    std::vector<uint8_t> damaged = good;
    for (size_t i = good.size() / 2; i < good.size(); i += 3)
        damaged[i] ^= 0x5A;
    CLogCapture log;
    const std::string missing = (folder.Path() / "missing.webm").string();
    for (const std::string& path : {write("truncated.webm", truncated), write("garbage.webm", garbage), missing}) {
        CWebMOpaqueVideo video;
        EXPECT_FALSE(video.Open(path.c_str())) << path;
        EXPECT_EQ(video.GetTexture(), nullptr);
        // Updating and seeking must be harmless on a player that failed to open, and must not give
        // it a length.
        video.Update();
        video.Seek(10);
        EXPECT_EQ(video.GetLength(), 0u);
    }
    EXPECT_TRUE(log.Contains("Cannot open video \"" + missing + "\""));
    CWebMOpaqueVideo video;
    if (video.Open(write("damaged.webm", damaged).c_str())) {
        // Twelve steps of 100 ms go past the length of 1000, so every damaged frame comes up for
        // decoding. Whether the file opens at all is left open.
        for (int i = 0; i < 12; ++i) {
            Step(100);
            video.Update();
        }
    }
}

// A download stopped half way: the parser meets the end of the file, and the blocks read
// whole until then are played.
TEST_F(WebMVideoTest, AFileCutShortPlaysTheFramesItHoldsWhole)
{
    kt::test::CTempFolder folder("kt_webm");
    const std::vector<uint8_t> good = ReadBytes(VideoFixture("frames.webm"));
    CWebMStream whole;
    ASSERT_TRUE(whole.Open(VideoFixture("frames.webm").c_str()));
    // The block positions of the whole file tell where to cut, so the cuts fall in the intended
    // frame however the encoder sized its output.
    const std::vector<SWebMBlock> blocks = whole.GetBlocks();
    ASSERT_EQ(blocks.size(), 10u);
    const auto cutAt = [&](const std::string& name, uint64_t size) {
        kt::test::WriteDiskFile(folder.Path() / name, std::string(good.begin(), good.begin() + long(size)));
        return (folder.Path() / name).string();
    };

    CLogCapture log;
    CWebMOpaqueVideo video;
    // The cut goes through the middle of the seventh block. Blocks 0 to 5 are whole, which makes
    // the six frames expected below.
    const std::string cut = cutAt("cut.webm", blocks[6].Position + blocks[6].Size / 2);
    ASSERT_TRUE(video.Open(cut.c_str()));
    EXPECT_TRUE(log.Contains("A video cannot be played whole: " + cut + " is cut short."));
    EXPECT_EQ(video.GetStream().GetBlocks().size(), 6u);
    for (int frame = 0; frame < 6; ++frame) {
        // The first step of 50 moves to the middle of frame 0, and the further ones of 100 keep to
        // the middle: 150, 250 and so on up to 550.
        Step(frame == 0 ? 50 : 100);
        video.Update();
        EXPECT_EQ(Shown(video), frame) << "at " << video.GetPosition();
    }

    // Headers and part of the first frame: nothing to play.
    CWebMOpaqueVideo empty;
    // One byte of the first block is left, so the headers can be read but there is no whole frame.
    const std::string headersOnly = cutAt("headers.webm", blocks[0].Position + 1);
    EXPECT_FALSE(empty.Open(headersOnly.c_str()));
    EXPECT_TRUE(log.Contains("A video cannot be played: " + headersOnly + " is cut short."));
}

TEST_F(WebMVideoTest, FactoryChoosesByNameAndReportsFailures)
{
    CLogCapture log;
    bool ok = false;
    std::unique_ptr<CVideo> webm(CreateOpaqueVideo(VideoFixture("frames.webm").c_str(), &ok));
    EXPECT_TRUE(ok);
    EXPECT_NE(dynamic_cast<CWebMOpaqueVideo*>(webm.get()), nullptr);
    EXPECT_EQ(webm->GetLength(), 1000u);

    // A name with .ogv in it is taken for Theora even though it ends in .webm.
    std::unique_ptr<CVideo> theora(CreateOpaqueVideo("no/such.ogv.webm", &ok));
    EXPECT_FALSE(ok);
    // The factory hands back a player even when loading fails. Callers learn of the failure
    // through the flag and can go on using the object without a null check.
    ASSERT_NE(theora, nullptr);
    EXPECT_NE(dynamic_cast<CTheoraOpaqueVideo*>(theora.get()), nullptr);
    EXPECT_TRUE(log.Contains("Can't load opaque Theora video: no/such.ogv.webm"));
    theora->Update();
    EXPECT_EQ(theora->GetLength(), 0u);

    std::unique_ptr<CVideo> failed(CreateOpaqueVideo("no/such.webm", &ok));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("Can't load opaque WebM video: no/such.webm"));
    // The flag is optional: without it the failure is simply not passed back.
    std::unique_ptr<CVideo> quiet(CreateOpaqueVideo("no/such.webm"));
    EXPECT_NE(quiet, nullptr);

    // The colour video's name alone decides the kind for a pair; the mask's ending plays no part,
    // as the reversed pair below confirms.
    std::unique_ptr<CVideo> pair(CreateTranslucentVideo("a.webm", "b.ogv", &ok));
    EXPECT_FALSE(ok);
    EXPECT_NE(dynamic_cast<CWebMTranslucentVideo*>(pair.get()), nullptr);
    EXPECT_TRUE(log.Contains("Can't load translucent WebM video: 'a.webm' and 'b.ogv'"));
    std::unique_ptr<CVideo> theoraPair(CreateTranslucentVideo("a.ogv", "b.webm", &ok));
    EXPECT_NE(dynamic_cast<CTheoraTranslucentVideo*>(theoraPair.get()), nullptr);
    EXPECT_TRUE(log.Contains("Can't load translucent Theora video: 'a.ogv' and 'b.webm'"));
}

// A video cut in half or empty, WebM or Theora, is told once however often it is opened:
// in the log and on standard error, naming the file and why, and the factory adds no box
// of its own. One cut in half plays the frames it holds whole.
TEST_F(WebMVideoTest, ADamagedVideoIsToldOnceWithWhy)
{
    // What has been told is remembered across tests in the same process, so it is cleared first
    // for the counts below to start from nothing.
    core::ForgetToldFiles();
    kt::test::CTempFolder folder("kt_video");
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        kt::test::WriteDiskFile(folder.Path() / name, std::string(bytes.begin(), bytes.end()));
        return (folder.Path() / name).string();
    };
    // The first part of a test video: past the headers and some frames at three quarters
    // of the small WebM and half the long Theora video, before the first frame at half the
    // small ones.
    const auto part = [](const std::string& fixture, int quarters) {
        std::vector<uint8_t> bytes = ReadBytes(VideoFixture(fixture));
        // Multiplied before dividing, since quarters / 4 alone would be 0 in whole numbers: 1000
        // bytes and 3 quarters give 750.
        bytes.resize(bytes.size() * size_t(quarters) / 4);
        return bytes;
    };
    const struct {
        std::string path;
        bool plays;
        std::string told;
    } cases[] = {
        {write("cut.webm", part("frames.webm", 3)), true, "A video cannot be played whole: %s is cut short."},
        {write("half.webm", part("frames.webm", 2)), false, "A video cannot be played: %s is cut short."},
        {write("empty.webm", {}), false, "A video cannot be played: %s is empty."},
        {write("text.webm", {'a', ' ', 'l', 'i', 'n', 'e', '\n'}), false,
         "A video cannot be played: %s is not a WebM video."},
        {write("cut.ogv", part("long.ogv", 2)), true, "A video cannot be played whole: %s is cut short."},
        {write("half.ogv", part("frames.ogv", 2)), false, "A video cannot be played: %s is cut short."},
        {write("empty.ogv", {}), false, "A video cannot be played: %s is empty."},
    };
    CLogCapture log;
    ::testing::internal::CaptureStderr();
    // The second round opens the same files again. They must play or fail just as before, but add
    // no further message.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            bool ok = false;
            std::unique_ptr<CVideo> video(CreateOpaqueVideo(c.path.c_str(), &ok));
            EXPECT_EQ(ok, c.plays) << c.path;
            EXPECT_EQ(video->GetLength() > 0, c.plays) << c.path;
        }
    }
    // Whole files say nothing.
    for (const char* whole : {"frames.webm", "frames.ogv"}) {
        bool ok = false;
        std::unique_ptr<CVideo> video(CreateOpaqueVideo(VideoFixture(whole).c_str(), &ok));
        EXPECT_TRUE(ok) << whole;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto count = [](const std::string& text, const std::string& needle) {
        size_t n = 0;
        // Moving on by one character and not by the needle's length counts overlapping matches
        // too.
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    };
    for (const auto& c : cases) {
        const size_t at = c.told.find("%s");
        // Puts the path in place of the two characters %s. The expected text cannot be complete in
        // the table, since the temporary folder is known only at run time.
        const std::string told = c.told.substr(0, at) + c.path + c.told.substr(at + 2);
        EXPECT_EQ(count(said, "Error: " + told), 1u) << said;
        EXPECT_EQ(count(log.Text(), told), 1u) << log.Text();
    }
    // One message for each of the seven damaged files over both rounds; an eighth would come from
    // a repeat or from one of the whole files.
    EXPECT_EQ(count(said, "A video"), 7u) << said;
    EXPECT_EQ(said.find("Can't load"), std::string::npos) << said;
}

} // namespace
} // namespace kt::graphics::test
