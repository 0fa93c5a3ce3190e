/*
 * Checks file operations on real temporary folders: whole-file replacement, replacement that keeps
 * a backup, creation that refuses an existing name, private files and folders, moving aside and
 * removal. The writers are judged by what is left on disk afterwards: contents, mode bits, link
 * counts and the number of entries, so a stray temporary shows up as an extra entry. For crashes,
 * KilledAt runs a writer and stops it at a chosen step; the tests walk through the steps and then
 * run the clean-up. Tests that change the umask or TMPDIR put them back before an assertion could
 * return early.
 */
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PrivateFile.h"
#include "tests/platform/PlatformTestUtil.h"
#include "tests/support/KilledAt.h"
#include "tests/support/TempFiles.h"

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kt::platform {
namespace {

using testing::ModeOf;
using testing::TempFolder;
namespace fs = std::filesystem;
using test::KilledAt;
using test::ReadDiskFile;
using test::WriteDiskFile;

// A file that cannot be opened reads as an empty string, so comparing with non-empty contents also
// proves that the file exists.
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
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename(), "copy") << "no temporary left behind";
}

TEST(AtomicFileTest, PlantedLinksAreNotFollowed)
{
    TempFolder folder;
    const std::string victim = folder / "victim";
    std::ofstream(victim) << "safe";
    // Sits at the name a writer would use if it just appended .tmp; writing through it would
    // change the victim.
    std::filesystem::create_symlink(victim, folder / "save.tmp");
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(folder / "save", "x", 1, error)) << error;
    EXPECT_TRUE(WriteNewFileAtomically(folder / "new", "x", 1, error)) << error;
    EXPECT_EQ(Read(victim), "safe");

    // A link at the final name is replaced, never written through.
    std::filesystem::create_symlink(victim, folder / "other");
    ASSERT_TRUE(WriteFileAtomically(folder / "other", "new", 3, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "other"));
    EXPECT_EQ(Read(victim), "safe");
}

// Writers killed at each of their steps leave temporaries (the backup's second name among
// them); the clean-up removes those and only those, in the folder and below it.
TEST(AtomicFileTest, StaleTemporariesOfKilledWritersAreRemoved)
{
    TempFolder folder;
    const std::string save = folder / "p.save";
    fs::create_directory(folder / "slot");
    int killed = 0;
    // Past the last step (20) both writers end normally.
    for (int operation = 1; operation <= 20; ++operation) {
        WriteDiskFile(save, "old");
        // Adds 1 when the writer was killed and 0 when it ran to its end, so the sum proves that
        // the loop really hit steps inside the writers.
        killed += KilledAt(operation, [&] {
            std::string error;
            ReplaceFileKeepingBackup(save, save + ".bak", "new", 3, error);
            WriteFileAtomically(folder / "slot/options", "o", 1, error);
        });
    }
    ASSERT_GT(killed, 5);
    size_t temporaries = 0;
    // Counted before the look-alikes are planted, since three of those and the link contain .tmp-
    // as well.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
    ASSERT_GT(temporaries, 2u);
    // Names of the user's own that only look alike, and a link, stay.
    const std::vector<std::string> kept = {"notes.tmp-", "notes.tmp-abc", "notes.tmp-abcde!", "tmp-abcdef"};
    for (const std::string& name : kept)
        WriteDiskFile(folder / name, "mine");
    fs::create_symlink(save, folder / "link.tmp-abcdef");

    EXPECT_EQ(RemoveStaleTemporaries(folder.Path()), int(temporaries));
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        if (!entry.is_directory() || entry.is_symlink())
            left.push_back(entry.path().lexically_relative(folder.Path()).string());
    std::sort(left.begin(), left.end());
    // In sorted order, as left is. The backup and slot/options are there because the last round
    // ran both writers to the end.
    std::vector<std::string> expected = {"link.tmp-abcdef", "notes.tmp-", "notes.tmp-abc", "notes.tmp-abcde!",
                                         "p.save", "p.save.bak", "slot/options", "tmp-abcdef"};
    EXPECT_EQ(left, expected);
    EXPECT_EQ(RemoveStaleTemporaries((folder / "missing").c_str()), 0);
}

