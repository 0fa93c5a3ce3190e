/*
 * Holds the texture dump, a single block whose surface, group and image tables are read in place.
 * Load takes the dump file if there is one and builds from XML only when it is absent; LoadFromXml
 * goes straight to the XML. The getters compute pointers into the block, so these are good only
 * until the next load replaces it.
 */
#include "core/decl/TextureDeclarations.h"

#include "core/decl/TextureDumpCheck.h"
#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/io/NamedRecordTable.h"

namespace kt::core {
namespace {

const char* const kDumpFile = "properties/resources.bindump";
const char* const kXmlFile = "properties/resources.xml";

} // namespace

CTextureDeclarations& CTextureDeclarations::Instance()
{
    // Lives to the end of the process: the texture manager keeps pointers into the dump.
    static CTextureDeclarations* instance = new CTextureDeclarations();
    return *instance;
}

bool CTextureDeclarations::Load()
{
    m_Dump.Release();
    m_Problems.Clear();
    SUnreadFile unread;
    if (!m_Dump.Load(kDumpFile, &unread)) {
        // A dump that is there stands for the XML: one that cannot be read is refused
        // as a damaged one is, never passed over for the XML beside it.
        if (!unread.Path.empty()) {
            m_Problems.Report(unread.Path, unread.What);
            return false;
        }
        // Only an absent dump leads here, as unread.Path is then empty.
        return Build();
    }
    if (!m_Dump.HasMagic("TEX", 1)) {
        const unsigned version = m_Dump.GetSize() >= 4 ? m_Dump.GetBytes()[3] : 0;
        CLog::Instance().Print("texman", LogError,
                               "Textures bindump is corrupted or has another version. Current revision: %u, "
                               "bindump's revision%u",
                               1u, version);
        m_Problems.Keep(CFileSystem::NameOfRead(m_Dump.GetBytes(), kDumpFile), "is damaged or of another version");
        // Without this IsLoaded would stay true and the getters would read tables of an unknown
        // layout.
        m_Dump.Release();
        return false;
    }
    if (m_Dump.Verify(kDumpFile, CheckTextureDump))
        return true;
    m_Problems.Keep(m_Dump.GetProblemFile(), m_Dump.GetProblemWhat());
    return false;
}

bool CTextureDeclarations::LoadFromXml()
{
    m_Dump.Release();
    m_Problems.Clear();
    return Build();
}

// Both callers clear m_Problems first. That is required, since any problem in the list makes the
// build fail, even one left from an earlier load.
bool CTextureDeclarations::Build()
{
    CDeclarationSource source(kXmlFile, CDeclarationSource::EFrom::FileSystem);
    if (!source.Open(m_Problems, true))
        return false;
    std::vector<uint8_t> dump;
    int open = 0;
    const bool built = BuildTextureDump(source.GetText(), source.GetSize(), m_Reader, dump, &open);
    // Pictures declared after the damage would be missing without a word: refused whole.
    if (!source.CheckParse(built, open, {"resources"}, m_Problems) || !m_Problems.IsEmpty())
        return false;
    m_Dump.Adopt(std::move(dump));
    return IsLoaded();
}

bool CTextureDeclarations::SaveDump() const
{
    return m_Dump.IsOwned() && m_Dump.WriteToFile(kDumpFile);
}

// Read's result is not looked at: with nothing loaded, the counts rest on the header starting as
// zeros.
STexDumpHeader CTextureDeclarations::Header() const
{
    STexDumpHeader header{};
    m_Dump.GetReader().Read(0, header);
    return header;
}

// The tables lie back to back: header, surfaces, groups, image index. Each getter starts where the
// previous table ends.
const STexSurfaceRecord* CTextureDeclarations::GetSurfaceTable() const
{
    if (!IsLoaded())
        return nullptr;
    return reinterpret_cast<const STexSurfaceRecord*>(m_Dump.GetBytes() + sizeof(STexDumpHeader));
}

const STexGroupRecord* CTextureDeclarations::GetGroupTable() const
{
    if (!IsLoaded())
        return nullptr;
    // Adding to a typed pointer steps in whole records, so the count is not multiplied by a size.
    return reinterpret_cast<const STexGroupRecord*>(GetSurfaceTable() + GetSurfaceCount());
}

const STexImageIndexEntry* CTextureDeclarations::GetImageTable() const
{
    if (!IsLoaded())
        return nullptr;
    return reinterpret_cast<const STexImageIndexEntry*>(GetGroupTable() + GetGroupCount());
}

const STexImageIndexEntry* CTextureDeclarations::FindImage(const char* name) const
{
    if (!IsLoaded() || !name)
        return nullptr;
    // The lookup works in bytes from the start of the block, so the table pointer is turned back
    // into an offset; the index it finds then counts whole entries.
    const uint64_t offset = reinterpret_cast<const uint8_t*>(GetImageTable()) - m_Dump.GetBytes();
    const NamedRecordTable index{offset, GetImageCount(), sizeof(STexImageIndexEntry), 0, 88};
    const uint32_t found = index.Find(m_Dump.GetReader(), name);
    return found == NamedRecordTable::kNotFound ? nullptr : GetImageTable() + found;
}

// RecordOffset counts from the start of the block, not from a table, so the entry must come from
// the dump now loaded.
const STexImageRecord* CTextureDeclarations::GetImageRecord(const STexImageIndexEntry& entry) const
{
    return reinterpret_cast<const STexImageRecord*>(OffsetPointer(m_Dump.GetBytes(), entry.RecordOffset));
}

const STexSurfaceRecord* CTextureDeclarations::GetSurfaceAt(uint32_t offset) const
{
    return reinterpret_cast<const STexSurfaceRecord*>(OffsetPointer(m_Dump.GetBytes(), offset));
}

} // namespace kt::core
