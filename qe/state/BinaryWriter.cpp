/*
 * Appends values to a buffer it owns, for CBinaryReader to read back in the same order. Allocate
 * comes first, ClearLength starts a new pass, and the Write methods go through Put, which tests
 * the room and moves the length.
 */
#include "qe/state/BinaryWriter.h"

#include <algorithm>
#include <cstring>

namespace qe {

void CBinaryWriter::Reset()
{
    // The failed mark is kept; ClearLength is what lifts it.
    m_Data = nullptr;
    m_Allocated = 0;
    m_Length = 0;
}

void CBinaryWriter::Allocate(uint32_t size)
{
    Free();
    m_Data = new uint8_t[size]();
    m_Allocated = size;
    m_Capacity = size;
}

void CBinaryWriter::Free()
{
    delete[] m_Data;
    m_Data = nullptr;
    m_Allocated = 0;
}

void CBinaryWriter::ClearLength()
{
    m_Length = 0;
    m_Failed = false;
}

bool CBinaryWriter::CopyIn(const void* source, uint32_t count)
{
    // A refusal here does not mark the writer failed, so the result must be checked.
    if (!m_Data || count > std::min(m_Capacity, m_Allocated))
        return false;
    std::memcpy(m_Data, source, count);
    return true;
}

void CBinaryWriter::Put(const void* bytes, uint32_t count)
{
    const uint32_t limit = std::min(m_Capacity, m_Allocated);
    // SetCapacity may lower the limit below the length. With length 40 and limit 32, limit -
    // m_Length would wrap, so that case is tested first.
    if (m_Failed || !m_Data || m_Length > limit || count > limit - m_Length) {
        m_Failed = true;
        return;
    }
    std::memcpy(m_Data + m_Length, bytes, count);
    m_Length += count;
}

void CBinaryWriter::WriteInt32(int32_t value)
{
    Put(&value, 4);
}

void CBinaryWriter::WriteInt64(int64_t value)
{
    WriteInt32(static_cast<int32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu));
    WriteInt32(static_cast<int32_t>(static_cast<uint64_t>(value) >> 32));
}

void CBinaryWriter::WriteBool32(bool value)
{
    WriteInt32(value ? 1 : 0);
}

void CBinaryWriter::WriteBool(bool value)
{
    WriteByte(value ? 1 : 0);
}

void CBinaryWriter::WriteByte(uint8_t value)
{
    Put(&value, 1);
}

void CBinaryWriter::WriteName(const kt::core::CNameString88& name)
{
    Put(&name, sizeof(name));
}

} // namespace qe