// Counts direct entries: a folder is one entry whatever it holds. A missing folder throws.
size_t CountEntries(const fs::path& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

// Whatever step a write was killed at (between the copy's rename and the final one the
// save and its copy are two names of one file), the start's clean-up and the next write
// leave the new save, a copy of its own holding an earlier one, and nothing else.
TEST(AtomicFileTest, TheWriteAfterAKilledOneLeavesTheSaveAndOneCopy)
{
    TempFolder folder;
    const std::string save = folder / "p.save";
    const std::string backup = save + ".bp";
    int killed = 0;
    // No fixed bound: the loop ends with the first step number that the writer finishes without
    // reaching.
    for (int operation = 1;; ++operation) {
        // Both names are removed rather than overwritten, so that the round starts with two
        // separate files even if the last one left them sharing one.
        fs::remove(save);
        fs::remove(backup);
        WriteDiskFile(save, "old");
        WriteDiskFile(backup, "older");
        if (!KilledAt(operation, [&] {
                std::string error;
                ReplaceFileKeepingBackup(save, backup, "new", 3, error);
            }))
            break;
        ++killed;
        RemoveStaleTemporaries(folder.Path());
        std::string error;
        ASSERT_TRUE(ReplaceFileKeepingBackup(save, backup, "newest", 6, error)) << error;
        EXPECT_EQ(Read(save), "newest") << operation;
        const std::string copy = Read(backup);
        // The copy is what the save held when the second write began: old if the kill came before
        // the final rename, new if after. The first copy, older, must be gone by then.
        EXPECT_TRUE(copy == "old" || copy == "new") << operation << ": " << copy;
        EXPECT_EQ(fs::hard_link_count(backup), 1u) << operation;
        EXPECT_EQ(CountEntries(folder.Path()), 2u) << operation;
    }
    EXPECT_GE(killed, 8);
}

// A backup that cannot be replaced (a folder of that name) fails the write: the save
// keeps its contents and nothing of the write is left.
TEST(AtomicFileTest, ABackupThatCannotBeReplacedLeavesTheSaveAsItWas)
{
    TempFolder folder;
    const std::string save = folder / "p.save";
    const std::string backup = save + ".bp";
    WriteDiskFile(save, "old");
    // A file cannot be renamed over a folder, so the step that puts the copy in place has to fail
    // before the save is touched.
    fs::create_directory(backup);
    WriteDiskFile(backup + "/kept", "mine");
    std::string error;
    EXPECT_FALSE(ReplaceFileKeepingBackup(save, backup, "new", 3, error));
    EXPECT_NE(error.find("cannot replace " + backup), std::string::npos) << error;
    EXPECT_EQ(Read(save), "old");
    EXPECT_EQ(Read(backup + "/kept"), "mine");
    EXPECT_EQ(CountEntries(folder.Path()), 2u);
}

TEST(AtomicFile, ReplacesTheTargetWithAPrivateFileAndLeavesNoTemporary)
{
    test::CTempFolder folder;
    const fs::path target = folder / "settings.xml";
    // Longer than the new text, so that writing over it in place without cutting it would leave a
    // visible tail.
    WriteDiskFile(target, "old contents that are longer");
    // With no bits masked, mode 0600 can come from the writer alone.
    const mode_t oldMask = ::umask(0);
    std::string error;
    const bool written = WriteFileAtomically(target.string(), "new", 3, error);
    ::umask(oldMask);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(ReadDiskFile(target), "new");
    EXPECT_EQ(ModeOf(fs::path(target).string()), 0600);
    EXPECT_EQ(CountEntries(folder.Path()), 1u);
}

// What the authors' tools make ships with a game: readable as the umask allows.
TEST(AtomicFile, AFileOfTheUmasksModeFollowsTheUmask)
{
    test::CTempFolder folder;
    const fs::path target = folder / "resources.bindump";
    // The masks give 0644, 0640, 0600 and 0666. From the second round on the target already exists
    // with another mode, so the new mode cannot have been carried over from it.
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077), mode_t(0)}) {
        const mode_t oldMask = ::umask(mask);
        std::string error;
        const bool written =
            WriteFileAtomically(target.string(), "dump", 4, error, NewFileMode::kFromUmask);
        ::umask(oldMask);
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(ModeOf(target.string()), int(0666 & ~mask)) << std::oct << mask;
        EXPECT_EQ(ReadDiskFile(target), "dump");
    }
    EXPECT_EQ(CountEntries(folder.Path()), 1u);
}

TEST(AtomicFile, PlantedLinksAreNeverFollowed)
{
    test::CTempFolder folder;
    const fs::path victim = folder / "victim";
    WriteDiskFile(victim, "precious");
    const fs::path target = folder / "profile.xml";
    // Links at the names a temporary could take, and at the target itself.
    fs::create_symlink(victim, folder / "profile.xml.tmp");
    fs::create_symlink(victim, target);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target.string(), "saved", 5, error)) << error;
    EXPECT_EQ(ReadDiskFile(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadDiskFile(target), "saved");
}

TEST(AtomicFile, AMissingFolderIsReportedWithThePath)
{
    test::CTempFolder folder;
    // The temporary cannot be created without the folder, yet the message has to name the target
    // the caller asked for.
    const fs::path target = folder / "missing" / "file.bin";
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target.string(), "x", 1, error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
}

