#include "core/diag/Log.h"

#include "core/io/TextMode.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "core/time/TickCount.h"

#include <cstdarg>

namespace kt::core {

CLog& CLog::Instance()
{
    static CLog* log = new CLog; // lives until the process ends, for logging at exit
    return *log;
}

bool CLog::Open(const std::u16string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Stream)
            std::fclose(m_Stream);
        m_StartTick = GetTickCount();
        m_Stream = std::fopen(WideToUtf8(path).c_str(), "wb");
        m_IsOpen = m_Stream != nullptr;
        if (!m_Stream)
            return false;
    }
    Print("log", LogInfo, "log created");
    return true;
}

bool CLog::IsOpen() const
{
    return m_IsOpen;
}

std::string CLog::FormatPrefix(uint32_t elapsedMs, const char* channel, int level)
{
    return FormatString("[%02i:%02i:%02i:%03i][%s][%i]: ", static_cast<int>(elapsedMs / 3600000u),
                        static_cast<int>(elapsedMs / 60000u % 60u), static_cast<int>(elapsedMs / 1000u % 60u),
                        static_cast<int>(elapsedMs % 1000u), channel ? channel : "", level);
}

void CLog::WriteLine(const char* channel, int level, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Stream)
        return;
    const std::string line =
        ToTextMode(FormatPrefix(GetTickCount() - m_StartTick, channel, level) + text + "\n");
    std::fwrite(line.data(), 1, line.size(), m_Stream);
    if (level >= LogError)
        std::fflush(m_Stream);
}

void CLog::Print(const char* channel, int level, const char* format, ...)
{
    if (!m_IsOpen)
        return;
    va_list args;
    va_start(args, format);
    const std::string text = FormatStringV(format, args);
    va_end(args);
    WriteLine(channel, level, text);
}

void CLog::Print(const char* channel, int level, const char16_t* format, ...)
{
    if (!m_IsOpen)
        return;
    va_list args;
    va_start(args, format);
    const std::u16string text = FormatWV(format, args);
    va_end(args);
    WriteLine(channel, level, WideToUtf8(text));
}

void CLog::Flush()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Stream)
        std::fflush(m_Stream);
}

} // namespace kt::core
