// A box that waits for a click must not keep the program from ending, nor outlive it, nor
// hold its lock. A stand-in program (a child of the test) takes the lock and shows a
// real box on the test's X display; the test then ends the program from outside.
#include "platform/dialog/BoxProcess.h"
#include "platform/window/BoxInputPause.h"
#include "platform/shell/SingleInstance.h"
#include "tests/platform/PlatformTestUtil.h"
#include "platform/window/Window.h"
#include "tests/platform/XServerInput.h"
#include "tests/support/ProcFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kt::platform {
namespace {

constexpr const char* kLockName = "BoxTestMutexKT";

// Whether a window of that title is on the display.
bool WindowShown(const std::string& title)
{
    FILE* tree = ::popen("xwininfo -root -tree 2>/dev/null", "r");
    if (!tree)
        return false;
    std::string text;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, tree)) > 0;)
        text.append(chunk, got);
    ::pclose(tree);
    return text.find("\"" + title + "\"") != std::string::npos;
}

// Polls the condition until it holds; the limit only catches a hang.
template <typename Condition> bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A live process as the process list shows it; the dead (zombies) are left out.
struct SProcess {
    pid_t Pid;
    pid_t Parent;
    pid_t Group;
};

std::vector<SProcess> ProcessList()
{
    std::vector<SProcess> list;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return list;
    while (const dirent* entry = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        const std::string stat = kt::testing::ReadProcFile(pid, "stat");
        // The name may hold anything, so the fields are read after its closing bracket.
        const size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(nameEnd + 1));
        char state = 0;
        SProcess process{pid, 0, 0};
        if (fields >> state >> process.Parent >> process.Group && state != 'Z' && state != 'X')
            list.push_back(process);
    }
    ::closedir(proc);
    return list;
}

std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    for (const SProcess& process : ProcessList())
        if (process.Parent == parent)
            children.push_back(process.Pid);
    return children;
}

// The child of the process started first (the box process's watcher starts before the
// toolkit forks the process that draws the box); -1 for none.
pid_t FirstChildOf(pid_t parent)
{
    pid_t first = -1;
    unsigned long long firstStart = 0;
    for (const pid_t child : ChildrenOf(parent)) {
        const std::string stat = kt::testing::ReadProcFile(child, "stat");
        const size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        // The 22nd field, the start time; the 3rd is the first after the name.
        std::istringstream fields(stat.substr(nameEnd + 1));
        std::string field;
        for (int at = 3; at < 22 && fields >> field; ++at) {
        }
        unsigned long long start = 0;
        if (!(fields >> start))
            continue;
        if (first < 0 || start < firstStart || (start == firstStart && child < first)) {
            first = child;
            firstStart = start;
        }
    }
    return first;
}

// The state letter of a process ('S' asleep, 'T' stopped, 'R' running); 0 once it is gone.
char StateOf(pid_t pid)
{
    const std::string stat = kt::testing::ReadProcFile(pid, "stat");
    const size_t nameEnd = stat.rfind(')');
    return nameEnd == std::string::npos || nameEnd + 2 >= stat.size() ? 0 : stat[nameEnd + 2];
}

bool GroupIsEmpty(pid_t group)
{
    for (const SProcess& process : ProcessList())
        if (process.Group == group)
            return false;
    return true;
}

std::string CommandLine(pid_t pid)
{
    return kt::testing::ReadProcFile(pid, "cmdline");
}

constexpr const char* kMessage = "Cannot initialize audio subsystem.";

volatile std::sig_atomic_t g_ProgramSawEnd = 0;

// What the stand-in program reports through its pipe when the box is over.
struct SReport {
    BoxOutcome Outcome;
    int SawEnd;
};

class BoxProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs an X display";
        m_Caption = "kt box test " + std::to_string(::getpid());
    }
    void TearDown() override
    {
        if (m_Program > 0) {
            ::kill(m_Program, SIGKILL);
            ::waitpid(m_Program, nullptr, 0);
        }
        if (m_Report >= 0)
            ::close(m_Report);
    }

    // The stand-in program: holds the lock, ends in order on SIGTERM (its handler notes
    // it), and shows the box.
    void StartProgram()
    {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        m_Program = ::fork();
        ASSERT_GE(m_Program, 0);
        if (m_Program == 0) {
            ::close(report[0]);
            InstanceLock lock;
            std::string error;
            if (lock.Acquire(m_Folder.Path(), kLockName, error) != InstanceLock::Result::Acquired)
                ::_exit(3);
            ::signal(SIGTERM, [](int) { g_ProgramSawEnd = 1; });
            // The program's window, for the box to name as its owner.
            CWindow owner;
            if (m_WithOwner) {
                if (!owner.Create("kt box owner", kOwnerWidth, kOwnerHeight, false, error,
                                  CWindow::SFramePlace{kOwnerX, kOwnerY}, true))
                    ::_exit(4);
                OfferAsBoxOwner(owner.GetSdlWindow());
            }
            SReport done{RunMessageBox(m_Caption, kMessage, m_Buttons), 0};
            done.SawEnd = g_ProgramSawEnd;
            (void)!::write(report[1], &done, sizeof done);
            ::_exit(0);
        }
        ::close(report[1]);
        m_Report = report[0];
    }

    // The box process: the stand-in program's one child while the box shows.
    pid_t BoxProcess()
    {
        const std::vector<pid_t> children = ChildrenOf(m_Program);
        return children.size() == 1 ? children[0] : -1;
    }

    // What the stand-in program reported; false when nothing came.
    bool AwaitReport(SReport& report)
    {
        if (!WaitFor([&] {
                pollfd readable{m_Report, POLLIN, 0};
                return ::poll(&readable, 1, 0) == 1;
            }))
            return false;
        return ::read(m_Report, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    }

    bool ProgramEnded() { return ::waitpid(m_Program, &m_Status, WNOHANG) == m_Program; }

    // Waits for the stand-in program's end, in m_Status.
    void AwaitProgramEnd()
    {
        ASSERT_EQ(::waitpid(m_Program, &m_Status, 0), m_Program);
        m_Program = -1;
    }

    // Waits until the box is on the screen; skips where no box can be drawn.
    void AwaitBox()
    {
        bool ended = false;
        ASSERT_TRUE(WaitFor([&] { return WindowShown(m_Caption) || (ended = ProgramEnded()); })) << "no box, no end";
        if (ended) {
            m_Program = -1;
            GTEST_SKIP() << "no box could be drawn on this display (a core X font is missing)";
        }
    }

    // The stand-in program with its box on the screen, and the box process in m_Box;
    // skips where no box can be drawn.
    void ShowBox()
    {
        StartProgram();
        if (HasFatalFailure())
            return;
        AwaitBox();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_Box = BoxProcess();
        ASSERT_GT(m_Box, 0) << "no box process";
    }

    // Where the stand-in program's window stands: the box stands over its middle, clear of
    // its corners.
    static constexpr int kOwnerX = 10, kOwnerY = 10, kOwnerWidth = 480, kOwnerHeight = 360;

    testing::TempFolder m_Folder;
    bool m_WithOwner = false;
    std::string m_Caption;
    BoxButtons m_Buttons = BoxButtons::Ok;
    pid_t m_Program = -1;
    pid_t m_Box = -1;
    int m_Report = -1;
    int m_Status = 0;
};

TEST_F(BoxProcessTest, SigtermClosesTheBoxAndReachesTheProgramsOwnHandler)
{
    ShowBox();
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(::kill(m_Program, SIGTERM), 0);
    SReport report{};
    ASSERT_TRUE(AwaitReport(report)) << "the box still waits";
    EXPECT_EQ(report.Outcome, BoxOutcome::Interrupted);
    EXPECT_EQ(report.SawEnd, 1) << "the program's own SIGTERM handler never ran";
    AwaitProgramEnd();
    EXPECT_TRUE(WIFEXITED(m_Status) && WEXITSTATUS(m_Status) == 0);
    EXPECT_TRUE(WaitFor([&] { return !WindowShown(m_Caption); })) << "the box stayed on the screen";
}

