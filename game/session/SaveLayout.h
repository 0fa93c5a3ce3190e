#pragma once
#include <cstddef>
#include <cstdint>

namespace game {

// The save file's header: the level and scene name records and the three block sizes.
constexpr uint32_t kSaveHeaderSize = 204;
// Where the header keeps the level block's size.
constexpr uint32_t kSaveLevelSizeOffset = 192;
constexpr uint32_t kSaveChecksumSize = 4;

// The first position at or after from that holds the CRC of every byte before it, as the
// checksum after the host block does; size when there is none.
size_t FindSaveChecksum(const uint8_t* bytes, size_t size, size_t from);

} // namespace game
