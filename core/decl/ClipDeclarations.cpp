/*
 * Checks a dump of clips, builds one from XML, and looks clips up in the result. CheckClipDump
 * goes from the header to the directory and on through CheckBlock and CheckElement, each step
 * proving the bounds that the next one reads within. BuildFromXml parses each source into a
 * ClipsLoader of its own, merges them and returns the merged dump. Find, GetCount and
 * ListImageUses read m_Dump without bounds tests of their own, so they depend on the check having
 * passed.
 */
#include "core/decl/ClipDeclarations.h"

#include "core/decl/ClipsLoader.h"
#include "core/decl/DumpRecordCheck.h"
#include "core/diag/Log.h"
#include "core/fs/MappedFile.h"
#include "core/fs/PathFunctions.h"
#include "core/io/NamedRecordTable.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"

#include <cstring>
#include <vector>

namespace kt::core {
namespace {

const char* const kChannel = "anim";
const char* const kDumpFile = "properties/clips.bindump";
const char* const kXmlFile = "properties/clips.xml";
constexpr uint8_t kVersion = 2;

// Returns false so that a check can set its message and leave in one statement.
bool Fail(std::string& problem, std::string text)
{
    problem = std::move(text);
    return false;
}

bool IsNameValid(const CByteReader& dump, uint64_t offset)
{
    return IsStoredNameValid(dump, offset, CNameString88::kCapacity);
}

// One element record at offset, of size bytes, inside its block.
bool CheckElement(const CByteReader& dump, uint64_t offset, uint32_t size, const char* clip, std::string& problem)
{
    // CheckBlock has made sure that size covers at least this head, so the head and its two names
    // can be read before the rest of the record is measured.
    const SClipElementHead head = dump.Get<SClipElementHead>(offset);
    const uint64_t part = offset + sizeof(SClipElementHead);
    if (!IsNameValid(dump, offset + offsetof(SClipElementHead, Id)) ||
        !IsNameValid(dump, offset + offsetof(SClipElementHead, Path)))
        return Fail(problem, FormatString("clip %s: an element at %llu has a malformed name", clip,
                                          static_cast<unsigned long long>(offset)));
    const char* element = NameText(dump.GetData() + offset + offsetof(SClipElementHead, Id));
    uint32_t partSize = 0;
    // A path's length depends on its own point count, so the 4 bytes that hold it must be inside
    // the record before they are read. A path of 3 points has a part of 4 + 3 * 24 = 76 bytes.
    if (head.Kind == ClipElementPath) {
        if (size < sizeof(SClipElementHead) + sizeof(SClipPathPart))
            return Fail(problem, FormatString("clip %s: path %s has no point count", clip, element));
        partSize = ClipKindPartSize(head.Kind, dump.Get<SClipPathPart>(part).PointCount);
    } else {
        // An unknown kind gets a part of 0 bytes and passes when its sub-records fit.
        partSize = ClipKindPartSize(head.Kind, 0);
    }
    // An image with 2 keypoints and 1 sound needs 276 + 96 + 2 * 72 + 100 = 616 bytes. A record
    // may be longer than needed, but not shorter.
    const uint64_t needed = sizeof(SClipElementHead) + uint64_t(partSize) +
                            uint64_t(head.KeypointCount) * sizeof(SClipKeypoint) +
                            uint64_t(head.SoundCount + head.EventCount) * sizeof(SClipTimedName);
    if (needed > size)
        return Fail(problem, FormatString("clip %s: element %s needs %llu bytes, its record has %u", clip, element,
                                          static_cast<unsigned long long>(needed), size));
    // Names in the part and the sub-records are looked at after the size test, which has just
    // shown that their offsets lie inside the record.
    bool names = true;
    switch (head.Kind) {
    case ClipElementImage:
    case ClipElementClip:
        names = IsNameValid(dump, part);
        break;
    case ClipElementParticle:
        names = IsNameValid(dump, part + offsetof(SClipParticlePart, ParticleId));
        break;
    case ClipElementText:
        names = IsNameValid(dump, part + offsetof(SClipTextPart, Font)) &&
                IsNameValid(dump, part + offsetof(SClipTextPart, Background)) &&
                IsStoredNameValid(dump, part + offsetof(SClipTextPart, Text), CNameString56::kCapacity);
        break;
    default:
        break;
    }
    // Sounds and events share one layout and lie back to back behind the keypoints, so one loop
    // covers both; it stops at the first bad name.
    const uint64_t timed = part + partSize + uint64_t(head.KeypointCount) * sizeof(SClipKeypoint);
    for (uint32_t i = 0; names && i < uint32_t(head.SoundCount) + head.EventCount; ++i)
        names = IsNameValid(dump, timed + uint64_t(i) * sizeof(SClipTimedName) + offsetof(SClipTimedName, Name));
    if (!names)
        return Fail(problem, FormatString("clip %s: element %s holds a malformed name", clip, element));
    return true;
}

// Walks the element chain of one block from its head to the 32-bit 0 that ends it. The id is the
// directory's name for the clip, so messages can name the clip even when the block's own id is
// malformed.
bool CheckBlock(const CByteReader& dump, uint32_t offset, uint64_t firstBlock, const char* id, std::string& problem)
{
    const std::string clip = FormatString("clip \"%s\"", id);
    SClipHead head;
    // A block may not overlap the header or the directory, and it starts on a multiple of 4
    // because Find returns a pointer straight to it.
    if (offset < firstBlock || offset % 4 != 0)
        return Fail(problem, FormatString("clip %s has no block at %u", id, offset));
    if (!dump.Read(offset, head))
        return Fail(problem, DescribeCutShort(dump.GetSize(), clip, offset, uint64_t(offset) + sizeof(head)));
    // The smallest block is a head and a terminator: 120 + 4 = 124 bytes.
    if (head.Size < sizeof(SClipHead) + 4 || head.Size % 4 != 0)
        return Fail(problem, FormatString("the block of clip %s (%u bytes at %u) does not fit", id, head.Size, offset));
    if (!dump.Contains(offset, head.Size))
        return Fail(problem, DescribeCutShort(dump.GetSize(), clip, offset, uint64_t(offset) + head.Size));
    if (!IsNameValid(dump, offset + offsetof(SClipHead, Id)))
        return Fail(problem, FormatString("the block of clip %s has a malformed id", id));
    uint32_t at = sizeof(SClipHead);
    for (;;) {
        // The size word itself must lie inside the block before it is read.
        if (uint64_t(at) + 4 > head.Size)
            return Fail(problem, FormatString("the elements of clip %s run past its block", id));
        const uint32_t size = dump.Get<uint32_t>(uint64_t(offset) + at);
        if (size == 0)
            return true;
        // A record must leave 4 bytes behind it, enough for the terminator. In a block of 496
        // bytes an image record of 372 at 120 just fits: 120 + 372 + 4 = 496. The lower limit also
        // makes the position advance each round, so the walk ends.
        if (size < sizeof(SClipElementHead) || size % 4 != 0 || uint64_t(at) + size + 4 > head.Size)
            return Fail(problem, FormatString("clip %s: an element record of %u bytes at %u does not fit", id, size, at));
        if (!CheckElement(dump, uint64_t(offset) + at, size, id, problem))
            return false;
        at += size;
    }
}

} // namespace

bool CheckClipDump(const CByteReader& dump, std::string& problem)
{
    if (!CheckDumpHeader(dump, "CLP", kVersion, sizeof(SClipDumpHeader), problem))
        return false;
    const SClipDumpHeader header = dump.Get<SClipDumpHeader>(0);
    const NamedRecordTable directory{sizeof(SClipDumpHeader), header.Count, sizeof(SClipDirectoryEntry), 0,
                                     CNameString88::kCapacity};
    // The whole directory must be inside the dump before its records are visited, so a large count
    // in a short file stops here.
    if (!IsTableInside(dump, directory.offset, header.Count, directory.recordSize))
        return Fail(problem, DescribeCutShort(dump.GetSize(), FormatString("its directory of %u clips", header.Count),
                                              directory.offset, directory.GetRecordOffset(header.Count)));
    if (!directory.Check(dump, problem)) {
        problem = "directory: " + problem;
        return false;
    }
    // With 2 clips the directory ends, and the first block may start, at 8 + 2 * 100 = 208.
    const uint64_t firstBlock = sizeof(SClipDumpHeader) + uint64_t(header.Count) * sizeof(SClipDirectoryEntry);
    for (uint32_t i = 0; i < header.Count; ++i) {
        const uint32_t offset =
            dump.Get<uint32_t>(directory.GetRecordOffset(i) + offsetof(SClipDirectoryEntry, Offset));
        if (!CheckBlock(dump, offset, firstBlock, directory.GetName(dump, i), problem))
            return false;
    }
    return true;
}

CClipDeclarations& CClipDeclarations::Instance()
{
    // Lives to the end of the process: clip instances read its blocks in place.
    static CClipDeclarations* instance = new CClipDeclarations();
    return *instance;
}

// Hands the base the magic, both file names and the check; BuildFromXml is the hook that makes the
// block from XML.
CClipDeclarations::CClipDeclarations()
    : CDeclarationDump(
          {"CLP", kVersion, kDumpFile, kXmlFile, kChannel, "Clips loaded", CheckClipDump, {"Clip", "clips"}})
{
}

std::vector<uint8_t> CClipDeclarations::BuildFromXml()
{
    ClipsLoader loader;
    // The text is parsed into part, which reaches loader through the second callback alone, so a
    // file that is not accepted leaves the merged set as it was. A missing file is not logged
    // here.
    const auto readFile = [this, &loader](const std::string& path, bool reportMissing) {
        ClipsLoader part;
        part.SetSource(path);
        const ESourceRead read = ReadSource(
            path,
            [&part](const char* text, uint32_t length, int* open, CDeclarationValues& values) {
                return part.Parse(text, length, open, values);
            },
            [&loader, &part] { loader.Add(part); }, reportMissing);
        if (read == ESourceRead::Read)
            CLog::Instance().Print(kChannel, LogTrace, "Loaded clip: '%s'", path.c_str());
        else if (read != ESourceRead::Missing)
            CLog::Instance().Print(kChannel, LogError, "Can't load clip: '%s'", path.c_str());
        return read;
    };
    // The clip files are read when the single file cannot be.
    const ESourceRead single = readFile(kXmlFile, false);
    // Any other result keeps to the single file, and the folder is not searched.
    if (single == ESourceRead::Missing || single == ESourceRead::Unreadable) {
        std::vector<std::u16string> found;
        FindFiles(found, u"clips/*.xml");
        std::vector<std::string> files;
        for (const std::u16string& file : found) {
            const std::string path = WideToUtf8(file);
            // Both separators are compared, because a found path may come with either.
            if (path != "clips/groups.xml" && path != "clips\\groups.xml" && path != "clips/state.xml" &&
                path != "clips\\state.xml")
                files.push_back(path);
        }
        CLog::Instance().Print(kChannel, LogTrace, "Found %i clips", int(files.size()));
        // Nothing at all to build from is told as well: every clip would be missing.
        if (files.empty() && single == ESourceRead::Missing)
            ReportIncomplete(kXmlFile, "is missing, and no clips/*.xml file is there");
        // Files are added in the order found; for an id declared twice, the later file wins.
        for (const std::string& file : files)
            readFile(file, true);
    }
    // Kept so that ListImageUses can name the XML file of each clip.
    m_Sources = loader.GetSources();
    return loader.MakeDump();
}

// Gives one use for each image element of each clip, even when its image name is empty.
std::vector<CDeclarationDump::SImageUse> CClipDeclarations::ListImageUses() const
{
    std::vector<SImageUse> uses;
    if (m_Dump.IsEmpty())
        return uses;
    const CByteReader reader = m_Dump.GetReader();
    const uint32_t count = reader.Get<SClipDumpHeader>(0).Count;
    for (uint32_t i = 0; i < count; ++i) {
        const auto entry =
            reader.Get<SClipDirectoryEntry>(sizeof(SClipDumpHeader) + uint64_t(i) * sizeof(SClipDirectoryEntry));
        const std::string id = entry.Id.GetText();
        const auto source = m_Sources.find(id);
        // A dump file is the one source of all its clips. A built dump names the clip's own XML
        // file, or the single file when the id has no entry in m_Sources.
        const std::string file = IsFromDumpFile() ? kDumpFile : source != m_Sources.end() ? source->second : kXmlFile;
        // The dump was checked whole: the element chain ends inside the block.
        uint64_t at = entry.Offset + sizeof(SClipHead);
        // The size is read in the loop condition, and continue still reaches the step, so other
        // kinds are passed over. A block at 208 has its first element at 208 + 120 = 328.
        for (uint32_t size; (size = reader.Get<uint32_t>(at)) != 0; at += size) {
            const SClipElementHead element = reader.Get<SClipElementHead>(at);
            if (element.Kind != ClipElementImage)
                continue;
            const std::string image = NameText(reader.GetData() + at + sizeof(SClipElementHead));
            uses.push_back({file, "clip \"" + id + "\" (its image \"" + element.Id.GetText() + "\")", image});
        }
    }
    return uses;
}

uint32_t CClipDeclarations::GetCount() const
{
    return m_Dump.IsEmpty() ? 0 : m_Dump.GetReader().Get<SClipDumpHeader>(0).Count;
}

// The result points into m_Dump, so it is valid only while that block is held. A null id, an empty
// dump or an id the directory does not hold gives null.
const SClipHead* CClipDeclarations::Find(const char* id) const
{
    if (m_Dump.IsEmpty() || !id)
        return nullptr;
    const CByteReader reader = m_Dump.GetReader();
    const NamedRecordTable directory{sizeof(SClipDumpHeader), reader.Get<SClipDumpHeader>(0).Count,
                                     sizeof(SClipDirectoryEntry), 0, CNameString88::kCapacity};
    const uint32_t found = directory.Find(reader, id);
    if (found == NamedRecordTable::kNotFound)
        return nullptr;
    const uint32_t offset = reader.Get<uint32_t>(directory.GetRecordOffset(found) + offsetof(SClipDirectoryEntry, Offset));
    return reinterpret_cast<const SClipHead*>(m_Dump.GetBytes() + offset);
}

} // namespace kt::core
