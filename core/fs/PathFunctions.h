#pragma once
#include "core/io/PathHelpers.h" // FileExists

#include <cstdio>
#include <string>
#include <vector>

namespace kt::core {

// Plain file and path helpers. Paths may use "/" or "\"; paths this code makes use "/".
// Reading (opening for reading, access tests) also finds a file whose name differs
// from the disk in case.

// Longest path the path functions build.
constexpr size_t kMaxPath = 260;
// Characters GetCurrentDirectory may return.
constexpr size_t kMaxCurrentDirectory = 255;

// The extension with its dot, or the end of the text when the file name has none.
const char16_t* GetFileExtension(const char16_t* path);
// The last component of the path.
const char16_t* GetFileName(const char16_t* path);

// file below folder, "." and ".." folded away; an absolute file replaces the folder.
// False (destination untouched) when the result would reach kMaxPath characters.
bool CombinePathBuffer(std::u16string& destination, const std::u16string& folder, const std::u16string& file);
bool IsPathRelative(const std::u16string& path);
// Appends more with one separator between; false (unchanged) beyond kMaxPath.
bool AppendPath(std::u16string& path, const std::u16string& more);
bool GetCurrentDirectory(std::u16string& path);
bool SetCurrentDirectory(const std::u16string& path);
// Creates the folder and its missing parents; false when it existed already.
bool CreateDirectories(const std::u16string& path);
// Cuts the path at its last separator; false (unchanged) for a path shorter than two
// characters or ending with a separator; a bare file name becomes empty.
bool RemoveFileName(std::u16string& path);

// Appends folder + name for every file and folder matching the mask ("saves/*.sav");
// not recursive.
void FindFiles(std::vector<std::u16string>& list, const std::u16string& mask);
// Calls back with folder + name for every file (not folder) directly in the folder.
using PathCallback = void (*)(void* userData, const char* path);
void ForEachFile(const char* folder, PathCallback callback, void* userData);

FILE* OpenFileW(const std::u16string& path, const std::u16string& mode);
FILE* OpenFileA(const char* path, const char* mode);
// 0 when the file may be used in the mode (0 exists, 2 write, 4 read, 6 both).
int FileAccessW(const std::u16string& path, int mode);
int FileAccessA(const char* path, int mode);
bool DeleteFile(const std::u16string& path);

} // namespace kt::core
