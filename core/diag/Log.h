#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kt::core {

// Log levels.
enum : int { LogTrace = 0, LogInfo = 1, LogWarning = 2, LogError = 3 };

// The one log file of a run. Every subsystem reports through it with a channel name
// and a level. Each line reaches the file as it is printed, so the log is whole after
// a crash or a kill. Lines printed before Open are kept and written when it opens, and
// every error line also goes to standard error, so start-up failures are never lost.
class CLog {
public:
    static CLog& Instance();

    // Empties the file (created for this user alone, never through a link) and starts
    // the clock of the line prefixes. False when the file cannot be opened; lines are
    // then kept for a later Open.
    bool Open(const std::u16string& path);
    bool IsOpen() const;
    // The program keeps the file open until it ends; tests close it to start again.
    void Close();

    void Print(const char* channel, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Wide format: "%s" takes a wide string (see FormatW).
    void Print(const char* channel, int level, const char16_t* format, ...);

    // Lines are written as they come; kept for the callers that mark a point of the run.
    void Flush();

    // One error line from inside a signal handler: no allocation, no lock, no stdio.
    void PrintFromSignalHandler(const char* channel, const char* text, const char* detail);

    // "[hh:mm:ss:mmm][channel][level]: " for the milliseconds since the log opened.
    static std::string FormatPrefix(uint32_t elapsedMs, const char* channel, int level);

    // Lines kept before the log opens; later ones are counted and dropped.
    static constexpr size_t kMaxHeldLines = 1000;

    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

private:
    CLog() = default;
    // To standard error as well when it is an error, then to the file.
    void WriteLine(const char* channel, int level, const std::string& text);
    // To the file only, or held until it opens.
    void StoreLine(const char* channel, int level, const std::string& text);

    struct HeldLine {
        std::string Channel;
        int Level;
        std::string Text;
    };

    std::mutex m_Lock; // worker threads may log; lines must not interleave
    std::atomic<int> m_Fd{-1};
    std::atomic<uint32_t> m_StartTick{0};
    std::vector<HeldLine> m_Held;
    size_t m_DroppedLines = 0;
};

} // namespace kt::core
