/*
 * Grows one byte vector and gives each appended piece's start as a 32-bit offset, for records to
 * store.
 */
#include "core/decl/BinDumpWriter.h"

#include <cstring>

namespace kt::core {

CBinDumpWriter::CBinDumpWriter(const char* letters, uint8_t version)
{
    Append(letters, 3);
    Append(&version, 1);
}

CBinDumpWriter::CBinDumpWriter(const char* fourLetters)
{
    Append(fourLetters, 4);
}

// The size is rounded up: with alignment 4, 10 bytes become 12, while 12 stay 12.
void CBinDumpWriter::Align(size_t alignment)
{
    if (alignment > 1)
        m_Bytes.resize((m_Bytes.size() + alignment - 1) / alignment * alignment, 0);
}

uint32_t CBinDumpWriter::Append(const void* data, size_t size)
{
    const uint32_t offset = GetSize();
    m_Bytes.resize(m_Bytes.size() + size);
    if (size)
        std::memcpy(m_Bytes.data() + offset, data, size);
    return offset;
}

} // namespace kt::core
