/*
 * Builds, copies and reads frame tables, each one block of C heap memory with the rectangles right
 * behind the head, so one call to Free returns it whole. For animation, Order lists frame numbers
 * in showing order and Delays is indexed by frame number; both time lookups walk the order and add
 * up or take off delays.
 */
#include "graphics/ImageInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

namespace kt::graphics {

CImageInfo* CImageInfo::Allocate(int frameCount)
{
    // RectCount has 16 bits, so the request is clamped before the block is sized: -1 gives no
    // rectangles, 70000 gives 65535.
    const auto count = static_cast<uint16_t>(std::clamp(frameCount, 0, 0xFFFF));
    void* block = std::calloc(1, sizeof(CImageInfo) + size_t{count} * sizeof(core::STexRect));
    if (!block)
        throw std::bad_alloc();
    // Value-initialised: every field zero, the name a proper empty name.
    auto* table = new (block) CImageInfo();
    table->RectCount = count;
    return table;
}

CImageInfo* CImageInfo::AllocateStill(uint16_t width, uint16_t height)
{
    CImageInfo* table = Allocate(1);
    table->FrameWidth = width;
    table->FrameHeight = height;
    std::fill(std::begin(table->Delays), std::end(table->Delays), core::kTexDelayEnd);
    std::fill(std::begin(table->Order), std::end(table->Order), core::kTexOrderEnd);
    table->Delays[0] = 0;
    table->Order[0] = 0;
    table->DelayCount = 1;
    table->OrderCount = 1;
    table->GetFrameRects()[0] = {0.0f, 0.0f, 1.0f, 1.0f};
    return table;
}

CImageInfo* CImageInfo::Clone(const CImageInfo& table)
{
    const size_t size = table.GetByteSize();
    void* block = std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, &table, size);
    auto* copy = static_cast<CImageInfo*>(block);
    // The copy lies on the heap; with the flag still set, CImage::SetInfo would not own it and it
    // would never be freed.
    copy->Flags &= ~FlagInDump;
    return copy;
}

void CImageInfo::Free(const CImageInfo* table)
{
    std::free(const_cast<CImageInfo*>(table));
}

CUvRect CImageInfo::GetFrameUV(int frame) const
{
    if (RectCount == 0)
        return {};
    // As unsigned, -1 becomes a huge number and fails the same test as an index past the end.
    const auto index = static_cast<unsigned>(frame);
    const core::STexRect& rect = GetFrameRects()[index < RectCount ? index : 0];
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

int CImageInfo::OrderLength() const
{
    return std::min<int>(OrderCount, core::kTexMaxFrameEntries);
}

int CImageInfo::DelayOf(int frame) const
{
    return frame < core::kTexMaxFrameEntries ? Delays[frame] : 0;
}

int CImageInfo::GetFrameAtTime(int time) const
{
    if (DelayCount == 0)
        return -1;
    if (DelayCount == 1)
        return 0;
    const int entries = OrderLength();
    if (entries == 0)
        return -1;
    if (entries == 1)
        return Order[0];
    const int total = TotalDuration;
    if (AnimationType == core::TexAnimOnce) {
        if (time >= total)
            return Order[entries - 1];
    } else if (total <= 0) {
        // Nothing to loop over: the first frame stands.
        return Order[0];
    } else if (time >= total) {
        time %= total;
    }
    // With order 0, 1, delays 100 and 50 and a total of 150, a looping time of 270 becomes 120;
    // taking off 100 leaves 20, and 50 more goes below zero, so frame 1 shows. A frame with a
    // delay of 0 is passed over.
    for (int i = 0; i < entries; ++i) {
        time -= DelayOf(Order[i]);
        if (time < 0)
            return Order[i];
    }
    return -1;
}

int CImageInfo::GetFrameStartTime(int position) const
{
    if (position < 0 || position >= OrderLength())
        return 0;
    int start = 0;
    for (int i = 0; i < position; ++i)
        start += DelayOf(Order[i]);
    return start;
}

} // namespace kt::graphics
