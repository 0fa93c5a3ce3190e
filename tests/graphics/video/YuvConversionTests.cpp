#include "core/mt/ThreadPool.h"
#include "graphics/video/YuvConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace kt::graphics {
namespace {

// One pixel of flat chroma 128 through the opaque conversion: blue, green, red.
std::vector<uint8_t> ConvertGrey(uint8_t luma)
{
    const uint8_t y[2] = {luma, luma};
    const uint8_t u = 128;
    const uint8_t v = 128;
    std::vector<uint8_t> frame(8, 0x11);
    ConvertYuvToRgbaImpl(frame.data(), 2, 1, 2, 1, 1, y, &u, &v);
    return frame;
}

TEST(YuvConversionTest, GreyLevelsOfTheLimitedRange)
{
    const struct {
        uint8_t Luma;
        uint8_t Expected;
    } cases[] = {{0, 0}, {16, 0}, {128, 130}, {235, 254}, {236, 255}, {255, 255}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> frame = ConvertGrey(c.Luma);
        EXPECT_EQ(frame[0], c.Expected) << int(c.Luma);
        EXPECT_EQ(frame[1], c.Expected) << int(c.Luma);
        EXPECT_EQ(frame[2], c.Expected) << int(c.Luma);
        EXPECT_EQ(frame[3], 0x11) << "the opaque conversion keeps alpha";
    }
}

TEST(YuvConversionTest, ChromaGivesTheBt601Colours)
{
    // Pure red in limited-range BT.601: Y 81, U 90, V 240.
    const uint8_t y[2] = {81, 81};
    const uint8_t u = 90;
    const uint8_t v = 240;
    std::vector<uint8_t> frame(8, 0);
    ConvertYuvToRgbaImpl(frame.data(), 2, 1, 2, 1, 1, y, &u, &v);
    EXPECT_NEAR(frame[0], 0, 2);   // blue
    EXPECT_NEAR(frame[1], 0, 2);   // green
    EXPECT_NEAR(frame[2], 255, 2); // red
}

TEST(YuvConversionTest, AlphaFollowsTheMaskLuma)
{
    const struct {
        uint8_t Mask;
        uint8_t Alpha;
    } cases[] = {{0, 0}, {16, 0}, {17, 1}, {125, 126}, {234, 253}, {235, 255}, {255, 255}};
    for (const auto& c : cases) {
        const uint8_t y[2] = {128, 128};
        const uint8_t uv = 128;
        const uint8_t mask[2] = {c.Mask, c.Mask};
        std::vector<uint8_t> frame(8, 0);
        ConvertYuvToRgbaWithAlphaImpl(frame.data(), 2, 1, 2, 1, 1, y, &uv, &uv, mask, 2);
        EXPECT_EQ(frame[3], c.Alpha) << int(c.Mask);
        EXPECT_EQ(frame[7], c.Alpha) << int(c.Mask);
        EXPECT_EQ(frame[2], 130);
    }
}

// A 4:2:0 picture with every sample different, converted at an odd width and at the
// even width one wider: the shared columns must agree, as must the chroma rows that
// odd rows share with the even row above.
TEST(YuvConversionTest, OddAndEvenWidthsAndStridesAgree)
{
    const int width = 6, height = 5, yStride = 9, cStride = 5, aStride = 7;
    std::vector<uint8_t> y(yStride * height), u(cStride * 3), v(cStride * 3), a(aStride * height);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = uint8_t(30 + i * 7);
    for (size_t i = 0; i < u.size(); ++i) {
        u[i] = uint8_t(60 + i * 11);
        v[i] = uint8_t(200 - i * 9);
    }
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = uint8_t(i * 13);
    std::vector<uint8_t> even(width * height * 4), odd((width - 1) * height * 4);
    ConvertYuvToRgbaWithAlphaImpl(even.data(), width, height, yStride, cStride, cStride, y.data(), u.data(),
                                  v.data(), a.data(), aStride);
    ConvertYuvToRgbaWithAlphaImpl(odd.data(), width - 1, height, yStride, cStride, cStride, y.data(), u.data(),
                                  v.data(), a.data(), aStride);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width - 1; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(odd[(row * (width - 1) + x) * 4 + c], even[(row * width + x) * 4 + c])
                    << "row " << row << " column " << x;
    // Rows 0 and 1 share chroma: equal luma there gives equal colour.
    std::vector<uint8_t> flat(yStride * height, 100);
    std::vector<uint8_t> out(width * height * 4);
    ConvertYuvToRgbaImpl(out.data(), width, height, yStride, cStride, cStride, flat.data(), u.data(), v.data());
    EXPECT_EQ(out[0], out[width * 4]);
    EXPECT_EQ(out[1], out[width * 4 + 1]);
    EXPECT_NE(out[0], out[2 * width * 4]); // row 2 takes the next chroma row
    EXPECT_EQ(out[0], out[4]);             // columns 0 and 1 share chroma
}

// Every (Y, U, V) triple through each vector path and the scalar one, at an odd width
// and height: each 2 x 2 block holds four consecutive luma values, a chroma row's 64
// blocks hold all 256 with one U, the 256 chroma rows every U, and one picture per V,
// in each way of treating alpha in turn (kept, written opaque, from a mask that covers
// every value on the way). The width leaves columns from each wider step to every
// narrower one and a last odd column; the last row is an odd one too.
TEST(YuvConversionTest, EveryVectorPathGivesTheScalarPathsBytes)
{
    const int width = 241, height = 513, chromaWidth = 121, chromaHeight = 257;
    std::vector<uint8_t> y(width * height), u(chromaWidth * chromaHeight), v(u.size()), mask(y.size());
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const int block = x / 2 % 64;
            y[row * width + x] = uint8_t(block * 4 + (row % 2) * 2 + x % 2);
            mask[row * width + x] = uint8_t(row * 5 + x * 3);
        }
    for (int row = 0; row < chromaHeight; ++row)
        for (int x = 0; x < chromaWidth; ++x)
            u[row * chromaWidth + x] = uint8_t(row);
    const size_t bytes = size_t(width) * height * 4;
    std::vector<uint8_t> scalar(bytes), vector(bytes);
    int pathsRun = 0;
    for (const EYuvPath path : {EYuvPath::Vector128, EYuvPath::Vector256, EYuvPath::Vector512}) {
        if (!IsYuvPathAvailable(path))
            continue;
        ++pathsRun;
        for (int chromaV = 0; chromaV < 256; ++chromaV) {
            std::fill(v.begin(), v.end(), uint8_t(chromaV));
            const EYuvAlpha alpha = chromaV % 3 == 0 ? EYuvAlpha::Keep
                                    : chromaV % 3 == 1 ? EYuvAlpha::Opaque
                                                       : EYuvAlpha::FromMask;
            for (size_t i = 0; i < bytes; ++i)
                scalar[i] = vector[i] = uint8_t(i * 7 + chromaV);
            ConvertYuvFrame(EYuvPath::Scalar, alpha, scalar.data(), width, height, width, chromaWidth, chromaWidth,
                            y.data(), u.data(), v.data(), mask.data(), width);
            ConvertYuvFrame(path, alpha, vector.data(), width, height, width, chromaWidth, chromaWidth, y.data(),
                            u.data(), v.data(), mask.data(), width);
            if (scalar != vector) {
                const auto at =
                    size_t(std::mismatch(scalar.begin(), scalar.end(), vector.begin()).first - scalar.begin());
                const size_t pixel = at / 4;
                const size_t row = pixel / width, x = pixel % width;
                FAIL() << "path " << int(path) << ", alpha mode " << int(alpha) << ", Y " << int(y[pixel]) << " U "
                       << int(u[row / 2 * chromaWidth + x / 2]) << " V " << chromaV << ": byte " << at % 4 << " is "
                       << int(vector[at]) << ", the tables give " << int(scalar[at]);
            }
        }
    }
    if (pathsRun == 0)
        GTEST_SKIP() << "no vector path on this processor";
}

