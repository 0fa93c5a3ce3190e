/*
 * Exercises the save folder against a real file system, inside temporary folders. Prepare has to
 * succeed before anything is stored, read or deleted, so the fixture calls it for each of its
 * tests. Files are then written through the class and inspected directly on disk, or planted on
 * disk and read through the class. The last test works without the fixture, since it needs its own
 * folder tree with links to try out configured folder names.
 */
#include "wrapper/src/SaveFolder.h"

#include "tests/support/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace wrapper {
namespace {

namespace fs = std::filesystem;
using kt::test::ReadDiskFile;

// Returns the permission bits alone, or -1 when the path can't be read, which equals no real mode.
// lstat looks at a link itself, so a link is not mistaken for its target.
int Mode(const fs::path& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

class SaveFolderTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a prepared
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.Prepare((m_Temp / "home").string(), "Game")); }
    fs::path Save() const { return m_Temp / "home" / "Pelbrook" / "Game" / "SAVE"; }

    // Declared before m_Folder and so destroyed after it: the files outlive the object that works
    // on them.
    kt::test::CTempFolder m_Temp{"kt_wrapper_save"};
    CSaveFolder m_Folder;
};

TEST_F(SaveFolderTest, FolderIsTheUsersAlone)
{
    // The path ends in a separator, so a file name can be appended directly.
    EXPECT_EQ(m_Folder.Path(), (m_Temp / "home").string() + "/Pelbrook/Game/SAVE/");
    for (const fs::path& folder : {m_Temp / "home" / "Pelbrook", m_Temp / "home" / "Pelbrook" / "Game", Save()})
        EXPECT_EQ(Mode(folder), 0700) << folder;

    // An empty game folder name doubles the separator, which the file system ignores.
    CSaveFolder empty;
    ASSERT_TRUE(empty.Prepare((m_Temp / "other").string(), ""));
    EXPECT_EQ(empty.Path(), (m_Temp / "other").string() + "/Pelbrook//SAVE/");
    EXPECT_TRUE(fs::is_directory(m_Temp / "other" / "Pelbrook" / "SAVE"));
}

