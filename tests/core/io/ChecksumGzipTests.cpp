/*
 * Checks the checksum against fixed values, gzip files by packing and unpacking them, and the
 * small helpers for joining paths and testing existence. The file tests share one fixture, which
 * turns short names into UTF-16 paths inside a temporary folder, and the aliases only give each
 * group its own name. Memory checksums serve as the reference for the file checksum, and zlib is
 * called directly to confirm that packed files are ordinary gzip.
 */
#include "core/io/Checksum.h"
#include "core/io/Gzip.h"
#include "core/io/PathHelpers.h"
#include "core/text/Utf.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace kt::core;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class FileTest : public ::testing::Test {
protected:
    std::u16string Path(const std::string& name) const { return Utf8ToWide((m_Dir / name).string()); }

    void Write(const std::string& name, const std::string& bytes) const { kt::test::WriteDiskFile(m_Dir / name, bytes); }
    std::string Read(const std::string& name) const { return kt::test::ReadDiskFile(m_Dir / name); }

    kt::test::CTempFolder m_Dir{"kt_io"};
};

} // namespace

TEST(Crc32, StartsAtZeroWithoutInversion)
{
    EXPECT_EQ(Crc32("abc", 3), 0xCA6598D0u); // the zip value would be 0x352441C2
    EXPECT_EQ(Crc32("123456789", 9), 0x2DFD2D88u);
    EXPECT_EQ(Crc32("", 0), 0u);
    // With length 0 the pointer is not needed, and the result is the starting value 0.
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

// Saves written before carry these values: every length, short or past the sizes a fast
// implementation works in, and a CRC carried on in pieces cut anywhere, must give them.
TEST(Crc32, KeepsTheValuesSavesWereWrittenWith)
{
    struct Case {
        size_t Length;
        uint32_t Crc;
    };
    const Case cases[] = {
        {1, 0x9E6495A3u},    {7, 0xA324E65Cu},     {8, 0xC274DB41u},     {31, 0x2CDF37B8u},
        {64, 0xF14503BEu},   {4099, 0x766C474Fu},  {65549, 0xD1D8B745u}, {200000, 0xE73FB022u},
    };
    // The expected values depend on this exact pattern. i * 31 alone would repeat every 256 bytes;
    // i >> 9 shifts it by one every 512, so byte 0 is 7 and byte 512 is 8.
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 + (i >> 9) + 7);
    for (const Case& c : cases) {
        EXPECT_EQ(Crc32(bytes.data(), c.Length), c.Crc) << c.Length;
        // Covers an empty first piece, a single byte, a cut at an odd place and a single last
        // byte. For length 1 the cut at 1 also leaves the second piece empty.
        for (const size_t cut : {size_t{0}, size_t{1}, c.Length / 3, c.Length - 1}) {
            // Starting from 0 equals a fresh checksum, and since nothing is inverted at the end,
            // the result can be passed straight on to the next piece.
            const uint32_t first = Crc32Continue(0, bytes.data(), cut);
            EXPECT_EQ(Crc32Continue(first, bytes.data() + cut, c.Length - cut), c.Crc) << c.Length << " cut " << cut;
        }
    }
    // Carried on from a value that is not 0.
    EXPECT_EQ(Crc32Continue(0x12345678u, bytes.data(), 1000), 0x3A6B2D3Cu);
}

using Crc32FileTest = FileTest;

TEST_F(Crc32FileTest, MatchesTheMemoryChecksum)
{
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 + (i >> 9));
    Write("data.bin", bytes);
    // The file version also has to return -1 for failure, so its result is cast to the unsigned
    // type before the two are compared.
    EXPECT_EQ(static_cast<uint32_t>(Crc32File(Path("data.bin"))), Crc32(bytes.data(), bytes.size()));
}

TEST_F(Crc32FileTest, UnreadableGivesMinusOne)
{
    EXPECT_EQ(Crc32File(Path("missing.bin")), -1);
    EXPECT_EQ(Crc32File(Utf8ToWide(m_Dir.Path().string())), -1); // a folder
    // An empty file counts as unreadable here, although the checksum of zero bytes in memory is 0;
    // callers cannot treat the two alike.
    Write("empty.bin", "");
    EXPECT_EQ(Crc32File(Path("empty.bin")), -1); // nothing to map
}

using GzipTest = FileTest;

TEST_F(GzipTest, EmptyFileRoundTrip)
{
    Write("empty", "");
    ASSERT_TRUE(GzipFile(Path("empty"), Path("empty.gz")));
    const std::string packed = Read("empty.gz");
    // Even with no data a gzip file has a 10-byte header and an 8-byte trailer, and it begins with
    // the bytes 1F 8B.
    ASSERT_GE(packed.size(), 18u); // header and trailer
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8B);
    ASSERT_TRUE(GunzipFile(Path("empty.gz"), Path("empty.out")));
    // Reading back an empty string says little about the file itself, so its existence is checked
    // separately.
    EXPECT_TRUE(fs::exists(m_Dir / "empty.out"));
    EXPECT_EQ(Read("empty.out"), "");
}

