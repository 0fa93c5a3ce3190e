#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace kt::core {

// The binary string table: header, entries sorted by id, then zero-terminated UTF-16LE
// texts. Offsets count from the start of the block.
struct StringBlockHeader {
    char Magic[4];
    uint32_t Count;
};
static_assert(sizeof(StringBlockHeader) == 8 && std::is_trivially_copyable_v<StringBlockHeader>);

struct StringBlockEntry {
    int32_t Id;
    uint32_t Offset;
};
static_assert(sizeof(StringBlockEntry) == 8 && std::is_trivially_copyable_v<StringBlockEntry>);

// "S16" and version 1: the stored table; "S16L": the cache and a block built from XML.
constexpr char kStringDumpMagic[4] = {'S', '1', '6', '\x01'};
constexpr char kStringBlockMagic[4] = {'S', '1', '6', 'L'};
// The 32-bit form written beside the cache.
constexpr char kWideStringBlockMagic[4] = {'S', '3', '2', 'L'};

// Checks a block read from a file before any lookup trusts it: the magic, the entries
// inside the block and sorted by id, every text starting after the entries at an even
// offset and ending with a 16-bit zero inside the block. False, with the reason, when
// it cannot be used.
bool ValidateStringBlock(const uint8_t* block, size_t size, const char (&magic)[4], std::string& problem);

// One text of the XML source: the id, the text and the line of its element.
struct SStringText {
    int32_t Id;
    std::u16string Text;
    int Line;
};

// Every leaf element's text in document order, taken under the last "id" attribute seen
// before it, as a block holds them; openAtEnd as for BuildStringBlock.
std::vector<SStringText> ReadStringTexts(const char* xml, uint32_t length, bool& parsed, int* openAtEnd = nullptr);

// Builds an "S16L" block from the XML source: every leaf element's text, taken under the
// last "id" attribute seen before it. openAtEnd, when given, receives how many elements
// the text left open (a file cut short leaves some; what it held is still built).
std::vector<uint8_t> BuildStringBlock(const char* xml, uint32_t length, bool& parsed, int* openAtEnd = nullptr);

// The text of the id in a validated block (two-byte aligned), or null.
const char16_t* FindStringInBlock(const uint8_t* block, int32_t id);

// The same block with 32-bit characters ("S32L", offsets recomputed).
std::vector<uint8_t> WidenStringBlock(const uint8_t* block);

} // namespace kt::core
