/*
 * Reads saved values one after another from a block of memory it does not own. The fixed-size
 * reads and ReadBytes get their bytes through Take, which alone moves the cursor and tests the
 * bounds; a failure there or a malformed name makes later reads fail too. Callers can therefore
 * read a whole sequence and ask HasFailed once at the end.
 */
#include "qe/state/BinaryReader.h"

#include <cstring>

namespace qe {

CBinaryReader::CBinaryReader(const void* data, uint32_t size)
    : m_Data(static_cast<const uint8_t*>(data)), m_Size(data ? size : 0)
{
}

const uint8_t* CBinaryReader::Take(uint32_t count)
{
    // The cursor never passes m_Size, so the subtraction cannot wrap, while m_Cursor + count
    // could. With size 10 and cursor 8, a read of 4 fails and the cursor stays at 8.
    if (m_Failed || count > m_Size - m_Cursor) {
        m_Failed = true;
        return nullptr;
    }
    const uint8_t* at = m_Data + m_Cursor;
    m_Cursor += count;
    return at;
}

int32_t CBinaryReader::ReadInt32()
{
    int32_t value = 0;
    // Copied because the cursor may stand at an address not aligned for an int32_t.
    if (const uint8_t* at = Take(4))
        std::memcpy(&value, at, 4);
    return value;
}

int64_t CBinaryReader::ReadInt64()
{
    // Two statements fix the order of the reads. The unsigned casts stop a low word of -1 from
    // spreading its sign into the high half.
    const uint32_t low = static_cast<uint32_t>(ReadInt32());
    const uint32_t high = static_cast<uint32_t>(ReadInt32());
    return static_cast<int64_t>((uint64_t(high) << 32) | low);
}

float CBinaryReader::ReadFloat()
{
    float value = 0;
    if (const uint8_t* at = Take(4))
        std::memcpy(&value, at, 4);
    return value;
}

bool CBinaryReader::ReadBool32()
{
    return ReadInt32() != 0;
}

uint8_t CBinaryReader::ReadByte()
{
    const uint8_t* at = Take(1);
    return at ? *at : 0;
}

const kt::core::CNameString88* CBinaryReader::ReadName()
{
    const uint8_t* at = Take(sizeof(kt::core::CNameString88));
    if (!at)
        return nullptr;
    // Name records are read in place: they need their natural alignment and a sound
    // header (a damaged one could claim more characters than it holds).
    const auto* name = reinterpret_cast<const kt::core::CNameString88*>(at);
    if (reinterpret_cast<uintptr_t>(at) % alignof(kt::core::CNameString88) != 0 || !name->IsValid()) {
        m_Failed = true;
        return nullptr;
    }
    return name;
}

bool CBinaryReader::ReadName(kt::core::CNameString88& name)
{
    const uint8_t* at = Take(sizeof(kt::core::CNameString88));
    if (!at)
        return false;
    // Checked in a copy, so the caller's name is unchanged on failure.
    kt::core::CNameString88 copy;
    std::memcpy(static_cast<void*>(&copy), at, sizeof copy);
    if (!copy.IsValid()) {
        m_Failed = true;
        return false;
    }
    name = copy;
    return true;
}

uint8_t* CBinaryReader::ReadBytes(uint32_t& length)
{
    const uint32_t count = static_cast<uint32_t>(ReadInt32());
    length = 0;
    if (m_Failed)
        return nullptr;
    // A negative length turns into a huge unsigned one and is refused here, before anything is
    // allocated.
    const uint8_t* at = Take(count);
    if (!at || count == 0)
        return nullptr;
    auto* bytes = new uint8_t[count];
    std::memcpy(bytes, at, count);
    length = count;
    return bytes;
}

} // namespace qe
