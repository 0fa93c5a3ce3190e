/*
 * Builds, checks, searches and widens the binary string table. XML goes through ReadStringTexts,
 * whose parser callbacks share a BuildContext; BuildStringBlock then sorts the texts by id and
 * lays them out. FindStringInBlock and WidenStringBlock get a bare pointer without a size, so they
 * rely on the order, offsets and terminators that ValidateStringBlock checks, and a block read
 * from a file has to pass it first.
 */
#include "core/strings/StringBlock.h"

#include "core/io/ByteReader.h"
#include "core/strings/NameString.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "core/text/WholeNumber.h"
#include "core/xml/XmlLineCounter.h"
#include "core/xml/XmlParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kt::core {
namespace {

// Also the position of the entry with index count: EntriesEnd(3) is 8 + 3 * 8 = 32, the end of
// three entries and the start of the fourth. In 64 bits even a count of UINT32_MAX does not wrap.
constexpr uint64_t EntriesEnd(uint64_t count)
{
    return sizeof(StringBlockHeader) + count * sizeof(StringBlockEntry);
}

// Joins the bytes low first, so neither the alignment of the block nor the host's byte order
// matters.
uint16_t UnitAt(const uint8_t* block, uint64_t offset)
{
    return static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
}

// The last even offset at or after from that holds a 16-bit zero; 0 when none does.
// Every text starting at an even offset up to it is terminated inside the block.
uint64_t LastTerminator(const uint8_t* block, size_t size, uint64_t from)
{
    // Also keeps size - 2 below from wrapping around.
    if (size < from + 2)
        return 0;
    // Rounds down to an even offset: a size of 41 starts the search at 38.
    for (uint64_t at = (size - 2) & ~uint64_t{1}; at >= from; at -= 2) {
        if (UnitAt(block, at) == 0)
            return at;
        // The offset is unsigned, so a step below 0 would wrap and keep the loop running.
        if (at < 2)
            break;
    }
    return 0;
}

StringBlockEntry EntryAt(const uint8_t* block, uint32_t index)
{
    // Copied out because the block may lie at any address: validation runs before UseStoredBlock
    // looks at the alignment.
    StringBlockEntry entry;
    std::memcpy(&entry, block + EntriesEnd(index), sizeof(entry));
    return entry;
}

uint32_t CountOf(const uint8_t* block)
{
    StringBlockHeader header;
    std::memcpy(&header, block, sizeof(header));
    return header.Count;
}

struct BuildContext {
    BuildContext(const char* xml, uint32_t length) : Lines(xml, length) {}

    // The id waiting for its text; -1 means none, so an element whose id is -1 is skipped.
    int32_t PendingId = -1;
    std::vector<SStringText> Strings;
    CXmlLineCounter Lines;
};

void OnStringAttribute(void* context, XmlStackEntry*, int, XmlPiece name, XmlPiece value, bool)
{
    // Setting bit 0x20 folds ASCII capitals, so "ID" and "Id" match too.
    if (name.length != 2 || (name.data[0] | 0x20) != 'i' || (name.data[1] | 0x20) != 'd')
        return;
    // Read through a name string, as the stored tools did; longer values are cut.
    const CNameString88 text(value.data, value.length);
    static_cast<BuildContext*>(context)->PendingId =
        static_cast<int32_t>(ParseWholeNumber(text.GetText(), INT64_MIN, INT64_MAX).Value);
}

// Uses up the pending id, so a further text without a new id attribute is dropped.
void OnStringText(void* context, XmlStackEntry* stack, int depth, bool)
{
    auto& build = *static_cast<BuildContext*>(context);
    if (build.PendingId == -1)
        return;
    const XmlPiece& piece = stack[depth].text;
    // The element's own line: its name lies in the text, where its content may not.
    build.Strings.push_back({build.PendingId, Utf8ToWide(std::string_view(piece.data, piece.length)),
                             build.Lines.LineOf(stack[depth].name.data)});
    build.PendingId = -1;
}

} // namespace

// Each check prepares the next: the count is used only once the header was read, and EntryAt runs
// only once all entries are known to fit.
bool ValidateStringBlock(const uint8_t* block, size_t size, const char (&magic)[4], std::string& problem)
{
    const CByteReader reader(block, size);
    StringBlockHeader header;
    if (!reader.Read(0, header)) {
        problem = FormatString("%zu bytes are too few for the header", size);
        return false;
    }
    if (std::memcmp(header.Magic, magic, sizeof(header.Magic)) != 0) {
        problem = "wrong magic";
        return false;
    }
    const uint64_t textsStart = EntriesEnd(header.Count);
    if (!reader.Contains(0, textsStart)) {
        problem = FormatString("%u entries do not fit in %zu bytes", header.Count, size);
        return false;
    }
    // One backward search serves all entries. With one entry and the text "A" the texts start at
    // 16, the size is 20 and the terminator is at 18: offsets 16 and 18 pass, 17 and 20 do not.
    const uint64_t lastTerminator = header.Count ? LastTerminator(block, size, textsStart) : 0;
    for (uint32_t i = 0; i < header.Count; ++i) {
        const StringBlockEntry entry = EntryAt(block, i);
        // Equal ids pass, since BuildStringBlock keeps duplicates.
        if (i > 0 && entry.Id < EntryAt(block, i - 1).Id) {
            problem = FormatString("entry %u (id %d) is out of order", i, entry.Id);
            return false;
        }
        if (entry.Offset < textsStart || (entry.Offset & 1) || entry.Offset > lastTerminator ||
            lastTerminator == 0) {
            problem = FormatString("text of id %d at offset %u is outside the texts or not terminated", entry.Id,
                                   entry.Offset);
            return false;
        }
    }
    return true;
}

