#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kt::graphics {

// One block of the video track: its time, whether it starts a key frame, and where its
// first frame lies in the file.
struct SWebMBlock {
    int64_t TimeMs = 0;
    bool Key = false;
    uint64_t Position = 0;
    uint32_t Size = 0;
};

// A position in the blocks of the video track, indexed once when the file opens. A block
// lasts until the next one starts; the last one until the end of the video. The cursor
// may stand before the first block (after Rewind), where it has no current block.
class CWebMBlockCursor {
public:
    CWebMBlockCursor(const std::vector<SWebMBlock>& blocks, int64_t durationMs);

    void Rewind();
    // Steps to the following block; null at the end.
    const SWebMBlock* Next();
    // Null before the first block and past the last.
    const SWebMBlock* Current() const;
    int64_t GetDuration() const { return m_Duration; }
    int64_t BlockDuration(size_t index) const;
    void GetCurrent(int64_t& time, int64_t& duration) const;
    // The time and duration of the block after the current one; both 0 without one. With
    // skipEmpty a block of zero duration (a hidden frame) is passed over.
    void PeekNext(int64_t& time, int64_t& duration, bool skipEmpty) const;

    void PushState();
    void PopState();

    // Where to decode from for the target: nothing to decode when the target lies in the
    // current block (returns false). Otherwise first..last are the blocks to decode, the
    // last one holding the target; they start at the last key frame at or before the
    // target, or just after the current block when that lies on the way.
    bool Seek(int64_t targetMs, size_t& first, size_t& last) const;
    // Puts the cursor on the block.
    void MoveTo(size_t index);

    size_t GetIndex() const { return m_Index; }
    bool IsBeforeFirst() const { return m_BeforeFirst; }

private:
    struct SState {
        size_t Index;
        bool BeforeFirst;
    };

    const std::vector<SWebMBlock>& m_Blocks;
    int64_t m_Duration;
    size_t m_Index = 0;
    bool m_BeforeFirst = true;
    std::vector<SState> m_Saved;
};

} // namespace kt::graphics
