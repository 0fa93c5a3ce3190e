#pragma once
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kt::core {

// The clip declaration dump ("CLP" 2): the magic, the clip count, a directory of
// (clip id, block offset) sorted by id, then the clip blocks back to back. A block is
// a head, element records chained by their sizes, and a 32-bit 0 that ends the chain.
// Clip instances read the blocks in place, so every record is 4-byte aligned.

struct SClipDumpHeader {
    char Magic[3];
    uint8_t Version;
    uint32_t Count;
};
static_assert(sizeof(SClipDumpHeader) == 8);

struct SClipDirectoryEntry {
    CNameString88 Id;
    uint32_t Offset;
};
static_assert(sizeof(SClipDirectoryEntry) == 100);

enum : uint32_t {
    ClipAbsoluteTransform = 1, // flags bit 0
};

struct SClipHead {
    uint32_t Size; // of the whole block, terminator included
    CNameString88 Id;
    uint32_t Flags;
    float X;
    float Y;
    float Width;
    float Height;
};
static_assert(sizeof(SClipHead) == 120);

enum EClipElementKind : int32_t {
    ClipElementPath = 1,
    ClipElementImage = 2,
    ClipElementParticle = 3,
    ClipElementClip = 4,
    ClipElementText = 5,
};

struct SClipElementHead {
    uint32_t Size; // of the record, sub-records included; 0 ends the chain
    int32_t Kind;
    CNameString88 Id;
    CVector2 Position;
    CQuad Quad;
    float Angle;
    CColor Color;
    int32_t Flip;
    int32_t UserFlags;
    int32_t LoopMode;  // "at": 0 once, 1 loop, 2 ping-pong
    int32_t Direction; // "ad": 0 forward, 1 backward
    CNameString88 Path;
    uint8_t Snap;
    uint8_t Additive;
    uint8_t Visible;
    uint8_t KeypointCount;
    uint8_t SoundCount;
    uint8_t EventCount;
    uint8_t Padding[2];
};
static_assert(sizeof(SClipElementHead) == 276);
static_assert(offsetof(SClipElementHead, Position) == 104 && offsetof(SClipElementHead, Color) == 148 &&
              offsetof(SClipElementHead, Path) == 172 && offsetof(SClipElementHead, Snap) == 268);

struct SClipPathPoint {
    CVector2 Out; // "p1"
    CVector2 In;  // "p2"
    CVector2 Anchor; // "a"
};
static_assert(sizeof(SClipPathPoint) == 24);

struct SClipPathPart {
    uint8_t Closed;
    uint8_t PointCount;
    uint8_t Padding[2];
    // then PointCount SClipPathPoint
};
static_assert(sizeof(SClipPathPart) == 4);

struct SClipParticlePart {
    CNameString88 ParticleId;
    int32_t PrewarmTime; // "adv_time"
    uint8_t FixedEmission;
    uint8_t ScaleMode;
    uint8_t Padding[2];
};
static_assert(sizeof(SClipParticlePart) == 104);

struct SClipTextPart {
    CNameString88 Font;
    int32_t TextFlags;
    float Bounds[4];
    CNameString88 Background;
    CColor BackgroundColor;
    float Insets[4];
    CNameString56 Text;
};
static_assert(sizeof(SClipTextPart) == 300 && offsetof(SClipTextPart, Background) == 116 &&
              offsetof(SClipTextPart, BackgroundColor) == 212 && offsetof(SClipTextPart, Text) == 236);

// The image and nested-clip parts are one name each.
constexpr uint32_t kClipNamePartSize = sizeof(CNameString88);

struct SClipKeypoint {
    int32_t Time;
    CVector2 Position;
    float PathParameter; // "k"
    CQuad Quad;
    float Angle;
    CColor Color;
    int32_t Flags;        // mirror bits
    int32_t ControlFlags; // handed to the element at the keypoint
    uint8_t Interpolate;
    uint8_t Padding[3];
};
static_assert(sizeof(SClipKeypoint) == 72 && offsetof(SClipKeypoint, Color) == 52);

// A sound point ("sd") or a keypoint id ("kpid"): a keypoint time and a name.
struct SClipTimedName {
    int32_t Time;
    CNameString88 Name;
};
static_assert(sizeof(SClipTimedName) == 100);

static_assert(std::is_trivially_copyable_v<SClipElementHead> && std::is_trivially_copyable_v<SClipKeypoint> &&
              std::is_trivially_copyable_v<SClipTextPart>);

constexpr uint32_t kClipMaxSubRecords = 255;

// Bytes of the kind part; the path part also needs its point count. 0 for an unknown
// kind, whose records carry no part the program reads.
inline uint32_t ClipKindPartSize(int32_t kind, uint32_t pathPoints)
{
    switch (kind) {
    case ClipElementPath:
        return sizeof(SClipPathPart) + pathPoints * sizeof(SClipPathPoint);
    case ClipElementImage:
    case ClipElementClip:
        return kClipNamePartSize;
    case ClipElementParticle:
        return sizeof(SClipParticlePart);
    case ClipElementText:
        return sizeof(SClipTextPart);
    default:
        return 0;
    }
}

} // namespace kt::core
