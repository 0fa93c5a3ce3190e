#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kt::core {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stored records are little-endian");

// Read-only view of a buffer from a file: every access names its offset and length and
// is refused when it does not lie wholly inside the buffer.
class CByteReader {
public:
    CByteReader() = default;
    CByteReader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(data ? size : 0) {}

    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }

    // True when [offset, offset + length) lies inside the buffer (overflow-safe).
    bool Contains(uint64_t offset, uint64_t length) const
    {
        return offset <= m_Size && length <= m_Size - offset;
    }

    // The bytes at offset when length bytes are there, else null.
    const uint8_t* At(uint64_t offset, uint64_t length) const
    {
        return Contains(offset, length) ? m_Data + offset : nullptr;
    }

    // A record copied out of the buffer (no alignment needed); false leaves out untouched.
    template <typename T>
    bool Read(uint64_t offset, T& out) const
    {
        static_assert(std::is_trivially_copyable_v<T>, "records are copied byte for byte");
        const uint8_t* at = At(offset, sizeof(T));
        if (!at)
            return false;
        std::memcpy(&out, at, sizeof(T));
        return true;
    }

    // A field the caller has already range-checked.
    template <typename T>
    T Get(uint64_t offset) const
    {
        T value{};
        Read(offset, value);
        return value;
    }

private:
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
};

} // namespace kt::core
