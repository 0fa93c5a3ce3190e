/*
 * Exercises the texture pool and its manager on a null graphics backend, so device textures are
 * made, counted and read back without a screen. A test makes a record with Make, has its surface
 * created by CreateSurface, Upload or GetDeviceTexture, and then checks the result through
 * PeekDeviceTexture, the manager's byte count or pixels read back. Device, manager and pool are
 * shared singletons, so the fixture brings the device up before a test and releases graphics after
 * it. Byte counts are compared with the value taken at the end of SetUp.
 */
#include "GraphicsTestSupport.h"

#include "graphics/TexturePool.h"

#include <vector>

namespace kt::graphics {
namespace {

namespace gpu = platform::gpu;

class TexturePoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDirect3DDevice& holder = CDirect3DDevice::Instance();
        holder.SetBackend(gpu::EBackend::Null);
        ASSERT_TRUE(holder.CreateOrReset(nullptr, 1024, 768, false));
        // Taken after the device exists, so whatever the manager already counts at that point
        // drops out of the comparisons.
        Before = Manager().GetMemoryUsed();
    }
    void TearDown() override { test::ReleaseGraphics(); }
    static CTextureManager& Manager() { return CTextureManager::Instance(); }
    static CTexturePool& Pool() { return Manager().GetPool(); }
    // Gives back a record with its size and format set but asks for no surface. The format has to
    // be set before the surface is created, because it decides the bytes per pixel.
    static CTexture* Make(int width, int height, int format, int flags = 0)
    {
        CTexture* texture = Pool().CreateTexture(width, height, flags);
        texture->SetFormat(static_cast<uint8_t>(format));
        return texture;
    }

    uint32_t Before = 0;
};

TEST_F(TexturePoolTest, MemoryCountsWhatExists)
{
    struct SCase {
        const char* Name;
        int Size;
        int Format;
        bool Created;
        uint32_t Bytes;
    };
    // Bytes are width x height x bytes per pixel: 256 x 256 x 4 = 262144 for 32-bit, 1 byte per
    // pixel for DXT5, half a byte for DXT1, and 128 x 128 x 2 = 32768 for 16-bit. A surface that
    // was not created must count 0.
    const SCase cases[] = {
        {"32-bit", 256, 1, true, 262144},
        {"DXT5", 256, 15, true, 65536},
        {"DXT1", 256, 11, true, 32768},
        {"16-bit", 128, 5, true, 32768},
        {"PVR-only format", 256, 8, false, 0},
        {"larger than the device takes", 9000, 1, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::CLogCapture log;
        CTexture* texture = Make(c.Size, c.Size, c.Format);
        EXPECT_EQ(Pool().CreateSurface(*texture), c.Created);
        EXPECT_EQ(texture->GetMemorySize(), c.Bytes);
        EXPECT_EQ(Manager().GetMemoryUsed(), Before + c.Bytes);
        EXPECT_EQ(texture->PeekDeviceTexture() != nullptr, c.Created);
        if (!c.Created && c.Format == 1) {
            EXPECT_TRUE(log.Contains("Create texture failed, result: 8876017c"));
        }
        if (c.Format == 8) {
            EXPECT_TRUE(log.Contains("[texman][3]: unknown format for windows texture: 8"));
        }
        // Also runs after a failed creation, where it must subtract nothing. The count has to be
        // back at Before, or the next case would start from a wrong base.
        texture->ReleaseDeviceTexture();
        EXPECT_EQ(Manager().GetMemoryUsed(), Before);
    }
}

TEST_F(TexturePoolTest, FailedLoadIsReportedAndCostsNothing)
{
    test::CLogCapture log;
    CTexture* texture = Make(9000, 16, 1);
    EXPECT_EQ(texture->GetDeviceTexture(), nullptr);
    EXPECT_TRUE(log.Contains("Can't create surface"));
    EXPECT_EQ(Manager().GetMemoryUsed(), Before);
    EXPECT_EQ(Manager().CreateDynamicTexture(9000, 9000), nullptr);
    EXPECT_EQ(Manager().GetMemoryUsed(), Before);
}

// A picture decoded at run time (the more-games dialog's) has no file to load again: a
// screen mode switch that ends the device under the dialog must not leave it empty.
TEST_F(TexturePoolTest, ARuntimeTextureKeepsItsPixelsOverANewDevice)
{
    CTexture* texture = Manager().CreateDynamicTexture(4, 2);
    ASSERT_NE(texture, nullptr);
    const std::vector<uint32_t> pixels = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0,
                                          0x80FF0000, 0x8000FF00, 0x800000FF, 0x00000000};
    ASSERT_TRUE(texture->Upload(pixels.data()));
    CDirect3DDevice& holder = CDirect3DDevice::Instance();
    // The textures let go of their device objects before the device itself is released.
    // PeekDeviceTexture then shows null without causing a reload, which GetDeviceTexture would
    // attempt.
    Manager().ReleaseDeviceTextures();
    holder.ReleaseObjects(false);
    EXPECT_EQ(texture->PeekDeviceTexture(), nullptr);
    ASSERT_TRUE(holder.CreateOrReset(nullptr, 800, 600, false));

    ASSERT_NE(texture->GetDeviceTexture(), nullptr);
    texture->AllocateCpuCopy();
    texture->Readback();
    EXPECT_EQ(std::vector<uint32_t>(texture->GetCpuCopy(), texture->GetCpuCopy() + pixels.size()), pixels);
}

