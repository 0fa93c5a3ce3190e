#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt::platform {

// What a path names on disk, its links followed: the tools that walk a folder read only
// regular files, so that a named pipe or a device never holds them waiting.
enum class FileKind { File, Folder, Pipe, Socket, Device, LinkLoop, Missing, Unreadable };

struct FileStatus {
    FileKind kind = FileKind::Missing;
    // The same pair for two paths: the same file or folder (a link to an outer folder).
    uint64_t device = 0;
    uint64_t inode = 0;
    // Unreadable: the system's reason.
    std::string why;
};

FileStatus ProbePath(const std::string& path);

// "a named pipe", "a socket", "a device"; null for the other kinds.
const char* DescribeSpecialFile(FileKind kind);

// The whole content of a regular file. It is opened without waiting and its kind checked
// on the open descriptor, so a pipe put in its place meanwhile is refused, never read;
// false with the system's reason (or "it is not a regular file") in why.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& data, std::string& why);

} // namespace kt::platform
