/*
 * Writes small packs into a temporary folder, opens them with CPackFile and checks what it
 * reports: entries found by name or through a language, pointers into the mapping, streams,
 * listings, preloading and failed opens. Tests that need a pack create the file before
 * constructing CPackFile, because the path, language name and language flag are all handed to the
 * constructor and the result is then read through IsOpen. ReadFrom turns a lookup into a string,
 * so a missing entry can be compared just like a found one.
 */
#include "core/fs/MappedFile.h"
#include "core/fs/PackFile.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kt::core {
namespace {

using namespace testing;

class PackFileTest : public ::testing::Test {
protected:
    // Only builds the name; the file exists once a test has written it. GoogleTest makes a new
    // fixture object for each test, so no pack is carried over to the next one.
    std::string PackPath() const { return (m_Folder / "test.pack").string(); }
    CTempFolder m_Folder;
};

// The size starts at 0 because a failed ReadFile leaves it alone. Text turns the null pointer of a
// failed lookup into "<null>", which the invalid pack test relies on.
std::string ReadFrom(const CPackFile& pack, const char* name)
{
    uint32_t size = 0;
    const uint8_t* bytes = pack.ReadFile(name, size);
    return Text(bytes, size);
}

TEST_F(PackFileTest, LanguageEntryFirstOnlyForItsLanguage)
{
    // a.txt has a French and a plain form, so German falls back to "plain". b.txt exists only
    // under !langs/de/, so without the German language there is nothing to fall back to.
    WritePack(PackPath(), {{"!langs/fr/a.txt", "french"}, {"a.txt", "plain"}, {"!langs/de/b.txt", "german b"}});
    const struct {
        const char* language;
        bool hasLanguage;
        const char* expectedA;
        bool localizedA;
    } cases[] = {
        {"fr", true, "french", true},
        {"de", true, "plain", false},
        {"", false, "plain", false},
        {"fr", false, "plain", false}, // a stale name without the flag is not used
    };
    for (const auto& c : cases) {
        CPackFile pack(PackPath().c_str(), c.language, c.hasLanguage);
        ASSERT_TRUE(pack.IsOpen());
        EXPECT_EQ(ReadFrom(pack, "a.txt"), c.expectedA) << c.language;
        EXPECT_EQ(pack.LocalizedEntryExists("a.txt"), c.localizedA) << c.language;
        EXPECT_TRUE(pack.Contains("a.txt"));
        // The language run holds only the user's language.
        EXPECT_EQ(pack.Contains("b.txt"), std::string(c.language) == "de" && c.hasLanguage) << c.language;
    }
}

TEST_F(PackFileTest, ALanguagePathBeyondTheLimitIsNotLookedUp)
{
    // "!langs/fr/" is 10 characters: a name of 100 makes a 110-character path, 101 one too many.
    const std::string fits(100, 'n');
    const std::string tooLong(101, 'n');
    // A 111-character name is still within what CPackWriter accepts, so the limit tested here
    // belongs to the lookup. The long French entry is passed over and the plain one is returned.
    WritePack(PackPath(), {{"!langs/fr/" + fits, "fr fits"},
                           {fits, "plain fits"},
                           {"!langs/fr/" + tooLong, "fr long"},
                           {tooLong, "plain long"}});
    CPackFile pack(PackPath().c_str(), "fr", true);
    EXPECT_EQ(ReadFrom(pack, fits.c_str()), "fr fits");
    EXPECT_EQ(ReadFrom(pack, tooLong.c_str()), "plain long");
}

TEST_F(PackFileTest, PointersAndSizes)
{
    WritePack(PackPath(), {{"a.txt", "alpha"}, {"b.txt", "bravo!"}, {"empty", ""}});
    CPackFile pack(PackPath().c_str(), "", false);
    ASSERT_TRUE(pack.IsOpen());
    uint32_t size = 0;
    const uint8_t* b = pack.ReadFile("b.txt", size);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(pack.OwnsPointer(b));
    // The entry is identified by the address of its first byte: "bravo!" has 6 bytes, while an
    // address one byte further in gives 0.
    EXPECT_EQ(pack.GetEntrySize(b), 6u);
    EXPECT_EQ(pack.GetEntrySize(b + 1), 0u); // not the start of an entry
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u); // usable in place as records

    const uint8_t* a = pack.ReadFile("a.txt", size);
    const int64_t offset = pack.GetEntryOffset("a.txt", size);
    ASSERT_GT(offset, 0);
    // Entry offsets count from the start of the file, so taking the offset from the entry's
    // pointer gives the start of the mapping.
    const uint8_t* base = a - offset;
    const uint32_t total = GetMappedFileSize(base);
    ASSERT_GT(total, 0u);
    // The owned range is open at both ends: base + 1 up to base + total - 1 belong to the pack,
    // while base itself and the address just past the end do not.
    EXPECT_FALSE(pack.OwnsPointer(base));
    EXPECT_TRUE(pack.OwnsPointer(base + 1));
    EXPECT_TRUE(pack.OwnsPointer(base + total - 1));
    EXPECT_FALSE(pack.OwnsPointer(base + total));
    EXPECT_EQ(pack.GetEntryOffset("missing", size), -1);

