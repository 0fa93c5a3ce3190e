#pragma once
#include "core/math/Color.h"
#include "core/strings/NameString.h"

#include <cstdint>

namespace qe {

using kt::core::CNameString88;

// The quest image ("QST" 2): the header, then every level record followed by its scene
// records, each followed by its object records. Every record size is a multiple of 4 and
// no field needs more than 4-byte alignment (guids are kept as two halves), so records
// are read in place from any 4-aligned image. Names are whole 96-byte name strings.
constexpr uint8_t kQuestDumpVersion = 2;
constexpr const char* kQuestDumpFile = "properties/quest.bindump";
constexpr const char* kQuestXmlFile = "properties/quest.xml";

// A 64-bit guid stored as its low word, then its high word.
struct SGuidField {
    uint32_t Low = 0;
    uint32_t High = 0;

    uint64_t Get() const { return (uint64_t(High) << 32) | Low; }
    void Set(uint64_t guid)
    {
        Low = static_cast<uint32_t>(guid);
        High = static_cast<uint32_t>(guid >> 32);
    }
};
static_assert(sizeof(SGuidField) == 8);

struct SQuestLevelRecord {
    CNameString88 Name; // hashed
    int32_t SceneCount;
    int32_t ByteSize; // this record and all its scene records
};
static_assert(sizeof(SQuestLevelRecord) == 104);

enum : int32_t {
    SceneFlagStart = 1,
    SceneFlagCloseup = 2,
    SceneFlagNoBackdrop = 4,
};

struct SQuestSceneRecord {
    CNameString88 Name; // hashed
    SGuidField Guid;
    int32_t Flags;
    int32_t Width;
    int32_t Height;
    int32_t WorkArea[4]; // x, y, width, height
    int32_t ObjectCount; // top-level object records
    int32_t ByteSize;    // this record and all its object records
    uint32_t Reserved;
};
static_assert(sizeof(SQuestSceneRecord) == 144);

enum EObjectKind : int16_t {
    ObjectKindNone = 0, // an element of no known kind: a header without payload
    ObjectKindGroup = 1,
    ObjectKindArea = 2,
    ObjectKindImage = 3,
    ObjectKindClip = 4,
    ObjectKindVideo = 5,
};

struct SQuestObjectHeader {
    CNameString88 Name;       // hashed
    CNameString88 CustomType; // hashed; empty for the built-in kinds
    int32_t ObjectFlags;      // the initial state word (low 16 bits)
    uint32_t Reserved1;
    SGuidField Guid;
    uint16_t HintLength; // the hint's bytes with its 1 to 4 zero bytes; 0 without a hint
    int16_t Kind;
    uint32_t Reserved2;

    const char* GetHint() const { return HintLength ? reinterpret_cast<const char*>(this + 1) : ""; }
    const uint8_t* GetPayload() const { return reinterpret_cast<const uint8_t*>(this + 1) + HintLength; }
};
static_assert(sizeof(SQuestObjectHeader) == 216);

struct SQuestGroupPayload {
    int32_t ByteSize; // this payload and all child records
    int32_t ChildCount;
};
static_assert(sizeof(SQuestGroupPayload) == 8);

struct SQuestPoint {
    float X;
    float Y;
};
static_assert(sizeof(SQuestPoint) == 8);

struct SQuestAreaPayload {
    SQuestPoint Offset;
    SQuestPoint Size;
    float Angle;
    int32_t PointCount; // the points follow, in scene coordinates

    const SQuestPoint* GetPoints() const { return reinterpret_cast<const SQuestPoint*>(this + 1); }
};
static_assert(sizeof(SQuestAreaPayload) == 24);

struct SQuestImagePayload {
    CNameString88 ImageId; // hashed
    kt::core::CColor Color;
    SQuestPoint Offset; // centre
    SQuestPoint Size;
    float Angle; // radians
    uint8_t FlipH;
    uint8_t FlipV;
    uint8_t Reserved[2];
};
static_assert(sizeof(SQuestImagePayload) == 128);

struct SQuestClipPayload {
    CNameString88 ClipId; // hashed
    kt::core::CColor Color;
    SQuestPoint Offset;
    SQuestPoint Size;
    float Angle;
    uint8_t UseAlpha;
    uint8_t Playing;
    uint8_t FlipH;
    uint8_t FlipV;
};
static_assert(sizeof(SQuestClipPayload) == 128);

struct SQuestVideoPayload {
    CNameString88 VideoId;      // hashed
    CNameString88 AlphaVideoId; // not hashed; empty for an opaque video
    kt::core::CColor Color;
    SQuestPoint Offset;
    SQuestPoint Size;
    uint8_t PlayOnActivate;
    uint8_t Loop;
    uint8_t Reserved1[2];
    float Angle;
    uint8_t FlipH;
    uint8_t FlipV;
    uint8_t Reserved2[2];
};
static_assert(sizeof(SQuestVideoPayload) == 228);

// Record walking over a checked image.
const SQuestLevelRecord* FirstLevelRecord(const uint8_t* image, uint32_t size);
const SQuestLevelRecord* NextLevelRecord(const SQuestLevelRecord* level, const uint8_t* image, uint32_t size);
const SQuestSceneRecord* FirstSceneRecord(const SQuestLevelRecord* level);
const SQuestSceneRecord* NextSceneRecord(const SQuestSceneRecord* scene);
const SQuestObjectHeader* FirstObjectRecord(const SQuestSceneRecord* scene);
const uint8_t* ObjectPayload(const SQuestObjectHeader* object);
// The record after the object (its payload and, for a group, its children skipped).
const SQuestObjectHeader* NextObjectRecord(const SQuestObjectHeader* object);
// The payload length of a kind (the group's and area's fixed parts); 0 for kind 0 or an
// unknown kind.
uint32_t FixedPayloadSize(int kind);

} // namespace qe
