// Files are read on the sound and texture threads as on the main one: a language copy
// that cannot be read, met by two threads at once, is told once and the file beside it
// read by both. Also built under the thread checker (tests/tsan).
#include "core/fs/FileSystem.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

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
    // Many files, each read first by both threads at once: each copy's first telling is
    // met by the other thread.
    constexpr int kFiles = 40;
    const auto name = [](int file) { return "x" + std::to_string(file) + ".txt"; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Here("!langs"));
        std::vector<std::pair<std::string, std::string>> game;
        for (int file = 0; file < kFiles; ++file) {
            fs::remove(Here(name(file)));
            if (c.packed) {
                game.emplace_back("!langs/de/" + name(file), "");
                game.emplace_back(name(file), "plain");
            } else {
                WriteDiskFile(Here("!langs/de/" + name(file)), "");
                WriteDiskFile(Here(name(file)), "plain");
            }
        }
        game.emplace_back("filler", "");
        WritePack(Here("game.pack"), game);
        CLogCapture log;
        CFileSystem& files = Start("de_DE");
        std::atomic<int> waiting{2};
        const auto readAll = [&] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (int file = 0; file < kFiles; ++file) {
                uint32_t size = 0;
                const uint8_t* bytes = files.ReadFile(name(file).c_str(), size);
                EXPECT_EQ(Text(bytes, size), "plain");
                files.ReleaseFile(bytes);
            }
        };
        std::thread first(readAll);
        std::thread second(readAll);
        first.join();
        second.join();
        for (int file = 0; file < kFiles; ++file) {
            std::string told = c.told;
            for (size_t at = told.find("x.txt"); at != std::string::npos; at = told.find("x.txt", at))
                told.replace(at, 5, name(file));
            EXPECT_EQ(log.Count(told), 1u) << told;
        }
    }
}

} // namespace
} // namespace kt::core
