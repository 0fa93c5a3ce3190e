// Files are read on the sound and texture threads as on the main one: a language copy
// that cannot be read, met by two threads at once, is told once and the file beside it
// read by both. Also built under the thread checker (tests/tsan).
#include "core/fs/FileSystem.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <thread>

namespace kt::core {
namespace {

using namespace testing;

class FileSystemThreadsTest : public FileSystemFixture {};

TEST_F(FileSystemThreadsTest, ACopyThatCannotBeReadIsToldOnceWhateverThreadsMeetIt)
{
    const struct {
        const char* what;
        bool packed;
        const char* told;
    } cases[] = {
        {"an empty copy in the pack", true,
         "[gamepack][3]: !langs/de/x.txt in game.pack is empty; x.txt in game.pack is read in its place"},
        {"an empty copy on the disk", false, "[gamepack][3]: !langs/de/x.txt is empty; x.txt is read in its place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Here("!langs"));
        fs::remove(Here("x.txt"));
        fs::remove(Here("game.pack"));
        if (c.packed) {
            WritePack(Here("game.pack"), {{"!langs/de/x.txt", ""}, {"x.txt", "plain"}});
        } else {
            WriteDiskFile(Here("!langs/de/x.txt"), "");
            WriteDiskFile(Here("x.txt"), "plain");
        }
        CLogCapture log;
        CFileSystem& files = Start("de_DE");
        const auto readMany = [&files] {
            for (int read = 0; read < 50; ++read) {
                uint32_t size = 0;
                const uint8_t* bytes = files.ReadFile("x.txt", size);
                EXPECT_EQ(Text(bytes, size), "plain");
                files.ReleaseFile(bytes);
            }
        };
        std::thread first(readMany);
        std::thread second(readMany);
        first.join();
        second.join();
        EXPECT_EQ(log.Count(c.told), 1u) << log.Contents();
    }
}

} // namespace
} // namespace kt::core
