/*
 * Checks how a frame table turns a time into a frame and a frame into a texture rectangle, and how
 * an image joins such a table to a texture to find single pixels. The table tests need no device;
 * the image tests run on the null device, which their fixture makes before each test and releases
 * after it. Two ownership rules run through the image cases: a texture counts the images that hold
 * it, and a table is either owned, and then cloned on copy, or shared by pointer.
 */
#include "GraphicsTestSupport.h"

#include "graphics/ImageInfo.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numeric>

// Frame tables and images: timing, frames, copies and pixel look-ups.
namespace kt::graphics {
namespace {

namespace gpu = platform::gpu;

// A frame table as the declaration dump stores one, with the total computed the same way.
CImageInfo* MakeTable(std::initializer_list<int> delays, std::initializer_list<int> order, int type,
                      int frames = 3)
{
    CImageInfo* table = CImageInfo::Allocate(frames);
    table->AnimationType = type;
    int i = 0;
    for (int delay : delays)
        table->Delays[i++] = static_cast<int16_t>(delay);
    table->DelayCount = static_cast<uint8_t>(delays.size());
    i = 0;
    int total = 0;
    // Order holds indices into Delays, so the delays must already be stored when this loop reads
    // them. A frame listed twice adds its delay twice: {100, 100, 200} with {0, 1, 2, 1} gives 100
    // + 100 + 200 + 100 = 500. An empty order leaves the total at 0.
    for (int frame : order) {
        table->Order[i++] = static_cast<uint8_t>(frame);
        total += table->Delays[frame];
    }
    table->OrderCount = static_cast<uint8_t>(order.size());
    table->TotalDuration = static_cast<int16_t>(total);
    return table;
}

// Tables are made by CImageInfo's own allocation functions, so they go back through
// CImageInfo::Free and not through delete.
struct STableDeleter {
    void operator()(const CImageInfo* table) const { CImageInfo::Free(table); }
};
using TablePtr = std::unique_ptr<CImageInfo, STableDeleter>;

TEST(ImageInfoTest, FrameAtTimeFollowsTheFrameMap)
{
    const TablePtr loop(MakeTable({100, 100, 200}, {0, 1, 2, 1}, core::TexAnimLoop));
    const TablePtr once(MakeTable({100, 100, 200}, {0, 1, 2, 1}, core::TexAnimOnce));
    const TablePtr pingPong(MakeTable({100, 100, 200}, {0, 1, 2, 1}, core::TexAnimPingPong));
    const TablePtr still(MakeTable({100}, {0}, core::TexAnimLoop));
    const TablePtr none(MakeTable({}, {}, core::TexAnimNone));
    const TablePtr noMap(MakeTable({100, 100}, {}, core::TexAnimLoop));
    const TablePtr oneEntry(MakeTable({100, 100}, {1}, core::TexAnimLoop));
    // Total duration 0: nothing to take a remainder of.
    const TablePtr zeroLoop(MakeTable({0, 0, 0}, {2, 0, 1}, core::TexAnimLoop));
    const TablePtr zeroOnce(MakeTable({0, 0, 0}, {2, 0, 1}, core::TexAnimOnce));
    EXPECT_EQ(loop->TotalDuration, 500);
    struct SCase {
        const CImageInfo* Table;
        int Time;
        int Frame;
    };
    // In the loop table frame 0 covers 0-99, frame 1 100-199, frame 2 200-399 and frame 1 again
    // 400-499. Time 1399 leaves 1399 - 2 * 500 = 399, hence frame 2, and a negative time gives the
    // first entry. Played once, the table stays on its last entry, so 1000 gives 1. With a total
    // of 0 the loop answers its first entry, 2, and the single run its last, 1, even at time 0.
    // Without an order there is no frame to name, so the answer is -1.
    const SCase cases[] = {
        {loop.get(), 0, 0},      {loop.get(), 150, 1},     {loop.get(), 399, 2},    {loop.get(), 450, 1},
        {loop.get(), 500, 0},    {loop.get(), 550, 0},     {loop.get(), 1399, 2},   {loop.get(), -5, 0},
        {once.get(), 1000, 1},   {once.get(), 450, 1},     {once.get(), 0, 0},      {pingPong.get(), 650, 1},
        {still.get(), 5000, 0},  {none.get(), 0, -1},      {noMap.get(), 10, -1},   {oneEntry.get(), 150, 1},
        {zeroLoop.get(), 0, 2},  {zeroLoop.get(), 700, 2}, {zeroOnce.get(), 0, 1},  {zeroOnce.get(), 700, 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.Table->GetFrameAtTime(c.Time), c.Frame) << "t = " << c.Time;
    EXPECT_TRUE(loop->IsAnimated());
    EXPECT_FALSE(still->IsAnimated());
    EXPECT_FALSE(none->IsAnimated());

    // Each entry starts at the sum of the delays before it: 0, 100, 200 and 200 + 200 = 400.
    // Positions 4, 5 and -1 lie outside the order and give 0.
    const int starts[] = {0, 100, 200, 400, 0, 0};
    for (int position = 0; position < 6; ++position)
        EXPECT_EQ(loop->GetFrameStartTime(position), starts[position]) << position;
    EXPECT_EQ(loop->GetFrameStartTime(-1), 0);
}

TEST(ImageInfoTest, FrameIndicesOutsideTheTableGiveFrameZero)
{
    const TablePtr table(CImageInfo::Allocate(2));
    table->GetFrameRects()[0] = {0.0f, 0.0f, 0.5f, 1.0f};
    table->GetFrameRects()[1] = {0.5f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(table->GetFrameUV(1).Left, 0.5f);
    // Frame 0 ends at 0.5 and frame 1 at 1.0, so a Right of 0.5 shows that the fallback is frame 0
    // and not the nearest frame.
    for (int frame : {2, 255, -1, -1000})
        EXPECT_EQ(table->GetFrameUV(frame).Right, 0.5f) << frame;

    // A table of no frames (a grid of 0 columns or rows) has nothing to read.
    const TablePtr empty(CImageInfo::Allocate(0));
    EXPECT_EQ(empty->GetByteSize(), 220u);
    EXPECT_EQ(empty->GetFrameUV(0).Right, 0.0f);
    EXPECT_EQ(empty->GetFrameUV(3).Bottom, 0.0f);
    EXPECT_TRUE(empty->Name.IsValid());

    const TablePtr still(CImageInfo::AllocateStill(64, 32));
    EXPECT_EQ(still->FrameWidth, 64);
    EXPECT_EQ(still->RectCount, 1);
    EXPECT_EQ(still->GetFrameAtTime(12345), 0);
    EXPECT_EQ(still->GetFrameUV(0).Bottom, 1.0f);
    const TablePtr clone(CImageInfo::Clone(*table));
    EXPECT_NE(clone.get(), table.get());
    // The comparison is of raw bytes, so unused entries and padding have to match as well as the
    // fields in use.
    EXPECT_EQ(std::memcmp(clone.get(), table.get(), table->GetByteSize()), 0);
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device holder is one shared object, so the backend has to be chosen before the
        // device is created, and each test must give the device back for the next one.
        CDirect3DDevice& holder = CDirect3DDevice::Instance();
        holder.SetBackend(gpu::EBackend::Null);
        ASSERT_TRUE(holder.CreateOrReset(nullptr, 1024, 768, false));
    }
    void TearDown() override { test::ReleaseGraphics(); }
    // A texture whose pixel (x, y) is 0xFF000000 | y << 8 | x.
    static CTexture* NumberedTexture(int width, int height)
    {
        CTexture* texture = CTextureManager::Instance().CreateDynamicTexture(width, height);
        // Pixel (5, 2), for example, is 0xFF000205. The alpha of 0xFF keeps every pixel different
        // from 0, and x has to stay below 256 or it would run into the bits of y.
        std::vector<uint32_t> pixels(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * width + x] = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
        EXPECT_TRUE(texture->Upload(pixels.data()));
        return texture;
    }
};

TEST_F(ImageTest, ImagesCountTheirTextureReferences)
{
    CImage empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_FALSE(empty.IsAnimated());
    EXPECT_EQ(empty.GetFrameAtTime(0), -1);
    EXPECT_EQ(empty.GetUVRect().Right, 0.0f);
    EXPECT_EQ(empty.GetPixel(0, 0, -1), nullptr);

    CTexture* texture = NumberedTexture(64, 32);
    {
        CImage image;
        image.CreateForTexture(texture);
        EXPECT_EQ(image.GetWidth(), 64);
        EXPECT_EQ(image.GetHeight(), 32);
        EXPECT_EQ(image.GetFrameCount(), 1);
        EXPECT_FALSE(image.IsAnimated());
        EXPECT_EQ(texture->GetRefCount(), 1);
        CImage copy(image);
        EXPECT_EQ(texture->GetRefCount(), 2);
        EXPECT_NE(copy.GetInfo(), image.GetInfo()); // its own table, cloned
        // Assigning an image without a texture gives up the old reference and table, so the count
        // falls from 2 to 1. The end of the block destroys both images and takes the count to 0,
        // with the texture object still there to be asked.
        copy = empty;
        EXPECT_EQ(texture->GetRefCount(), 1);
        EXPECT_EQ(copy.GetInfo(), nullptr);
    }
    EXPECT_EQ(texture->GetRefCount(), 0);
}

TEST_F(ImageTest, TablesOfTheDumpAreSharedNeverFreed)
{
    // A table standing in for a record of the declaration dump.
    alignas(8) uint8_t dump[sizeof(CImageInfo) + 16] = {};
    // The table lives in a local buffer with no allocation behind it, so an image that tried to
    // free it on destruction would hand back memory the allocator never gave out.
    auto* shared = new (dump) CImageInfo();
    shared->RectCount = 1;
    shared->FrameWidth = 7;
    CImage declared;
    // False says that the image does not own the table, so copying and assigning pass on the same
    // pointer instead of a clone.
    declared.SetInfo(shared, false);
    CImage copy(declared);
    EXPECT_EQ(copy.GetInfo(), shared);
    CImage other;
    other = declared;
    EXPECT_EQ(other.GetWidth(), 7);

    // Flag 2 marks a table inside the dump, whatever its holder says.
    shared->Flags = CImageInfo::FlagInDump;
    CImage marked;
    marked.SetInfo(shared, true);
    CImage markedCopy(marked);
    EXPECT_EQ(markedCopy.GetInfo(), shared);
}

TEST_F(ImageTest, PixelLookupsStayInsideThePicture)
{
    CTexture* texture = NumberedTexture(8, 4);
    CImage image;
    image.SetTexture(texture);
    CImageInfo* table = CImageInfo::Allocate(3);
    table->FrameWidth = 4;
    table->FrameHeight = 4;
    table->GetFrameRects()[0] = {0.0f, 0.0f, 0.5f, 1.0f};
    table->GetFrameRects()[1] = {0.5f, 0.0f, 1.0f, 1.0f};
    table->GetFrameRects()[2] = {0.875f, 0.75f, 1.0f, 1.0f}; // a frame reaching past the texture
    image.SetInfo(table, true);

    EXPECT_EQ(image.GetPixel(1, 2, 0), nullptr); // no copy in memory yet
    image.PrepareReadback();
    image.ReadPixels();
    struct SCase {
        int X, Y, Frame;
        uint32_t Expected; // 0: null
    };
    // The frame's origin is its rectangle times the texture size, and X and Y are added to it.
    // Frame 1 starts at 0.5 * 8 = 4, so (1, 2) reads pixel (5, 2), 0xFF000205. Frames -1 and 7
    // fall back to frame 0. Frame 2 starts at (7, 3), the last pixel, so one step right or down
    // leaves the texture and gives null. (4, 0) in frame 0 is null although the texture has a
    // column 4, because the frame is only 4 wide.
    const SCase cases[] = {
        {1, 2, 0, 0xFF000201u}, {1, 2, 1, 0xFF000205u}, {1, 2, -1, 0xFF000201u}, {3, 3, 7, 0xFF000303u},
        {0, 0, 2, 0xFF000307u}, {1, 0, 2, 0},           {0, 1, 2, 0},           {4, 0, 0, 0},
        {0, 4, 0, 0},           {-1, 0, 0, 0},          {0, -1, 0, 0},          {-100000, 2, 1, 0},
    };
    for (const SCase& c : cases) {
        const uint32_t* pixel = image.GetPixel(c.X, c.Y, c.Frame);
        if (c.Expected)
            EXPECT_TRUE(pixel && *pixel == c.Expected) << c.X << "," << c.Y << " frame " << c.Frame;
        else
            EXPECT_EQ(pixel, nullptr) << c.X << "," << c.Y << " frame " << c.Frame;
    }

    // Frame origins are found as the rectangles were made, in float; a rectangle
    // without numbers has no pixels.
    CTexture* wide = NumberedTexture(10, 2);
    CImage odd;
    odd.SetTexture(wide);
    CImageInfo* oddTable = CImageInfo::Allocate(2);
    oddTable->FrameWidth = 3;
    oddTable->FrameHeight = 1;
    // 0.7f is slightly less than 0.7, but 0.7f * 10 rounds to exactly 7 in float. In double it
    // would stay just under 7 and be cut to column 6. With row 0.5 * 2 = 1 the pixel is
    // 0xFF000107.
    oddTable->GetFrameRects()[0] = {0.7f, 0.5f, 1.0f, 1.0f};
    // Converting NaN to an integer is undefined in C++, so such a rectangle has to be turned down
    // before any pixel position is worked out.
    oddTable->GetFrameRects()[1] = {std::nanf(""), 0.0f, 1.0f, 1.0f};
    odd.SetInfo(oddTable, true);
    odd.PrepareReadback();
    odd.ReadPixels();
    ASSERT_NE(odd.GetPixel(0, 0, 0), nullptr);
    EXPECT_EQ(*odd.GetPixel(0, 0, 0), 0xFF000107u);
    EXPECT_EQ(odd.GetPixel(0, 0, 1), nullptr);

    // A picture of no size has no pixels.
    CImage empty;
    empty.SetTexture(texture);
    empty.SetInfo(CImageInfo::Allocate(0), true);
    EXPECT_EQ(empty.GetPixel(0, 0, -1), nullptr);

    image.FreeCpuCopy();
    EXPECT_EQ(image.GetPixel(1, 2, 0), nullptr);
    image.Unload();
    EXPECT_TRUE(texture->GetFlags() & CTexture::FlagNotLoaded);
    EXPECT_EQ(texture->PeekDeviceTexture(), nullptr);
}

} // namespace
} // namespace kt::graphics
