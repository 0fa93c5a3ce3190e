#pragma once
#include <cstddef>
#include <string>

namespace kt::platform {

// Writes the bytes to a new temporary file of a unique name in the target's folder
// (created exclusively, mode 0600, never through a link), flushes it to the disk,
// renames it over the target and flushes the folder, so a crash or a full disk
// mid-save leaves the old file whole. A link planted at the target is replaced, not
// followed. On failure returns false and fills error with what went wrong.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

// Like WriteFileAtomically, but never replaces: false (error "exists") when the target
// is already there, even when it appeared meanwhile. The new file is whole or absent.
bool WriteNewFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

} // namespace kt::platform
