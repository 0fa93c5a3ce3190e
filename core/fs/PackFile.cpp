/*
 * Serves the files of one pack from a read-only mapping that the constructor makes and Close gives
 * back. A name is tried first as a language variant, within the run of entries found once at
 * construction, and then as a plain entry; the lookups by exact name skip the first step. Pointers
 * handed out lead into the mapping, so they end with Close or the destructor. The preload thread
 * reads the same mapping and has to be joined before it is unmapped.
 */
#include "core/fs/PackFile.h"

#include "core/diag/Log.h"
#include "core/fs/MappedFile.h"
#include "core/fs/PackFormat.h"
#include "core/fs/PathFunctions.h"

#include <cstring>

namespace kt::core {
namespace {

constexpr size_t kPreloadStride = 4096;

} // namespace

CPackFile::CPackFile(const char* fileName, const char* language, bool hasLanguage)
    : m_FileName(fileName ? fileName : "")
{
    // A null language becomes empty, and a longer one is cut to 63 characters. An empty language
    // switches the localized lookup off even when hasLanguage is true.
    std::snprintf(m_Language, sizeof(m_Language), "%s", language ? language : "");
    m_HasLanguage = hasLanguage && m_Language[0] != 0;

    uint32_t size = 0;
    std::string problem;
    const uint8_t* bytes = MapFileA(m_FileName.c_str(), &size, &problem);
    if (!bytes) {
        // A pack that is not there is no fault: the files may be on the disk.
        if (!problem.empty()) {
            m_Problem = DescribeMapProblem(problem);
            CLog::Instance().Print("gamepack", LogError, "%s %s", m_FileName.c_str(), m_Problem.c_str());
        }
        return;
    }
    if (!m_Directory.Attach(bytes, size, problem)) {
        m_Problem = "is invalid: " + problem;
        CLog::Instance().Print("gamepack", LogError, "game.pack is invalid");
        CLog::Instance().Print("gamepack", LogError, "%s: %s", m_FileName.c_str(), problem.c_str());
        // Close unmaps only what the directory holds, and a failed Attach holds nothing, so the
        // mapping has to be released here.
        UnmapFile(bytes);
        return;
    }
    if (m_HasLanguage) {
        CLog::Instance().Print("gamepack", LogInfo, "User preferred language: %s", m_Language);
        char prefix[sizeof(m_Language) + 16];
        std::snprintf(prefix, sizeof(prefix), "%s/%s/", kLanguageFolder, m_Language);
        // The slash that ends the prefix keeps "en" from also taking in the entries of "english".
        // Later localized lookups search only this run.
        m_Directory.FindPrefixRange(prefix, m_LanguageFirst, m_LanguageEnd);
    }
}

CPackFile::~CPackFile()
{
    Close();
}

void CPackFile::Close()
{
    // The thread reads the mapped bytes, so unmapping before it has ended would pull them away
    // under it.
    StopPreload();
    if (m_Directory.IsAttached()) {
        // Detach forgets the pointer, so the unmapping has to come first.
        UnmapFile(m_Directory.GetBytes());
        m_Directory.Detach();
    }
    m_LanguageFirst = m_LanguageEnd = 0;
}

uint32_t CPackFile::FindLocalizedEntry(const char* name) const
{
    if (!m_HasLanguage || m_LanguageFirst == m_LanguageEnd || !name)
        return CPackDirectory::kNotFound;
    char path[256];
    const int length = std::snprintf(path, sizeof(path), "%s/%s/%s", kLanguageFolder, m_Language, name);
    // snprintf returns the full length even when it cuts the text, so this test also refuses a cut
    // path. With language "en" the prefix "!langs/en/" takes 10 characters: a name of 100 is still
    // looked up, one of 101 is not, and FindEntry goes on to the plain entry.
    if (length < 0 || size_t(length) > kLanguagePathLimitInPack)
        return CPackDirectory::kNotFound;
    return m_Directory.Find(path, m_LanguageFirst, m_LanguageEnd);
}

uint32_t CPackFile::FindEntry(const char* name) const
{
    if (!IsOpen() || !name)
        return CPackDirectory::kNotFound;
    const uint32_t localized = FindLocalizedEntry(name);
    if (localized != CPackDirectory::kNotFound)
        return localized;
    return m_Directory.Find(name);
}

bool CPackFile::Contains(const char* name) const
{
    return FindEntry(name) != CPackDirectory::kNotFound;
}

bool CPackFile::LocalizedEntryExists(const char* name) const
{
    return IsOpen() && FindLocalizedEntry(name) != CPackDirectory::kNotFound;
}

const uint8_t* CPackFile::ReadFile(const char* name, uint32_t& size) const
{
    return ReadIndex(FindEntry(name), size);
}

const uint8_t* CPackFile::ReadEntry(const char* name, uint32_t& size) const
{
    return IsOpen() && name ? ReadIndex(m_Directory.Find(name), size) : nullptr;
}

bool CPackFile::HasEntry(const char* name) const
{
    return IsOpen() && name && m_Directory.Find(name) != CPackDirectory::kNotFound;
}

const uint8_t* CPackFile::ReadIndex(uint32_t index, uint32_t& size) const
{
    // Callers pass the result of a lookup straight in; a closed pack arrives here as kNotFound
    // too. An empty file gives a non-null pointer with size 0, so null means absent only.
    if (index == CPackDirectory::kNotFound)
        return nullptr;
    size = m_Directory.GetDataSize(index);
    return m_Directory.GetBytes() + m_Directory.GetDataOffset(index);
}

int64_t CPackFile::GetEntryOffset(const char* name, uint32_t& size) const
{
    const uint32_t index = FindEntry(name);
    if (index == CPackDirectory::kNotFound)
        return -1;
    size = m_Directory.GetDataSize(index);
    return m_Directory.GetDataOffset(index);
}

FILE* CPackFile::OpenEntryStream(const char* name, uint32_t& offset, uint32_t& size) const
{
    const uint32_t index = IsOpen() && name ? m_Directory.Find(name) : CPackDirectory::kNotFound;
    if (index == CPackDirectory::kNotFound)
        return nullptr;
    // Each call opens a stream of its own, which the caller closes. offset and size are written
    // only once it is open.
    FILE* stream = OpenFileA(m_FileName.c_str(), "rb");
    if (!stream)
        return nullptr;
    offset = m_Directory.GetDataOffset(index);
    size = m_Directory.GetDataSize(index);
    return stream;
}

bool CPackFile::OwnsPointer(const void* pointer) const
{
    const uint8_t* p = static_cast<const uint8_t*>(pointer);
    const uint8_t* start = m_Directory.GetBytes();
    return start && p > start && p < start + m_Directory.GetSize();
}

uint32_t CPackFile::GetEntrySize(const void* pointer) const
{
    if (!IsOpen() || pointer < m_Directory.GetBytes())
        return 0;
    const size_t offset = static_cast<const uint8_t*>(pointer) - m_Directory.GetBytes();
    if (offset >= m_Directory.GetSize())
        return 0;
    // The directory is sorted by name, not by offset, so this walks all entries until one matches.
    // A pointer into the middle of a file's data matches none and gives 0.
    for (uint32_t i = 0; i < m_Directory.GetCount(); ++i) {
        if (m_Directory.GetDataOffset(i) == offset)
            return m_Directory.GetDataSize(i);
    }
    return 0;
}

uint32_t CPackFile::FindPrefixRange(const char* prefix, FileNameCallback callback, void* userData, uint32_t& first,
                                    uint32_t& end) const
{
    const uint32_t count = m_Directory.FindPrefixRange(prefix, first, end);
    if (callback) {
        for (uint32_t i = first; i < end; ++i)
            callback(userData, m_Directory.GetName(i));
    }
    return count;
}

void CPackFile::EnumerateFiles(const char* prefix, FileNameCallback callback, void* userData) const
{
    if (!IsOpen() || !callback)
        return;
    // A null prefix counts as an empty one, and both list the whole directory, language entries
    // included.
    if (prefix && *prefix) {
        uint32_t first = 0, end = 0;
        FindPrefixRange(prefix, callback, userData, first, end);
        return;
    }
    for (uint32_t i = 0; i < m_Directory.GetCount(); ++i)
        callback(userData, m_Directory.GetName(i));
}

void CPackFile::StartPreload()
{
    // A thread that has finished stays joinable until joined, so a second call does nothing until
    // StopPreload has run.
    if (!IsOpen() || m_Preload.joinable())
        return;
    m_StopPreload = false;
    const uint8_t* bytes = m_Directory.GetBytes();
    const size_t size = m_Directory.GetSize(); // equals the size the header records
    m_Preload = std::thread([this, bytes, size] {
        // Being volatile, sink keeps the compiler from dropping reads whose result is not used.
        volatile uint8_t sink = 0;
        // A pack of 10000 bytes is touched at 0, 4096 and 8192. Relaxed order is enough because
        // the flag only ends the loop and guards no other data.
        for (size_t at = 0; at < size && !m_StopPreload.load(std::memory_order_relaxed); at += kPreloadStride)
            sink = sink + bytes[at];
        (void)sink;
    });
}

void CPackFile::StopPreload()
{
    if (m_Preload.joinable()) {
        // The flag goes up before the join, so the wait lasts for about one more read, not for the
        // rest of the pack.
        m_StopPreload = true;
        m_Preload.join();
    }
}

} // namespace kt::core
