/*
 * Checks how PVR texture files, plain or LZO-packed, are parsed, sized and uploaded. The first
 * tests work on bytes in memory: pixel types map to format ids, packed data unpacks into one
 * shared buffer or a file's own, and damaged input is refused. The fixture's tests then write such
 * files to disk and send them through the header readers and the texture loader, on a device with
 * the null backend. MakePvr and PackLzo build the inputs, and Ramp fills them with texels whose
 * place can be told apart.
 */
#include "graphics/TexturePool.h"
#include "graphics/image/PvrFile.h"
#include "graphics/image/SurfaceInfo.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/image/ImageTestFiles.h"

#include <algorithm>
#include <cstring>

namespace kt::graphics {
namespace {

using test::Bytes;
using test::MakePvr;
using test::PackLzo;

TEST(PvrFormatTest, PixelTypesMapToFormatIds)
{
    // Id 0 means the type is not supported. 0x1000 has a low byte of 0, so a lookup that kept only
    // one byte would give 3 here instead of 0.
    const std::pair<uint32_t, int> table[] = {{0, 3},   {1, 6},   {2, 5},   {5, 1},   {16, 4},  {17, 7},
                                              {18, 2},  {19, 5},  {24, 9},  {25, 8},  {32, 11}, {34, 13},
                                              {36, 15}, {54, 10}, {3, 0},   {33, 0},  {255, 0}, {0x1000, 0}};
    for (const auto& [type, id] : table)
        EXPECT_EQ(PvrFormatId(type), id) << type;
}

// 13 is odd, so 256 neighbouring bytes all differ, and i / 256 shifts each further run by one:
// byte 0 is 0 but byte 256 is 1. Texels moved by a whole run therefore still compare unequal.
Bytes Ramp(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 13 + i / 256);
    return bytes;
}

TEST(PvrFileTest, PackedFilesUnpackIntoTheSharedOrTheirOwnBuffer)
{
    struct SCase {
        const char* Name;
        size_t FileSize;
        bool Shared;
    };
    // The first size sits exactly on the limit, which still counts as fitting. The last one also
    // needs the buffer to have been given back when the first iteration's file was destroyed.
    const SCase cases[] = {
        {"at the shared size", kPvrSharedBufferSize, true},
        {"above it", 300000, false},
        {"small", 52 + 64, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // MakePvr adds the 52 header bytes back, so the unpacked file is exactly FileSize long. An
        // 8 x 2 picture of 16-bit or 32-bit pixels needs far less than the larger cases carry;
        // Parse accepts the surplus and GetTexelBytes counts it.
        const Bytes texels = Ramp(c.FileSize - 52);
        const Bytes pvr = MakePvr(5, 8, 2, texels);
        const Bytes packed = PackLzo(pvr);
        CPvrFile file;
        ASSERT_TRUE(file.Parse(packed.data(), uint32_t(packed.size()), true, "t.pvrlzo"));
        EXPECT_EQ(file.IsUnpackedInSharedBuffer(), c.Shared);
        EXPECT_EQ(file.GetHeader().Width, 8u);
        EXPECT_EQ(file.GetHeader().Height, 2u);
        EXPECT_EQ(file.GetFormatId(), 1);
        ASSERT_EQ(file.GetTexelBytes(), texels.size());
        EXPECT_EQ(Bytes(file.GetTexels(), file.GetTexels() + texels.size()), texels);
        // While one file holds the shared buffer, another unpacks into its own.
        CPvrFile second;
        ASSERT_TRUE(second.Parse(packed.data(), uint32_t(packed.size()), true, "t.pvrlzo"));
        EXPECT_FALSE(second.IsUnpackedInSharedBuffer());
    }
}

TEST(PvrFileTest, DamagedFilesAreRefusedWithoutWritingPastTheBuffer)
{
    const Bytes pvr = MakePvr(5, 64, 64, Ramp(64 * 64 * 4));
    const Bytes packed = PackLzo(pvr);
    Bytes garbled = packed;
    // The loop stops before the 8-byte trailer, so the stated size stays true and only the
    // compressed data is damaged.
    for (size_t i = 3; i + 8 < garbled.size(); i += 5)
        garbled[i] ^= 0xA5;
    Bytes cut(packed.begin(), packed.begin() + packed.size() / 2);
    // The trailer is put back after the cut, so the size is still read correctly and the refusal
    // has to come from the missing data.
    cut.insert(cut.end(), packed.end() - 8, packed.end());
    const struct {
        const char* Name;
        Bytes Data;
        bool Packed;
    } cases[] = {
        {"unpacks past the stated size", PackLzo(pvr, uint32_t(pvr.size() - 100)), true},
        {"stated size above the limit", PackLzo(pvr, kMaxPvrFileSize + 1), true},
        {"stated size 0", PackLzo(pvr, 0), true},
        // One packed byte cannot unpack to 118 MB: refused before anything is allocated.
        {"stated size beyond what the data can hold", Bytes{0x11, 0, 0, 0, 0, 0, 0x07, 0x07}, true},
        {"stated size beyond what one byte can hold", Bytes{0x11, 0, 0, 0, 0, 0x80, 0x07, 0x07, 0x07}, true},
        {"garbled data", garbled, true},
        {"packed data cut short", cut, true},
        {"shorter than the trailer", Bytes{1, 2, 3, 4, 5, 6, 7}, true},
        {"shorter than the header", Bytes(51, 0), false},
        {"wrong tag", MakePvr(5, 1, 1, Bytes(4), "PVR?"), false},
        {"larger than the side limit", MakePvr(5, 8193, 1, Bytes(4)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CPvrFile file;
        EXPECT_FALSE(file.Parse(c.Data.data(), uint32_t(c.Data.size()), c.Packed, "bad"));
        // A refused file must give out no texels, even where unpacking had already begun.
        EXPECT_EQ(file.GetTexels(), nullptr);
    }
}

TEST(PvrFileTest, TexelSizeCoversWholeBlocks)
{
    // 128 x 64 is 32 x 16 = 512 blocks of 4 x 4 pixels; at 8 bytes each that is 4096, at 16 bytes
    // 8192.
    EXPECT_EQ(TexelDataSize(11, 128, 64), 4096u);
    EXPECT_EQ(TexelDataSize(15, 128, 64), 8192u);
    EXPECT_EQ(TexelDataSize(11, 2, 2), 8u); // one block
    EXPECT_EQ(TexelDataSize(1, 3, 2), 24u);
    EXPECT_EQ(TexelDataSize(5, 3, 3), 18u);
    EXPECT_EQ(TexelDataSize(0, 3, 3), 0u);
}

class PvrTextureTest : public core::testing::FileSystemFixture {
protected:
    void SetUp() override
    {
        FileSystemFixture::SetUp();
        Start(nullptr);
        CDirect3DDevice& holder = CDirect3DDevice::Instance();
        holder.SetBackend(platform::gpu::EBackend::Null);
        ASSERT_TRUE(holder.CreateOrReset(nullptr, 1024, 768, false));
    }
    void TearDown() override
    {
        test::ReleaseGraphics();
        FileSystemFixture::TearDown();
    }
    void Write(const std::string& name, const Bytes& bytes)
    {
        core::testing::WriteDiskFile(Here(name), std::string(bytes.begin(), bytes.end()));
    }
    // The size and format set here are what LoadPvrTexture compares with the file's header, so the
    // mismatch tests vary only these arguments.
    static CTexture* Make(int width, int height, int format)
    {
        CTexture* texture = CTextureManager::Instance().GetPool().CreateTexture(width, height, 0);
        texture->SetFormat(uint8_t(format));
        return texture;
    }
};

TEST_F(PvrTextureTest, HeadersAreReadFromPlainAndPackedFiles)
{
    Write("t/plain.pvr", MakePvr(32, 128, 64, Bytes(4096)));
    Write("t/packed.pvrlzo", PackLzo(MakePvr(0, 16, 8, Bytes(256))));
    Write("t/odd.pvr", MakePvr(33, 16, 8, Bytes(256)));
    struct SCase {
        const char* Path;
        bool Read;
        int Width, Height, Format;
    };
    const SCase cases[] = {
        {"t/plain.pvr", true, 128, 64, 11},  {"t/packed.pvrlzo", true, 16, 8, 3},
        {"t/odd.pvr", false, 0, 0, 0},       {"t/missing.pvr", false, 0, 0, 0},
        {"t/missing.png", false, 0, 0, 1}, // an ordinary picture is format 1 even unread
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Path);
        // Starting from -1 shows that a failed read sets the outputs to 0 rather than leaving them
        // alone.
        int width = -1, height = -1, format = -1;
        // This also matches ".pvrlzo", so only the .png path skips the header reader.
        if (std::strstr(c.Path, ".pvr")) {
            EXPECT_EQ(ReadPvrLzoHeader(c.Path, &width, &height, &format), c.Read);
            EXPECT_EQ(width, c.Width);
            EXPECT_EQ(height, c.Height);
            EXPECT_EQ(format, c.Format);
        }
        core::SSurfaceInfo info{9, 9, 9, {}};
        EXPECT_EQ(ReadSurfaceInfo(c.Path, info), c.Read);
        EXPECT_EQ(info.Width, c.Width);
        EXPECT_EQ(info.Format, c.Format);
    }
    EXPECT_TRUE(ReadPvrLzoHeader("t/plain.pvr", nullptr, nullptr, nullptr));
}

TEST_F(PvrTextureTest, TexelsAreUploadedAsTheyAre)
{
    const Bytes texels = Ramp(4 * 2 * 4);
    Write("argb.pvrlzo", PackLzo(MakePvr(5, 4, 2, texels)));
    CTexture* texture = Make(4, 2, 1);
    ASSERT_TRUE(LoadPvrTexture("argb.pvrlzo", texture));
    // The copy must exist before Readback fills it; the comparison then sees what the device
    // holds, not the file's bytes.
    texture->AllocateCpuCopy();
    texture->Readback();
    EXPECT_EQ(Bytes(reinterpret_cast<const uint8_t*>(texture->GetCpuCopy()),
                    reinterpret_cast<const uint8_t*>(texture->GetCpuCopy()) + texels.size()),
              texels);

    Write("dxt1.pvr", MakePvr(32, 128, 64, Ramp(4096)));
    EXPECT_TRUE(LoadPvrTexture("dxt1.pvr", Make(128, 64, 11)));
}

TEST_F(PvrTextureTest, APackedFileStatingMoreThanTheTextureNeedsIsRefusedUnpacked)
{
    // 52 header bytes and 32 texel bytes make 84, far below the size claimed next.
    const Bytes pvr = MakePvr(5, 4, 2, Ramp(4 * 2 * 4));
    const Bytes packed = PackLzo(pvr);
    // Within what the packed bytes could hold, far beyond a 4 x 2 texture and its mip-maps.
    Write("claims.pvrlzo", PackLzo(pvr, uint32_t(std::min<size_t>(packed.size() * 200, 60000))));
    test::CLogCapture log;
    EXPECT_FALSE(LoadPvrTexture("claims.pvrlzo", Make(4, 2, 1)));
    // The message is checked too, because a wrong size could also fail later, during unpacking.
    EXPECT_TRUE(log.Contains("claims.pvrlzo: unpacked size out of range")) << log.Text();
    // The same file stating its true size loads.
    Write("fits.pvrlzo", packed);
    EXPECT_TRUE(LoadPvrTexture("fits.pvrlzo", Make(4, 2, 1)));
}

TEST_F(PvrTextureTest, UploadsThatWouldReadPastTheFileAreRefused)
{
    // One byte short of the 4096 that 128 x 64 needs in format 11.
    Write("short.pvr", MakePvr(32, 128, 64, Ramp(4095)));
    Write("dxt1.pvr", MakePvr(32, 128, 64, Ramp(4096)));
    Write("rgba.pvr", MakePvr(18, 4, 4, Ramp(64)));
    test::CLogCapture log;
    EXPECT_FALSE(LoadPvrTexture("short.pvr", Make(128, 64, 11)));
    EXPECT_TRUE(log.Contains("short.pvr: fewer texel bytes than the header states"));
    // A 32-bit record would read eight times what a DXT1 file holds.
    EXPECT_FALSE(LoadPvrTexture("dxt1.pvr", Make(128, 64, 1)));
    EXPECT_TRUE(log.Contains("dxt1.pvr: the file's format differs from the texture's"));
    // 64 x 64 would need only 2048 of the 4096 bytes, so the refusal is for the differing size,
    // not for a lack of data.
    EXPECT_FALSE(LoadPvrTexture("dxt1.pvr", Make(64, 64, 11))); // another size uploads nothing
    // Type 18 maps to id 2 and 64 bytes fill 4 x 4 pixels, so format and length both agree here.
    EXPECT_FALSE(LoadPvrTexture("rgba.pvr", Make(4, 4, 2)));   // no device format
    EXPECT_FALSE(LoadPvrTexture("missing.pvr", Make(4, 4, 1)));
    EXPECT_FALSE(LoadPvrTexture("", Make(4, 4, 1)));
    EXPECT_FALSE(LoadPvrTexture("dxt1.pvr", nullptr));
}

} // namespace
} // namespace kt::graphics