TEST_F(BoxProcessTest, AKilledProgramLeavesNoBoxAndNothingHoldingItsLock)
{
    ShowBox();
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(::kill(m_Program, SIGKILL), 0);
    AwaitProgramEnd();
    // The box process and the one that draws for it (its group) end with the program.
    EXPECT_TRUE(WaitFor([&] { return GroupIsEmpty(m_Box); })) << "a process of the box outlived the program";
    // At once: the box never had the lock.
    InstanceLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(m_Folder.Path(), kLockName, error), InstanceLock::Result::Acquired) << error;
    EXPECT_TRUE(WaitFor([&] { return !WindowShown(m_Caption); })) << "the box outlived the program";
}

// Whatever ends the box process, the program goes on with no answer from it, and the
// process drawing the box ends too: its window does not stay waiting for a click.
TEST_F(BoxProcessTest, AKilledBoxProcessLeavesNothingBehindAndTheProgramGoesOn)
{
    ShowBox();
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(::kill(m_Box, SIGKILL), 0);
    SReport report{};
    ASSERT_TRUE(AwaitReport(report)) << "the program still waits for a box that is gone";
    EXPECT_EQ(report.Outcome, BoxOutcome::NotShown);
    AwaitProgramEnd();
    EXPECT_TRUE(WaitFor([&] { return GroupIsEmpty(m_Box); })) << "a process of the box outlived it";
    EXPECT_TRUE(WaitFor([&] { return !WindowShown(m_Caption); })) << "the box stayed on the screen";
}

// The process list is open to every user: the box's words, which may name paths in the
// player's home, are not on its command line.
TEST_F(BoxProcessTest, TheBoxsWordsStayOffItsCommandLine)
{
    ShowBox();
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::string commandLine = CommandLine(m_Box);
    EXPECT_NE(commandLine.find("--kt-message-box"), std::string::npos) << "not the box process";
    EXPECT_EQ(commandLine.find(m_Caption), std::string::npos);
    EXPECT_EQ(commandLine.find(kMessage), std::string::npos);
}

// A key held down since before the box had the keyboard was pressed elsewhere: a chord a
// window manager took (icewm's Ctrl+Escape opens its menu, whose end gives the keyboard
// back while Escape is held on), or another window's key. It answers nothing, neither by
// its repeats nor by its release; the next key pressed answers.
TEST_F(BoxProcessTest, AKeyHeldSinceBeforeTheBoxAnswersNothing)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "holds the keys of a display of its own";
    // A window unshown, for the keyboard's connection; none is open while the stand-in
    // program is made, which would share it. A key stays held when its client goes.
    CWindow keyboard;
    std::string error;
    const auto connect = [&] {
        return keyboard.Create("keyboard", 16, 16, false, error, std::nullopt, false);
    };
    ASSERT_TRUE(connect()) << error;
    if (!testing::HoldKey(keyboard, "Escape", true))
        GTEST_SKIP() << "no X test extension";
    keyboard.Destroy();
    m_Buttons = BoxButtons::OkCancel;
    ShowBox();
    ASSERT_TRUE(connect()) << error;
    if (IsSkipped() || HasFatalFailure()) {
        testing::HoldKey(keyboard, "Escape", false);
        return;
    }
    const bool held = WaitFor([&] { return testing::KeyboardGrabbed(keyboard); });
    // Pressed again while held, as a key's repeat comes, then let go: neither answers.
    testing::HoldKey(keyboard, "Escape", true);
    testing::HoldKey(keyboard, "Escape", false);
    const bool letGo = WaitFor([&] { return !testing::KeyboardGrabbed(keyboard); });
    EXPECT_TRUE(letGo) << "the keyboard stayed held from the box after the key was let go";
    // Return is typed at the box, once the box has the keyboard.
    EXPECT_TRUE(WaitFor([&] { return testing::FocusedWindowName(keyboard) == m_Caption; }))
        << "the box never had the keyboard's focus, \"" << testing::FocusedWindowName(keyboard) << "\" had it";
    testing::HoldKey(keyboard, "Return", true);
    testing::HoldKey(keyboard, "Return", false);
    EXPECT_TRUE(held) << "the keyboard was never held from the box";
    SReport report{};
    ASSERT_TRUE(AwaitReport(report)) << "the box was not answered by Return";
    EXPECT_EQ(report.Outcome, BoxOutcome::Ok) << "Escape, held since before the box, answered it";
}

