/*
 * Runs the instance lock, the notify socket, the file names made from instance names and the
 * choice of runtime folder against real files in temporary folders. Where a second process
 * matters, a forked child makes the call and hands its outcome back as an exit status, since a
 * failed assertion in the child would not reach the parent. The lock, or the listening socket,
 * stays held in the parent while the child tries. The runtime folder tests steer the choice
 * through two environment variables and then look at the path and its mode.
 */
#include "platform/shell/InstanceNotify.h"
#include "platform/shell/SingleInstance.h"

#include "tests/platform/PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kt::platform {
namespace {

using testing::ModeOf;
using testing::ScopedEnv;
using testing::TempFolder;

const char kEventName[] = "TestIfWeAlreadyCreateEventToTextSecondRunTessarine";

// A folder that cannot be opened gives the same empty set as an empty one.
std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Runs body in a child process and returns its exit status (-1 when it did not exit).
template <typename Body>
int RunInChild(Body body)
{
    // The child starts with a copy of the parent's memory, fixture included. It leaves through
    // _exit, so no destructors or exit handlers run on those copies while the parent still uses
    // the real objects.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    // A child killed by a signal also gives -1, which no real exit status (0 to 255) can equal.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Returns at the first successful poll, so the limit costs time only on failure. A limit of zero
// returns false without polling at all.
bool PollFor(NotifyListener& listener, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (listener.Poll())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    TempFolder m_Folder;
};

TEST_F(SingleInstanceTest, SecondProcessCannotTakeTheLock)
{
    InstanceLock first;
    std::string error;
    ASSERT_EQ(first.Acquire(m_Folder.Path(), kEventName, error), InstanceLock::Result::Acquired) << error;
    EXPECT_EQ(ModeOf(m_Folder / (std::string(kEventName) + ".lock")), 0600);

    // The three exit codes keep a lock that is held (1) apart from an attempt that failed for some
    // other reason (2), which would otherwise pass for exclusion.
    const std::string folder = m_Folder.Path();
    const auto tryLock = [folder] {
        InstanceLock second;
        std::string childError;
        switch (second.Acquire(folder, kEventName, childError)) {
        case InstanceLock::Result::Acquired: return 0;
        case InstanceLock::Result::HeldElsewhere: return 1;
        default: return 2;
        }
    };
    EXPECT_EQ(RunInChild(tryLock), 1);
    // Another name is another lock.
    EXPECT_EQ(RunInChild([folder] {
                  InstanceLock other;
                  std::string childError;
                  return other.Acquire(folder, "ProductMutexKT", childError) == InstanceLock::Result::Acquired ? 0 : 1;
              }),
              0);

    // The object lives on to the end of the test, so the child's success below comes from Release
    // and not from the destructor.
    first.Release();
    EXPECT_EQ(RunInChild(tryLock), 0);
}

TEST_F(SingleInstanceTest, LockIsExclusiveWithinOneProcessToo)
{
    // A lock that belongs to the process, as classic fcntl record locks do, would let the second
    // object succeed here.
    InstanceLock first, second;
    std::string error;
    ASSERT_EQ(first.Acquire(m_Folder.Path(), "GameMutexKT", error), InstanceLock::Result::Acquired);
    EXPECT_EQ(second.Acquire(m_Folder.Path(), "GameMutexKT", error), InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
}

TEST_F(SingleInstanceTest, NamesStayInsideTheFolder)
{
    TempFolder outside; // stands for the parent the name tries to reach
    // With the other folder at /tmp/abc this gives "../abc/x", which used as a plain path would
    // land in that folder, both being made under the same parent.
    const std::string escaping = "../" + outside.Path().substr(outside.Path().rfind('/') + 1) + "/x";
    InstanceLock lock;
    std::string error;
    ASSERT_EQ(lock.Acquire(m_Folder.Path(), escaping, error), InstanceLock::Result::Acquired) << error;
    EXPECT_TRUE(Entries(outside.Path()).empty());
    const std::set<std::string> made = Entries(m_Folder.Path());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->find('/'), std::string::npos);
    // The three characters of "../" have each become an underscore.
    EXPECT_EQ(made.begin()->compare(0, 3, "___"), 0);
}

TEST_F(SingleInstanceTest, LockFileThatIsASymlinkIsRefused)
{
    TempFolder elsewhere;
    const std::string target = elsewhere / "target";
    // The link dangles: its target does not exist. An open that followed it could create the file,
    // which the mode of -1 below rules out.
    ASSERT_EQ(::symlink(target.c_str(), (m_Folder / "GameMutexKT.lock").c_str()), 0);
    InstanceLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(m_Folder.Path(), "GameMutexKT", error), InstanceLock::Result::Failed);
    EXPECT_NE(error.find("GameMutexKT.lock"), std::string::npos) << error;
    EXPECT_EQ(ModeOf(target), -1);
}

TEST(SafeFileName, KeepsPlainNamesAndKeepsOthersApart)
{
    EXPECT_EQ(MakeSafeFileName(kEventName), kEventName);
    EXPECT_EQ(MakeSafeFileName("Notify-My_Game2"), "Notify-My_Game2");

    // Chosen to collide under simple cleaning: "a/b" and "a_b" both become "a_b" if the slash is
    // just replaced, and 65 or 80 x's cut to 64 equal the name of 64.
    const std::string names[] = {"", "..", "a/b", "a_b_", "a_b", "My Game", "My.Game", "Игра",
                                 std::string(64, 'x'), std::string(65, 'x'), std::string(80, 'x')};
    std::set<std::string> made;
    for (const std::string& name : names) {
        const std::string safe = MakeSafeFileName(name);
        SCOPED_TRACE(name + " -> " + safe);
        EXPECT_FALSE(safe.empty());
        EXPECT_LE(safe.size(), 64u + 9u);
        EXPECT_EQ(safe.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
                  std::string::npos);
        made.insert(safe);
    }
    // The set drops duplicates, so equal sizes mean that no two names share a file name.
    EXPECT_EQ(made.size(), std::size(names));
}

TEST_F(SingleInstanceTest, SecondInstanceAsksTheFirstToComeToTheFront)
{
    NotifyListener listener;
    std::string error;
    ASSERT_TRUE(listener.Listen(m_Folder.Path(), "NotifyGame", error)) << error;
    EXPECT_EQ(ModeOf(m_Folder / "NotifyGame.sock"), 0600);
    EXPECT_FALSE(listener.Poll());

    const std::string folder = m_Folder.Path();
    EXPECT_EQ(RunInChild([folder] {
                  std::string childError;
                  return SendNotify(folder, "NotifyGame", childError) ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(PollFor(listener, std::chrono::seconds(5)));
    // One request is reported once: the successful poll has used it up.
    EXPECT_FALSE(listener.Poll());

    listener.Close();
    EXPECT_EQ(ModeOf(m_Folder / "NotifyGame.sock"), -1);
    EXPECT_FALSE(SendNotify(folder, "NotifyGame", error));
}

TEST_F(SingleInstanceTest, ListenerReplacesAStaleSocketButNothingElse)
{
    // A socket file left behind by a run that crashed.
    const std::string path = m_Folder / "NotifyGame.sock";
    // Bind creates the socket file and close does not remove it, so the path stays with nobody
    // listening.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    NotifyListener listener;
    std::string error;
    ASSERT_TRUE(listener.Listen(m_Folder.Path(), "NotifyGame", error)) << error;
    // Sender and listener share this thread, so the send has to complete before anything polls.
    ASSERT_TRUE(SendNotify(m_Folder.Path(), "NotifyGame", error)) << error;
    EXPECT_TRUE(PollFor(listener, std::chrono::seconds(5)));

    const std::string regular = m_Folder / "NotifyOther.sock";
    FILE* file = std::fopen(regular.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    NotifyListener other;
    EXPECT_FALSE(other.Listen(m_Folder.Path(), "NotifyOther", error));
    struct stat info;
    // lstat looks at the path itself, so a link put in the file's place would show too.
    ASSERT_EQ(::lstat(regular.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(SingleInstanceTest, RequestFromAnotherUserIsIgnored)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    NotifyListener listener;
    std::string error;
    ASSERT_TRUE(listener.Listen(m_Folder.Path(), "NotifyGame", error)) << error;
    // Open the way on purpose, so that only the peer check stands in between.
    ASSERT_EQ(::chmod(m_Folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((m_Folder / "NotifyGame.sock").c_str(), 0666), 0);

    const std::string folder = m_Folder.Path();
    EXPECT_EQ(RunInChild([folder] {
                  // The group goes first, because after setuid the process no longer has the right
                  // to change it. Status 2 keeps a failed switch apart from a failed send.
                  if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                      return 2;
                  std::string childError;
                  return SendNotify(folder, "NotifyGame", childError) ? 0 : 1;
              }),
              0);
    // The child has connected and written before it exited: one poll sees it all.
    EXPECT_FALSE(listener.Poll());
}

class RuntimeFolderTest : public ::testing::Test {
protected:
    std::string FallbackFor(const std::string& program) const
    {
        return std::string(m_Data.Path()) + "/" + program + "-runtime";
    }

    TempFolder m_Folder;
    TempFolder m_Data;
    // Must stay below m_Data: members are built in order of declaration, and this one reads that
    // folder's path.
    ScopedEnv m_DataHome{"XDG_DATA_HOME", m_Data.Path().c_str()};
    // The process id keeps test runs going on at the same time from sharing a name.
    const std::string m_Program = "kt_runtime_test_" + std::to_string(::getpid());
};

TEST_F(RuntimeFolderTest, UsesAPrivateXdgRuntimeFolder)
{
    ASSERT_EQ(::chmod(m_Folder.Path().c_str(), 0700), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", m_Folder.Path().c_str());
    std::string folder, error;
    ASSERT_TRUE(GetUserRuntimeFolder(m_Program, folder, error)) << error;
    EXPECT_EQ(folder, m_Folder.Path());
}

TEST_F(RuntimeFolderTest, FallsBackToAPrivateFolderInTheDataFolder)
{
    ASSERT_EQ(::chmod(m_Folder.Path().c_str(), 0755), 0);
    // An absolute folder open to others, a relative path and no value at all. From the second
    // round on the fallback folder already exists, so its reuse is checked as well.
    const char* unusable[] = {m_Folder.Path().c_str(), "relative/run", nullptr};
    for (const char* value : unusable) {
        SCOPED_TRACE(value ? value : "(unset)");
        ScopedEnv runtime("XDG_RUNTIME_DIR", value);
        std::string folder, error;
        ASSERT_TRUE(GetUserRuntimeFolder(m_Program, folder, error)) << error;
        EXPECT_EQ(folder, FallbackFor(m_Program));
        EXPECT_EQ(ModeOf(folder), 0700);
    }
}

TEST_F(RuntimeFolderTest, FallbackFolderIsNarrowedOrRefused)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string fallback = FallbackFor(m_Program);
    ASSERT_EQ(::mkdir(fallback.c_str(), 0700), 0);
    // The umask can cut the mode given to mkdir but not this one, so the folder really starts out
    // open to everybody.
    ASSERT_EQ(::chmod(fallback.c_str(), 0777), 0);
    std::string folder, error;
    ASSERT_TRUE(GetUserRuntimeFolder(m_Program, folder, error)) << error;
    EXPECT_EQ(ModeOf(fallback), 0700);
    // Clears the path for the link below; rmdir succeeds only on an empty folder.
    ASSERT_EQ(::rmdir(fallback.c_str()), 0);

    // Someone's link in its place is not followed.
    ASSERT_EQ(::symlink(m_Folder.Path().c_str(), fallback.c_str()), 0);
    EXPECT_FALSE(GetUserRuntimeFolder(m_Program, folder, error));
    EXPECT_NE(error.find(fallback), std::string::npos) << error;
    ::unlink(fallback.c_str());
}

} // namespace
} // namespace kt::platform
