// The WebM reader over a stretch of a larger file: reads that follow one another, go
// back, or are refused must each give the bytes at their own position.
#include "graphics/video/MkvReader.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kt::graphics::KTMkvReader;

struct SRead {
    int64_t Position;
    int64_t Length;
    int Result;
};

TEST(MkvReaderTest, EachReadGivesTheBytesAtItsPositionWhateverCameBefore)
{
    kt::test::CTempFolder folder("kt_mkv_reader");
    // A pack-like file: the video is the stretch "abcdefghijklmnopqrst" after five bytes.
    const std::string path = (folder / "pack.bin").string();
    kt::test::WriteDiskFile(path, "01234abcdefghijklmnopqrstXYZ");
    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    // The stream stands elsewhere when it is handed over.
    ASSERT_EQ(std::fseek(stream, 27, SEEK_SET), 0);
    KTMkvReader reader;
    ASSERT_EQ(reader.Open(stream, 5, 20), 0);
    const std::string video = "abcdefghijklmnopqrst";
    const SRead reads[] = {
        {0, 4, 0},   // the first read
        {4, 4, 0},   // straight on
        {8, 1, 0},   // a byte at a time, as the parser reads
        {9, 1, 0},
        {2, 3, 0},   // back
        {17, 5, -1}, // past the stretch's end: refused
        {5, 2, 0},   // after the refusal
        {19, 1, 0},  // the stretch's last byte
        {0, 20, 0},  // the whole stretch again
    };
    for (const SRead& read : reads) {
        std::vector<uint8_t> bytes(size_t(read.Length), 0);
        ASSERT_EQ(reader.Read(read.Position, read.Length, bytes.data()), read.Result)
            << read.Position << "+" << read.Length;
        if (read.Result == 0) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), video.substr(size_t(read.Position), size_t(read.Length)))
                << read.Position << "+" << read.Length;
        }
    }
}

} // namespace