std::vector<SStringText> ReadStringTexts(const char* xml, uint32_t length, bool& parsed, int* openAtEnd)
{
    BuildContext build(xml, length);
    parsed = ParseXml(xml, length, &build, nullptr, OnStringAttribute, nullptr, nullptr, OnStringText, openAtEnd);
    // A member is not moved implicitly on return; without the move all texts would be copied.
    return std::move(build.Strings);
}

// No strings still give an 8-byte block with a count of 0, so an empty result means the size limit
// was passed.
std::vector<uint8_t> BuildStringBlock(const char* xml, uint32_t length, bool& parsed, int* openAtEnd)
{
    std::vector<SStringText> strings = ReadStringTexts(xml, length, parsed, openAtEnd);
    // Stable, so texts sharing an id stay in document order.
    std::stable_sort(strings.begin(), strings.end(),
                     [](const SStringText& a, const SStringText& b) { return a.Id < b.Id; });

    const uint64_t count = strings.size();
    uint64_t units = 0;
    for (const SStringText& s : strings)
        units += s.Text.size() + 1;
    const uint64_t size = EntriesEnd(count) + 2 * units;
    // Entries hold 32-bit offsets, which could not reach the texts of a larger block.
    if (size > UINT32_MAX) {
        parsed = false;
        return {};
    }
    std::vector<uint8_t> block(static_cast<size_t>(size));
    StringBlockHeader header;
    std::memcpy(header.Magic, kStringBlockMagic, sizeof(header.Magic));
    header.Count = static_cast<uint32_t>(count);
    std::memcpy(block.data(), &header, sizeof(header));
    // For "Hi" and "A" the texts start at 24: "Hi" takes 6 bytes with its terminator, "A" goes to
    // 30 and the block ends at 34.
    uint64_t at = EntriesEnd(count);
    for (size_t i = 0; i < strings.size(); ++i) {
        const SStringText& s = strings[i];
        const StringBlockEntry entry{s.Id, static_cast<uint32_t>(at)};
        std::memcpy(block.data() + EntriesEnd(i), &entry, sizeof(entry));
        std::memcpy(block.data() + at, s.Text.data(), 2 * s.Text.size());
        at += 2 * s.Text.size() + 2; // the terminator is already zero
    }
    return block;
}

// Binary search over the sorted entries. The result points into the block and lives only as long
// as it does. Among duplicates the first one probed wins, which need not be the first in order.
const char16_t* FindStringInBlock(const uint8_t* block, int32_t id)
{
    int low = 0;
    // Signed, so that an empty block gives -1 and the loop is skipped.
    int high = static_cast<int>(CountOf(block)) - 1;
    while (high >= low) {
        const int middle = low + (high - low) / 2;
        const StringBlockEntry entry = EntryAt(block, static_cast<uint32_t>(middle));
        if (entry.Id == id)
            return reinterpret_cast<const char16_t*>(block + entry.Offset);
        if (id < entry.Id)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

std::vector<uint8_t> WidenStringBlock(const uint8_t* block)
{
    const uint32_t count = CountOf(block);
    std::vector<uint8_t> wide(static_cast<size_t>(EntriesEnd(count)));
    StringBlockHeader header;
    std::memcpy(header.Magic, kWideStringBlockMagic, sizeof(header.Magic));
    header.Count = count;
    std::memcpy(wide.data(), &header, sizeof(header));
    for (uint32_t i = 0; i < count; ++i) {
        StringBlockEntry entry = EntryAt(block, i);
        const uint8_t* text = block + entry.Offset;
        // The texts are appended one after another, so the current size is where this one will
        // start.
        entry.Offset = static_cast<uint32_t>(wide.size());
        std::memcpy(wide.data() + EntriesEnd(i), &entry, sizeof(entry));
        // Surrogate pairs become one code point; a lone surrogate stays as it is.
        std::vector<char32_t> decoded;
        for (uint64_t at = 0;; at += 2) {
            const char32_t unit = UnitAt(text, at);
            if (unit == 0)
                break;
            const char32_t next = UnitAt(text, at + 2); // the terminator at worst
            if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
                // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                decoded.push_back(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                // Skips the low half; the loop's own step passes the high half.
                at += 2;
            } else {
                decoded.push_back(unit);
            }
        }
        decoded.push_back(0);
        const size_t at = wide.size();
        wide.resize(at + 4 * decoded.size());
        std::memcpy(wide.data() + at, decoded.data(), 4 * decoded.size());
    }
    return wide;
}

} // namespace kt::core
