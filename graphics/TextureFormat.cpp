/*
 * Looks up the bit size and device format of a texture format id in one constant table indexed by
 * the id itself, so its rows must keep their places.
 */
#include "graphics/TextureFormat.h"

namespace kt::graphics {
namespace {

using platform::gpu::EFormat;

struct SFormatEntry {
    // An average for the block formats: DXT1 packs 4 x 4 texels into 8 bytes, which makes 4 bits a
    // texel.
    int Bits;
    EFormat Device;
};

// Indexed by format id; the PVR-only formats have no device format.
constexpr SFormatEntry Formats[] = {
    {0, EFormat::Unknown},   // 0
    {32, EFormat::A8R8G8B8}, // 1
    {32, EFormat::Unknown},  // 2
    {16, EFormat::A4R4G4B4}, // 3
    {16, EFormat::Unknown},  // 4
    {16, EFormat::R5G6B5},   // 5
    {16, EFormat::A1R5G5B5}, // 6
    {16, EFormat::Unknown},  // 7
    {4, EFormat::Unknown},   // 8
    {2, EFormat::Unknown},   // 9
    {4, EFormat::Unknown},   // 10
    {4, EFormat::Dxt1},      // 11
    {8, EFormat::Unknown},   // 12
    {8, EFormat::Dxt3},      // 13
    {8, EFormat::Unknown},   // 14
    {8, EFormat::Dxt5},      // 15
};

const SFormatEntry* Find(int formatId)
{
    if (formatId < 0 || formatId >= static_cast<int>(sizeof(Formats) / sizeof(Formats[0])))
        return nullptr;
    return &Formats[formatId];
}

} // namespace

int BitsPerPixel(int formatId)
{
    const SFormatEntry* entry = Find(formatId);
    return entry ? entry->Bits : 0;
}

// Unknown covers two cases: an id outside the table, such as 16, and one that has a row but no
// device format, such as 8.
EFormat DeviceFormatOf(int formatId)
{
    const SFormatEntry* entry = Find(formatId);
    return entry ? entry->Device : EFormat::Unknown;
}

bool IsBlockFormat(int formatId)
{
    return formatId == FormatDxt1 || formatId == FormatDxt3 || formatId == FormatDxt5;
}

} // namespace kt::graphics
