#pragma once
#include "core/strings/NameString.h"

#include <cstdint>

namespace qe {

// The save buffer: a little-endian cursor over a buffer sized in advance. A write that
// would pass the capacity writes nothing and marks the writer failed until the next
// ClearLength, so a save that outgrew its declared size is refused, never overrun.
class CBinaryWriter {
public:
    CBinaryWriter() = default;
    ~CBinaryWriter() { Free(); }
    CBinaryWriter(const CBinaryWriter&) = delete;
    CBinaryWriter& operator=(const CBinaryWriter&) = delete;

    // No buffer and length 0 (the capacity is kept).
    void Reset();
    // A new zero-filled buffer of size bytes; the length is kept.
    void Allocate(uint32_t size);
    void Free();
    // The next write starts at the beginning again; the contents stay.
    void ClearLength();

    uint8_t* GetData() const { return m_Data; }
    uint32_t GetLength() const { return m_Length; }
    uint32_t GetCapacity() const { return m_Capacity; }
    // Stores a capacity without allocating (never more than the buffer holds is written).
    void SetCapacity(uint32_t count) { m_Capacity = count; }
    // Copies bytes to the start of the buffer; the length is unchanged. False when they
    // do not fit.
    bool CopyIn(const void* source, uint32_t count);

    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value); // the low word first
    void WriteBool32(bool value);
    void WriteBool(bool value);
    void WriteByte(uint8_t value);
    void WriteName(const kt::core::CNameString88& name);

    // A write did not fit since the last ClearLength.
    bool HasFailed() const { return m_Failed; }

private:
    void Put(const void* bytes, uint32_t count);

    uint8_t* m_Data = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_Length = 0;
    uint32_t m_Allocated = 0; // bytes the buffer really holds
    bool m_Failed = false;
};

} // namespace qe
