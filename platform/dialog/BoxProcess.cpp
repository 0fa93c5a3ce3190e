#include "platform/dialog/BoxProcess.h"

#include <SDL.h>

#include <atomic>
#include <iterator>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kt::platform {
namespace {

// The box process is the program's own file started with this switch; it shows the box
// before the program's main would run, writes its answer to kAnswerFd and ends.
constexpr const char* kBoxSwitch = "--kt-message-box";
constexpr int kBoxArgumentCount = 6; // name, switch, program's pid, buttons, caption, message
constexpr int kAnswerFd = 3;
enum : int { AnswerNotShown = 0, AnswerOk = 1, AnswerCancel = 2 };

const int kEndSignals[] = {SIGTERM, SIGINT};

std::mutex g_BoxLock;
std::atomic<int> g_WakeFd{-1};
volatile std::sig_atomic_t g_EndSignal = 0;
std::atomic<bool> g_Ended{false};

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

// The box process ends its whole group: SDL draws the box in a process of its own.
void EndBoxGroup(int) { ::kill(0, SIGKILL); }

[[noreturn]] void RunBoxProcess(char** argv)
{
    struct sigaction end{};
    end.sa_handler = &EndBoxGroup;
    ::sigemptyset(&end.sa_mask);
    ::sigaction(SIGTERM, &end, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The program may have ended before the line above took effect.
    if (::getppid() != static_cast<pid_t>(std::atoll(argv[2])))
        ::_exit(0);
    const bool okCancel = std::strcmp(argv[3], "okcancel") == 0;
    const SDL_MessageBoxButtonData okCancelButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, AnswerCancel, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, AnswerOk, "Ok"},
    };
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, AnswerOk, "OK"},
    };
    const SDL_MessageBoxData data = {okCancel ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION,
                                     nullptr,
                                     argv[4],
                                     argv[5],
                                     okCancel ? 2 : 1,
                                     okCancel ? okCancelButtons : okButton,
                                     nullptr};
    int chosen = -1;
    int answer = AnswerNotShown;
    if (SDL_ShowMessageBox(&data, &chosen) == 0)
        answer = chosen == AnswerOk || !okCancel ? AnswerOk : AnswerCancel;
    (void)!::write(kAnswerFd, &answer, sizeof answer);
    ::_exit(0);
}

// Called with the program's arguments before any constructor of the program's own.
void BoxProcessEntry(int argc, char** argv, char**)
{
    if (argc == kBoxArgumentCount && argv && argv[1] && std::strcmp(argv[1], kBoxSwitch) == 0)
        RunBoxProcess(argv);
}

__attribute__((section(".init_array"), used)) void (*g_BoxProcessEntry)(int, char**, char**) = &BoxProcessEntry;

// A process group of its own, so that the box and SDL's drawing process end together;
// nothing of the program's but the answer pipe, so it never holds the program's lock.
pid_t StartBoxProcess(int answerFd, const std::string& caption, const std::string& message, BoxButtons buttons)
{
    const std::string program = std::to_string(::getpid());
    const char* arguments[] = {"message box",
                               kBoxSwitch,
                               program.c_str(),
                               buttons == BoxButtons::OkCancel ? "okcancel" : "ok",
                               caption.c_str(),
                               message.c_str(),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_adddup2(&actions, answerFd, kAnswerFd);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, kAnswerFd + 1);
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

BoxOutcome AwaitAnswer(pid_t child, int answerFd, int wakeFd)
{
    pollfd watched[2] = {{answerFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    BoxOutcome outcome = BoxOutcome::NotShown;
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[1].revents != 0) {
            outcome = BoxOutcome::Interrupted;
            break;
        }
        if (watched[0].revents != 0) {
            int answer = AnswerNotShown;
            ssize_t got;
            do {
                got = ::read(answerFd, &answer, sizeof answer);
            } while (got < 0 && errno == EINTR);
            if (got == static_cast<ssize_t>(sizeof answer) && answer != AnswerNotShown)
                outcome = answer == AnswerOk ? BoxOutcome::Ok : BoxOutcome::Cancel;
            break;
        }
    }
    if (outcome == BoxOutcome::Interrupted || outcome == BoxOutcome::NotShown)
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
    int answer[2];
    int wake[2];
    if (::pipe2(answer, O_CLOEXEC) != 0)
        return BoxOutcome::NotShown;
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(answer[0]);
        ::close(answer[1]);
        return BoxOutcome::NotShown;
    }
    g_EndSignal = 0;
    g_WakeFd = wake[1];
    struct sigaction waiting{};
    waiting.sa_handler = &OnEndSignal;
    ::sigemptyset(&waiting.sa_mask);
    struct sigaction before[std::size(kEndSignals)];
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        ::sigaction(kEndSignals[i], &waiting, &before[i]);

    const pid_t child = StartBoxProcess(answer[1], caption, message, buttons);
    ::close(answer[1]);
    const BoxOutcome outcome = child > 0 ? AwaitAnswer(child, answer[0], wake[0]) : BoxOutcome::NotShown;

    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        ::sigaction(kEndSignals[i], &before[i], nullptr);
    g_WakeFd = -1;
    ::close(answer[0]);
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
