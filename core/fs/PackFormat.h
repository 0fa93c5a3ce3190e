#pragma once
#include "core/strings/NameString.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kt::core {

// A pack file: header, directory of entries sorted by name in byte order, then the
// data of the files. All numbers little-endian.
constexpr char kPackMagic[3] = {'K', 'T', 'P'};
constexpr uint8_t kPackVersion = 1;
constexpr uint16_t kPackNameCapacity = 112;
constexpr size_t kPackMaxNameLength = kPackNameCapacity - 1;
// Folder of the per-language variants: "!langs/<language>/<name>".
constexpr const char* kLanguageFolder = "!langs";
// Language paths longer than this are not looked up in packs.
constexpr size_t kLanguagePathLimitInPack = 110;
// Language paths on disk hold at most this many characters.
constexpr size_t kLanguagePathLimit = 255;

struct PackHeader {
    char Magic[3];
    uint8_t Version;
    uint32_t EntryCount;
    uint32_t TotalSize; // must equal the file's size
};
static_assert(sizeof(PackHeader) == 12 && std::is_trivially_copyable_v<PackHeader>);

struct PackEntry {
    CNameString112 Name; // hash stored, never 0
    uint32_t Size;
    uint32_t Offset; // from the start of the pack
};
static_assert(sizeof(PackEntry) == 128 && std::is_trivially_copyable_v<PackEntry>);
static_assert(offsetof(PackEntry, Size) == 120 && offsetof(PackEntry, Offset) == 124);

} // namespace kt::core
