#include "core/io/Checksum.h"

#include "core/fs/MappedFile.h"

#include <zlib.h>

namespace kt::core {

uint32_t Crc32(const void* bytes, size_t length)
{
    return Crc32Continue(0, bytes, length);
}

// zlib's CRC is the same table's, inverted on the way in and out; undoing both gives
// the value saves carry, at zlib's speed.
uint32_t Crc32Continue(uint32_t crc, const void* bytes, size_t length)
{
    if (length == 0)
        return crc;
    return ~static_cast<uint32_t>(::crc32_z(~crc & 0xFFFFFFFFu, static_cast<const Bytef*>(bytes), length));
}

int32_t Crc32File(const std::u16string& path)
{
    uint32_t size = 0;
    const uint8_t* bytes = MapFileW(path, &size);
    if (!bytes)
        return -1;
    const uint32_t crc = Crc32(bytes, size);
    UnmapFile(bytes);
    return static_cast<int32_t>(crc);
}

} // namespace kt::core
