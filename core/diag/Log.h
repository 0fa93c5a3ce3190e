#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace kt::core {

// Log levels.
enum : int { LogTrace = 0, LogInfo = 1, LogWarning = 2, LogError = 3 };

// The one log file of a run. Every subsystem reports through it with a channel name
// and a level; lines printed before Open are dropped.
class CLog {
public:
    static CLog& Instance();

    // Empties the file and starts the clock of the line prefixes. False when the file
    // cannot be opened; every later Print then does nothing.
    bool Open(const std::u16string& path);
    bool IsOpen() const;

    void Print(const char* channel, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Wide format: "%s" takes a wide string (see FormatW).
    void Print(const char* channel, int level, const char16_t* format, ...);

    void Flush();

    // "[hh:mm:ss:mmm][channel][level]: " for the milliseconds since the log opened.
    static std::string FormatPrefix(uint32_t elapsedMs, const char* channel, int level);

    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

private:
    CLog() = default;
    void WriteLine(const char* channel, int level, const std::string& text);

    std::mutex m_Lock; // worker threads may log; lines must not interleave
    FILE* m_Stream = nullptr;
    std::atomic<bool> m_IsOpen{false}; // lets Print skip formatting before Open
    uint32_t m_StartTick = 0;
};

} // namespace kt::core
