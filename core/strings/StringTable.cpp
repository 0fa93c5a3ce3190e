/*
 * Chooses where the game's texts come from and answers lookups by number. Load tries the stored
 * dump, then the cache if the dump gave no bytes, and builds a block from the XML when neither is
 * usable. The active block is either a file held through m_File or the bytes in m_Owned, and
 * lookups see only m_Block. Without a block GetString and ExpandReferences still work and give the
 * not-found text, while WriteCache returns false.
 */
#include "core/strings/StringTable.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "core/fs/FormatStringW.h"
#include "core/strings/StringBlock.h"
#include "core/text/Utf.h"
#include "core/xml/XmlDamage.h"
#include "platform/fs/AtomicFile.h"

#include <cstdio>

namespace kt::core {
namespace {

constexpr const char* kDumpFile = "properties/strings.bindump";
constexpr const char* kCacheFile = "properties/strings.xml.bin_utf16le";
constexpr const char* kXmlFile = "properties/strings.xml";

bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!platform::WriteFileAtomically(path, bytes.data(), bytes.size(), error)) {
        CLog::Instance().Print("StringTable", LogError, "Cannot write %s: %s", path, error.c_str());
        return false;
    }
    return true;
}

// A stored block that is there and cannot be read is told, and the next source is read.
const uint8_t* ReadStoredBlock(const char* file, uint32_t& size)
{
    SUnreadFile unread;
    const uint8_t* bytes = CFileSystem::Instance().ReadFile(file, size, &unread);
    // Without a path in unread there is nothing to report, and the next source is tried silently.
    if (!bytes && !unread.Path.empty())
        CLog::Instance().Print("StringTable", LogError, "%s %s and is passed over", unread.Path.c_str(),
                               unread.What.c_str());
    return bytes;
}

} // namespace

CStringTable& CStringTable::Instance()
{
    static CStringTable* table = new CStringTable; // never destroyed
    return *table;
}

CStringTable::~CStringTable()
{
    Unload();
}

// Ends the life of every pointer GetString took from the block. Load calls it first, so a table
// can be loaded again, and a load that fails leaves it empty.
void CStringTable::Unload()
{
    if (m_File)
        CFileSystem::Instance().ReleaseFile(m_File);
    m_File = nullptr;
    m_Owned.clear();
    m_Block = nullptr;
    m_Size = 0;
}

void CStringTable::Load()
{
    Unload();
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    const char* fileName = kDumpFile;
    const uint8_t* bytes = ReadStoredBlock(kDumpFile, size);
    if (!bytes) {
        fileName = kCacheFile;
        bytes = ReadStoredBlock(kCacheFile, size);
    }
    if (bytes) {
        // Compares addresses, not characters; this works because fileName was assigned from the
        // same constant.
        const bool isDump = fileName == kDumpFile;
        if (UseStoredBlock(fileName, bytes, size, isDump ? kStringDumpMagic : kStringBlockMagic))
            return;
        ShowMessageBox("Error", "strings.bindump is corrupted or contains wrong encoding.");
        // A refused block still belongs to Load; an accepted one was kept or released by
        // UseStoredBlock.
        files.ReleaseFile(bytes);
    }
    LoadXmlSource();
}

bool CStringTable::UseStoredBlock(const char* fileName, const uint8_t* bytes, uint32_t size, const char (&magic)[4])
{
    std::string problem;
    if (!ValidateStringBlock(bytes, size, magic, problem)) {
        CLog::Instance().Print("StringTable", LogError, "%s cannot be used: %s",
                               CFileSystem::NameOfRead(bytes, fileName).c_str(), problem.c_str());
        return false;
    }
    // Validated offsets are even, so an aligned block start makes every text aligned as well.
    if (reinterpret_cast<uintptr_t>(bytes) % alignof(char16_t) == 0) {
        m_File = bytes;
        m_Block = bytes;
    } else {
        // Texts are handed out as UTF-16 pointers, which must be aligned.
        m_Owned.assign(bytes, bytes + size);
        CFileSystem::Instance().ReleaseFile(bytes);
        m_Block = m_Owned.data();
    }
    m_Size = size;
    return true;
}