TEST_F(SaveFolderTest, TemporariesOfKilledSavesAreRemovedAtStart)
{
    kt::test::WriteDiskFile(Save() / "players", "kept");
    kt::test::WriteDiskFile(Save() / "players.tmp-a1B2c3", "half");
    fs::create_directory(Save() / "slot");
    kt::test::WriteDiskFile(Save() / "slot" / "game.tmp-zzzzzz", "half");
    // A second object on the same home stands for the next start. Its Prepare removes names with
    // ".tmp-" and six characters, in subfolders too, and leaves the finished "players" alone.
    CSaveFolder again;
    ASSERT_TRUE(again.Prepare((m_Temp / "home").string(), "Game"));
    EXPECT_EQ(ReadDiskFile(Save() / "players"), "kept");
    EXPECT_FALSE(fs::exists(Save() / "players.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(Save() / "slot" / "game.tmp-zzzzzz"));
}

TEST_F(SaveFolderTest, DefaultsOnFirstStart)
{
    ASSERT_TRUE(m_Folder.WriteDefaultPlayers());
    std::string options, players;
    ASSERT_TRUE(m_Folder.ReadOptions(options));
    ASSERT_TRUE(m_Folder.ReadPlayers(players));
    // The two defaults differ in form: options holds plain markup, players the escaped one. Both
    // come back with a closing CR LF.
    EXPECT_EQ(options, "<data></data>\r\n");
    EXPECT_EQ(players, "&lt;data&gt;&lt;/data&gt;\r\n");
    EXPECT_EQ(Mode(Save() / "players"), 0600);
    EXPECT_EQ(Mode(Save() / "options"), 0600);

    // Existing files are kept as they are.
    kt::test::WriteDiskFile(Save() / "players", "kept");
    ASSERT_TRUE(m_Folder.WriteDefaultPlayers());
    EXPECT_EQ(ReadDiskFile(Save() / "players"), "kept");
    ASSERT_TRUE(m_Folder.ReadPlayers(players));
    // The file has no line end, yet the text read back has one: reading completes the last line.
    EXPECT_EQ(players, "kept\r\n");
}

TEST_F(SaveFolderTest, PayloadStoredAsCrLfLinesAndReturnedWhole)
{
    // Mixed line ends on purpose: the lone line feed gains a CR, the existing CR LF is not
    // doubled, and the last line gets an ending. The fileName inside the payload picks the file
    // and stays in the stored text.
    const std::string payload = "&lt;data fileName=&quot;options&quot;&gt;\nfirst\r\n&lt;/data&gt;";
    ASSERT_TRUE(m_Folder.StoreData(payload));
    const std::string stored = "&lt;data fileName=&quot;options&quot;&gt;\r\nfirst\r\n&lt;/data&gt;\r\n";
    EXPECT_EQ(ReadDiskFile(Save() / "options"), stored);
    std::string options;
    ASSERT_TRUE(m_Folder.ReadOptions(options));
    EXPECT_EQ(options, stored);

    // A byte-order mark read back decides the encoding.
    kt::test::WriteDiskFile(Save() / "players", "\xEF\xBB\xBFone\ntwo");
    std::string players;
    ASSERT_TRUE(m_Folder.ReadPlayers(players));
    EXPECT_EQ(players, "one\r\ntwo\r\n");
}

TEST_F(SaveFolderTest, SubfolderOneLevelDeep)
{
    ASSERT_TRUE(m_Folder.StoreData("&lt;data fileName=&quot;slots/2&quot;&gt;x&lt;/data&gt;"));
    EXPECT_TRUE(fs::is_regular_file(Save() / "slots" / "2"));
    EXPECT_EQ(Mode(Save() / "slots"), 0700);
    // A backslash separates folders just as a slash does, so this lands in the "slots" folder made
    // by the first store.
    ASSERT_TRUE(m_Folder.StoreData("&lt;data fileName=&quot;slots\\3&quot;&gt;x&lt;/data&gt;"));
    EXPECT_TRUE(fs::is_regular_file(Save() / "slots" / "3"));
    EXPECT_FALSE(m_Folder.StoreData("&lt;data fileName=&quot;a/b/c&quot;&gt;x&lt;/data&gt;"));
    // The name is refused before any folder is made, so not even its first part appears.
    EXPECT_FALSE(fs::exists(Save() / "a"));

    ASSERT_TRUE(m_Folder.Delete("slots/2"));
    EXPECT_FALSE(fs::exists(Save() / "slots" / "2"));
    // Deleting a file that isn't there counts as success; false is kept for names that are
    // refused.
    EXPECT_TRUE(m_Folder.Delete("slots/never"));
}

TEST_F(SaveFolderTest, HostileNamesStayOutside)
{
    fs::create_directories(m_Temp / "outside");
    kt::test::WriteDiskFile(m_Temp / "outside" / "victim", "safe");
    // Both links lie inside the save folder but lead to the victim, so checking the text of a name
    // isn't enough: "link/victim" has no suspicious part.
    fs::create_directory_symlink(m_Temp / "outside", Save() / "link");
    fs::create_symlink(m_Temp / "outside" / "victim", Save() / "filelink");

    const char* hostile[] = {"../../../outside/victim", "..\\..\\..\\outside\\victim", "/etc/passwd",
                             "slots//x", "./options", "slots/..", "", "link/victim", "filelink", "trailing/"};
    // Each name goes through all three entry points, because storing and deleting must refuse
    // whatever ResolveName refuses.
    for (const char* name : hostile) {
        std::string path, why;
        EXPECT_FALSE(CSaveFolder::ResolveName(m_Folder.Path(), name, path, why)) << name;
        EXPECT_FALSE(m_Folder.StoreData(std::string("&lt;data fileName=&quot;") + name + "&quot;&gt;&lt;/data&gt;"))
            << name;
        EXPECT_FALSE(m_Folder.Delete(name)) << name;
    }
    std::string path, why;
    // The explicit length keeps the zero byte in the name; built from a plain literal it would end
    // after "a" and be an ordinary name.
    EXPECT_FALSE(CSaveFolder::ResolveName(m_Folder.Path(), std::string("a\0b", 3), path, why));
    EXPECT_EQ(ReadDiskFile(m_Temp / "outside" / "victim"), "safe");
    // The link must still be a link: a store that replaced it with a regular file would leave the
    // victim intact and yet have accepted the name.
    EXPECT_TRUE(fs::is_symlink(Save() / "filelink"));

    ASSERT_TRUE(CSaveFolder::ResolveName(m_Folder.Path(), "slots\\1", path, why)) << why;
    EXPECT_EQ(path, m_Folder.Path() + "slots/1");
}

TEST_F(SaveFolderTest, PayloadWithoutNameIsDropped)
{
    std::string name;
    EXPECT_FALSE(CSaveFolder::FindDataName("&lt;data&gt;&lt;/data&gt;", name));
    EXPECT_FALSE(CSaveFolder::FindDataName("&lt;data fileName=&quot;unended", name));
    // The name is found behind other attributes too, and in the escaped form, since payloads are
    // never decoded before the search.
    ASSERT_TRUE(CSaveFolder::FindDataName("&lt;data x=&quot;1&quot; fileName=&quot;options&quot;&gt;", name));
    EXPECT_EQ(name, "options");
    EXPECT_FALSE(m_Folder.StoreData("&lt;data&gt;&lt;/data&gt;"));
    // An empty folder shows that the refused store left no temporary behind, and also that Prepare
    // itself creates no files.
    EXPECT_TRUE(fs::is_empty(Save()));
}

// The configured game folder never takes the saves out of the data folder: neither by
// ".." parts, nor as an absolute path, nor through a link; nothing is made then.
TEST(SaveDirTest, SaveFolderStaysInTheDataFolder)
{
    kt::test::CTempFolder temp("kt_wrapper_savedir");
    // The depth matters: four ".." parts from the data folder lead through home, d3 and d2 to d1,
    // so a wrongly accepted "../../../../escape" would still land inside the temporary folder.
    const fs::path base = temp / "d1" / "d2" / "d3" / "home";
    const fs::path data = base / "Pelbrook";
    fs::create_directories(data / "Game");
    fs::create_directories(data / "inner");
    fs::create_directories(temp / "outside");
    fs::create_directory_symlink(temp / "outside", data / "link");
    // Here the configured folder is a real one and only its SAVE entry leads out, so the check has
    // to follow the path down to SAVE.
    fs::create_directory_symlink(temp / "outside", data / "inner" / "SAVE");
    // A link that stays within the data folder is allowed: what counts is where it ends, not that
    // it is a link.
    fs::create_directory_symlink(data / "Game", data / "alias");

    const struct {
        const char* SaveDir;
        const char* Why; // nullptr: kept
    } cases[] = {
        {"../../../../escape", "its \"..\" parts climb out of it"},
        {"..", "its \"..\" parts climb out of it"},
        {"Game/../../Pelbrook2", "its \"..\" parts climb out of it"},
        {"/tmp/escape", "it is an absolute path"},
        {"C:/Games", "it names a drive"},
        {"link", "leads to"},
        {"inner", "leads to"},
        {"Game", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"Slot Game", nullptr},
        {"Game/.", nullptr},
        {"alias", nullptr},
        {"Game/../Other", nullptr},
    };
    for (const auto& c : cases) {
        std::string why;
        const bool leaves = CSaveFolder::LeavesDataFolder(base.string(), c.SaveDir, why);
        EXPECT_EQ(leaves, c.Why != nullptr) << c.SaveDir << ": " << why;
        CSaveFolder folder;
        // Prepare has to reach the same verdict on its own, without LeavesDataFolder being called
        // first, and give the reason through Outside with the path left empty.
        const bool prepared = folder.Prepare(base.string(), c.SaveDir);
        if (c.Why) {
            EXPECT_FALSE(prepared) << c.SaveDir;
            EXPECT_NE(folder.Outside().find(c.Why), std::string::npos) << c.SaveDir << ": " << folder.Outside();
            EXPECT_TRUE(folder.Path().empty()) << c.SaveDir;
        } else {
            EXPECT_TRUE(folder.Outside().empty()) << c.SaveDir << ": " << folder.Outside();
        }
        if (prepared) {
            // canonical needs an existing path, hence the test of prepared. Both sides are
            // resolved, so "alias" compares as Game, and the added slash keeps a sibling whose
            // name merely begins like the data folder's from matching.
            const std::string real = fs::canonical(folder.Path()).string();
            EXPECT_EQ(real.rfind(fs::canonical(data).string() + "/", 0), 0u) << c.SaveDir << ": " << real;
        }
    }
    // Nothing was made outside: the escaping name's folder, or in the linked folder.
    EXPECT_FALSE(fs::exists(temp / "d1" / "escape"));
    // This is where ".." would have put its SAVE folder, one level above the data folder.
    EXPECT_FALSE(fs::exists(base / "SAVE"));
    EXPECT_TRUE(fs::is_empty(temp / "outside"));
}

} // namespace
} // namespace wrapper
