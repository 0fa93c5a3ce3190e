#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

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

} // namespace kt::platform