// Opaque writes 255 where the frame's alpha was, whatever it was; the kept alpha and
// the colours are those of the kept conversion.
TEST(YuvConversionTest, TheOpaqueConversionWritesFullAlpha)
{
    const int width = 70, height = 3, chromaWidth = 35;
    std::vector<uint8_t> y(width * height), u(chromaWidth * 2), v(u.size());
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = uint8_t(i * 5);
    for (size_t i = 0; i < u.size(); ++i) {
        u[i] = uint8_t(i * 9);
        v[i] = uint8_t(250 - i * 3);
    }
    for (const EYuvPath path : {EYuvPath::Scalar, EYuvPath::Vector128, EYuvPath::Vector256, EYuvPath::Vector512}) {
        if (!IsYuvPathAvailable(path))
            continue;
        std::vector<uint8_t> kept(size_t(width) * height * 4, 0x40), opaque(kept.size(), 0x40);
        ConvertYuvFrame(path, EYuvAlpha::Keep, kept.data(), width, height, width, chromaWidth, chromaWidth, y.data(),
                        u.data(), v.data(), nullptr, 0);
        ConvertYuvFrame(path, EYuvAlpha::Opaque, opaque.data(), width, height, width, chromaWidth, chromaWidth,
                        y.data(), u.data(), v.data(), nullptr, 0);
        for (size_t i = 0; i < kept.size(); ++i) {
            ASSERT_EQ(kept[i], i % 4 == 3 ? 0x40 : opaque[i]) << "path " << int(path) << " byte " << i;
            if (i % 4 == 3) {
                ASSERT_EQ(opaque[i], 255) << "path " << int(path) << " byte " << i;
            }
        }
    }
}

