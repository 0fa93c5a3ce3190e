/*
 * Points the standard error descriptor at a temporary file while the work runs, then restores it
 * and reads the file back.
 */
#include "platform/diag/StandardErrorCapture.h"

#include <cstdio>
#include <unistd.h>

namespace kt::platform {

std::string CaptureStandardError(const std::function<void()>& work)
{
    constexpr size_t kMaxCaptured = 64 * 1024;
    // Text buffered earlier must reach the real standard error, not the capture.
    std::fflush(stderr);
    std::FILE* file = std::tmpfile(); // unlinked at once, mode 0600
    const int saved = file ? ::dup(STDERR_FILENO) : -1;
    if (!file || saved < 0 || ::dup2(::fileno(file), STDERR_FILENO) < 0) {
        if (saved >= 0)
            ::close(saved);
        if (file)
            std::fclose(file);
        work();
        return {};
    }
    work();
    // Flushed before the descriptor is put back, or buffered output would miss the file.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    // The duplicated descriptor shares its offset with the file, so after the writes reading would
    // start at the end.
    std::rewind(file);
    char buffer[4096];
    size_t read = 0;
    while (text.size() < kMaxCaptured && (read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, read);
    std::fclose(file);
    if (text.size() > kMaxCaptured)
        text.resize(kMaxCaptured);
    return text;
}

} // namespace kt::platform
