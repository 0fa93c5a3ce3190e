#pragma once
#include "core/decl/ClipDumpFormat.h"

namespace kt::misc::anim {

using ClipKeypoint = core::SClipKeypoint;
using ClipSoundPoint = core::SClipTimedName;
using ClipEvent = core::SClipTimedName;

// An element record of the clip declarations, read in place. The declarations checked
// that the kind part and the sub-records lie inside the record.
struct ClipObjectDefinition : core::SClipElementHead {
    uint32_t GetKindPartSize() const
    {
        const uint32_t points = Kind == core::ClipElementPath ? GetPathPart()->PointCount : 0;
        return core::ClipKindPartSize(Kind, points);
    }
    // The kind part, whose first field is the name of the image, particle effect, clip or font.
    const void* GetResourceName() const { return Bytes() + sizeof(core::SClipElementHead); }
    const core::SClipPathPart* GetPathPart() const
    {
        return reinterpret_cast<const core::SClipPathPart*>(GetResourceName());
    }
    const core::SClipPathPoint* GetPathPoints() const
    {
        return reinterpret_cast<const core::SClipPathPoint*>(GetPathPart() + 1);
    }
    const core::CNameString88& GetResourceNameString() const
    {
        return *reinterpret_cast<const core::CNameString88*>(GetResourceName());
    }
    const ClipKeypoint* GetVariablePart() const
    {
        return reinterpret_cast<const ClipKeypoint*>(Bytes() + sizeof(core::SClipElementHead) + GetKindPartSize());
    }
    const ClipSoundPoint* GetSoundPoints() const
    {
        return reinterpret_cast<const ClipSoundPoint*>(GetVariablePart() + KeypointCount);
    }
    const ClipEvent* GetEnd() const { return GetSoundPoints() + SoundCount; }

private:
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};

// The first element record of a clip block, and the one after a record (the terminator
// has size 0).
inline const ClipObjectDefinition* FirstRecord(const core::SClipHead* clip)
{
    return reinterpret_cast<const ClipObjectDefinition*>(reinterpret_cast<const uint8_t*>(clip) +
                                                         sizeof(core::SClipHead));
}

inline const ClipObjectDefinition* NextRecord(const ClipObjectDefinition* record)
{
    return reinterpret_cast<const ClipObjectDefinition*>(reinterpret_cast<const uint8_t*>(record) + record->Size);
}

} // namespace kt::misc::anim
