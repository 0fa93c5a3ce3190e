#include "platform/dialog/BoxProcess.h"

#include "platform/dialog/BoxLines.h"
#include "platform/dialog/BoxOwner.h"
#include "platform/window/BoxInputPause.h"
#include "platform/x11/BoxFocus.h"

#include <SDL.h>

#include <atomic>
#include <iterator>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kt::platform {
namespace {

// The box process is the program's own file started with this switch; it shows the box
// before the program's main would run and ends with its answer as its exit status. The
// box's words come in a file of its own (kWordsFd) with no name, not on its command line,
// which any user can read in the process list.
constexpr const char* kBoxSwitch = "--kt-message-box";
constexpr int kBoxArgumentCount = 3; // name, switch, program's pid
constexpr int kWordsFd = 3;
// Anything else (a signal, a failed start, no display) is no answer.
enum : int { ExitOk = 10, ExitCancel = 11, ExitNotShown = 12 };
constexpr char kOkCancel = 'c';
// How often the end of a box process is looked for where it cannot be waited on.
constexpr int kExitPollMilliseconds = 100;
// The widest line of a box's message, in characters: narrower than the smallest screen.
constexpr size_t kBoxLineWidth = 72;

const int kEndSignals[] = {SIGTERM, SIGINT};

std::mutex g_BoxLock;
std::atomic<int> g_WakeFd{-1};
volatile std::sig_atomic_t g_EndSignal = 0;
std::atomic<bool> g_Ended{false};
pid_t g_BoxProcess = 0;

// Whichever thread the signal reaches, the waiting one wakes through the pipe.
void OnEndSignal(int number)
{
    const int savedErrno = errno;
    g_EndSignal = number;
    const int fd = g_WakeFd.load();
    const char byte = 0;
    if (fd >= 0)
        (void)!::write(fd, &byte, 1);
    errno = savedErrno;
}

// The toolkit draws the box in a process it forks: that one ends with the box process,
// however the box process ends.
void EndWithTheBoxProcess()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != g_BoxProcess)
        ::_exit(0);
}

// The words file: the buttons, the owner's X window in decimal (0 for none), a space, the
// program's X window in decimal (0 for none; shown or not), a NUL, the caption, a NUL,
// the message.
std::string ReadWords()
{
    std::string words;
    char chunk[4096];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(kWordsFd, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        words.append(chunk, static_cast<size_t>(got));
        at += got;
    }
    ::close(kWordsFd);
    return words;
}

[[noreturn]] void RunBoxProcess(char** argv)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended before the line above took effect.
    if (::getppid() != static_cast<pid_t>(std::atoll(argv[2])))
        ::_exit(ExitNotShown);
    g_BoxProcess = ::getpid();
    ::pthread_atfork(nullptr, nullptr, &EndWithTheBoxProcess);
    const std::string words = ReadWords();
    const size_t ownerEnd = words.find('\0');
    const size_t captionEnd = ownerEnd == std::string::npos ? ownerEnd : words.find('\0', ownerEnd + 1);
    if (words.empty() || captionEnd == std::string::npos)
        ::_exit(ExitNotShown);
    const bool okCancel = words[0] == kOkCancel;
    char* windows = nullptr;
    const unsigned long owner = std::strtoul(words.c_str() + 1, &windows, 10);
    const unsigned long program = std::strtoul(windows, nullptr, 10);
    const std::string caption = words.substr(ownerEnd + 1, captionEnd - ownerEnd - 1);
    const std::string message = WrapBoxLines(words.substr(captionEnd + 1), kBoxLineWidth);
    const SDL_MessageBoxButtonData okCancelButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ExitCancel, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ExitOk, "Ok"},
    };
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ExitOk, "OK"},
    };
    // Watched before the toolkit touches the display (see BoxFocus.h).
    WatchBoxWindow(caption, program);
    const SDL_MessageBoxData data = {okCancel ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION,
                                     AdoptOwnerWindow(owner),
                                     caption.c_str(),
                                     message.c_str(),
                                     okCancel ? 2 : 1,
                                     okCancel ? okCancelButtons : okButton,
                                     nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0)
        ::_exit(ExitNotShown);
    ::_exit(chosen == ExitOk || !okCancel ? ExitOk : ExitCancel);
}

// Called with the program's arguments before any constructor of the program's own.
void BoxProcessEntry(int argc, char** argv, char**)
{
    if (argc == kBoxArgumentCount && argv && argv[1] && std::strcmp(argv[1], kBoxSwitch) == 0)
        RunBoxProcess(argv);
}

__attribute__((section(".init_array"), used)) void (*g_BoxProcessEntry)(int, char**, char**) = &BoxProcessEntry;

