/*
 * Reports failed conditions and then lets the caller go on. Both assertion routines shorten the
 * condition, log it with its place, and return. The wide one also writes the call stack before
 * logging and may show a box last, so the log line is already out while the box waits for an
 * answer.
 */
#include "core/diag/Assert.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "platform/diag/Backtrace.h"
#include "platform/dialog/MessageBox.h"

#include <cstdint>
#include <string>

namespace kt::core {
namespace {

constexpr size_t kWideConditionChars = 200;
constexpr size_t kNarrowConditionChars = 100;

// bufferChars counts a terminator, so the longest result is one shorter: with 200, a text of 199
// stays whole and one of 200 loses its last character.
template <typename Text>
Text CutToBuffer(Text text, size_t bufferChars)
{
    if (text.size() >= bufferChars)
        text.resize(bufferChars - 1);
    return text;
}

} // namespace

void Backtrace()
{
    const auto frames = platform::CaptureBacktrace(100);
    // Like the original report, leave out this routine and the assertion routine.
    const int count = static_cast<int>(frames.size());
    std::string text = FormatString("Backtrace() returned %d addresses:\n", count > 1 ? count - 1 : 0);
    text += "\n";
    for (int i = 1; i < count; ++i) {
        const auto& frame = frames[static_cast<size_t>(i)];
        // Numbers count down to 0 at the last frame captured: with 5 frames the heading says 4 and
        // the lines run from 3 to 0.
        const int number = count - i - 1;
        if (frame.symbol.empty())
            text += FormatString("%d \"unknown address\"\n", number);
        else
            text += FormatString("%d %s - 0x%0X\n", number, frame.symbol.c_str(),
                                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame.address)));
    }
    platform::WriteDebugOutput(text);
}

void AssertFailedW(const char16_t* condition, const char16_t* file, int line)
{
    const std::u16string text = CutToBuffer(std::u16string(condition ? condition : u""), kWideConditionChars);
    const char16_t* fileName = file ? file : u"";
    Backtrace();
    CLog::Instance().Print("assert", LogError, u"assertion failed \"%ls\", file \"%ls\" line %i", text.c_str(),
                           fileName, line);
    CLog::Instance().Flush();
    // Calling the platform box directly avoids a second log entry, which ShowMessageBox would
    // write on the channel "message".
    if (!AreMessageBoxesSuppressed())
        platform::ShowMessageBox("Assertion failed",
                                 FormatString("%s\nfile: %s\nline: %d", WideToUtf8(text).c_str(),
                                              WideToUtf8(fileName).c_str(), line));
}

void AssertFailed(const char* condition, const char* file, int line)
{
    const std::string text = CutToBuffer(std::string(condition ? condition : ""), kNarrowConditionChars);
    CLog::Instance().Print("assert", LogError, "assertion failed \"%s\", file \"%s\" line %i", text.c_str(),
                           file ? file : "", line);
    CLog::Instance().Flush();
}

} // namespace kt::core
