/*
 * Validates texture and texture-alpha dumps before their offsets are followed. For a texture dump,
 * CheckLayout runs first and fills an STexLayout with the table positions; the surface, group,
 * index and image record checks then rely on those positions and on the tables lying inside the
 * dump. The alpha check stands apart and uses its own header and table. The first failure ends a
 * check with its reason in problem, while oddities the builder stores on purpose are merely
 * logged.
 */
#include "core/decl/TextureDumpCheck.h"

#include "core/decl/BinDump.h"
#include "core/decl/TextureDumpFormat.h"
#include "core/diag/Log.h"
#include "core/io/NamedRecordTable.h"
#include "core/text/Format.h"

#include <cstring>

namespace kt::core {
namespace {

// The tables of a TEX dump whose header and tables were found inside it.
struct STexLayout {
    // Table positions are kept in 64 bits, because a 32-bit count times a record size can exceed
    // 32 bits.
    STexDumpHeader header{};
    uint64_t groups = 0;
    uint64_t index = 0;
    uint64_t records = 0; // the first byte after the index

    bool IsSurface(uint32_t offset) const
    {
        // The lower bound is tested first, since the unsigned subtraction would wrap for a smaller
        // offset. The offset must then hit the start of a record: first plus two record sizes
        // passes with three surfaces, four bytes further does not.
        const uint64_t first = sizeof(STexDumpHeader);
        return offset >= first && (offset - first) % sizeof(STexSurfaceRecord) == 0 &&
               (offset - first) / sizeof(STexSurfaceRecord) < header.SurfaceCount;
    }
    bool IsGroupOrNone(uint32_t offset) const
    {
        // 0 can stand for "none" because the header occupies the start of the dump, so no group
        // lies there.
        return offset == 0 || (offset >= groups && (offset - groups) % sizeof(STexGroupRecord) == 0 &&
                               (offset - groups) / sizeof(STexGroupRecord) < header.GroupCount);
    }
};

// Returns false so that a caller can record the reason and leave in one statement.
bool Fail(std::string& problem, std::string text)
{
    problem = std::move(text);
    return false;
}

bool CheckLayout(const CByteReader& dump, STexLayout& layout, std::string& problem)
{
    if (!dump.Read(0, layout.header) || std::memcmp(layout.header.Magic, "TEX", 3) != 0 || layout.header.Version != 1)
        return Fail(problem, "no TEX 1 header");
    const STexDumpHeader& h = layout.header;
    layout.groups = sizeof(STexDumpHeader) + uint64_t(h.SurfaceCount) * sizeof(STexSurfaceRecord);
    layout.index = layout.groups + uint64_t(h.GroupCount) * sizeof(STexGroupRecord);
    layout.records = layout.index + uint64_t(h.ImageCount) * sizeof(STexImageIndexEntry);
    // The tables follow one another, so this single range test covers all three; the later reads
    // of groups and index entries depend on it.
    if (!dump.Contains(0, layout.records))
        return Fail(problem, FormatString("%u surfaces, %u groups and %u images do not fit %zu bytes", h.SurfaceCount,
                                          h.GroupCount, h.ImageCount, dump.GetSize()));
    return true;
}

bool CheckGroups(const CByteReader& dump, const STexLayout& layout, std::string& problem)
{
    for (uint32_t i = 0; i < layout.header.GroupCount; ++i) {
        const uint64_t at = layout.groups + uint64_t(i) * sizeof(STexGroupRecord);
        if (!IsStoredNameValid(dump, at, 88))
            return Fail(problem, FormatString("group %u has a malformed name", i));
        if (!layout.IsGroupOrNone(dump.Get<uint32_t>(at + offsetof(STexGroupRecord, ParentOffset))))
            return Fail(problem, FormatString("group %u names no group as its parent", i));
    }
    return true;
}

bool CheckImageRecord(const CByteReader& dump, const STexLayout& layout, uint32_t offset, const char* name,
                      std::string& problem)
{
    STexImageRecord head;
    // A record may not overlap the tables and must start on a multiple of 4. After this, head is a
    // local copy that the remaining tests use.
    if (offset < layout.records || offset % 4 != 0 || !dump.Read(offset, head))
        return Fail(problem, FormatString("image %s has no record at %u", name, offset));
    // The name is validated before strcmp treats it as a C string. It must equal the index entry's
    // name, so an entry cannot lead to another image's record.
    if (!IsStoredNameValid(dump, offset, 88) || std::strcmp(NameText(dump.GetData() + offset), name) != 0)
        return Fail(problem, FormatString("the record of image %s holds another name", name));
    // At least one rectangle is required, because frame 0 is what shows in place of a missing
    // frame. The sum is done in 64 bits so that it cannot wrap.
    if (head.RectCount == 0 || !dump.Contains(offset + uint64_t(sizeof(STexImageRecord)),
                                              uint64_t(head.RectCount) * sizeof(STexRect)))
        return Fail(problem, FormatString("the %u rectangles of image %s do not fit", head.RectCount, name));
    // The bound on OrderCount also keeps the loop below inside head.Order.
    if (head.DelayCount > kTexMaxFrameEntries || head.OrderCount == 0 || head.OrderCount > kTexMaxFrameEntries)
        return Fail(problem, FormatString("image %s has %u delays and %u frame-order entries", name, head.DelayCount,
                                          head.OrderCount));
    // The builder keeps what the declarations say, so these load: the images show
    // their first frame in place of a missing one, and draw nothing without a surface.
    for (int i = 0; i < head.OrderCount; ++i) {
        if (head.Order[i] >= head.RectCount) {
            CLog::Instance().Print("texman", LogWarning, "image %s shows frame %u of %u; frame 0 shows instead", name,
                                   head.Order[i], head.RectCount);
            // One warning per image is enough.
            break;
        }
    }
    // CompleteImage writes 0 for an image without a declared surface, so that loads with a
    // warning; another offset that hits no surface record is an error.
    if (head.SurfaceOffset == 0)
        CLog::Instance().Print("texman", LogWarning, "image %s names no surface", name);
    else if (!layout.IsSurface(head.SurfaceOffset))
        return Fail(problem, FormatString("image %s names no surface", name));
    if (!layout.IsGroupOrNone(head.GroupOffset))
        return Fail(problem, FormatString("image %s names no group", name));
    return true;
}

} // namespace

bool CheckTextureDump(const CByteReader& dump, std::string& problem)
{
    STexLayout layout;
    if (!CheckLayout(dump, layout, problem))
        return false;
    const NamedRecordTable surfaces{sizeof(STexDumpHeader), layout.header.SurfaceCount, sizeof(STexSurfaceRecord), 0,
                                    120};
    if (!surfaces.Check(dump, problem)) {
        // The table check knows nothing of which table it was given, so the name is put in front
        // here.
        problem = "surfaces: " + problem;
        return false;
    }
    if (!CheckGroups(dump, layout, problem))
        return false;
    const NamedRecordTable index{layout.index, layout.header.ImageCount, sizeof(STexImageIndexEntry), 0, 88};
    if (!index.Check(dump, problem)) {
        problem = "image index: " + problem;
        return false;
    }
    for (uint32_t i = 0; i < index.count; ++i) {
        const uint64_t at = index.GetRecordOffset(i);
        const char* name = index.GetName(dump, i);
        // The group is stored in the index entry and again in the record, and the two copies are
        // checked separately.
        if (!layout.IsGroupOrNone(dump.Get<uint32_t>(at + offsetof(STexImageIndexEntry, GroupOffset))))
            return Fail(problem, FormatString("image %s names no group", name));
        const uint32_t record = dump.Get<uint32_t>(at + offsetof(STexImageIndexEntry, RecordOffset));
        if (!CheckImageRecord(dump, layout, record, name, problem))
            return false;
    }
    return true;
}

bool CheckTextureAlphaDump(const CByteReader& dump, std::string& problem)
{
    SAlphaDumpHeader header;
    if (!dump.Read(0, header) || std::memcmp(header.Magic, "APH", 3) != 0 || header.Version != 1)
        return Fail(problem, "no APH 1 header");
    // This table has to pass before the loop reads entries from it, as no layout check precedes it
    // here.
    const NamedRecordTable entries{sizeof(SAlphaDumpHeader), header.Count, sizeof(SAlphaEntry), 0, 88};
    if (!entries.Check(dump, problem))
        return false;
    for (uint32_t i = 0; i < entries.count; ++i) {
        const SAlphaEntry entry = dump.Get<SAlphaEntry>(entries.GetRecordOffset(i));
        // Run offset and size are tested only for entries that are not uniform; a uniform entry
        // passes whatever they hold.
        if (!entry.Uniform && !dump.Contains(entry.RunOffset, entry.RunSize))
            return Fail(problem, FormatString("the runs of %s (%u bytes at %u) do not fit", entries.GetName(dump, i),
                                              entry.RunSize, entry.RunOffset));
    }
    return true;
}

} // namespace kt::core