TEST(PrivateFile, CreatesOrEmptiesAFileOfMode0600)
{
    test::CTempFolder folder;
    const fs::path path = folder / "log.ktlog";
    // Old text and a wider mode: opening has to empty the file and also narrow it from 0644 to
    // 0600.
    WriteDiskFile(path, "lines of an earlier run");
    ::chmod(path.c_str(), 0644);
    std::string error;
    // A negative result means failure; otherwise the caller owns the descriptor and closes it.
    const int fd = OpenPrivateFile(path.string(), error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_TRUE(WriteToFile(fd, "new", 3));
    CloseFile(fd);
    EXPECT_EQ(ReadDiskFile(path), "new");
    EXPECT_EQ(ModeOf(fs::path(path).string()), 0600);

    const fs::path fresh = folder / "fresh.ktlog";
    // This half creates the file, with no umask to help narrow its mode.
    const mode_t oldMask = ::umask(0);
    const int freshFd = OpenPrivateFile(fresh.string(), error);
    ::umask(oldMask);
    ASSERT_GE(freshFd, 0) << error;
    CloseFile(freshFd);
    EXPECT_EQ(ModeOf(fs::path(fresh).string()), 0600);
}

TEST(PrivateFile, RefusesLinksAndWhatIsNotARegularFile)
{
    test::CTempFolder folder;
    const fs::path victim = folder / "victim";
    WriteDiskFile(victim, "precious");
    const fs::path link = folder / "log.ktlog";
    fs::create_symlink(victim, link);
    std::string error;
    EXPECT_LT(OpenPrivateFile(link.string(), error), 0);
    EXPECT_NE(error.find(link.string()), std::string::npos) << error;
    EXPECT_EQ(ReadDiskFile(victim), "precious");

    // A planted pipe must neither block the open nor be written.
    const fs::path pipe = folder / "pipe.ktlog";
    // Opening a pipe for writing normally waits for a reader, and this one has none.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Emptied because the refused link has filled it, so the check below sees the pipe's own
    // message.
    error.clear();
    EXPECT_LT(OpenPrivateFile(pipe.string(), error), 0);
    EXPECT_FALSE(error.empty());
}

TEST(PrivateFile, ScratchFoldersAreUniqueAndPrivate)
{
    test::CTempFolder base;
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", base.Path().c_str(), 1);
    std::string first, second, error;
    const bool made = MakePrivateTempFolder("kttool", first, error) && MakePrivateTempFolder("kttool", second, error);
    // An unset variable is put back as unset, not as an empty one.
    if (oldTmp)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_TRUE(made) << error;
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), base.Path());
    EXPECT_EQ(ModeOf(fs::path(first).string()), 0700);
}

// What is set aside keeps its bytes and kind, and never replaces what an earlier failure
// set aside; links move as links.
TEST(AtomicFileTest, MovingAsideReplacesNothing)
{
    TempFolder folder;
    WriteDiskFile(folder / "save", "first");
    std::string movedTo;
    std::string error;
    ASSERT_TRUE(MoveAside(folder / "save", folder / "save.corrupt", movedTo, error)) << error;
    EXPECT_EQ(movedTo, folder / "save.corrupt");
    WriteDiskFile(folder / "save", "second");
    // The plain name is taken now, so the next free number is appended, starting at 2.
    ASSERT_TRUE(MoveAside(folder / "save", folder / "save.corrupt", movedTo, error)) << error;
    EXPECT_EQ(movedTo, folder / "save.corrupt.2");
    EXPECT_EQ(ReadDiskFile(folder / "save.corrupt"), "first");
    EXPECT_EQ(ReadDiskFile(folder / "save.corrupt.2"), "second");

    fs::create_directories(folder / "save/inside");
    ASSERT_TRUE(MoveAside(folder / "save", folder / "save.corrupt", movedTo, error)) << error;
    EXPECT_EQ(movedTo, folder / "save.corrupt.3");
    EXPECT_TRUE(fs::is_directory(folder / "save.corrupt.3/inside"));

    WriteDiskFile(folder / "elsewhere", "theirs");
    fs::create_symlink(folder / "elsewhere", folder / "save");
    // A new base name, so no number is needed. Had the move followed the link, save.bad would be a
    // regular file.
    ASSERT_TRUE(MoveAside(folder / "save", folder / "save.bad", movedTo, error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder / "save.bad"));
    EXPECT_EQ(ReadDiskFile(folder / "elsewhere"), "theirs");

    // The move above took save away, so there is nothing left to move and the message names the
    // source.
    EXPECT_FALSE(MoveAside(folder / "save", folder / "save.bad", movedTo, error));
    EXPECT_NE(error.find("cannot move " + (folder / "save")), std::string::npos) << error;
}

TEST(AtomicFileTest, ADurableRemovalSaysWhatFailed)
{
    TempFolder folder;
    WriteDiskFile(folder / "save", "x");
    std::string error;
    EXPECT_TRUE(RemoveFileDurably(folder / "save", error)) << error;
    EXPECT_FALSE(fs::exists(folder / "save"));
    // The file is gone already, which counts as a failure, not as success.
    EXPECT_FALSE(RemoveFileDurably(folder / "save", error));
    EXPECT_EQ(error, "cannot remove " + (folder / "save") + ": No such file or directory");
}

} // namespace
} // namespace kt::platform
