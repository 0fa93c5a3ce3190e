#pragma once
#include <string>
#include <vector>

namespace kt::platform {

struct StackFrame {
    const void* address = nullptr;
    std::string symbol; // empty when unknown
};

// The calling thread's stack, innermost first, without this function's own frame.
std::vector<StackFrame> CaptureBacktrace(int maxFrames = 100);

// Writes a text to the debugger output (standard error here).
void WriteDebugOutput(const std::string& text);

} // namespace kt::platform
