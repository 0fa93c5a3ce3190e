#pragma once
#include <cstdint>
#include <string>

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

} // namespace kt::platform