// A surface whose picture could not be measured is declared 0 x 0: it was reported then,
// and drawing with it every frame must not try (and fail, and log) again each time.
TEST_F(TexturePoolTest, ASurfaceOfNoSizeIsNeverTriedAgain)
{
    test::CLogCapture log;
    CTexture* texture = Make(0, 0, 1);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(texture->GetDeviceTexture(), nullptr);
    EXPECT_FALSE(log.Contains("Can't create surface")) << log.Text();
    EXPECT_FALSE(log.Contains("Create texture failed")) << log.Text();
    EXPECT_EQ(Manager().GetMemoryUsed(), Before);
}

TEST_F(TexturePoolTest, RemoveUnusedKeepsReferencedRecords)
{
    CImage image;
    CTexture* kept = Make(4, 4, 1);
    image.CreateForTexture(kept);
    // Nothing refers to this second record, so RemoveUnused drops it and the count falls by
    // exactly one. Its pointer is not kept, since it would dangle afterwards.
    Make(4, 4, 1);
    const size_t count = Pool().GetCount();
    Pool().RemoveUnused();
    EXPECT_EQ(Pool().GetCount(), count - 1);
    EXPECT_EQ(image.GetTexture(), kept);
    EXPECT_EQ(kept->GetRefCount(), 1);
}

TEST_F(TexturePoolTest, ReleasingDefaultPoolLeavesManagedTextures)
{
    CTexture* target = Make(8, 8, 1, CTexture::FlagRenderTarget);
    CTexture* plain = Make(8, 8, 1);
    ASSERT_NE(target->GetDeviceTexture(), nullptr);
    ASSERT_NE(plain->GetDeviceTexture(), nullptr);
    Pool().ReleaseDefaultPool();
    EXPECT_EQ(target->PeekDeviceTexture(), nullptr);
    EXPECT_NE(plain->PeekDeviceTexture(), nullptr);
    // Only the plain texture still counts: 8 x 8 x 4 = 256 bytes. The render target's bytes must
    // have been given back with its surface.
    EXPECT_EQ(Manager().GetMemoryUsed(), Before + 256);
}

TEST_F(TexturePoolTest, RecreateAllSkipsUnloadedRecords)
{
    CTexture* loaded = Make(8, 8, 1);
    CTexture* unloaded = Make(8, 8, 1, CTexture::FlagEvictable);
    ASSERT_NE(unloaded->GetDeviceTexture(), nullptr);
    Pool().UnloadEvictable();
    EXPECT_TRUE(unloaded->GetFlags() & CTexture::FlagNotLoaded);
    // The first record never had a device texture, so RecreateAll has to make one for it. The
    // evicted record is checked with PeekDeviceTexture, because asking through GetDeviceTexture
    // would load it again.
    Pool().RecreateAll();
    EXPECT_NE(loaded->PeekDeviceTexture(), nullptr);
    EXPECT_EQ(unloaded->PeekDeviceTexture(), nullptr);
}

