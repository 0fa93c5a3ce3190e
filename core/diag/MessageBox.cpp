/*
 * Sends messages for the user to the log, standard error and a box on the screen. The ordinary
 * calls log first, then ask Declined, which prints the message in place of the box while boxes are
 * suppressed. TellUser ignores that switch, and LogDrawnBox stops after the log. The format calls
 * build their text first and pass it to the plain ones.
 */
#include "core/diag/MessageBox.h"

#include "core/diag/Log.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "platform/dialog/MessageBox.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace kt::core {
namespace {

constexpr size_t kFormatBufferChars = 2048;
// Atomic, so threads can read and set it without a lock. It starts true: a program that wants
// boxes must call SetMessageBoxesSuppressed(false).
std::atomic<bool> g_suppressed{true};

void LogBox(const char* caption, const char* message)
{
    CLog::Instance().Print("message", LogInfo, "caption: %s\nmessage: %s", caption, message);
    CLog::Instance().Flush();
}

// A box not shown is said on standard error, as one without a display is: nobody would
// learn of it but from the log.
bool Declined(const char* caption, const char* message)
{
    if (!g_suppressed)
        return false;
    std::fprintf(stderr, "%s: %s\n", caption, message);
    return true;
}

} // namespace

bool ShowMessageBox(const char* caption, const char* message)
{
    // Null becomes empty text before LogBox, since a null for %s is undefined in printf-style
    // formatting.
    caption = caption ? caption : "";
    message = message ? message : "";
    LogBox(caption, message);
    // The order matters: Declined prints as a side effect, and the platform box is called only
    // when it returns false. A suppressed box therefore gives false.
    return !Declined(caption, message) && platform::ShowMessageBox(caption, message);
}

void LogDrawnBox(const char* caption, const char* message)
{
    LogBox(caption ? caption : "", message ? message : "");
}

void TellUser(const char* caption, const char* message)
{
    caption = caption ? caption : "";
    message = message ? message : "";
    LogBox(caption, message);
    // Also where no box can show (no display, nobody watching), and in the terminal the
    // game was started from.
    std::fprintf(stderr, "%s: %s\n", caption, message);
    platform::ShowMessageBoxOnScreen(caption, message);
}

void ShowMessageBoxW(const char16_t* caption, const char16_t* message)
{
    caption = caption ? caption : u"";
    message = message ? message : u"";
    const std::string narrowCaption = WideToUtf8(caption);
    const std::string narrowMessage = WideToUtf8(message);
    LogBox(narrowCaption.c_str(), narrowMessage.c_str());
    if (!Declined(narrowCaption.c_str(), narrowMessage.c_str()))
        platform::ShowMessageBox(narrowCaption, narrowMessage);
}

void ShowMessage(const char* message) { ShowMessageBox("Message", message); }
void ShowMessageW(const char16_t* message) { ShowMessageBoxW(u"Message", message); }

void ShowMessageBoxFormat(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    // The limit includes a terminator, so 2047 characters are kept. The result goes on as a plain
    // message, so a percent sign in it is not read as a format again.
    if (text.size() >= kFormatBufferChars)
        text.resize(kFormatBufferChars - 1);
    ShowMessageBox(caption, text.c_str());
}

void ShowMessageBoxFormatW(const char16_t* caption, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = FormatWV(format, args);
    va_end(args);
    if (text.size() >= kFormatBufferChars)
        text.resize(kFormatBufferChars - 1);
    ShowMessageBoxW(caption, text.c_str());
}

void SetMessageBoxesSuppressed(bool suppressed) { g_suppressed = suppressed; }
bool AreMessageBoxesSuppressed() { return g_suppressed; }

} // namespace kt::core
