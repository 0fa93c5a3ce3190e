#pragma once
#include "core/math/Color.h"
#include "core/settings/SettingsGroup.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace qe {

// Builds the quest engine's binary dumps from their XML sources. Records are placed in
// a staging area, then flushed into chunks of exactly their size; a flushed chunk keeps
// its address, so a record whose counts and sizes are known only after its children
// are written is patched there. Join makes the chunks one image.
class CDumpBuilder {
public:
    static constexpr size_t kStagingSize = 0x20000;

    CDumpBuilder();
    CDumpBuilder(const CDumpBuilder&) = delete;
    CDumpBuilder& operator=(const CDumpBuilder&) = delete;

    // Room for count more bytes in the staging area.
    bool HasRoom(size_t count) const { return count <= kStagingSize - m_Cursor; }
    // count zero bytes at the cursor, the cursor moved past them; null (nothing placed)
    // when the staging area has no room for them.
    uint8_t* PlaceBytes(size_t count);
    // A zeroed record constructed in place at the cursor; null when it does not fit.
    template <typename T>
    T* Place()
    {
        static_assert(std::is_trivially_copyable_v<T>, "records are copied byte for byte");
        uint8_t* at = PlaceBytes(sizeof(T));
        return at ? new (at) T() : nullptr;
    }
    // Moves the staged bytes into a new chunk and returns its address (null when nothing
    // was staged); the staging area is empty and zero again.
    uint8_t* Flush();
    // Bytes moved into chunks so far.
    uint64_t GetTotal() const { return m_Total; }
    // Where the builder stands, taken with nothing staged, to drop a refused element.
    struct SMark {
        size_t Chunks;
        uint64_t Total;
    };
    SMark Mark() const { return {m_Chunks.size(), m_Total}; }
    // Drops everything placed since the mark (chunks and staged bytes).
    void Rewind(const SMark& mark);
    // The chunks as one image, in order; the builder is empty afterwards.
    std::vector<uint8_t> Join();

    // The colour attribute reader shared by the quest dumps and the widget templates:
    // "#A R G B" or a decimal 0xAARRGGBB; an empty or absent value gives every channel 0.
    static kt::core::CColor& ReadColorAttribute(const kt::core::CSettingsGroup& group, kt::core::CColor& out,
                                                const kt::core::CNameString88& key);

private:
    struct SChunk {
        uint8_t* Bytes;
        size_t Count;
    };
    // Chunks are carved from large blocks: one allocation per chunk would cost more
    // than the building.
    uint8_t* Allocate(size_t count);

    std::vector<SChunk> m_Chunks;
    struct SBlock {
        std::unique_ptr<uint8_t[]> Bytes;
        size_t Size;
    };
    std::vector<SBlock> m_Blocks;
    size_t m_BlockUsed = 0;
    size_t m_BlockSize = 0;
    uint64_t m_Total = 0;
    std::unique_ptr<uint8_t[]> m_Staging;
    size_t m_Cursor = 0;
};

} // namespace qe
