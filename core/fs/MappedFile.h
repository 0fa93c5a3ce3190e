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
// A pointer that no slot holds is ignored.
void UnmapFile(const uint8_t* bytes);
// 0 when no slot holds the pointer.
uint32_t GetMappedFileSize(const uint8_t* bytes);

} // namespace kt::core
