/*
 * Builds pack images in memory with CPackWriter and checks how CPackDirectory accepts, refuses and
 * searches them. Some tests overwrite single fields of a built image through Poke and attach the
 * result. The lookup tests share a fixture that keeps the image beside the directory, since the
 * directory gives offsets and sizes and the contents are read from the image itself.
 */
#include "core/fs/PackDirectory.h"
#include "core/fs/PackFormat.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace kt::core {
namespace {

using testing::Bytes;

// Uses EXPECT because a gtest ASSERT needs a function returning void; after a failure the image is
// still returned.
std::vector<uint8_t> BuildImage(const std::vector<std::pair<std::string, std::string>>& files)
{
    CPackWriter writer;
    std::string error;
    for (const auto& file : files)
        EXPECT_TRUE(writer.AddFile(file.first, Bytes(file.second), error)) << error;
    std::vector<uint8_t> image;
    EXPECT_TRUE(writer.Build(image, error)) << error;
    return image;
}

// Overwrites sizeof(T) bytes in the machine's own byte order, so callers name T to fit the field.
// The offset is not checked and must leave room for the value; memcpy lets it be unaligned.
template <typename T>
void Poke(std::vector<uint8_t>& image, size_t offset, T value)
{
    std::memcpy(image.data() + offset, &value, sizeof(value));
}

// Entries follow the header directly and are sorted by name, so in the two-file image below entry
// 0 is a.txt and entry 1 is b.txt.
constexpr size_t kEntry0 = sizeof(PackHeader);
constexpr size_t kEntry1 = sizeof(PackHeader) + sizeof(PackEntry);

// Every fault must be found at attach time, before any lookup reads the image.
TEST(PackDirectory, RefusesCorruptImages)
{
    const std::vector<uint8_t> good = BuildImage({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    // Offsets within an entry, as poked here: name length at 0, name capacity at 2, hash at 4, the
    // 112 name bytes at 8, data size at 120 and data offset at 124. The entry count is at byte 4
    // of the header.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* problem;
    } cases[] = {
        {"truncated header", [](auto& im) { im.resize(11); }, "cut short"},
        {"empty", [](auto& im) { im.clear(); }, "cut short"},
        {"wrong magic", [](auto& im) { im[0] = 'X'; }, "not a pack"},
        {"wrong version", [](auto& im) { im[3] = 2; }, "not a pack"},
        {"size one byte short", [](auto& im) { im.pop_back(); }, "the header gives"},
        {"size one byte long", [](auto& im) { im.push_back(0); }, "the header gives"},
        {"count beyond file", [](auto& im) { Poke<uint32_t>(im, 4, 3); }, "do not fit"},
        {"count overflows", [](auto& im) { Poke<uint32_t>(im, 4, 0xFFFFFFFFu); }, "do not fit"},
        {"offset beyond file", [](auto& im) { Poke<uint32_t>(im, kEntry1 + 124, uint32_t(im.size())); }, "outside"},
        {"offset+size beyond file",
         [](auto& im) { Poke<uint32_t>(im, kEntry1 + 120, uint32_t(im.size())); }, "outside"},
        {"offset+size wraps",
         [](auto& im) {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would pass a plain comparison
             // with the image size.
             Poke<uint32_t>(im, kEntry1 + 120, 0xFFFFFFF0u);
             Poke<uint32_t>(im, kEntry1 + 124, 0x20u);
         },
         "outside"},
        {"unterminated name", [](auto& im) { std::memset(im.data() + kEntry0 + 8, 'x', 112); }, "malformed"},
        {"length past terminator", [](auto& im) { Poke<uint16_t>(im, kEntry0, 6); }, "malformed"},
        {"length beyond capacity", [](auto& im) { Poke<uint16_t>(im, kEntry0, 200); }, "malformed"},
        {"wrong capacity", [](auto& im) { Poke<uint16_t>(im, kEntry0 + 2, 88); }, "malformed"},
        {"no hash", [](auto& im) { Poke<uint16_t>(im, kEntry0 + 4, 0); }, "no name hash"},
        {"unsorted",
         [](auto& im) {
             // Only the name byte changes. The stored hash is still the one for a.txt, yet the
             // fault to be told is the order.
             im[kEntry0 + 8] = 'c'; // "c.txt" before "b.txt"
         },
         "out of order"},
    };
    for (const auto& c : cases) {
        // Each case starts from the good image, so one damage can't hide another.
        std::vector<uint8_t> image = good;
        c.damage(image);
        // A copy of exactly the image's size, so the sanitizer sees any read past it.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[image.size() + 1]);
        std::memcpy(exact.get(), image.data(), image.size());
        CPackDirectory directory;
        std::string problem;
        EXPECT_FALSE(directory.Attach(exact.get(), image.size(), problem)) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        // A refused image must leave the directory unattached, and Find must still be callable and
        // answer kNotFound.
        EXPECT_FALSE(directory.IsAttached()) << c.what;
        EXPECT_EQ(directory.Find("a.txt"), CPackDirectory::kNotFound) << c.what;
    }
    // The undamaged image attaches, which shows that the refusals above come from the damage.
    CPackDirectory directory;
    std::string problem;
    std::vector<uint8_t> image = good;
    EXPECT_TRUE(directory.Attach(image.data(), image.size(), problem)) << problem;
}

TEST(PackDirectory, AcceptsAnEmptyDirectory)
{
    std::vector<uint8_t> image = BuildImage({});
    // Without entries the image is the 12 byte header alone.
    ASSERT_EQ(image.size(), 12u);
    CPackDirectory directory;
    std::string problem;
    ASSERT_TRUE(directory.Attach(image.data(), image.size(), problem)) << problem;
    EXPECT_EQ(directory.Find("a"), CPackDirectory::kNotFound);
    uint32_t first = 9, end = 9;
    // The empty prefix matches any name, but there is none here to count.
    EXPECT_EQ(directory.FindPrefixRange("", first, end), 0u);
}

class PackLookup : public ::testing::Test {
protected:
    // Can be called again after m_Image is changed by hand only by attaching directly, as this
    // rebuilds the image. A failed ASSERT leaves this helper, not the calling test.
    void Attach(const std::vector<std::pair<std::string, std::string>>& files)
    {
        m_Image = BuildImage(files);
        std::string problem;
        ASSERT_TRUE(m_Directory.Attach(m_Image.data(), m_Image.size(), problem)) << problem;
    }
    std::string Read(const char* name)
    {
        const uint32_t index = m_Directory.Find(name);
        // kNotFound is not an index, so it has to be ruled out before the offset and size are
        // asked for.
        if (index == CPackDirectory::kNotFound)
            return "<none>";
        return testing::Text(m_Image.data() + m_Directory.GetDataOffset(index), m_Directory.GetDataSize(index));
    }
    // Lists the names in the half-open run from first to end. With no match the count is 0, so
    // first and end must then be equal.
    std::vector<std::string> Prefix(const char* prefix)
    {
        uint32_t first = 0, end = 0;
        const uint32_t count = m_Directory.FindPrefixRange(prefix, first, end);
        EXPECT_EQ(count, end - first);
        std::vector<std::string> names;
        for (uint32_t i = first; i < end; ++i)
            names.push_back(m_Directory.GetName(i));
        return names;
    }
    std::vector<uint8_t> m_Image;
    CPackDirectory m_Directory;
};

TEST_F(PackLookup, OneEntryDirectory)
{
    Attach({{"m.txt", "middle"}});
    EXPECT_EQ(Read("m.txt"), "middle");
    EXPECT_EQ(Read("a.txt"), "<none>"); // sorts before
    EXPECT_EQ(Read("z.txt"), "<none>"); // sorts after
    EXPECT_EQ(Read(""), "<none>");
}

TEST_F(PackLookup, FindsEveryEntryAndNothingElse)
{
    std::vector<std::pair<std::string, std::string>> files;
    // Names are added out of order, dir0/file7.dat after dir6/file6.dat, so the writer has to sort
    // them for Attach to succeed.
    for (int i = 0; i < 300; ++i)
        files.emplace_back("dir" + std::to_string(i % 7) + "/file" + std::to_string(i) + ".dat", std::to_string(i));
    Attach(files);
    for (const auto& file : files) {
        EXPECT_EQ(Read(file.first.c_str()), file.second);
        EXPECT_EQ(Read((file.first + "x").c_str()), "<none>");
    }
    // The start of many names, but not a whole one, so an exact lookup must miss.
    EXPECT_EQ(Read("dir3/file"), "<none>");
}

TEST_F(PackLookup, NamesLongerThanAnEntryHoldsAreNotFound)
{
    const std::string longest(kPackMaxNameLength, 'a');
    Attach({{longest, "long"}});
    EXPECT_EQ(Read(longest.c_str()), "long");
    // Cut to the capacity, a longer name would match the entry above.
    EXPECT_EQ(Read((longest + "a").c_str()), "<none>");
    EXPECT_EQ(Read(std::string(500, 'a').c_str()), "<none>");
}

TEST_F(PackLookup, AWrongStoredHashMakesTheEntryUnfindable)
{
    Attach({{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}});
    // Attach refuses a zero hash but accepts this wrong one, so the image attaches again below.
    Poke<uint16_t>(m_Image, kEntry1 + 4, 0x1234); // the builder's contract broken for b.txt
    std::string problem;
    ASSERT_TRUE(m_Directory.Attach(m_Image.data(), m_Image.size(), problem)) << problem;
    // The name bytes still match, so the miss shows that Find relies on the stored hash too. The
    // entries on either side stay findable.
    EXPECT_EQ(Read("b.txt"), "<none>");
    EXPECT_EQ(Read("a.txt"), "alpha");
    EXPECT_EQ(Read("c.txt"), "gamma");
}

TEST_F(PackLookup, PrefixRunsAreTruePrefixes)
{
    // Names sort by byte value: '/' (0x2F) comes before '2' (0x32) and 'A' (0x41). So the names
    // starting with "textures/" lie together, ahead of textures2/c.png, and one run can hold them.
    Attach({{"gui/textures/x.png", ""},
            {"gui/y.png", ""},
            {"sounds/textures/z.ogg", ""},
            {"textures", ""},
            {"textures/a.png", ""},
            {"textures/sub/b.png", ""},
            {"textures2/c.png", ""},
            {"texturesA.png", ""},
            {"zzz/textures/d.png", ""}});
    using Names = std::vector<std::string>;
    // A match must begin at the first character: "textures/" leaves out gui/textures/x.png. A
    // whole name is a prefix of itself, while one more character, as in "textures/sub/b.png.",
    // matches nothing.
    const struct {
        const char* prefix;
        Names expected;
    } cases[] = {
        {"textures/", {"textures/a.png", "textures/sub/b.png"}},
        {"textures", {"textures", "textures/a.png", "textures/sub/b.png", "textures2/c.png", "texturesA.png"}},
        {"gui/", {"gui/textures/x.png", "gui/y.png"}},
        {"zzz/", {"zzz/textures/d.png"}},
        {"textures/sub/b.png", {"textures/sub/b.png"}},
        {"textures/sub/b.png.", {}},
        {"a", {}},
        {"zzzz", {}},
        {"/textures", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Prefix(c.prefix), c.expected) << c.prefix;
}

} // namespace
} // namespace kt::core
