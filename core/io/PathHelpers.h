#pragma once
#include <string>

namespace kt::core {

// The longest joined path, terminator included.
constexpr size_t kMaxCombinedPath = 512;

// Appends second to first with one "/" between them. An empty second part changes
// nothing; a join that would not fit kMaxCombinedPath returns first unchanged.
std::u16string PathCombine(const std::u16string& first, const std::u16string& second);

// True for an existing file or folder.
bool FileExists(const std::u16string& path);

} // namespace kt::core