TEST_F(GzipTest, RandomFileRoundTrip)
{
    // The fixed seed gives the same bytes on every run. Random data hardly compresses, so the
    // packed file stays about as large as its 100 KiB source.
    std::mt19937 random(1234);
    std::string bytes(100 * 1024, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    Write("random.bin", bytes);
    ASSERT_TRUE(GzipFile(Path("random.bin"), Path("random.gz")));
    ASSERT_TRUE(GunzipFile(Path("random.gz"), Path("random.out")));
    EXPECT_EQ(Read("random.out"), bytes);

    // What was written is ordinary gzip.
    const std::string packed = Read("random.gz");
    std::vector<unsigned char> unpacked(bytes.size() + 16);
    z_stream stream{};
    // Adding 16 to the window bits makes zlib accept only a gzip wrapper, not its own format or
    // raw data.
    ASSERT_EQ(inflateInit2(&stream, 16 + MAX_WBITS), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = unpacked.data();
    stream.avail_out = static_cast<uInt>(unpacked.size());
    // Z_STREAM_END is returned only after the trailer's checksum and length have matched, so this
    // covers the content as well as the format.
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(stream.total_out, bytes.size());
    inflateEnd(&stream);
}

TEST_F(GzipTest, DamagedOrMissingFilesFail)
{
    EXPECT_FALSE(GzipFile(Path("missing"), Path("out.gz")));
    Write("source", "some text to pack, repeated, repeated, repeated");
    // The output folder is not created on the way; a missing one makes the call fail.
    EXPECT_FALSE(GzipFile(Path("source"), Path("no/such/folder/out.gz")));
    EXPECT_FALSE(GunzipFile(Path("missing.gz"), Path("out")));

    ASSERT_TRUE(GzipFile(Path("source"), Path("source.gz")));
    EXPECT_FALSE(GunzipFile(Path("source.gz"), Path("no/such/folder/out")));

    // A packed file cut short must not pass for a complete one.
    const std::string packed = Read("source.gz");
    // The trailer has 8 bytes, so cutting 6 leaves the compressed data whole and only the checks
    // incomplete. Unpacking must notice the missing end, not just damaged data.
    Write("cut.gz", packed.substr(0, packed.size() - 6));
    EXPECT_FALSE(GunzipFile(Path("cut.gz"), Path("cut.out")));

    std::string corrupt = packed;
    // The last 8 bytes are the CRC followed by the length, so this changes the first CRC byte
    // while the data still unpacks.
    corrupt[corrupt.size() - 8] ^= 0x55; // the stored CRC
    Write("corrupt.gz", corrupt);
    EXPECT_FALSE(GunzipFile(Path("corrupt.gz"), Path("corrupt.out")));
}

TEST(PathCombine, JoinsWithOneSeparator)
{
    struct Case {
        std::u16string first, second, expected;
    };
    // A slash on either side gives a single separator, and an empty part adds none. Unlike
    // CombinePathBuffer, a second part starting with a slash is still placed below the first.
    const Case cases[] = {
        {u"/data", u"saves", u"/data/saves"},
        {u"/data/", u"saves", u"/data/saves"},
        {u"/data", u"/saves", u"/data/saves"},
        {u"/data", u"", u"/data"},
        {u"", u"saves", u"saves"},
        {u"data", u"saves/slot1.sav", u"data/saves/slot1.sav"},
        {u"/", u"x", u"/x"},
        {u"/d\u00E4ta", u"\u00FC", u"/d\u00E4ta/\u00FC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathCombine(c.first, c.second), c.expected) << WideToUtf8(c.expected);
}

TEST(PathCombine, RefusesJoinsLongerThanTheBuffer)
{
    const std::u16string folder(500, u'a');
    // 500 + 1 + 10 is 511 characters, or 512 with the terminator. One character more does not fit,
    // and the first path then comes back alone.
    EXPECT_EQ(PathCombine(folder, std::u16string(10, u'b')).size(), 511u); // fits with its terminator
    EXPECT_EQ(PathCombine(folder, std::u16string(11, u'b')), folder);
    const std::u16string tooLong(600, u'a');
    // A first path that is already too long is returned whole, not shortened.
    EXPECT_EQ(PathCombine(tooLong, u"x"), tooLong);
}

using FileExistsTest = FileTest;

TEST_F(FileExistsTest, FilesAndFolders)
{
    Write("present", "x");
    EXPECT_TRUE(FileExists(Path("present")));
    // Folders count as existing too, while an empty path does not.
    EXPECT_TRUE(FileExists(Utf8ToWide(m_Dir.Path().string())));
    EXPECT_FALSE(FileExists(Path("absent")));
    EXPECT_FALSE(FileExists(u""));
}
