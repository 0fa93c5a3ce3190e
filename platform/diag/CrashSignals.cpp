#include "platform/diag/CrashSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kt::platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};
constexpr int kMaxFrames = 128;

std::atomic<CrashSignalCallback> g_Callback{nullptr};
// Big enough for the back-trace walk and the file writer.
alignas(16) char g_AlternateStack[256 * 1024];

const char* SignalName(int number)
{
    switch (number) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    default: return "signal";
    }
}

// Plain writes only: nothing here may allocate or lock.
void WriteText(int fd, const char* text)
{
    size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<size_t>(written);
    }
}

// Digits of the value in the base, at least minDigits of them; the length written.
size_t FormatNumber(char* out, size_t size, uint64_t value, unsigned base, size_t minDigits)
{
    char digits[32];
    size_t count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && count < sizeof(digits));
    while (count < minDigits && count < sizeof(digits))
        digits[count++] = '0';
    if (count >= size)
        return 0;
    for (size_t i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    out[count] = '\0';
    return count;
}

void WriteNumber(int fd, uint64_t value, unsigned base, size_t minDigits = 1)
{
    char text[40];
    if (FormatNumber(text, sizeof(text), value, base, minDigits))
        WriteText(fd, text);
}

void CopyFile(const char* from, int to)
{
    const int fd = ::open(from, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        ssize_t done = 0;
        while (done < got) {
            const ssize_t written = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                ::close(fd);
                return;
            }
            done += written;
        }
    }
    ::close(fd);
}

void OnFatalSignal(int number, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    const CrashSignalCallback callback = g_Callback.load();
    // Only a signal the kernel raised for a fault carries an address; in one sent by
    // raise or kill that field holds the sender's ids.
    const void* address = info && info->si_code > 0 ? info->si_addr : nullptr;
    if (callback)
        callback(CrashSignal{number, address});
    // SA_RESETHAND has put the default action back. The signal stays blocked until
    // this handler returns, then ends the process; a fault that re-executes on return
    // would end it the same way, but a signal sent by raise or kill would not.
    ::signal(number, SIG_DFL);
    ::raise(number);
    errno = savedErrno;
}

} // namespace

bool InstallCrashSignalHandlers(CrashSignalCallback callback)
{
    g_Callback.store(callback);

    // The first back-trace loads the unwinder, which allocates: do it now, not in
    // the handler.
    void* frames[4];
    ::backtrace(frames, 4);

    stack_t stack{};
    stack.ss_sp = g_AlternateStack;
    stack.ss_size = sizeof(g_AlternateStack);
    bool installed = ::sigaltstack(&stack, nullptr) == 0;

    struct sigaction action{};
    action.sa_sigaction = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (const int number : kFatalSignals)
        installed = ::sigaction(number, &action, nullptr) == 0 && installed;
    return installed;
}

size_t FormatCrashTime(char* out, size_t size)
{
    // localtime_r takes the time-zone lock; a crash inside the time-zone code itself is
    // the one case this could hang, and the file is worth that risk.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!out || size == 0 || !::localtime_r(&now, &local))
        return 0;
    const int fields[] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
    size_t length = 0;
    for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i) {
        if (i > 0) {
            if (length + 1 >= size)
                return 0;
            out[length++] = '-';
        }
        const size_t digits = FormatNumber(out + length, size - length, static_cast<uint64_t>(fields[i]), 10, i == 0 ? 1 : 2);
        if (digits == 0)
            return 0;
        length += digits;
    }
    out[length] = '\0';
    return length;
}

bool WriteCrashFile(const char* path, const CrashSignal& signal)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;

    WriteText(fd, "crash report\nsignal: ");
    WriteNumber(fd, static_cast<uint64_t>(signal.Number), 10);
    WriteText(fd, " (");
    WriteText(fd, SignalName(signal.Number));
    WriteText(fd, ")\naddress: 0x");
    WriteNumber(fd, reinterpret_cast<uintptr_t>(signal.Address), 16, 2 * sizeof(void*));
    WriteText(fd, "\nthread: ");
    WriteNumber(fd, static_cast<uint64_t>(::syscall(SYS_gettid)), 10);
    WriteText(fd, "\n\nbacktrace:\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    WriteText(fd, "\nmemory map:\n");
    CopyFile("/proc/self/maps", fd);

    const bool closed = ::close(fd) == 0;
    return closed;
}

} // namespace kt::platform