// A key pressed once the box has the keyboard is the box's, however late the box's watcher
// hears that it got the keyboard: pressed and let go, it answers the box. The watcher is
// held still while the box gets the keyboard and the key goes down, and let go on before
// the key comes up.
TEST_F(BoxProcessTest, AKeyPressedOnceTheBoxHasTheKeyboardAnswersIt)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "holds the keys of a display of its own";
    ShowBox();
    if (IsSkipped() || HasFatalFailure())
        return;
    CWindow keyboard;
    std::string error;
    ASSERT_TRUE(keyboard.Create("keyboard", 16, 16, false, error, std::nullopt, false)) << error;
    ASSERT_TRUE(WaitFor([&] { return testing::FocusedWindowName(keyboard) == m_Caption; }))
        << "the box never had the keyboard's focus, \"" << testing::FocusedWindowName(keyboard) << "\" had it";
    const pid_t watcher = FirstChildOf(m_Box);
    ASSERT_GT(watcher, 0) << "no watcher beside the box";
    ASSERT_EQ(::kill(watcher, SIGSTOP), 0);
    ASSERT_TRUE(WaitFor([&] { return StateOf(watcher) == 'T'; })) << "the watcher did not stop";
    ASSERT_TRUE(testing::GiveFocusTo(keyboard, ""));
    ASSERT_TRUE(testing::GiveFocusTo(keyboard, m_Caption));
    if (!testing::HoldKey(keyboard, "Return", true)) {
        ::kill(watcher, SIGCONT);
        GTEST_SKIP() << "no X test extension";
    }
    ASSERT_EQ(::kill(watcher, SIGCONT), 0);
    // Asleep again once it has taken all that came while it stood still.
    EXPECT_TRUE(WaitFor([&] { return StateOf(watcher) == 'S'; })) << "the watcher never waited again";
    testing::HoldKey(keyboard, "Return", false);
    SReport report{};
    ASSERT_TRUE(AwaitReport(report)) << "the box was not answered by Return";
    EXPECT_EQ(report.Outcome, BoxOutcome::Ok);
}

// Where the keyboard follows the pointer (PointerRoot: vtwm), the pointer moved onto the
// box's owner gives the owner the keys with no focus event to tell: the box takes them.
TEST_F(BoxProcessTest, AKeyboardFollowingThePointerOntoTheOwnerGoesToTheBox)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "moves the pointer of a display of its own";
    m_WithOwner = true;
    ShowBox();
    if (IsSkipped() || HasFatalFailure())
        return;
    CWindow input;
    std::string error;
    ASSERT_TRUE(input.Create("input", 16, 16, false, error, std::nullopt, false)) << error;
    testing::CXTestPointer pointer(input);
    if (!pointer.Available())
        GTEST_SKIP() << "no X test extension";
    const auto boxFocused = [&] { return testing::FocusedWindowName(input) == m_Caption; };
    ASSERT_TRUE(WaitFor(boxFocused)) << "the box never had the keyboard's focus, \""
                                     << testing::FocusedWindowName(input) << "\" had it";
    // The keys handed to the pointer over the bare desktop go nowhere of the program's.
    ASSERT_TRUE(pointer.MoveTo(1, 1000));
    ASSERT_TRUE(testing::HandKeysToPointer(input));
    ASSERT_TRUE(pointer.MoveTo(kOwnerX + 8, kOwnerY + 8));
    EXPECT_TRUE(WaitFor(boxFocused)) << "the pointer gave the box's owner the keys: \""
                                     << testing::FocusedWindowName(input) << "\" has the focus";
}

} // namespace
} // namespace kt::platform
