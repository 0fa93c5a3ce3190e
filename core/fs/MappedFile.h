#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kt::core {

// Whole disk files mapped read-only, held in a table of kMappedFileSlots slots until
// unmapped. Paths may use "\" and may differ from the disk in case.
constexpr size_t kMappedFileSlots = 256;

// Null when the file is missing or empty, cannot be mapped, is larger than 4 GiB, or
// every slot is taken. The size is stored only on success.
const uint8_t* MapFileW(const std::u16string& path, uint32_t* size);
const uint8_t* MapFileA(const char* path, uint32_t* size);
// The same; when the file is there but cannot be used, problem (when given) says why
// ("it is empty", "it is a folder", "Permission denied"); it stays empty for a file
// that is missing.
const uint8_t* MapFileA(const char* path, uint32_t* size, std::string* problem);
// What to tell after the file's name when it could not be mapped: "is missing" for an
// empty problem, "is empty", "is a folder", or "cannot be read: <why>".
std::string DescribeMapProblem(const std::string& problem);
// A pointer that no slot holds is ignored.
void UnmapFile(const uint8_t* bytes);
// 0 when no slot holds the pointer.
uint32_t GetMappedFileSize(const uint8_t* bytes);

} // namespace kt::core
