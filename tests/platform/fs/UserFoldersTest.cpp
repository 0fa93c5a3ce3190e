/*
 * Checks where the user data, documents and program folders are found and how missing folders are
 * made. The fixture points HOME at a temporary folder and clears the XDG variables, so a test
 * starts from the fallbacks and sets just what it is about. Lookups go from an environment
 * variable, or for documents also user-dirs.dirs, to a default under HOME. CreateUserFolder makes
 * the missing levels of a path private and leaves existing ones as they are.
 */
#include "platform/fs/UserFolders.h"

#include "tests/platform/PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kt::platform {
namespace {

using testing::ModeOf;
using testing::ScopedEnv;
using testing::TempFolder;

class UserFoldersTest : public ::testing::Test {
protected:
    // Puts the file where it is looked for when XDG_CONFIG_HOME is unset. The mkdir result is
    // ignored because the folder is already there from a test's second call on.
    void WriteUserDirs(const std::string& text)
    {
        const std::string config = m_Home / ".config";
        ::mkdir(config.c_str(), 0700);
        std::ofstream(config + "/user-dirs.dirs") << text;
    }

    // Declared first because the next member's initializer reads its path, and members are
    // initialized in the order of declaration.
    TempFolder m_Home;
    ScopedEnv m_HomeEnv{"HOME", m_Home.Path().c_str()};
    ScopedEnv m_DataEnv{"XDG_DATA_HOME", nullptr};
    ScopedEnv m_ConfigEnv{"XDG_CONFIG_HOME", nullptr};
    ScopedEnv m_DocumentsEnv{"XDG_DOCUMENTS_DIR", nullptr};
};

TEST_F(UserFoldersTest, DataFolderComesFromXdgDataHome)
{
    TempFolder data;
    ScopedEnv env("XDG_DATA_HOME", data.Path().c_str());
    std::string folder;
    ASSERT_TRUE(GetUserDataFolder(folder));
    EXPECT_EQ(folder, data.Path());
}

TEST_F(UserFoldersTest, DataFolderFallsBackToTheHomeFolder)
{
    // An empty value counts as unset, and a relative one is refused rather than resolved against
    // the current folder.
    const char* values[] = {nullptr, "", "relative/data"};
    for (const char* value : values) {
        SCOPED_TRACE(value ? value : "(unset)");
        ScopedEnv env("XDG_DATA_HOME", value);
        std::string folder;
        ASSERT_TRUE(GetUserDataFolder(folder));
        EXPECT_EQ(folder, m_Home / ".local/share");
    }
}

TEST_F(UserFoldersTest, DataFolderIsCreatedForTheUserAlone)
{
    TempFolder data;
    // Names a folder that is not there yet, so three levels have to come out as 0700.
    ScopedEnv env("XDG_DATA_HOME", (data / "new").c_str());
    std::string folder;
    ASSERT_TRUE(GetUserDataFolder(folder));
    const std::string company = folder + "/Company";
    const std::string product = company + "/Product";
    // A wide mask must not widen what is made.
    const mode_t oldMask = ::umask(0);
    EXPECT_TRUE(CreateUserFolder(product));
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(folder), 0700);
    EXPECT_EQ(ModeOf(company), 0700);
    EXPECT_EQ(ModeOf(product), 0700);
    // Already there: fine, and left as it is.
    EXPECT_TRUE(CreateUserFolder(product));
}

TEST_F(UserFoldersTest, ExistingFoldersKeepTheirPermissions)
{
    TempFolder data;
    const std::string shared = data / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    // mkdir is subject to the umask, so chmod sets the exact mode.
    ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
    EXPECT_TRUE(CreateUserFolder(shared + "/Product"));
    EXPECT_EQ(ModeOf(shared), 0755);
    EXPECT_EQ(ModeOf(shared + "/Product"), 0700);
}

TEST_F(UserFoldersTest, FolderCannotReplaceAFile)
{
    const std::string file = m_Home / "file";
    std::ofstream(file) << "x";
    EXPECT_FALSE(CreateUserFolder(file));
    EXPECT_FALSE(CreateUserFolder(file + "/below"));
}

TEST_F(UserFoldersTest, DocumentsFolder)
{
    struct Case {
        const char* name;
        const char* userDirs; // nullptr: no file
        std::string expected;
    };
    // A usable line has the exact key, a closing quote, and a value that is absolute or begins
    // with $HOME as a whole word; otherwise the result is Documents under home. The backslashes
    // before inner quotes are dropped, so that folder is named My "Docs".
    const Case cases[] = {
        {"no file", nullptr, m_Home / "Documents"},
        {"under home", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", m_Home / "Dokumente"},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
        {"escaped quote", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", m_Home / "My \"Docs\""},
        {"later setting wins", "XDG_DOCUMENTS_DIR=\"$HOME/A\"\n  XDG_DOCUMENTS_DIR=\"$HOME/B\"\n", m_Home / "B"},
        {"relative value ignored", "XDG_DOCUMENTS_DIR=\"docs\"\n", m_Home / "Documents"},
        {"commented out", "#XDG_DOCUMENTS_DIR=\"$HOME/Hidden\"\n", m_Home / "Documents"},
        {"unterminated", "XDG_DOCUMENTS_DIR=\"$HOME/Open\n", m_Home / "Documents"},
        {"other key with the same start", "XDG_DOCUMENTS_DIRS=\"$HOME/Wrong\"\n", m_Home / "Documents"},
        {"$HOME glued to a name", "XDG_DOCUMENTS_DIR=\"$HOMEX/Wrong\"\n", m_Home / "Documents"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ::unlink((m_Home / ".config/user-dirs.dirs").c_str());
        // The file of the case before has been removed, so a null text leaves no file at all.
        if (test.userDirs)
            WriteUserDirs(test.userDirs);
        std::string folder;
        ASSERT_TRUE(GetDocumentsFolder(folder));
        EXPECT_EQ(folder, test.expected);
    }
}

TEST_F(UserFoldersTest, DocumentsFolderFromTheEnvironmentAndConfigHome)
{
    TempFolder config;
    std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/FromConfig\"\n";
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.Path().c_str());
    std::string folder;
    ASSERT_TRUE(GetDocumentsFolder(folder));
    EXPECT_EQ(folder, m_Home / "FromConfig");

    // The file from above is still in place, so this shows the variable winning over it.
    ScopedEnv documents("XDG_DOCUMENTS_DIR", "/data/papers");
    ASSERT_TRUE(GetDocumentsFolder(folder));
    EXPECT_EQ(folder, "/data/papers");
}

TEST_F(UserFoldersTest, ProgramFolderHoldsTheRunningProgram)
{
    std::string folder;
    ASSERT_TRUE(GetProgramFolder(folder));
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_NE(folder.back(), '/');
    // Ties the test to the program's file name: renaming the test binary breaks it.
    EXPECT_EQ(::access((folder + "/kt_platform_tests").c_str(), X_OK), 0) << folder;
}

} // namespace
} // namespace kt::platform
