#pragma once
#include "core/math/Color.h"
#include "core/settings/SettingsGroup.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace qe {

// Builds the quest engine's binary dumps from their XML sources, straight into the one
// buffer that becomes the image. The buffer is reserved ahead from a bound on the image's
// size, so it rarely moves while it grows; a record whose counts and sizes are known only
// after its children are written is patched through its offset, which stays valid when it
// does move.
class CDumpBuilder {
public:
    // The most bytes one record (what is placed between two flushes) may take.
    static constexpr size_t kRecordLimit = 0x20000;

    // expectedBytes: the bound the buffer is reserved to.
    explicit CDumpBuilder(size_t expectedBytes = 0);
    CDumpBuilder(const CDumpBuilder&) = delete;
    CDumpBuilder& operator=(const CDumpBuilder&) = delete;

    // A flushed record by its offset in the image; reached through it, never kept as a
    // pointer, because placing more may move the image.
    template <typename T>
    class CRecord {
    public:
        CRecord(CDumpBuilder& builder, uint64_t offset) : m_Builder(&builder), m_Offset(offset) {}
        T* operator->() const { return reinterpret_cast<T*>(m_Builder->m_Image.data() + m_Offset); }

    private:
        CDumpBuilder* m_Builder;
        uint64_t m_Offset;
    };

    // Room for count more bytes in the current record.
    bool HasRoom(size_t count) const { return count <= kRecordLimit - (m_Image.size() - m_RecordStart); }
    // count zero bytes added to the current record; null (nothing placed) when the record
    // has no room for them. The address holds until the record is flushed.
    uint8_t* PlaceBytes(size_t count);
    // A zeroed record part constructed in place; null when it does not fit.
    template <typename T>
    T* Place()
    {
        static_assert(std::is_trivially_copyable_v<T>, "records are copied byte for byte");
        uint8_t* at = PlaceBytes(sizeof(T));
        return at ? new (at) T() : nullptr;
    }
    // Ends the current record, which a later patch reaches through the result.
    template <typename T = uint8_t>
    CRecord<T> Flush()
    {
        const uint64_t start = m_RecordStart;
        m_RecordStart = m_Image.size();
        return CRecord<T>(*this, start);
    }
    // Bytes of the records ended so far.
    uint64_t GetTotal() const { return m_RecordStart; }
    // Where the builder stands, taken with no record open, to drop a refused element.
    struct SMark {
        uint64_t Total;
    };
    SMark Mark() const { return {m_RecordStart}; }
    // Drops everything placed since the mark.
    void Rewind(const SMark& mark);
    // The image, given away without a copy; the builder is empty afterwards.
    std::vector<uint8_t> Join();

    // Elements and attributes of a document and everything beneath it: the counts a
    // writer bounds its image's size from.
    struct SCounts {
        size_t Elements = 0;
        size_t Attributes = 0;
    };
    static SCounts Count(const kt::core::CSettingsGroup& document);

    // The colour attribute reader shared by the quest dumps and the widget templates:
    // "#A R G B" or a decimal 0xAARRGGBB; an empty or absent value gives every channel 0.
    static kt::core::CColor& ReadColorAttribute(const kt::core::CSettingsGroup& group, kt::core::CColor& out,
                                                const kt::core::CNameString88& key);

private:
    std::vector<uint8_t> m_Image;
    uint64_t m_RecordStart = 0;
};

} // namespace qe
