#include "core/io/Checksum.h"

#include "core/fs/MappedFile.h"

#include <array>

namespace kt::core {
namespace {

using Table = std::array<uint32_t, 256>;

Table MakeTable()
{
    Table table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

} // namespace

uint32_t Crc32(const void* bytes, size_t length)
{
    return Crc32Continue(0, bytes, length);
}

uint32_t Crc32Continue(uint32_t crc, const void* bytes, size_t length)
{
    static const Table table = MakeTable();
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ table[(crc ^ p[i]) & 0xFF];
    return crc;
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
