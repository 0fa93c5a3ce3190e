/*
 * Checks a quest image once from end to end, and gives readers the functions that step through it
 * in place. CheckQuestImage follows the stored sizes and counts from level to scene to object,
 * moving an offset forward and holding each child inside its parent's end. The stepping functions
 * further down rely on those numbers and test almost nothing themselves, so they need an image
 * that passed the check or came from BuildQuestImage. FindRepeatedLevel is such a reader and has
 * to run after the check.
 */
#include "qe/dump/QuestDump.h"
#include "qe/dump/QuestDumpFormat.h"

#include "core/decl/DumpRecordCheck.h"
#include "qe/dump/NameField.h"

namespace qe {
namespace {

using kt::core::CByteReader;

// Groups nest no deeper than the XML that makes them can.
constexpr int kMaxGroupDepth = 64;

// The level, scene and object checks share one convention: they take the record's offset by
// reference and, on success, leave it where the next record starts. On a fault they return false,
// and the whole check ends there.
class CQuestImageCheck final : public kt::core::CDumpRecordCheck {
public:
    CQuestImageCheck(const CByteReader& image, std::string& problem)
        : CDumpRecordCheck(image, problem, "QST", kQuestDumpVersion)
    {
    }

private:
    bool CheckTopRecord(uint64_t& at) override { return CheckLevel(at); }

    bool CheckName(const CNameString88& name, uint64_t at)
    {
        return name.IsValid() ? true : Fail(at, "a malformed name field");
    }

    // A size stored in a record: at least the record, and inside end.
    bool SizeFits(uint64_t at, int32_t size, uint64_t minimum, uint64_t end)
    {
        // Callers have already found a whole record between at and end, so end - at does not wrap.
        // With at 100 and end 160, a size of 60 fits and 64 does not.
        return size >= 0 && uint64_t(size) >= minimum && uint64_t(size) <= end - at;
    }

    // What a parent record's faults are called.
    struct SParentFaults {
        const char* RecordPastEnd;
        const char* SizePastEnd;
        const char* NegativeCount;
    };

    // A named record of its own byte size followed by count children, each of which
    // checkChild follows from its start to the record's end; at moves past the record.
    template <typename T, typename CheckChild>
    bool CheckParent(uint64_t& at, uint64_t end, const SParentFaults& faults, int32_t T::*count,
                     CheckChild checkChild)
    {
        const T* record = Record<T>(at, end);
        if (!record)
            return Fail(at, faults.RecordPastEnd);
        if (!CheckName(record->Name, at))
            return false;
        // The minimum of sizeof(T) also keeps readers moving: with a byte size of 0,
        // NextLevelRecord would return the same level for ever.
        if (!SizeFits(at, record->ByteSize, sizeof(T), end))
            return Fail(at, faults.SizePastEnd);
        if (record->*count < 0)
            return Fail(at, faults.NegativeCount);
        const uint64_t recordEnd = at + uint64_t(record->ByteSize);
        uint64_t child = at + sizeof(T);
        // Children are held to this record's end, not the image's, so a scene cannot reach into
        // the next level.
        for (int32_t i = 0; i < record->*count; ++i) {
            if (!checkChild(child, recordEnd))
                return false;
        }
        // Moves to the stored end, not to where the last child stopped. Bytes left over between
        // the two are passed over, just as NextLevelRecord and NextSceneRecord pass over them.
        at = recordEnd;
        return true;
    }

    bool CheckLevel(uint64_t& at)
    {
        return CheckParent(at, m_Image.GetSize(),
                           {"a level record runs past the end", "a level's byte size runs past the end",
                            "a negative scene count"},
                           &SQuestLevelRecord::SceneCount,
                           [this](uint64_t& scene, uint64_t levelEnd) { return CheckScene(scene, levelEnd); });
    }

    bool CheckScene(uint64_t& at, uint64_t end)
    {
        return CheckParent(at, end,
                           {"a scene record runs past its level", "a scene's byte size runs past its level",
                            "a negative object count"},
                           &SQuestSceneRecord::ObjectCount,
                           [this](uint64_t& object, uint64_t sceneEnd) { return CheckObject(object, sceneEnd, 0); });
    }

