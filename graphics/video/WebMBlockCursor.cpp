/*
 * Tracks a position in a block list by an index and a flag for standing before the first block. It
 * holds only a reference, so the list must outlive the cursor. The index runs from 0 to the list's
 * size, where the size means past the end. Seek changes nothing: it works out which blocks to
 * decode, and the caller decodes them and then calls MoveTo.
 */
#include "graphics/video/WebMBlockCursor.h"

namespace kt::graphics {

CWebMBlockCursor::CWebMBlockCursor(const std::vector<SWebMBlock>& blocks, int64_t durationMs)
    : m_Blocks(blocks), m_Duration(durationMs)
{
}

void CWebMBlockCursor::Rewind()
{
    m_Index = 0;
    m_BeforeFirst = true;
}

const SWebMBlock* CWebMBlockCursor::Next()
{
    // The first step after Rewind only clears the flag, so block 0 is not missed. The index stops
    // at the list's size, so further calls keep giving null.
    if (m_BeforeFirst)
        m_BeforeFirst = false;
    else if (m_Index < m_Blocks.size())
        ++m_Index;
    return Current();
}

const SWebMBlock* CWebMBlockCursor::Current() const
{
    return m_BeforeFirst || m_Index >= m_Blocks.size() ? nullptr : &m_Blocks[m_Index];
}

int64_t CWebMBlockCursor::BlockDuration(size_t index) const
{
    if (index >= m_Blocks.size())
        return 0;
    // Blocks at 0, 40 and 40 ms in a 100 ms video last 40, 0 and 60 ms. A time that runs backwards
    // also gives 0, never a negative length.
    const int64_t end = index + 1 < m_Blocks.size() ? m_Blocks[index + 1].TimeMs : m_Duration;
    return end > m_Blocks[index].TimeMs ? end - m_Blocks[index].TimeMs : 0;
}

void CWebMBlockCursor::GetCurrent(int64_t& time, int64_t& duration) const
{
    if (const SWebMBlock* block = Current()) {
        time = block->TimeMs;
        duration = BlockDuration(m_Index);
    } else {
        // This pair makes an empty interval, so no position is ever found inside it.
        time = -1;
        duration = 0;
    }
}

void CWebMBlockCursor::PeekNext(int64_t& time, int64_t& duration, bool skipEmpty) const
{
    size_t next = m_BeforeFirst ? 0 : m_Index + 1;
    // One empty block at most is stepped over, and the last block is kept even when empty.
    if (skipEmpty && next < m_Blocks.size() && BlockDuration(next) == 0 && next + 1 < m_Blocks.size())
        ++next;
    if (next >= m_Blocks.size()) {
        time = 0;
        duration = 0;
        return;
    }
    time = m_Blocks[next].TimeMs;
    duration = BlockDuration(next);
}

void CWebMBlockCursor::PushState() { m_Saved.push_back({m_Index, m_BeforeFirst}); }

void CWebMBlockCursor::PopState()
{
    if (m_Saved.empty())
        return;
    m_Index = m_Saved.back().Index;
    m_BeforeFirst = m_Saved.back().BeforeFirst;
    m_Saved.pop_back();
}

bool CWebMBlockCursor::Seek(int64_t targetMs, size_t& first, size_t& last) const
{
    if (m_Blocks.empty())
        return false;
    if (const SWebMBlock* current = Current()) {
        if (current->TimeMs <= targetMs && targetMs < current->TimeMs + BlockDuration(m_Index))
            return false;
    }
    // The block holding the target: the last one starting at or before it.
    size_t target = 0;
    // The scan stops at the first later block, so it relies on rising times. A target before the
    // first block gives block 0.
    for (size_t i = 0; i < m_Blocks.size() && m_Blocks[i].TimeMs <= targetMs; ++i)
        target = i;
    size_t key = target;
    while (key > 0 && !m_Blocks[key].Key)
        --key;
    first = key;
    last = target;
    // Blocks up to the current one are decoded already.
    if (Current() && key <= m_Index && m_Index < target)
        first = m_Index + 1;
    return true;
}

void CWebMBlockCursor::MoveTo(size_t index)
{
    m_BeforeFirst = false;
    m_Index = index < m_Blocks.size() ? index : m_Blocks.size();
}

} // namespace kt::graphics

