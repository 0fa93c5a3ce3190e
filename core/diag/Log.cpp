/*
 * Formats log lines, stamps them with the time since Open and writes them straight to the file.
 * Both Print forms end in WriteLine, which holds lines in memory while there is no file; Open then
 * writes them out. One mutex guards the held lines, the drop count and ordinary writes, while the
 * descriptor and start tick are atomics so that PrintFromSignalHandler can read them without
 * locking.
 */
#include "core/diag/Log.h"

#include "core/io/TextMode.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "core/time/TickCount.h"
#include "platform/fs/PrivateFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kt::core {
namespace {

constexpr int kStandardError = 2;

// Signal-safe pieces of a line: appends to a fixed buffer and never overruns it.
struct LineBuffer {
    char Bytes[1024];
    size_t Length = 0;

    void Append(const char* text)
    {
        // One byte is left over, so at most 1023 are used and longer text is cut. No terminator is
        // written: readers must go by Length.
        while (text && *text && Length + 1 < sizeof(Bytes))
            Bytes[Length++] = *text++;
    }
    void AppendNumber(uint32_t value, int minDigits)
    {
        char digits[12];
        int count = 0;
        // Digits come out lowest first and are copied back in reverse; the do loop gives 0 its one
        // digit. For 7 with minDigits 3 the array holds 7, 0, 0 and the line gets 007.
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < 10);
        while (count < minDigits)
            digits[count++] = '0';
        while (count > 0 && Length + 1 < sizeof(Bytes))
            Bytes[Length++] = digits[--count];
    }
};

} // namespace

CLog& CLog::Instance()
{
    static CLog* log = new CLog; // lives until the process ends, for logging at exit
    return *log;
}

bool CLog::Open(const std::u16string& path)
{
    std::vector<HeldLine> held;
    size_t dropped = 0;
    bool replacedLink = false;
    {
        // The lock ends with this block because Print below takes it again, and one thread cannot
        // take a std::mutex twice.
        std::lock_guard<std::mutex> lock(m_Lock);
        platform::CloseFile(m_Fd.exchange(-1));
        m_StartTick = GetTickCount();
        std::string error;
        // A link planted at the log's path is never written through, and the game does
        // not run without a log because of it: a fresh private file takes its place.
        const int fd = platform::OpenPrivateFileReplacingLink(WideToUtf8(path), replacedLink, error);
        // On failure m_Fd stays -1 and the held lines stay put, so logging goes on in memory until
        // a later Open succeeds.
        if (fd < 0) {
            std::fprintf(stderr, "log: %s\n", error.c_str());
            return false;
        }
        m_Fd = fd;
        held.swap(m_Held);
        dropped = m_DroppedLines;
        m_DroppedLines = 0;
    }
    Print("log", LogInfo, "log created");
    if (replacedLink)
        Print("log", LogWarning, "%s was a symbolic link; the link was removed and this file made in its place",
              WideToUtf8(path).c_str());
    // Into the file only: their errors went to standard error when they were said.
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (const HeldLine& line : held) {
            // Held lines carry no time of their own, so the prefix shows when they are written
            // here, not when they were printed.
            const std::string text = ToTextMode(
                FormatPrefix(GetTickCount() - m_StartTick, line.Channel.c_str(), line.Level) + line.Text + "\n");
            platform::WriteToFile(m_Fd, text.data(), text.size());
        }
    }
    if (dropped > 0)
        Print("log", LogWarning, "%zu more lines before the log opened were dropped", dropped);
    return true;
}

bool CLog::IsOpen() const
{
    return m_Fd >= 0;
}

void CLog::Close()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    platform::CloseFile(m_Fd.exchange(-1));
}

std::string CLog::FormatPrefix(uint32_t elapsedMs, const char* channel, int level)
{
    // Hours are not wrapped, the smaller fields are: 3723004 ms gives [01:02:03:004].
    return FormatString("[%02i:%02i:%02i:%03i][%s][%i]: ", static_cast<int>(elapsedMs / 3600000u),
                        static_cast<int>(elapsedMs / 60000u % 60u), static_cast<int>(elapsedMs / 1000u % 60u),
                        static_cast<int>(elapsedMs % 1000u), channel ? channel : "", level);
}

void CLog::WriteLine(const char* channel, int level, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Errors go out before the descriptor is looked at, so they are seen even when the line is
    // only held or dropped.
    if (level >= LogError)
        std::fprintf(stderr, "[%s][%i]: %s\n", channel ? channel : "", level, text.c_str());
    const int fd = m_Fd;
    if (fd < 0) {
        // Kept until the log opens, then written right after its first line.
        if (m_Held.size() < kMaxHeldLines)
            m_Held.push_back(HeldLine{channel ? channel : "", level, text});
        else
            ++m_DroppedLines;
        return;
    }
    const std::string line = ToTextMode(FormatPrefix(GetTickCount() - m_StartTick, channel, level) + text + "\n");
    platform::WriteToFile(fd, line.data(), line.size());
}

void CLog::Print(const char* channel, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatStringV(format, args);
    va_end(args);
    WriteLine(channel, level, text);
}

void CLog::Print(const char* channel, int level, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::u16string text = FormatWV(format, args);
    va_end(args);
    WriteLine(channel, level, WideToUtf8(text));
}

void CLog::Flush()
{
}

void CLog::PrintFromSignalHandler(const char* channel, const char* text, const char* detail)
{
    const uint32_t elapsed = GetTickCount() - m_StartTick;
    LineBuffer line;
    line.Append("[");
    line.AppendNumber(elapsed / 3600000u, 2);
    line.Append(":");
    line.AppendNumber(elapsed / 60000u % 60u, 2);
    line.Append(":");
    line.AppendNumber(elapsed / 1000u % 60u, 2);
    line.Append(":");
    line.AppendNumber(elapsed % 1000u, 3);
    line.Append("][");
    line.Append(channel);
    line.Append("][3]: ");
    // The bounds of the text are kept so that standard error gets it without the prefix and the
    // carriage return.
    const size_t textStart = line.Length;
    line.Append(text);
    line.Append(detail);
    const size_t textEnd = line.Length;
    // The line ending is added by hand, as ToTextMode returns a string and could allocate.
    line.Append("\r\n");
    const int fd = m_Fd;
    if (fd >= 0)
        platform::WriteToFile(fd, line.Bytes, line.Length);
    platform::WriteToFile(kStandardError, line.Bytes + textStart, textEnd - textStart);
    platform::WriteToFile(kStandardError, "\n", 1);
}

} // namespace kt::core
