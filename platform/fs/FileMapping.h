#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kt::platform {

// A whole file mapped read-only. The bytes stay valid until UnmapFileView, even when
// the file is deleted in the meantime.
struct FileView {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};

// Maps an existing, non-empty regular file read-only. False (view untouched) when the
// file is missing, empty, not a regular file or cannot be mapped.
bool MapFileView(const std::string& path, FileView& view);
void UnmapFileView(const FileView& view);

// What mapping a file found: only a name that leads nowhere is missing; a file that is
// there but cannot be used (no permission, a folder, empty) is unreadable, and why.
enum class MapOutcome { Mapped, Missing, Unreadable };
MapOutcome MapFileViewWithReason(const std::string& path, FileView& view, std::string& problem);

// The whole content of a regular file, empty or not. It is opened without waiting and
// its kind checked on the open descriptor, so a named pipe or a device (also one put in
// its place meanwhile) is refused, never read; false with the system's reason, "it is a
// folder" or "it is not a regular file" in why.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& data, std::string& why);
// The same test without reading: the file opens for reading and is a regular one.
bool CanReadRegularFile(const std::string& path, std::string& why);

// Tests running as root, which reads a file of mode 000 all the same: opening that exact
// path fails as it would for another user (EACCES), until cleared.
void MakeUnreadableForTests(const std::string& path);
void ClearUnreadableForTests();

} // namespace kt::platform
