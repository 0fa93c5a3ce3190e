/*
 * Collects the calling thread's return addresses and pairs each with a readable name cut out of
 * the text that the C library gives for it.
 */
#include "platform/diag/Backtrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kt::platform {
namespace {

// "binary(mangled+0x12) [0x...]" -> the demangled name, or the raw text.
std::string SymbolName(const char* line)
{
    std::string text = line ? line : "";
    const size_t open = text.find('(');
    const size_t plus = text.find('+', open == std::string::npos ? 0 : open);
    // Without a name between the bracket and the plus, as in "app(+0x12)", the result is empty.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return {};
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    // "app(_Z3foov+0x12)" gives "foo()"; a plain C name such as "main" does not demangle and is
    // returned as it stands.
    return status == 0 && demangled ? std::string(demangled.get()) : mangled;
}

} // namespace

std::vector<StackFrame> CaptureBacktrace(int maxFrames)
{
    // One slot more than asked for, since the first frame is dropped below: 100 gives 101 slots.
    // Zero or less counts as 1.
    std::vector<void*> addresses(static_cast<size_t>(maxFrames > 0 ? maxFrames : 1) + 1);
    const int count = ::backtrace(addresses.data(), static_cast<int>(addresses.size()));
    // The strings live in the same block as the pointer array, so one free releases them all; if
    // it is null, frames keep their addresses with empty names.
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(addresses.data(), count), std::free);

    std::vector<StackFrame> frames;
    for (int i = 1; i < count; ++i) // 0 is this function
        frames.push_back({addresses[static_cast<size_t>(i)], symbols ? SymbolName(symbols.get()[i]) : std::string()});
    return frames;
}

void WriteDebugOutput(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace kt::platform
