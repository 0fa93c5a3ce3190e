/*
 * Checks packs built by CPackWriter in two ways: against the exact bytes of a small image, and by
 * packing a folder, writing it to disk and reading it back through CPackFile. Files are added
 * first, and Build or Write then produces the image from what was collected. Names are checked as
 * they are added, so a refused file does not count as part of the pack.
 */
#include "core/fs/PackFile.h"
#include "core/fs/PackWriter.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

namespace kt::core {
namespace {

using namespace testing;

// Writes the high half of each byte first and keeps memory order, so little-endian numbers appear
// reversed: "24010000" is 0x124, or 292. Stopping at the end of the image makes a short image fail
// the comparison instead of being read past its end.
std::string Hex(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Pins the layout readers of packs made elsewhere rely on.
TEST(PackWriter, LayoutByteForByte)
{
    CPackWriter writer;
    std::string error;
    // Added in the opposite order to the stored one: the image lists "ab" before "game.xml",
    // because entries are sorted by name.
    ASSERT_TRUE(writer.AddFile("game.xml", Bytes("<x/>"), error));
    ASSERT_TRUE(writer.AddFile("ab", Bytes("z"), error));
    std::vector<uint8_t> image;
    ASSERT_TRUE(writer.Build(image, error));
    // 12 + 2 * 128 = 268; data at 272 ("ab") and 288 ("game.xml"), 16-byte aligned.
    ASSERT_EQ(image.size(), 292u);
    EXPECT_EQ(Hex(image, 0, 12), "4b5450" "01" "02000000" "24010000");
    // "ab": length 2, capacity 112, hash 0x6261, padding, text, zeros, size 1, offset 272.
    EXPECT_EQ(Hex(image, 12, 12), "0200" "7000" "6162" "0000" "61620000");
    // The last 8 bytes of a 128-byte record hold size and offset; 0x110 is 272. The second record
    // then starts at 12 + 128 = 140.
    EXPECT_EQ(Hex(image, 12 + 120, 8), "01000000" "10010000");
    // "game.xml": hash 0xAE0C.
    EXPECT_EQ(Hex(image, 140, 8), "0800" "7000" "0cae" "0000");
    EXPECT_EQ(Hex(image, 140 + 120, 8), "04000000" "20010000");
    EXPECT_EQ(std::string(image.begin() + 272, image.begin() + 273), "z");
    EXPECT_EQ(std::string(image.begin() + 288, image.end()), "<x/>");
    // The text field starts at 12 + 8; skipping 3 more bytes passes "ab" and its terminator, and
    // the field ends where the size begins.
    for (size_t i = 12 + 8 + 3; i < 12 + 120; ++i)
        ASSERT_EQ(image[i], 0) << i; // name padding is zero
}

TEST(PackWriter, RefusesBadNames)
{
    CPackWriter writer;
    std::string error;
    EXPECT_FALSE(writer.AddFile("", {}, error));
    // The 112-byte name field also holds the terminator, so 111 characters is the longest name
    // that fits.
    EXPECT_FALSE(writer.AddFile(std::string(112, 'n'), {}, error));
    EXPECT_TRUE(writer.AddFile(std::string(111, 'n'), {}, error));
    EXPECT_TRUE(writer.AddFile("a", {}, error));
    EXPECT_FALSE(writer.AddFile("a", {}, error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    // Only the 111-character name and the first "a" were taken; the refused calls added nothing.
    EXPECT_EQ(writer.GetFileCount(), 2u);
}

TEST(PackWriter, FolderRoundTrip)
{
    CTempFolder source;
    // The png content contains a zero byte, so its length of 7 is given explicitly; otherwise the
    // string would end after "PNG".
    const std::vector<std::pair<std::string, std::string>> files = {
        {"properties/strings.xml", "<strings/>"},
        {"!langs/de/properties/strings.xml", "<strings lang='de'/>"},
        {"!langs/fr/properties/strings.xml", "<strings lang='fr'/>"},
        {"textures/a.png", std::string("\x89PNG\0\1\2", 7)},
        {"textures/deep/b.png", ""},
        {"Z.txt", "upper case sorts first"},
    };
    for (const auto& file : files)
        WriteDiskFile(source / file.first, file.second);
    CPackWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFolder(source.Path().string(), error)) << error;
    CTempFolder out;
    const std::string packPath = (out / "round.pack").string();
    ASSERT_TRUE(writer.Write(packPath, error)) << error;

    // Without a language the !langs/ entries are listed and read under their full names like the
    // others.
    CPackFile plain(packPath.c_str(), "", false);
    ASSERT_TRUE(plain.IsOpen());
    std::vector<std::string> names;
    plain.EnumerateFiles(
        "", [](void* user, const char* name) { static_cast<std::vector<std::string>*>(user)->push_back(name); },
        &names);
    std::vector<std::string> expected;
    for (const auto& file : files)
        expected.push_back(file.first);
    // The pack lists names in byte order: '!' comes before 'Z', and 'Z' before the lower-case
    // letters.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const auto& file : files) {
        uint32_t size = 0;
        const uint8_t* bytes = plain.ReadFile(file.first.c_str(), size);
        EXPECT_EQ(Text(bytes, size), file.second) << file.first;
    }
    // With German chosen, the plain name leads to the entry under !langs/de/.
    CPackFile german(packPath.c_str(), "de", true);
    uint32_t size = 0;
    const uint8_t* bytes = german.ReadFile("properties/strings.xml", size);
    EXPECT_EQ(Text(bytes, size), "<strings lang='de'/>");

    EXPECT_FALSE(writer.AddFolder((source / "none").string(), error));
}

} // namespace
} // namespace kt::core