    // A missing name leaves the size alone.
    size = 77;
    EXPECT_EQ(pack.ReadFile("missing", size), nullptr);
    EXPECT_EQ(size, 77u);
}

TEST_F(PackFileTest, EntryStreamReadsTheEntry)
{
    WritePack(PackPath(), {{"a.txt", "alpha"}, {"video.webm", "moving pictures"}});
    CPackFile pack(PackPath().c_str(), "", false);
    uint32_t offset = 0, size = 0;
    EXPECT_EQ(pack.OpenEntryStream("none", offset, size), nullptr);
    FILE* stream = pack.OpenEntryStream("video.webm", offset, size);
    ASSERT_NE(stream, nullptr);
    std::string data(size, '\0');
    // The stream covers the whole pack, so the reader has to seek to the entry's offset and stop
    // after size bytes. The caller also closes the stream.
    ASSERT_EQ(std::fseek(stream, long(offset), SEEK_SET), 0);
    ASSERT_EQ(std::fread(data.data(), 1, size, stream), size);
    std::fclose(stream);
    EXPECT_EQ(data, "moving pictures");
}

TEST_F(PackFileTest, EnumerateFiles)
{
    WritePack(PackPath(), {{"gui/textures/x.png", ""}, {"textures/a.png", ""}, {"textures/s/b.png", ""}, {"z", ""}});
    CPackFile pack(PackPath().c_str(), "", false);
    std::vector<std::string> names;
    // A lambda without captures converts to a plain function pointer, so the vector has to travel
    // through the user argument.
    auto collect = [](void* user, const char* name) { static_cast<std::vector<std::string>*>(user)->push_back(name); };
    pack.EnumerateFiles("textures/", collect, &names);
    // The prefix is matched from the start of the name: gui/textures/x.png contains "textures/"
    // further in and is not listed.
    EXPECT_EQ(names, (std::vector<std::string>{"textures/a.png", "textures/s/b.png"}));
    names.clear();
    pack.EnumerateFiles("", collect, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"gui/textures/x.png", "textures/a.png", "textures/s/b.png", "z"}));
}

TEST_F(PackFileTest, InvalidPackIsReportedAndStaysClosed)
{
    WritePack(PackPath(), {{"a.txt", "alpha"}});
    std::string image = ReadDiskFile(PackPath());
    image.push_back('!'); // total size now one byte off
    WriteDiskFile(PackPath(), image);
    // The capture has to exist before the pack is constructed, since opening is what logs the
    // messages.
    CLogCapture log;
    CPackFile pack(PackPath().c_str(), "", false);
    EXPECT_FALSE(pack.IsOpen());
    EXPECT_EQ(ReadFrom(pack, "a.txt"), "<null>");
    EXPECT_FALSE(pack.Contains("a.txt"));
    const std::string text = log.Contents();
    EXPECT_NE(text.find("[gamepack][3]: game.pack is invalid"), std::string::npos) << text;
    EXPECT_NE(text.find("test.pack: the header gives"), std::string::npos) << text;
}

// An absent pack is an ordinary state and logs nothing, unlike a damaged one, even when a language
// is requested.
TEST_F(PackFileTest, MissingPackStaysClosedSilently)
{
    CLogCapture log;
    CPackFile pack((m_Folder / "none.pack").string().c_str(), "de", true);
    EXPECT_FALSE(pack.IsOpen());
    EXPECT_EQ(log.Count("gamepack"), 0u);
}

TEST_F(PackFileTest, PreloadTouchesTheMappingAndStopsWithThePack)
{
    // 64 entries of 10000 bytes make 640000 bytes of data, so the preload has many pages to touch
    // while the test reads.
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 64; ++i)
        files.emplace_back("f" + std::to_string(i), std::string(10000, char('a' + i % 26)));
    WritePack(PackPath(), files);
    // Each round destroys its pack soon after the preload starts, which repeats the shutdown at
    // slightly different moments.
    for (int round = 0; round < 3; ++round) {
        CPackFile pack(PackPath().c_str(), "", false);
        pack.StartPreload();
        pack.StartPreload(); // a second start while running is harmless
        // Entry 3 is filled with 'a' + 3, which is 'd'. The read must work whether or not the
        // preload has finished.
        EXPECT_EQ(ReadFrom(pack, "f3"), std::string(10000, 'd'));
    } // the destructor joins the thread before unmapping
}

} // namespace
} // namespace kt::core
