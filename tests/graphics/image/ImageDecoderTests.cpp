/*
 * Checks that PNG and JPEG data decode to 0xAARRGGBB pixels and that bad input is refused without
 * leaving a picture behind. Most tests build a file in memory with WritePng or WriteJpeg,
 * sometimes damage its bytes, and hand it to a decoder directly. The tests on JpegFileTest go
 * through the disk instead, using SaveJpeg, LoadImageFile and QueryImageFile. A refusal is judged
 * by the false result and, depending on the test, by an empty buffer, a log line or the reason
 * text.
 */
#include "graphics/image/ImageLib.h"
#include "graphics/image/JpegDecoder.h"
#include "graphics/image/JpegWriter.h"
#include "graphics/image/PngDecoder.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/image/ImageTestFiles.h"

namespace kt::misc::imagelib {
namespace {

using graphics::test::Bytes;
using graphics::test::ColourNear;
using graphics::test::JpegHeaderEnd;
using graphics::test::NoisyJpeg;
using graphics::test::SPngPicture;
using graphics::test::WriteJpeg;
using graphics::test::WritePng;

// Copies the pixels out so that a whole picture can be compared at once. The product is taken in
// size_t, so large sides do not overflow int.
std::vector<uint32_t> PixelsOf(const CImageBuffer& buffer)
{
    const uint32_t* pixels = buffer.GetPixels();
    return std::vector<uint32_t>(pixels, pixels + size_t(buffer.GetWidth()) * buffer.GetHeight());
}

// Every PNG kind comes out as 8-bit B, G, R, A, however it is stored.
TEST(PngDecoderTest, EveryKindOfPngDecodesToThirtyTwoBitPixels)
{
    struct SCase {
        const char* Name;
        SPngPicture Picture;
        std::vector<uint32_t> Expected;
    };
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // The 2-bit row 0x19 is 00 01 10 01, so it picks palette entries 0, 1, 2, 1. The 1-bit row
    // 0xA0 starts with 1, 0, 1: white, black, white. The transparency list is shorter than the
    // palette, and entry 2, which it does not cover, comes out opaque. Samples of 16 bits keep
    // their high byte: 0x1234 gives 0x12 and 0x0001 gives 0x00.
    const SCase cases[] = {
        {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {{255, 0, 0, 0, 128, 255}}}, {0xFFFF0000, 0xFF0080FF}},
        {"rgba", {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {{1, 2, 3, 4, 250, 251, 252, 0}}},
         {0x04010203, 0x00FAFBFC}},
        {"palette with transparency", {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0, 128}, {{0, 1, 2}}},
         {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
        {"2-bit palette", {4, 1, PNG_COLOR_TYPE_PALETTE, 2, false, palette, {}, {{0x19}}},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00}},
        {"1-bit grey", {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, {{0xA0}}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"grey with alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {{100, 50}}}, {0x32646464}},
        {"16-bit rgba", {2, 1, PNG_COLOR_TYPE_RGBA, 16, false, {}, {},
                         {{0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01, 0xFF, 0xEE, 1, 0, 2, 0, 3, 0, 4, 0}}},
         {0xFF12AB00, 0x04010203}},
        {"16-bit grey", {1, 2, PNG_COLOR_TYPE_GRAY, 16, false, {}, {}, {{0x80, 0x00}, {0xFF, 0xFF}}},
         {0xFF808080, 0xFFFFFFFF}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Bytes file = WritePng(c.Picture);
        CPNGDecoder decoder;
        CImageBuffer buffer;
        // An assertion rather than an expectation: after a failed decode there would be no pixels
        // to compare.
        ASSERT_TRUE(decoder.Decode(file.data(), uint32_t(file.size()), buffer));
        EXPECT_EQ(buffer.GetWidth(), c.Picture.Width);
        EXPECT_EQ(buffer.GetHeight(), c.Picture.Height);
        EXPECT_EQ(PixelsOf(buffer), c.Expected);
    }
}

TEST(PngDecoderTest, InterlacedPicturesFillEveryPixelOnce)
{
    for (int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        // A 9 x 7 picture is no multiple of the 8 x 8 interlace pattern, so some passes cover only
        // part of a pattern and their row lengths differ.
        const int w = 9, h = 7, bytes = depth / 8;
        SPngPicture picture{w, h, PNG_COLOR_TYPE_RGBA, depth, true, {}, {}, {}};
        std::vector<uint32_t> expected;
        for (int y = 0; y < h; ++y) {
            Bytes row;
            for (int x = 0; x < w; ++x) {
                // Red follows x and green follows y, so no two pixels are alike and one that is
                // misplaced or left unfilled shows up. The largest values, 8 x 20 = 160 and 6 x 30
                // = 180, still fit a byte.
                const uint8_t rgba[4] = {uint8_t(x * 20), uint8_t(y * 30), uint8_t(x + y), uint8_t(255 - x)};
                for (uint8_t v : rgba)
                    row.insert(row.end(), bytes, v); // 16-bit: the high byte repeated
                // Alpha is widened before the shift, because 255 << 24 does not fit a signed int.
                // Pixel (8, 6) is expected as 0xF7A0B40E.
                expected.push_back(uint32_t(rgba[3]) << 24 | rgba[0] << 16 | rgba[1] << 8 | rgba[2]);
            }
            picture.Rows.push_back(row);
        }
        const Bytes file = WritePng(picture);
        CPNGDecoder decoder;
        CImageBuffer buffer;
        ASSERT_TRUE(decoder.Decode(file.data(), uint32_t(file.size()), buffer));
        EXPECT_EQ(PixelsOf(buffer), expected);
    }
}

TEST(PngDecoderTest, DamagedFilesGiveFalseAndNoPixels)
{
    SPngPicture picture{16, 16, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, std::vector<Bytes>(16, Bytes(48, 7))};
    const Bytes file = WritePng(picture);
    Bytes badCrc = file;
    // The file ends with a 12-byte end chunk, and before it comes the 4-byte checksum of the image
    // data, so 20 bytes from the end is still data. The XOR is sure to change the byte while the
    // stored checksum stays as it was.
    badCrc[file.size() - 20] ^= 0x55; // inside the image data
    // One row is enough to go over the width limit while the file stays small.
    SPngPicture huge{9000, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {Bytes(9000, 1)}};
    const Bytes tooWide = WritePng(huge);
    // The text case has 12 bytes, more than the 8-byte PNG signature, so it fails on its content
    // and not for being too short. The empty case may pass a null pointer along with its zero
    // length.
    const struct {
        const char* Name;
        Bytes Data;
    } cases[] = {
        {"empty", {}},
        {"not a png", Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g', '!', 0, 0, 0, 0}},
        {"cut short", Bytes(file.begin(), file.begin() + file.size() / 2)},
        {"bad checksum", badCrc},
        {"wider than the limit", tooWide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CPNGDecoder decoder;
        CImageBuffer buffer;
        EXPECT_FALSE(decoder.Decode(c.Data.data(), uint32_t(c.Data.size()), buffer));
        EXPECT_EQ(buffer.GetPixels(), nullptr);
        EXPECT_EQ(buffer.GetWidth(), 0);
    }
    CPNGDecoder decoder;
    int width = 0, height = 0;
    EXPECT_TRUE(decoder.ReadHeader(file.data(), uint32_t(file.size()), width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    // Twenty bytes hold the signature (8), the header chunk's length and type (8) and the width
    // (4). The height is missing, so no size can be given.
    EXPECT_FALSE(decoder.ReadHeader(file.data(), 20, width, height));
}

TEST(PngDecoderTest, AChunkClaimingGigabytesIsRefusedAtItsHeader)
{
    // A text chunk right after the header whose length gained a bit: 2 GB claimed, a few
    // bytes there. It must fail at the length, not after allocating what it claims.
    SPngPicture picture{4, 4, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, std::vector<Bytes>(4, Bytes(4, 9))};
    Bytes file = WritePng(picture);
    // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and checksum
    // 4.
    const size_t afterHeader = 8 + 25;
    // The first four bytes are the length, high byte first: 0x7FFFFF00 is 2147483392, the number
    // the log line must quote. Only three bytes of content follow the name.
    const Bytes chunk{0x7F, 0xFF, 0xFF, 0x00, 't', 'E', 'X', 't', 'k', 0, 'v'};
    file.insert(file.begin() + afterHeader, chunk.begin(), chunk.end());
    graphics::test::CLogCapture log;
    CPNGDecoder decoder;
    CImageBuffer buffer;
    EXPECT_FALSE(decoder.Decode(file.data(), uint32_t(file.size()), buffer));
    EXPECT_TRUE(log.Contains("PNG: chunk tEXt claims 2147483392 bytes, ")) << log.Text();
    int width = 0, height = 0;
    // The header chunk itself is intact here, so reading the size also looks at the chunks after
    // it and fails on the false length.
    EXPECT_FALSE(decoder.ReadHeader(file.data(), uint32_t(file.size()), width, height));
}

// A picture above the limit says so with both sizes, not with libpng's "Invalid IHDR data";
// a damaged chunk's name is quoted with its unprintable bytes escaped.
TEST(PngDecoderTest, RefusalsSayWhatIsWrongInPrintableText)
{
    SPngPicture wide{20000, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {Bytes(20000, 1)}};
    // The height is patched in the finished file so that 20000 rows need not be written. It lies
    // at bytes 20 to 23, after the signature (8), length (4), type (4) and width (4), high byte
    // first: 0x4E20 is 20000. The chunk's checksum is not updated, so the size message must appear
    // in spite of the mismatch.
    Bytes file = WritePng(wide);
    // The same header claiming 20000 rows: only the header is read before the refusal.
    file[20] = 0x00;
    file[21] = 0x00;
    file[22] = 0x4E;
    file[23] = 0x20;
    graphics::test::CLogCapture log;
    CPNGDecoder decoder;
    CImageBuffer buffer;
    EXPECT_FALSE(decoder.Decode(file.data(), uint32_t(file.size()), buffer));
    EXPECT_TRUE(log.Contains("PNG: the picture is 20000 x 20000 pixels, larger than the limit of 8192 x 8192"))
        << log.Text();
    EXPECT_FALSE(log.Contains("Invalid IHDR"));

    SPngPicture small{4, 4, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, std::vector<Bytes>(4, Bytes(4, 9))};
    Bytes damaged = WritePng(small);
    // The same oversized length, but the chunk's name is a terminal control sequence. Written raw
    // to a log it could act on the console showing it, so the escape byte must appear as the text
    // \x1B.
    const Bytes chunk{0x7F, 0xFF, 0xFF, 0x00, 0x1B, '[', '2', 'J'};
    damaged.insert(damaged.begin() + 8 + 25, chunk.begin(), chunk.end());
    EXPECT_FALSE(decoder.Decode(damaged.data(), uint32_t(damaged.size()), buffer));
    EXPECT_TRUE(log.Contains("PNG: chunk \\x1B[2J claims 2147483392 bytes")) << log.Text();
    EXPECT_FALSE(log.Contains("\x1B"));
}

// 16 x 16 in four 8 x 8 quadrants of one colour each: JPEG keeps them within a little.
std::vector<uint32_t> Quadrants()
{
    // In reading order: top left, top right, bottom left, bottom right. JPEG codes blocks of 8 x
    // 8, so each block holds a single colour.
    const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFC08040};
    std::vector<uint32_t> pixels(256);
    // Pixel (12, 3) gives (3 / 8) * 2 + 12 / 8 = 1, the green quadrant. With alpha cleared here,
    // the opaque result after decoding must come from the decoder, not from the input.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = colours[(y / 8) * 2 + x / 8] & 0x00FFFFFF; // alpha is dropped
    }
    return pixels;
}

// Tests write to Here(name) and load by the bare name, so the file system has to be started on the
// fixture's folder. The base SetUp therefore runs before Start.
class JpegFileTest : public core::testing::FileSystemFixture {
protected:
    void SetUp() override
    {
        FileSystemFixture::SetUp();
        Start(nullptr);
    }
};

TEST_F(JpegFileTest, SaveJpegWritesWhatTheDecoderReadsBack)
{
    const std::vector<uint32_t> pixels = Quadrants();
    for (int quality : {100, 150, 60}) {
        SCOPED_TRACE(quality);
        const std::string name = "shot" + std::to_string(quality) + ".jpg";
        ASSERT_TRUE(SaveJpeg(core::Utf8ToWide(Here(name).string()), pixels.data(), 16, 16, quality));
        CImageBuffer buffer;
        ASSERT_TRUE(LoadImageFile(name.c_str(), buffer));
        ASSERT_EQ(buffer.GetWidth(), 16);
        // Lower quality loses more, so 60 is allowed a difference of 24 where 100 and 150 are
        // allowed 4.
        const int tolerance = quality >= 100 ? 4 : 24;
        // Positions 3 and 12 lie well inside their quadrants, away from the borders where
        // neighbouring colours can mix.
        for (int y : {3, 12}) {
            for (int x : {3, 12})
                EXPECT_TRUE(ColourNear(buffer.GetPixels()[y * 16 + x], pixels[y * 16 + x] | 0xFF000000, tolerance));
        }
    }
    // Above 100 the quality is 100: the same file.
    EXPECT_EQ(core::testing::ReadDiskFile(Here("shot100.jpg")), core::testing::ReadDiskFile(Here("shot150.jpg")));
    // A missing folder is not created, and a width of zero is refused: both give false.
    EXPECT_FALSE(SaveJpeg(core::Utf8ToWide(Here("no/such/folder/x.jpg").string()), pixels.data(), 16, 16, 90));
    EXPECT_FALSE(SaveJpeg(core::Utf8ToWide(Here("empty.jpg").string()), pixels.data(), 0, 16, 90));
}

TEST(JpegDecoderTest, GreyAndCmykPicturesBecomeRgb)
{
    struct SCase {
        const char* Name;
        int Components;
        bool Ycck;
        bool AdobeInverted;
        uint8_t Samples[4];
        uint32_t Expected;
    };
    // With inverted inks 255 means no ink and 0 full ink. So 255, 0, 0, 255 is full magenta and
    // yellow, which is red, and 255, 255, 255, 128 leaves each channel at 128, or 0x80. The last
    // row lists inks in the same order: magenta alone gives 0xFFFF00FF.
    const SCase cases[] = {
        {"grey", 1, false, false, {77}, 0xFF4D4D4D},
        {"rgb", 3, false, false, {200, 100, 50}, 0xFFC86432},
        // Adobe's CMYK files store the inks inverted: this is pure red.
        {"cmyk", 4, false, true, {255, 0, 0, 255}, 0xFFFF0000},
        {"cmyk half grey", 4, false, true, {255, 255, 255, 128}, 0xFF808080},
        {"ycck", 4, true, true, {255, 0, 255, 255}, 0xFFFF00FF},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // 64 pixels for the 8 x 8 picture, with the components of a pixel side by side. Only the
        // first Components entries of Samples are used.
        Bytes samples;
        for (int i = 0; i < 64; ++i)
            samples.insert(samples.end(), c.Samples, c.Samples + c.Components);
        const Bytes file = WriteJpeg(8, 8, c.Components, samples, c.Ycck);
        CJPEGDecoder decoder;
        CImageBuffer buffer;
        ASSERT_TRUE(decoder.Decode(file.data(), uint32_t(file.size()), buffer));
        ASSERT_EQ(buffer.GetWidth(), 8);
        // The picture is one flat colour, so little is lost and a tolerance of 3 is enough. The
        // assertion stops at the first wrong pixel instead of reporting all 64.
        for (uint32_t pixel : PixelsOf(buffer))
            ASSERT_TRUE(ColourNear(pixel, c.Expected, 3));
    }
}

TEST(JpegDecoderTest, ComponentsOfNoKnownColourSpaceAreRefusedWithALogLine)
{
    // Two components per pixel, 8 x 8 x 2 = 128 samples.
    const Bytes file = WriteJpeg(8, 8, 2, Bytes(128, 40));
    graphics::test::CLogCapture log;
    CJPEGDecoder decoder;
    CImageBuffer buffer;
    EXPECT_FALSE(decoder.Decode(file.data(), uint32_t(file.size()), buffer));
    EXPECT_EQ(buffer.GetPixels(), nullptr);
    EXPECT_TRUE(log.Contains("[imagelib][3]: JPEG: ")) << log.Text();
}

// A JPEG cut anywhere is refused as cut short, as a PNG is, never completed with grey: cut
// within its header it cannot even be measured; cut after it, its size is read and its
// rows are refused. A progressive file reads every scan before its first row.
TEST_F(JpegFileTest, AFileCutShortIsToldAsCutAndAnEmptyOneRefused)
{
    for (const bool progressive : {false, true}) {
        const Bytes file = NoisyJpeg(progressive);
        const size_t header = JpegHeaderEnd(file);
        // Makes sure that header + 40 falls in the picture data and that the list of lengths below
        // stays inside the file.
        ASSERT_LT(header + 100, file.size());
        // The lengths cover the start marker alone, a cut in the header, one byte before its end,
        // its exact end, and several cuts in the picture data. The last two bytes of a JPEG are
        // its end marker, so size - 2 loses just that marker and size - 1 half of it; both still
        // count as cut.
        for (const size_t length : {size_t(2), size_t(20), header - 1, header, header + 40, file.size() / 2,
                                    file.size() - 2, file.size() - 1, file.size()}) {
            SCOPED_TRACE((progressive ? "progressive, " : "baseline, ") + std::to_string(length) + " of " +
                         std::to_string(file.size()) + " bytes");
            core::testing::WriteDiskFile(Here("cut.jpg"), std::string(file.begin(), file.begin() + long(length)));
            const bool whole = length == file.size();
            graphics::test::CLogCapture log;
            std::string why;
            CImageBuffer buffer;
            EXPECT_EQ(LoadImageFile("cut.jpg", buffer, &why), whole);
            EXPECT_EQ(buffer.GetWidth(), whole ? 64 : 0);
            EXPECT_EQ(buffer.GetPixels() != nullptr, whole);
            EXPECT_EQ(why, whole ? "" : "cut.jpg is cut short");
            EXPECT_EQ(log.Contains("[imagelib][3]: JPEG: Premature end of input file"), !whole) << log.Text();
            int width = 0, height = 0;
            // LoadImageFile may have left its reason here, and a successful query is expected to
            // give an empty one.
            why.clear();
            EXPECT_EQ(QueryImageFile("cut.jpg", width, height, &why), length >= header);
            EXPECT_EQ(why, length >= header ? "" : "cut.jpg is cut short");
        }
    }
    // The start-of-image marker and nothing more.
    const uint8_t startOnly[] = {0xFF, 0xD8};
    CJPEGDecoder decoder;
    CImageBuffer buffer;
    EXPECT_FALSE(decoder.Decode(nullptr, 0, buffer));
    EXPECT_EQ(buffer.GetPixels(), nullptr);
    EXPECT_FALSE(decoder.Decode(startOnly, sizeof(startOnly), buffer));
    // Long enough to hold a header, but it does not begin with the start marker.
    const Bytes noise(500, 0x5A);
    EXPECT_FALSE(decoder.Decode(noise.data(), uint32_t(noise.size()), buffer));
    // An empty file gets a reason of its own, different from that of a cut one.
    core::testing::WriteDiskFile(Here("empty.jpg"), "");
    std::string why;
    EXPECT_FALSE(LoadImageFile("empty.jpg", buffer, &why));
    EXPECT_EQ(why, "empty.jpg is empty");
}

TEST(JpegDecoderTest, PicturesAboveTheSizeLimitAreRefusedBeforeDecoding)
{
    const Bytes file = WriteJpeg(9000, 8, 1, Bytes(9000 * 8, 128), false, 50);
    CJPEGDecoder decoder;
    int width = 0, height = 0;
    // Measuring is not bound by the size limit: the header gives 9000 x 8, and only Decode refuses
    // the picture.
    EXPECT_TRUE(decoder.ReadHeader(file.data(), uint32_t(file.size()), width, height));
    EXPECT_EQ(width, 9000);
    EXPECT_EQ(height, 8);
    CImageBuffer buffer;
    EXPECT_FALSE(decoder.Decode(file.data(), uint32_t(file.size()), buffer));
}

TEST_F(JpegFileTest, TheExtensionChoosesTheDecoder)
{
    // The PNG is 2 wide and the JPEG 5, so the width alone tells which picture was decoded.
    const Bytes png = WritePng({2, 3, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, std::vector<Bytes>(3, Bytes(6, 9))});
    const Bytes jpeg = WriteJpeg(5, 4, 1, Bytes(20, 9));
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        core::testing::WriteDiskFile(Here(name), std::string(bytes.begin(), bytes.end()));
    };
    write("pic.PNG", png);
    write("photo.jpg", jpeg);
    write("photo.jpeg", jpeg);
    write("photo", jpeg);
    write("photo.jpg.png", jpeg);
    struct SCase {
        const char* Path;
        bool Decoded;
        int Width;
    };
    // Case does not matter in the extension, as pic.PNG shows, but .jpeg and a name without an
    // extension find no decoder even though the bytes are a good JPEG. For photo.jpg.png the last
    // extension counts, so JPEG bytes reach the PNG decoder and are refused.
    const SCase cases[] = {
        {"pic.PNG", true, 2}, {"photo.jpg", true, 5}, {"photo.jpeg", false, 0},
        {"photo", false, 0},  {"photo.jpg.png", false, 0}, {"missing.png", false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Path);
        CImageBuffer buffer;
        EXPECT_EQ(LoadImageFile(c.Path, buffer), c.Decoded);
        EXPECT_EQ(buffer.GetWidth(), c.Width);
        int width = 0, height = 0;
        // Measuring must accept and refuse the same files as loading does, and a refused file
        // leaves the width at 0.
        EXPECT_EQ(QueryImageFile(c.Path, width, height), c.Decoded);
        EXPECT_EQ(width, c.Width);
    }
    EXPECT_EQ(CreateDecoder(nullptr), nullptr);
}

} // namespace
} // namespace kt::misc::imagelib
