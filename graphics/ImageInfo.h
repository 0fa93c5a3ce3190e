#pragma once
#include "core/decl/TextureDumpFormat.h"
#include "graphics/UvRect.h"

#include <cstddef>
#include <cstdint>

namespace kt::graphics {

// The frame table of an image: the 220-byte head of a texture declaration's image
// record (logical size, frame delays, frame order, timing) followed by one rectangle per
// frame. Declared images use the records of the declaration dump in place; images made
// at run time allocate a table of their own.
struct CImageInfo : core::STexImageRecord {
    enum : int32_t {
        FlagInDump = 2, // lies inside the declaration dump: never copied or freed
    };

    // A zeroed table with room for frameCount rectangles, an empty name and the frame
    // count set; free it with Free.
    static CImageInfo* Allocate(int frameCount);
    // A still picture: one frame over the whole texture, one delay of 0.
    static CImageInfo* AllocateStill(uint16_t width, uint16_t height);
    static CImageInfo* Clone(const CImageInfo& table);
    static void Free(const CImageInfo* table);

    size_t GetByteSize() const { return sizeof(core::STexImageRecord) + size_t{RectCount} * sizeof(core::STexRect); }
    core::STexRect* GetFrameRects() { return reinterpret_cast<core::STexRect*>(this + 1); }
    const core::STexRect* GetFrameRects() const { return reinterpret_cast<const core::STexRect*>(this + 1); }

    // The frame's rectangle; an index outside the frames (also -1) gives frame 0, and a
    // table without frames gives the empty rectangle.
    CUvRect GetFrameUV(int frame) const;
    bool IsAnimated() const { return DelayCount > 1; }
    // The frame shown at t ms into the animation; -1 when the table does not animate
    // or t lies past every frame.
    int GetFrameAtTime(int time) const;
    // The sum of the delays before a frame-order position; 0 at or past the order's end.
    int GetFrameStartTime(int position) const;

private:
    int OrderLength() const;
    int DelayOf(int frame) const;
};

static_assert(sizeof(CImageInfo) == 220);

} // namespace kt::graphics
