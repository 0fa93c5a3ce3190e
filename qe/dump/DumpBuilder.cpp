#include "qe/dump/DumpBuilder.h"

#include "core/settings/ColorAttribute.h"

#include <algorithm>

namespace qe {

CDumpBuilder::CDumpBuilder() : m_Staging(new uint8_t[kStagingSize]())
{
}

uint8_t* CDumpBuilder::PlaceBytes(size_t count)
{
    if (!HasRoom(count))
        return nullptr;
    uint8_t* at = m_Staging.get() + m_Cursor;
    m_Cursor += count;
    return at;
}

uint8_t* CDumpBuilder::Flush()
{
    if (m_Cursor == 0)
        return nullptr;
    SChunk chunk{Allocate(m_Cursor), m_Cursor};
    std::memcpy(chunk.Bytes, m_Staging.get(), m_Cursor);
    m_Total += m_Cursor;
    // Only the used part can be non-zero: clearing it leaves the whole area zero.
    std::memset(m_Staging.get(), 0, m_Cursor);
    m_Cursor = 0;
    m_Chunks.push_back(chunk);
    return chunk.Bytes;
}

uint8_t* CDumpBuilder::Allocate(size_t count)
{
    // Chunks stay 8-aligned, so records are patched in place.
    const size_t rounded = (count + 7) & ~size_t(7);
    if (m_Blocks.empty() || rounded > m_BlockSize - m_BlockUsed) {
        m_BlockSize = std::max<size_t>(rounded, 1 << 20);
        m_Blocks.push_back({std::unique_ptr<uint8_t[]>(new uint8_t[m_BlockSize]), m_BlockSize});
        m_BlockUsed = 0;
    }
    uint8_t* at = m_Blocks.back().Bytes.get() + m_BlockUsed;
    m_BlockUsed += rounded;
    return at;
}

void CDumpBuilder::Rewind(const SMark& mark)
{
    std::memset(m_Staging.get(), 0, m_Cursor);
    m_Cursor = 0;
    if (mark.Chunks < m_Chunks.size())
        m_Chunks.resize(mark.Chunks);
    m_Total = mark.Total;
}

std::vector<uint8_t> CDumpBuilder::Join()
{
    std::vector<uint8_t> image;
    image.reserve(static_cast<size_t>(m_Total));
    // Chunks lie in the blocks in order: a block the copy has left is freed at once, so
    // the image and all the blocks are never held together.
    size_t block = 0;
    for (const SChunk& chunk : m_Chunks) {
        while (block < m_Blocks.size() && !(chunk.Bytes >= m_Blocks[block].Bytes.get() &&
                                            chunk.Bytes < m_Blocks[block].Bytes.get() + m_Blocks[block].Size))
            m_Blocks[block++].Bytes.reset();
        image.insert(image.end(), chunk.Bytes, chunk.Bytes + chunk.Count);
    }
    m_Chunks.clear();
    m_Blocks.clear();
    m_BlockUsed = m_BlockSize = 0;
    m_Total = 0;
    return image;
}

kt::core::CColor& CDumpBuilder::ReadColorAttribute(const kt::core::CSettingsGroup& group, kt::core::CColor& out,
                                                   const kt::core::CNameString88& key)
{
    return kt::core::ReadColorAttribute(group, out, key);
}

} // namespace qe
