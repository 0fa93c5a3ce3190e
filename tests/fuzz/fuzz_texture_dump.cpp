// fuzz-links: kt_core
// The texture declaration readers from arbitrary bytes; the first byte picks the kind:
// a TEX dump, an APH dump, or the resources XML the TEX dump is built from. Dumps must
// be refused by their load check or be walkable in place without leaving the buffer;
// every dump the builder makes must pass that check.
#include "core/decl/TextureAlphaDeclarations.h"
#include "core/decl/TextureDumpBuilder.h"
#include "core/decl/TextureDumpCheck.h"
#include "core/decl/TextureDumpFormat.h"
#include "core/io/NamedRecordTable.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kt::core;

// Reads everything the texture manager and the images read of a checked dump.
void WalkTextureDump(const CByteReader& dump)
{
    const STexDumpHeader header = dump.Get<STexDumpHeader>(0);
    const uint64_t index = 16 + uint64_t(header.SurfaceCount) * 136 + uint64_t(header.GroupCount) * 104;
    const NamedRecordTable images{index, header.ImageCount, 104, 0, 88};
    const uint8_t* base = dump.GetData();
    volatile float sink = 0;
    for (uint32_t i = 0; i < header.ImageCount; ++i) {
        const auto* entry = reinterpret_cast<const STexImageIndexEntry*>(base + images.GetRecordOffset(i));
        if (images.Find(dump, entry->Name.GetText()) == NamedRecordTable::kNotFound && entry->Name.GetLength() > 0)
            sink = sink + 1; // a wrong stored hash hides a record: allowed
        const auto* record = reinterpret_cast<const STexImageRecord*>(base + entry->RecordOffset);
        if (record->SurfaceOffset != 0) { // 0: no surface
            const auto* surface = reinterpret_cast<const STexSurfaceRecord*>(base + record->SurfaceOffset);
            sink = sink + float(surface->Width) + float(std::strlen(surface->Path.GetText()));
        }
        // A missing frame shows frame 0; a delay past the table counts 0.
        for (int k = 0; k < record->OrderCount; ++k) {
            const uint8_t frame = record->Order[k];
            sink = sink + record->GetRects()[frame < record->RectCount ? frame : 0].Right +
                   (frame < kTexMaxFrameEntries ? record->Delays[frame] : 0);
        }
        sink = sink + record->GetRects()[record->RectCount - 1].Bottom;
        if (record->GroupOffset)
            sink = sink + float(reinterpret_cast<const STexGroupRecord*>(base + record->GroupOffset)->Flags);
    }
    (void)sink;
}

void Texture(const uint8_t* data, size_t size)
{
    const CByteReader dump(data, size);
    std::string problem;
    if (CheckTextureDump(dump, problem))
        WalkTextureDump(dump);
}

void Alpha(const uint8_t* data, size_t size)
{
    const CByteReader dump(data, size);
    std::string problem;
    if (!CheckTextureAlphaDump(dump, problem))
        return;
    const uint32_t count = dump.Get<SAlphaDumpHeader>(0).Count;
    const NamedRecordTable entries{8, count, 112, 0, 88};
    for (uint32_t i = 0; i < count; ++i) {
        const SAlphaEntry entry = dump.Get<SAlphaEntry>(entries.GetRecordOffset(i));
        const char* name = entries.GetName(dump, i);
        const int points[][2] = {{0, 0}, {entry.Width - 1, entry.Height - 1}, {entry.Width, 0}, {-1, 0},
                                 {entry.Width / 2, entry.Height / 2}, {0, entry.Height}};
        for (const auto& p : points)
            HitTestAlphaDump(dump, name, p[0], p[1]);
    }
    HitTestAlphaDump(dump, "", 0, 0);
}

void Xml(const uint8_t* data, size_t size)
{
    // Sizes from file names: "<w>x<h>" anywhere in the path, format 11 for PVR names.
    const SurfaceInfoReader reader = [](const char* path, SSurfaceInfo& info) {
        unsigned w = 0, h = 0;
        for (const char* p = path; *p; ++p) {
            if (std::sscanf(p, "%ux%u", &w, &h) == 2)
                break;
        }
        info = {int(w % 70000), int(h % 70000), std::strstr(path, ".pvr") ? 11 : 1};
        return w != 0;
    };
    std::vector<uint8_t> built;
    if (!BuildTextureDump(reinterpret_cast<const char*>(data), uint32_t(size), reader, built))
        return;
    std::string problem;
    if (!CheckTextureDump(CByteReader(built.data(), built.size()), problem))
        __builtin_trap();
    WalkTextureDump(CByteReader(built.data(), built.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > UINT32_MAX)
        return 0;
    // An exact copy of the rest, so a read past the end meets the sanitizer's red zone.
    const std::vector<uint8_t> rest(data + 1, data + size);
    switch (data[0] % 3) {
    case 0:
        Texture(rest.data(), rest.size());
        break;
    case 1:
        Alpha(rest.data(), rest.size());
        break;
    default:
        Xml(rest.data(), rest.size());
        break;
    }
    return 0;
}
