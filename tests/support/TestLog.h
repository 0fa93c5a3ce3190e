#pragma once
// The log of one test, in a file of its own. Lines printed before any log was open are
// kept and written right after the next open's first line; a test that reads the log
// starts after them, so that what earlier tests in the process printed is not counted.
#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "tests/support/TempFiles.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace kt::test {

// Opens the log at the path; gives the size of what the open itself wrote.
inline size_t OpenTestLog(const std::filesystem::path& path)
{
    core::CLog::Instance().Open(core::Utf8ToWide(path.string()));
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<size_t>(size);
}

// What the log at the path holds after the first bytes.
inline std::string ReadTestLog(const std::filesystem::path& path, size_t from)
{
    core::CLog::Instance().Flush();
    const std::string text = ReadDiskFile(path);
    return from < text.size() ? text.substr(from) : std::string();
}

} // namespace kt::test
