/*
 * Finds a checksum by its value, growing one running CRC a byte at a time instead of hashing the
 * whole prefix again.
 */
#include "game/session/SaveLayout.h"

#include "core/io/Checksum.h"

#include <cstring>

namespace game {

size_t FindSaveChecksum(const uint8_t* bytes, size_t size, size_t from)
{
    // Reads from bytes before any bound is tested, so from must not exceed size.
    uint32_t crc = kt::core::Crc32(bytes, from);
    for (size_t at = from; at + kSaveChecksumSize <= size; ++at) {
        uint32_t stored;
        std::memcpy(&stored, bytes + at, sizeof stored);
        if (stored == crc)
            return at;
        crc = kt::core::Crc32Continue(crc, bytes + at, 1);
    }
    return size;
}

} // namespace game
