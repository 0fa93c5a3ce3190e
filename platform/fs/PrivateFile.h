#pragma once
#include <cstddef>
#include <string>

// Files of the user's alone that are written as they go (the log), where a whole-file
// replacement does not fit.
namespace kt::platform {

// Creates or empties a regular file of this user with mode 0600, never through a
// symbolic link; a file left by an earlier run with a wider mode is narrowed. The
// descriptor, or -1 with the reason in error.
int OpenPrivateFile(const std::string& path, std::string& error);

// The same, except that a symbolic link at the path is removed (its target untouched)
// and a fresh file created in its place; replacedLink tells whether that happened.
int OpenPrivateFileReplacingLink(const std::string& path, bool& replacedLink, std::string& error);

// Writes every byte, retrying short writes; false on an error. Async-signal-safe.
bool WriteToFile(int fd, const void* data, size_t size);

void CloseFile(int fd);

// A new folder of mode 0700 with a unique name in the temporary folder ($TMPDIR or
// /tmp), for a tool's scratch files; the caller removes it.
bool MakePrivateTempFolder(const std::string& prefix, std::string& folder, std::string& error);

} // namespace kt::platform
