#pragma once
#include "core/strings/NameString.h"

#include <cstdint>

namespace qe {

// A little-endian cursor over a block of saved state. Readers follow exactly the order
// the writer wrote in. A read that would pass the end reads nothing, returns 0 (or
// null) and marks the reader failed for good, so the LoadState around it answers false.
class CBinaryReader {
public:
    CBinaryReader(const void* data, uint32_t size);

    int32_t ReadInt32();
    int64_t ReadInt64(); // the low word first
    float ReadFloat();
    bool ReadBool32(); // true when not 0
    uint8_t ReadByte();
    // The 96-byte name image at the cursor, in place (valid as long as the block);
    // null when it does not lie inside the block or is malformed.
    const kt::core::CNameString88* ReadName();
    // The same record copied out, at any alignment; false (failed) when it does not lie
    // inside the block or is malformed.
    bool ReadName(kt::core::CNameString88& name);
    // A 32-bit length n, then n bytes, copied into a new array the caller frees with
    // delete[]; null for a length beyond what remains (and for n = 0).
    uint8_t* ReadBytes(uint32_t& length);

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetPosition() const { return m_Cursor; }
    uint32_t GetSize() const { return m_Size; }
    // A read went past the end at some point.
    bool HasFailed() const { return m_Failed; }

private:
    // The bytes of the next count, the cursor moved past them; null (failed) when they
    // are not all there.
    const uint8_t* Take(uint32_t count);

    const uint8_t* m_Data;
    uint32_t m_Cursor = 0;
    uint32_t m_Size;
    bool m_Failed = false;
};

} // namespace qe