    bool CheckObject(uint64_t& at, uint64_t end, int depth)
    {
        const auto* object = Record<SQuestObjectHeader>(at, end);
        if (!object)
            return Fail(at, "an object record runs past its parent");
        // The offset given with each name serves only to report where the fault is.
        if (!CheckName(object->Name, at) || !CheckName(object->CustomType, at + 96))
            return false;
        uint64_t payload = at + sizeof(SQuestObjectHeader);
        if (object->HintLength) {
            // A length that is not a multiple of 4, such as 6, gives a null hint and is refused
            // below; it would put the payload and all later records off their 4-byte alignment. At
            // looks at the image as a whole, so the parent's end is compared separately.
            const uint8_t* hint = object->HintLength % 4 == 0 ? m_Image.At(payload, object->HintLength) : nullptr;
            if (!hint || payload + object->HintLength > end)
                return Fail(at, "a hint runs past its parent or is not padded to 4 bytes");
            // With the last byte zero, a reader that takes the hint as a C string stops inside it.
            if (hint[object->HintLength - 1] != 0)
                return Fail(at, "a hint without its terminating zero");
            payload += object->HintLength;
        }
        switch (object->Kind) {
        case ObjectKindNone:
            at = payload;
            return true;
        case ObjectKindGroup: {
            const auto* group = Record<SQuestGroupPayload>(payload, end);
            if (!group || !SizeFits(payload, group->ByteSize, sizeof(SQuestGroupPayload), end))
                return Fail(at, "a group runs past its parent");
            if (group->ChildCount < 0)
                return Fail(at, "a negative child count");
            // A scene's own objects have depth 0, so 64 groups inside one another pass (depths 0
            // to 63) and a 65th is refused. This bounds the recursion, whatever the image holds.
            if (depth >= kMaxGroupDepth)
                return Fail(at, "groups nested too deep");
            const uint64_t groupEnd = payload + uint64_t(group->ByteSize);
            uint64_t child = payload + sizeof(SQuestGroupPayload);
            for (int32_t i = 0; i < group->ChildCount; ++i) {
                if (!CheckObject(child, groupEnd, depth + 1))
                    return false;
            }
            at = groupEnd;
            return true;
        }
        case ObjectKindArea: {
            const auto* area = Record<SQuestAreaPayload>(payload, end);
            if (!area || area->PointCount < 0)
                return Fail(at, "an area runs past its parent");
            const uint64_t points = payload + sizeof(SQuestAreaPayload);
            // Widened to 64 bits before multiplying, so that even the largest PointCount does not
            // overflow. The length is then compared with the room left, before it is added to an
            // offset.
            const uint64_t length = uint64_t(area->PointCount) * sizeof(SQuestPoint);
            if (points > end || length > end - points)
                return Fail(at, "an area's points run past its parent");
            at = points + length;
            return true;
        }
        case ObjectKindImage: {
            const auto* image = Record<SQuestImagePayload>(payload, end);
            if (!image)
                return Fail(at, "an image runs past its parent");
            if (!CheckName(image->ImageId, payload))
                return false;
            at = payload + sizeof(SQuestImagePayload);
            return true;
        }
        case ObjectKindClip: {
            const auto* clip = Record<SQuestClipPayload>(payload, end);
            if (!clip)
                return Fail(at, "a clip runs past its parent");
            if (!CheckName(clip->ClipId, payload))
                return false;
            at = payload + sizeof(SQuestClipPayload);
            return true;
        }
        case ObjectKindVideo: {
            const auto* video = Record<SQuestVideoPayload>(payload, end);
            if (!video)
                return Fail(at, "a video runs past its parent");
            if (!CheckName(video->VideoId, payload) || !CheckName(video->AlphaVideoId, payload + 96))
                return false;
            at = payload + sizeof(SQuestVideoPayload);
            return true;
        }
        default:
            // The size of an unknown kind is not known either, so the next object could not be
            // found.
            return Fail(at, "an object of unknown kind");
        }
    }

};

} // namespace

bool CheckQuestImage(const CByteReader& image, std::string& problem)
{
    return CQuestImageCheck(image, problem).Run();
}

// Compares each level with those before it: for "a", "b", "a" the third meets the first and is
// named. SameName leaves the records unwritten, which an image read in place needs.
std::string FindRepeatedLevel(const uint8_t* image, uint32_t size)
{
    for (auto* level = FirstLevelRecord(image, size); level; level = NextLevelRecord(level, image, size)) {
        for (auto* earlier = FirstLevelRecord(image, size); earlier != level;
             earlier = NextLevelRecord(earlier, image, size)) {
            if (SameName(earlier->Name, level->Name))
                return std::string("level \"") + level->Name.GetText() + "\" is given twice";
        }
    }
    return std::string();
}

// For a group or an area this is only the fixed part, with the children or points following it.
// ObjectKindNone and unknown kinds give 0.
uint32_t FixedPayloadSize(int kind)
{
    switch (kind) {
    case ObjectKindGroup:
        return sizeof(SQuestGroupPayload);
    case ObjectKindArea:
        return sizeof(SQuestAreaPayload);
    case ObjectKindImage:
        return sizeof(SQuestImagePayload);
    case ObjectKindClip:
        return sizeof(SQuestClipPayload);
    case ObjectKindVideo:
        return sizeof(SQuestVideoPayload);
    default:
        return 0;
    }
}

const SQuestLevelRecord* FirstLevelRecord(const uint8_t* image, uint32_t size)
{
    // The first 4 bytes are the header; an image of just those has no levels and gives null.
    return image && size > 4 ? reinterpret_cast<const SQuestLevelRecord*>(image + 4) : nullptr;
}

const SQuestLevelRecord* NextLevelRecord(const SQuestLevelRecord* level, const uint8_t* image, uint32_t size)
{
    const uint8_t* next = reinterpret_cast<const uint8_t*>(level) + level->ByteSize;
    return next < image + size ? reinterpret_cast<const SQuestLevelRecord*>(next) : nullptr;
}

// The address right after the level record. It is a scene only when SceneCount is above 0.
const SQuestSceneRecord* FirstSceneRecord(const SQuestLevelRecord* level)
{
    return reinterpret_cast<const SQuestSceneRecord*>(level + 1);
}

// Has no end test, unlike NextLevelRecord: the caller has to stop after SceneCount scenes.
const SQuestSceneRecord* NextSceneRecord(const SQuestSceneRecord* scene)
{
    return reinterpret_cast<const SQuestSceneRecord*>(reinterpret_cast<const uint8_t*>(scene) + scene->ByteSize);
}

const SQuestObjectHeader* FirstObjectRecord(const SQuestSceneRecord* scene)
{
    return reinterpret_cast<const SQuestObjectHeader*>(scene + 1);
}

const uint8_t* ObjectPayload(const SQuestObjectHeader* object)
{
    return object->GetPayload();
}

// Steps to the next sibling: a group is passed with everything nested in it. Nothing marks the
// last object, so the caller counts, by the scene's ObjectCount or the group's ChildCount.
const SQuestObjectHeader* NextObjectRecord(const SQuestObjectHeader* object)
{
    const uint8_t* payload = object->GetPayload();
    switch (object->Kind) {
    case ObjectKindGroup:
        return reinterpret_cast<const SQuestObjectHeader*>(
            payload + reinterpret_cast<const SQuestGroupPayload*>(payload)->ByteSize);
    // An area has no stored size, so its points are counted in: 3 points add 3 *
    // sizeof(SQuestPoint) to the fixed part.
    case ObjectKindArea:
        return reinterpret_cast<const SQuestObjectHeader*>(
            payload + sizeof(SQuestAreaPayload) +
            sizeof(SQuestPoint) * size_t(reinterpret_cast<const SQuestAreaPayload*>(payload)->PointCount));
    default:
        return reinterpret_cast<const SQuestObjectHeader*>(payload + FixedPayloadSize(object->Kind));
    }
}

} // namespace qe
