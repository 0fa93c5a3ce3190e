#pragma once
#include <string>
#include <vector>

namespace kt::platform {

// Disk access for game data written for a file system that ignores case and separates
// folders with "\": both are accepted here.

// Every "\" turned into "/".
std::string ToNativeSeparators(std::string path);

// The path as it exists on disk: the exact path first, otherwise each component matched
// without regard to ASCII case (the first match in byte order when several differ only
// in case). False when no such file or folder exists.
bool FindExistingPath(const std::string& path, std::string& resolved);

bool IsDirectory(const std::string& path);

struct DirectoryItem {
    std::string name;
    bool isDirectory;
};
// The entries of a folder without "." and "..", sorted by name in byte order. False when
// the folder cannot be read.
bool ListDirectory(const std::string& folder, std::vector<DirectoryItem>& items);

// A Windows-style file mask ("*.png", "save??.dat") matched without regard to case;
// "*.*" matches every name, with or without a dot.
bool MatchesMask(const std::string& name, const std::string& mask);

bool GetWorkingDirectory(std::string& path);
bool SetWorkingDirectory(const std::string& path);

// Creates the folder and its missing parents (mode 0700: the user's alone). False when
// it already existed or could not be made.
bool CreateDirectoryTree(const std::string& path);

bool RemoveFile(const std::string& path);

// The C library's access test for a Windows mode (0 exists, 2 write, 4 read, 6 both):
// 0 when allowed, -1 otherwise.
int AccessFile(const std::string& path, int mode);

} // namespace kt::platform
