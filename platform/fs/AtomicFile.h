#pragma once
#include <cstddef>
#include <string>

namespace kt::platform {

// Writes the bytes to "<path>.tmp", flushes them to the disk and renames the file over
// the target, so a crash or a full disk mid-save leaves the old file whole.
// On failure returns false and fills error with what went wrong.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

// Like WriteFileAtomically, but never replaces: false (error "exists") when the target
// is already there, even when it appeared meanwhile. The new file is whole or absent.
bool WriteNewFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

} // namespace kt::platform
