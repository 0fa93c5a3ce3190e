#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kt::core {

// The reflected CRC-32 table (polynomial 0xEDB88320) started at 0 and never inverted, so
// not the zip value: saved games carry this one. Length 0 gives 0.
uint32_t Crc32(const void* bytes, size_t length);
// The same, going on from the CRC of the bytes before these (no inversion to undo).
uint32_t Crc32Continue(uint32_t crc, const void* bytes, size_t length);

// The CRC-32 above of a whole file, or -1 when it cannot be mapped (missing, empty or a
// folder). A file whose CRC is 0xFFFFFFFF looks the same.
int32_t Crc32File(const std::u16string& path);

} // namespace kt::core
