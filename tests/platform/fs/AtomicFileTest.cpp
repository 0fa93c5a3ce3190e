#include "platform/fs/AtomicFile.h"
#include "tests/platform/PlatformTestUtil.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kt::platform {
namespace {

using testing::ModeOf;
using testing::TempFolder;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AtomicFileTest, NewFileNeverReplacesOne)
{
    TempFolder folder;
    const std::string path = folder / "copy";
    std::string error;
    ASSERT_TRUE(WriteNewFileAtomically(path, "first", 5, error)) << error;
    EXPECT_EQ(Read(path), "first");
    EXPECT_EQ(ModeOf(path), 0600);
    EXPECT_FALSE(WriteNewFileAtomically(path, "second", 6, error));
    EXPECT_NE(error.find("exists"), std::string::npos);
    EXPECT_EQ(Read(path), "first");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(AtomicFileTest, PlantedLinksAreNotFollowed)
{
    TempFolder folder;
    const std::string victim = folder / "victim";
    std::ofstream(victim) << "safe";
    std::filesystem::create_symlink(victim, folder / "save.tmp");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder / "save", "x", 1, error));
    EXPECT_FALSE(WriteNewFileAtomically(folder / "save", "x", 1, error));
    EXPECT_EQ(Read(victim), "safe");

    // A link at the final name is replaced, never written through.
    std::filesystem::create_symlink(victim, folder / "other");
    ASSERT_TRUE(WriteFileAtomically(folder / "other", "new", 3, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "other"));
    EXPECT_EQ(Read(victim), "safe");
}

} // namespace
} // namespace kt::platform