// The box's words in a file with no name that only this program and the box process
// hold; -1 when it cannot be made.
int WriteWords(const std::string& caption, const std::string& message, BoxButtons buttons, unsigned long owner,
               unsigned long program)
{
    const int fd = ::memfd_create("message box", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    std::string words(1, buttons == BoxButtons::OkCancel ? kOkCancel : 'o');
    words += std::to_string(owner) + ' ' + std::to_string(program);
    words += '\0';
    words += caption.substr(0, caption.find('\0'));
    words += '\0';
    words += message;
    for (size_t done = 0; done < words.size();) {
        const ssize_t wrote = ::write(fd, words.data() + done, words.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<size_t>(wrote);
    }
    return fd;
}

// A process group of its own, so that the box and the toolkit's drawing process end
// together; nothing of the program's but the words, so it never holds the program's lock.
pid_t StartBoxProcess(int wordsFd)
{
    const std::string program = std::to_string(::getpid());
    const char* arguments[] = {"message box", kBoxSwitch, program.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_adddup2(&actions, wordsFd, kWordsFd);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, kWordsFd + 1);
    sigset_t none;
    sigset_t ends;
    ::sigemptyset(&none);
    ::sigemptyset(&ends);
    for (const int number : kEndSignals)
        ::sigaddset(&ends, number);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &ends);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    const int failed = ::posix_spawn(&child, "/proc/self/exe", &actions, &attributes,
                                     const_cast<char* const*>(arguments), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

// Whether the box process has ended, left unreaped so that its group stays its own.
bool HasEnded(pid_t child, int& exitCode)
{
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno != EINTR;
    if (info.si_pid != child)
        return false;
    exitCode = info.si_code == CLD_EXITED ? info.si_status : -1;
    return true;
}

BoxOutcome OutcomeOf(int exitCode)
{
    if (exitCode == ExitOk)
        return BoxOutcome::Ok;
    return exitCode == ExitCancel ? BoxOutcome::Cancel : BoxOutcome::NotShown;
}

// The answer is the box process's exit, which comes however it ends; waiting on a pipe
// instead would wait for every process that inherited its end.
BoxOutcome AwaitAnswer(pid_t child, int wakeFd, CBoxInputPause& pause)
{
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    // The program's window goes on taking its events meanwhile (see CBoxInputPause).
    pollfd watched[3] = {{wakeFd, POLLIN, 0}, {pause.EventsFd(), POLLIN, 0}, {ended, POLLIN, 0}};
    const nfds_t count = ended >= 0 ? 3 : 2;
    BoxOutcome outcome = BoxOutcome::NotShown;
    // Events read already, before the wait, are in no connection's buffer to poll.
    pause.TakeEventsWhileWaiting();
    for (;;) {
        int exitCode = -1;
        if (HasEnded(child, exitCode)) {
            outcome = OutcomeOf(exitCode);
            break;
        }
        if (::poll(watched, count, ended >= 0 ? -1 : kExitPollMilliseconds) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[0].revents != 0) {
            outcome = BoxOutcome::Interrupted;
            break;
        }
        // A connection lost is no more to wait on; the box goes on.
        if ((watched[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            watched[1].fd = -1;
        else if (watched[1].revents != 0)
            pause.TakeEventsWhileWaiting();
    }
    if (ended >= 0)
        ::close(ended);
    // Whatever is left of the box (its drawing process, or all of it) ends with it; its
    // group id is still held by the unreaped box process, so no other group is hit.
    ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

} // namespace

BoxOutcome RunMessageBox(const std::string& caption, const std::string& message, BoxButtons buttons)
{
    std::lock_guard<std::mutex> lock(g_BoxLock);
    if (g_Ended)
        return BoxOutcome::Interrupted;
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return BoxOutcome::NotShown;
    g_EndSignal = 0;
    g_WakeFd = wake[1];
    struct sigaction waiting{};
    waiting.sa_handler = &OnEndSignal;
    ::sigemptyset(&waiting.sa_mask);
    struct sigaction before[std::size(kEndSignals)];
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        ::sigaction(kEndSignals[i], &waiting, &before[i]);

    BoxOutcome outcome = BoxOutcome::NotShown;
    {
        // Whatever the program's window holds of the pointer and keyboard is let go
        // before the box shows, or the box would take no click.
        CBoxInputPause pause;
        const int words = WriteWords(caption, message, buttons, pause.OwnerX11Window(), pause.ProgramX11Window());
        const pid_t child = words >= 0 ? StartBoxProcess(words) : -1;
        if (words >= 0)
            ::close(words);
        if (child > 0)
            outcome = AwaitAnswer(child, wake[0], pause);
    }

    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        ::sigaction(kEndSignals[i], &before[i], nullptr);
    g_WakeFd = -1;
    ::close(wake[0]);
    ::close(wake[1]);
    const int signal = g_EndSignal;
    if (signal == 0)
        return outcome;
    // The end the signal asked for is the program's to carry out, as without a box.
    g_Ended = true;
    ::raise(signal);
    return BoxOutcome::Interrupted;
}

} // namespace kt::platform