// The CPU copy must be allocated before Readback can fill it, and it stays allocated afterwards. A
// test that expects no CPU copy has to check that before calling this.
std::vector<uint32_t> ReadBack(CTexture& texture)
{
    texture.AllocateCpuCopy();
    texture.Readback();
    return std::vector<uint32_t>(texture.GetCpuCopy(), texture.GetCpuCopy() + texture.GetWidth() * texture.GetHeight());
}

TEST_F(TexturePoolTest, CopiesKeepThePixels)
{
    CTexture* source = Make(2, 2, 1);
    const uint32_t pixels[4] = {0xFF102030u, 0x80405060u, 0x00000000u, 0xFFFFFFFFu};
    ASSERT_TRUE(source->Upload(pixels));
    CTexture* copy = Make(1, 1, 1);
    ASSERT_TRUE(Pool().CopyTexture(*source, *copy));
    EXPECT_EQ(copy->GetWidth(), 2);
    EXPECT_EQ(copy->GetCpuCopy(), nullptr); // a copy made for the occasion is freed
    EXPECT_EQ(ReadBack(*copy), std::vector<uint32_t>(pixels, pixels + 4));
}

TEST_F(TexturePoolTest, ScaledCopyAveragesBlocks)
{
    CTexture* source = Make(4, 2, 1);
    const uint32_t pixels[8] = {0xFF000000u, 0xFF0000FFu, 0x00FF0000u, 0x00FF0000u,
                                0xFF000002u, 0xFF000001u, 0xFFFF0000u, 0xFF00FF00u};
    ASSERT_TRUE(source->Upload(pixels));
    CTexture* small = Make(1, 1, 1);
    // The left block's blue is (0 + 255 + 2 + 1) / 4 = 64, or 0x40. In the right block alpha is
    // 510 / 4 = 127 (0x7F), red 765 / 4 = 191 (0xBF) and green 255 / 4 = 63 (0x3F). Transparent
    // pixels weigh as much as opaque ones.
    ASSERT_TRUE(Pool().CopyScaled(*source, *small, 2, 1));
    // Each channel the truncated mean of a 2 x 2 block.
    EXPECT_EQ(ReadBack(*small), (std::vector<uint32_t>{0xFF000040u, 0x7FBF3F00u}));

    // Growing takes one source pixel per target pixel.
    CTexture* large = Make(1, 1, 1);
    // Both sides double, so target (x, y) takes source (x / 2, y / 2). Index 7 is (7, 0) and reads
    // source pixel 3; index 31 is (7, 3) and reads source (3, 1), pixel 7.
    ASSERT_TRUE(Pool().CopyScaled(*source, *large, 8, 4));
    const std::vector<uint32_t> grown = ReadBack(*large);
    EXPECT_EQ(grown[0], pixels[0]);
    EXPECT_EQ(grown[7], pixels[3]);
    EXPECT_EQ(grown[31], pixels[7]);
}

TEST_F(TexturePoolTest, FindsRecordsByDeviceTextureAndName)
{
    static core::STexSurfaceRecord declaration{};
    declaration.Path.Assign("pictures/a.png");
    CTexture* texture = Make(4, 4, 1);
    texture->SetDeclaration(&declaration);
    ASSERT_NE(texture->GetDeviceTexture(), nullptr);
    EXPECT_EQ(Pool().FindByDeviceTexture(texture->PeekDeviceTexture().get()), texture);
    EXPECT_EQ(Pool().FindByDeviceTexture(nullptr), nullptr);
    EXPECT_EQ(Pool().FindByName("pictures/a.png"), texture);
    EXPECT_EQ(Pool().FindByName("pictures/b.png"), nullptr);
}

} // namespace
} // namespace kt::graphics
