// fuzz-links: kt_core
// A declaration dump from arbitrary bytes, checked the way every dump reader checks one
// before use, then searched: a damaged dump must be refused or read without touching a
// byte outside it. The header chooses the table layout, so the shared checks meet every
// record shape the dump kinds use.
//   0: magic (4)   4: count   8: table offset   12: record size (2)   14: name offset (2)
//  16: name capacity (2); the last 4 bytes of each record: offset of a capacity-120 path.
#include "core/decl/BinDump.h"
#include "core/io/NamedRecordTable.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FuzzHeader {
    char Magic[4];
    uint32_t Count;
    uint32_t TableOffset;
    uint16_t RecordSize;
    uint16_t NameOffset;
    uint16_t Capacity;
    uint16_t Padding;
};
static_assert(sizeof(FuzzHeader) == 20);

kt::core::NamedRecordTable TableOf(const kt::core::CByteReader& dump)
{
    const FuzzHeader header = dump.Get<FuzzHeader>(0);
    return {header.TableOffset, header.Count, header.RecordSize, header.NameOffset, header.Capacity};
}

bool Check(const kt::core::CByteReader& dump, std::string& problem)
{
    FuzzHeader header;
    if (!dump.Read(0, header) || header.RecordSize < 4) {
        problem = "no header";
        return false;
    }
    const kt::core::NamedRecordTable table = TableOf(dump);
    if (!table.Check(dump, problem))
        return false;
    for (uint32_t i = 0; i < table.count; ++i) {
        const uint32_t path = dump.Get<uint32_t>(table.GetRecordOffset(i) + table.recordSize - 4);
        if (!kt::core::IsStoredNameValid(dump, path, 120)) {
            problem = "bad path";
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kt::core::CBinDump dump;
    dump.Adopt(std::vector<uint8_t>(data, data + size)); // exactly the input's size
    dump.HasMagic("CLP", 2);
    dump.HasMagic("SNDS");
    if (!dump.Verify("fuzz.bindump", Check))
        return 0;
    const kt::core::CByteReader reader = dump.GetReader();
    const kt::core::NamedRecordTable table = TableOf(reader);
    volatile size_t sink = 0;
    for (uint32_t i = 0; i < table.count; ++i) {
        const std::string name = table.GetName(reader, i);
        if (table.Find(reader, name.c_str()) == kt::core::NamedRecordTable::kNotFound && !name.empty())
            sink = sink + 1; // a wrong stored hash makes a record unfindable: allowed
        uint32_t first = 0, end = 0;
        table.FindPrefixRange(reader, name.substr(0, name.size() / 2).c_str(), first, end);
        if (end > table.count)
            __builtin_trap();
        const uint32_t path = reader.Get<uint32_t>(table.GetRecordOffset(i) + table.recordSize - 4);
        sink = sink + std::strlen(kt::core::NameText(kt::core::OffsetPointer(dump.GetBytes(), path)));
    }
    table.Find(reader, std::string(200, 'n').c_str());
    (void)sink;
    return 0;
}
