#pragma once
#include "core/strings/NameString.h"

#include <cstdint>

namespace kt::core {

// The texture declaration dump ("TEX" 1): header, surface records sorted by path, group
// records in document order, the image index sorted by name, then the image records.
// The texture manager and the images use these records in place.
struct STexDumpHeader {
    char Magic[3];
    uint8_t Version;
    uint32_t SurfaceCount;
    uint32_t GroupCount;
    uint32_t ImageCount;
};
static_assert(sizeof(STexDumpHeader) == 16);

enum : uint16_t {
    TexSurfaceNearest = 0x10, // the path contains "!nearest"
};

struct STexSurfaceRecord {
    CNameString120 Path;
    int16_t Width;
    int16_t Height;
    uint16_t Format; // 1 for picture files, the header's format id for PVR files
    uint16_t Flags;
};
static_assert(sizeof(STexSurfaceRecord) == 136);

enum : int32_t {
    TexGroupLoadOnDemand = 1,
};

struct STexGroupRecord {
    CNameString88 Name;
    int32_t Flags;
    uint32_t ParentOffset; // 0 for a top-level group
};
static_assert(sizeof(STexGroupRecord) == 104);

struct STexImageIndexEntry {
    CNameString88 Name;
    uint32_t RecordOffset;
    uint32_t GroupOffset;
};
static_assert(sizeof(STexImageIndexEntry) == 104);

enum ETexAnimationType : int32_t {
    TexAnimNone = 0,
    TexAnimOnce = 1,
    TexAnimLoop = 2,
    TexAnimPingPong = 3,
    TexAnimBackwardLoop = 4,
    TexAnimBackwardPingPong = 5,
};

constexpr int kTexMaxFrameEntries = 32;  // delays and frame-order entries of a record
constexpr int kTexMaxParts = 512;        // declared rectangles of one image
constexpr int16_t kTexDelayEnd = -1;     // ends a delay list shorter than 32
constexpr uint8_t kTexOrderEnd = 0xFF;   // ends a frame order shorter than 32

// One frame's place on its texture, in texture coordinates (0 to 1).
struct STexRect {
    float Left;
    float Top;
    float Right;
    float Bottom;
};
static_assert(sizeof(STexRect) == 16);

// The head of an image record (the frame table of an image); RectCount rectangles
// follow it directly.
struct STexImageRecord {
    CNameString88 Name;
    int32_t AnimationType;
    int32_t Flags; // the group's flags
    uint16_t FrameWidth;
    uint16_t FrameHeight;
    int16_t Delays[kTexMaxFrameEntries];
    uint8_t Order[kTexMaxFrameEntries];
    uint32_t GroupOffset;
    uint32_t SurfaceOffset;
    uint8_t Columns;
    uint8_t Rows;
    uint8_t DelayCount;
    uint8_t OrderCount;
    int16_t TotalDuration;
    uint16_t RectCount;

    const STexRect* GetRects() const { return reinterpret_cast<const STexRect*>(this + 1); }
};
static_assert(sizeof(STexImageRecord) == 220);

// The texture alpha dump ("APH" 1): header, entries sorted by name, run data. A run is a
// 16-bit word: the low 15 bits count pixels, the top bit is their mask value.
struct SAlphaDumpHeader {
    char Magic[3];
    uint8_t Version;
    uint32_t Count;
};
static_assert(sizeof(SAlphaDumpHeader) == 8);

enum : uint8_t {
    AlphaOrderRows = 1, // any other value: column by column
};

constexpr uint16_t kAlphaRunValueBit = 0x8000;
constexpr uint16_t kAlphaRunLengthMask = 0x7FFF;

struct SAlphaEntry {
    CNameString88 Name;
    uint16_t Width;
    uint16_t Height;
    uint32_t RunOffset;
    uint32_t RunSize; // bytes
    uint8_t Uniform;
    uint8_t UniformValue;
    uint8_t Order;
    uint8_t Padding;
};
static_assert(sizeof(SAlphaEntry) == 112);

} // namespace kt::core