// A large picture converts in row bands on the thread pool, also when a pool worker
// asks (as the WebM players' decoding task does): the same bytes as on one thread.
TEST(YuvConversionTest, BandsOnTheThreadPoolGiveTheSameBytes)
{
    const int width = 801, height = 601, chromaWidth = 401;
    std::vector<uint8_t> y(width * height), u(chromaWidth * 301), v(u.size());
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = uint8_t(i * 7 + i / width);
    for (size_t i = 0; i < u.size(); ++i) {
        u[i] = uint8_t(i * 3);
        v[i] = uint8_t(i * 5 + 1);
    }
    const auto convert = [&](std::vector<uint8_t>& frame) {
        frame.assign(size_t(width) * height * 4, 0xFF);
        ConvertYuvToRgbaImpl(frame.data(), width, height, width, chromaWidth, chromaWidth, y.data(), u.data(),
                             v.data());
    };
    std::vector<uint8_t> alone, banded, fromWorker;
    convert(alone);
    mt::CThreadPool::CreateInstance();
    ASSERT_TRUE(mt::CThreadPool::Instance()->Start());
    convert(banded);
    struct SConvertTask final : mt::CThreadPool::CTask {
        std::function<void()> Work;
        bool Run(mt::CThreadPool::WorkerContext*) override
        {
            Work();
            return false;
        }
    } task;
    task.Work = [&] { convert(fromWorker); };
    const int id = mt::CThreadPool::Instance()->Enqueue(&task);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(mt::CThreadPool::Instance()->WaitForTask(id));
    mt::CThreadPool::Instance()->Stop();
    mt::CThreadPool::DestroyInstance();
    EXPECT_TRUE(banded == alone);
    EXPECT_TRUE(fromWorker == alone);
}

TEST(YuvConversionTest, DecodedPicturesMustMatchTheBuffer)
{
    vpx_image_t image{};
    image.fmt = VPX_IMG_FMT_I420;
    image.d_w = 64;
    image.d_h = 48;
    EXPECT_TRUE(VpxImageFits(&image, 64, 48));
    EXPECT_FALSE(VpxImageFits(&image, 32, 48));
    EXPECT_FALSE(VpxImageFits(&image, 64, 47));
    image.fmt = VPX_IMG_FMT_I444;
    EXPECT_FALSE(VpxImageFits(&image, 64, 48));
    EXPECT_FALSE(VpxImageFits(nullptr, 64, 48));
}

} // namespace
} // namespace kt::graphics