void CStringTable::LoadXmlSource()
{
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    SUnreadFile unread;
    const uint8_t* bytes = files.ReadFile(kXmlFile, size, &unread);
    if (!bytes) {
        if (!unread.Path.empty())
            CLog::Instance().Print("StringTable", LogError, "%s %s: every text shows as not found",
                                   unread.Path.c_str(), unread.What.c_str());
        CLog::Instance().Print("StringTable", LogError, "Failed to load StringTable data");
        return;
    }
    bool parsed = false;
    int open = 0;
    m_Owned = BuildStringBlock(reinterpret_cast<const char*>(bytes), size, parsed, &open);
    // The texts after the damage show as not found: the file and its line are named.
    if (parsed)
        ReportXmlDamage("StringTable", kXmlFile, reinterpret_cast<const char*>(bytes), size, open);
    // The name is looked up by the pointer of the read, and the damage report reads the bytes, so
    // both come before the release.
    const std::string fileRead = CFileSystem::NameOfRead(bytes, kXmlFile);
    files.ReleaseFile(bytes);
    if (!parsed)
        CLog::Instance().Print("StringTable", LogError, "%s is not a valid XML file", fileRead.c_str());
    // A failed parse alone does not end here: the texts gathered before it are still used. Only a
    // block too large for its offsets comes back empty.
    if (m_Owned.empty())
        return;
    m_Block = m_Owned.data();
    m_Size = m_Owned.size();
}

// Never returns null, so callers can use the result unchecked.
const char16_t* CStringTable::GetString(int id) const
{
    if (m_Block)
        if (const char16_t* text = FindStringInBlock(m_Block, id))
            return text;
    static char16_t missing[255];
    // The buffer's length is given in characters, not bytes.
    FormatStringW(missing, sizeof(missing) / sizeof(missing[0]), u"! string %i is not found !", id);
    return missing;
}

// A single pass that collects digits after a "$". With string 12 being "X", "a$12b$$" gives
// "aXb$". Inserted texts are not scanned again, so a "$" inside them stays.
std::u16string CStringTable::ExpandReferences(std::u16string_view text) const
{
    std::u16string result;
    result.reserve(text.size());
    bool inReference = false;
    uint32_t number = 0; // ids past the int range wrap
    const auto endReference = [&] {
        result += GetString(static_cast<int>(number));
        inReference = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (inReference) {
            if (c >= u'0' && c <= u'9') {
                number = number * 10 + static_cast<uint32_t>(c - u'0');
                continue;
            }
            // The character that ends the number is then handled as usual, so in "$1$2" the second
            // "$" opens a new reference.
            endReference();
        }
        if (c != u'$') {
            result += c;
        } else if (i + 1 < text.size() && text[i + 1] == u'$') {
            result += u'$';
            ++i;
        } else {
            inReference = true;
            number = 0;
        }
    }
    // A reference at the very end, as in "$7", has no following character to close it.
    if (inReference)
        endReference();
    return result;
}

std::u16string CStringTable::ExpandReferences(const std::string& text) const
{
    return ExpandReferences(AnsiToWide(text));
}

std::u16string CStringTable::ExpandReferences(const char* text) const
{
    // The explicit std::string selects the overload above; passing the pointer on would call this
    // one again.
    return text ? ExpandReferences(std::string(text)) : std::u16string();
}

bool CStringTable::WriteCache() const
{
    if (!m_Block)
        return false;
    const std::vector<uint8_t> block(m_Block, m_Block + m_Size);
    // Both results are stored before they are combined, so a failure of the first file does not
    // keep the second from being written.
    const bool narrowWritten = WriteWholeFile("strings.xml.bin_utf16le", block);
    const bool wideWritten = WriteWholeFile("strings.xml.bin_utf32le", WidenStringBlock(m_Block));
    return narrowWritten && wideWritten;
}

} // namespace kt::core
