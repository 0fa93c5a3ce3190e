/*
 * Validates a pack image once and afterwards answers lookups straight from its bytes. Attach
 * checks the header, then the name table, then the data range of each entry, and works on locals
 * until the last check has passed. The image is borrowed, so the caller keeps the bytes alive
 * until Detach.
 */
#include "core/fs/PackDirectory.h"

#include "core/fs/PackFormat.h"
#include "core/text/Format.h"

#include <cstring>

namespace kt::core {

uint32_t CPackDirectory::GetDataSize(uint32_t index) const
{
    // index must be below GetCount(). Records of 128 bytes follow the 12-byte header, so entry 2
    // keeps its size at 12 + 256 + 120 = 388.
    return m_Image.Get<uint32_t>(m_Table.GetRecordOffset(index) + offsetof(PackEntry, Size));
}

uint32_t CPackDirectory::GetDataOffset(uint32_t index) const
{
    return m_Image.Get<uint32_t>(m_Table.GetRecordOffset(index) + offsetof(PackEntry, Offset));
}

bool CPackDirectory::Attach(const uint8_t* bytes, size_t size, std::string& problem)
{
    // With the old image dropped first, a failed Attach leaves the directory detached.
    Detach();
    const CByteReader image(bytes, size);
    PackHeader header;
    if (!image.Read(0, header)) {
        problem = "the header is cut short";
        return false;
    }
    if (std::memcmp(header.Magic, kPackMagic, sizeof(kPackMagic)) != 0 || header.Version != kPackVersion) {
        problem = "not a pack of version 1";
        return false;
    }
    if (header.TotalSize != size) {
        problem = FormatString("the header gives %u bytes, the file has %zu", header.TotalSize, size);
        return false;
    }
    const NamedRecordTable table{sizeof(PackHeader), header.EntryCount, sizeof(PackEntry), offsetof(PackEntry, Name),
                                 kPackNameCapacity};
    if (!table.Check(image, problem))
        return false;
    for (uint32_t i = 0; i < table.count; ++i) {
        const uint64_t at = table.GetRecordOffset(i);
        // In a 200-byte image, an entry with offset 192 and size 16 would end at 208 and is
        // refused.
        if (!image.Contains(image.Get<uint32_t>(at + offsetof(PackEntry, Offset)),
                            image.Get<uint32_t>(at + offsetof(PackEntry, Size)))) {
            problem = FormatString("entry %u (%s) lies outside the file", i, table.GetName(image, i));
            return false;
        }
    }
    m_Image = image;
    m_Table = table;
    return true;
}

void CPackDirectory::Detach()
{
    m_Image = CByteReader();
    m_Table = NamedRecordTable{};
}

} // namespace kt::core
