/*
 * Finds files by name in the mounted packs first and on the disk second, and remembers what was
 * served. A read goes from ReadFile to FindFile, where FindPackEntry picks an entry for
 * ReadPackEntry, or MapDiskFile maps a disk file when no pack holds the name. Bytes from a pack or
 * a language copy are noted by address in m_ReadNames, so NameOfRead can turn a pointer back into
 * a name; ReleaseFile and RemovePack must drop those notes before the address can be used again.
 * Messages told once are remembered in two sets under a lock of their own.
 */
#include "core/fs/FileSystem.h"

#include "core/diag/Log.h"
#include "core/fs/Language.h"
#include "core/fs/MappedFile.h"
#include "core/fs/PackFormat.h"
#include "core/fs/PathFunctions.h"
#include "platform/fs/DiskPath.h"

#include <cstring>

namespace kt::core {
namespace {

// Owned through this plain pointer and freed by Destroy alone, so the instance takes no part in
// the destruction of statics at exit.
CFileSystem* g_Instance = nullptr;

bool DiskFileExists(const std::string& path)
{
    std::string found;
    return platform::FindExistingPath(path, found);
}

} // namespace

CFileSystem& CFileSystem::Instance()
{
    if (!g_Instance)
        g_Instance = new CFileSystem;
    return *g_Instance;
}

void CFileSystem::Destroy()
{
    delete g_Instance;
    // Back to null so that Instance builds a new object and NameOfRead falls back to the asked
    // name instead of following a dead pointer.
    g_Instance = nullptr;
}

CFileSystem::CFileSystem()
{
    if (GetCurrentUserPreferredLanguage(m_Language) && m_Language[0]) {
        CLog::Instance().Print("gamepack", LogInfo, "User preferred language: %s", m_Language);
        m_HasLanguage = true;
    } else {
        CLog::Instance().Print("gamepack", LogInfo, "GetCurrentUserPreferredLanguage() returned false");
        m_Language[0] = 0;
        m_HasLanguage = false;
    }
    // Comes after the language is settled, because AddPack passes m_Language and m_HasLanguage to
    // the pack's constructor. The result is not looked at: without this pack the files still come
    // from the disk.
    AddPack("game.pack");
}

CFileSystem::~CFileSystem() = default;

bool CFileSystem::AddPack(const char* packName)
{
    if (!packName)
        return false;
    // Mounting a name twice keeps the first pack object, so pointers already handed out from it
    // stay valid.
    if (HasPack(packName))
        return true;
    auto pack = std::make_unique<CPackFile>(packName, m_Language, m_HasLanguage);
    // Forgets the result of an earlier try, so FindUnmountedPack speaks of the latest one.
    m_UnmountedPacks.erase(packName);
    if (!pack->IsOpen()) {
        // A pack that did not open and names no problem leaves no record, which FindUnmountedPack
        // answers with null.
        if (!pack->GetProblem().empty())
            m_UnmountedPacks[packName] = SUnreadFile{packName, pack->GetProblem()};
        return false;
    }
    if (m_Preload)
        pack->StartPreload();
    m_Packs.emplace(packName, std::move(pack));
    CLog::Instance().Print("gamepack", LogInfo, "%s is mounted", packName);
    return true;
}

void CFileSystem::RemovePack(const char* packName)
{
    // The null test comes first because the map's key is a std::string, which must not be built
    // from a null pointer.
    const auto found = packName ? m_Packs.find(packName) : m_Packs.end();
    if (found == m_Packs.end())
        return;
    {
        // Another mapping may come to lie where this one was.
        const std::lock_guard<std::mutex> lock(m_ReadNamesLock);
        // Has to run while the pack still exists, since OwnsPointer is what tells its addresses
        // from the others. Erasing returns the next iterator, so the loop advances on one branch
        // or the other.
        for (auto name = m_ReadNames.begin(); name != m_ReadNames.end();)
            name = found->second->OwnsPointer(name->first) ? m_ReadNames.erase(name) : std::next(name);
    }
    m_Packs.erase(found);
}

bool CFileSystem::HasPack(const char* packName) const
{
    return packName && m_Packs.count(packName) != 0;
}

const SUnreadFile* CFileSystem::FindUnmountedPack(const char* packName) const
{
    const auto found = packName ? m_UnmountedPacks.find(packName) : m_UnmountedPacks.end();
    return found == m_UnmountedPacks.end() ? nullptr : &found->second;
}

std::vector<std::string> CFileSystem::GetPackNames() const
{
    std::vector<std::string> names;
    for (const auto& pack : m_Packs)
        names.push_back(pack.first);
    return names;
}

const uint8_t* CFileSystem::ReadEntryOfPack(const char* packName, const char* fileName, uint32_t& size) const
{
    const auto found = packName && fileName ? m_Packs.find(packName) : m_Packs.end();
    return found == m_Packs.end() ? nullptr : found->second->ReadEntry(fileName, size);
}

void CFileSystem::PreloadAll()
{
    // AddPack looks at this flag, which is how packs mounted later get preloaded as well.
    m_Preload = true;
    for (auto& pack : m_Packs)
        pack.second->StartPreload();
}

bool CFileSystem::MakeLanguagePath(const char* fileName, std::string& path) const
{
    if (!m_HasLanguage || !fileName)
        return false;
    char buffer[kLanguagePathLimit + 1];
    const int length = std::snprintf(buffer, sizeof(buffer), "%s/%s/%s", kLanguageFolder, m_Language, fileName);
    // snprintf returns the length the whole path would have had, so a value above the limit means
    // the buffer holds a cut path. A path of exactly kLanguagePathLimit characters still fits, as
    // the buffer has one more place for the terminator.
    if (length < 0 || size_t(length) > kLanguagePathLimit)
        return false;
    path.assign(buffer, size_t(length));
    return true;
}

const uint8_t* CFileSystem::ReadFile(const char* fileName, uint32_t& size)
{
    return ReadFile(fileName, size, nullptr);
}

const uint8_t* CFileSystem::ReadFile(const char* fileName, uint32_t& size, SUnreadFile* whyNot)
{
    if (!fileName)
        return nullptr;
    SUnreadFile copyProblem;
    SUnreadFile problem;
    // The two problems are kept apart because a bad language copy matters even when another file
    // is read, while the file's own problem matters only when nothing is.
    const uint8_t* bytes = FindFile(fileName, size, copyProblem, problem);
    // A language copy that is there but cannot be read is told (once), whatever stands in
    // for it.
    if (!copyProblem.Path.empty()) {
        // With nothing to read, the language copy's problem replaces that of the plain file, so
        // the caller hears about the copy that was preferred.
        if (!bytes)
            problem = copyProblem;
        else
            TellPassedCopy(copyProblem, NameOfRead(bytes, fileName));
    }
    if (!bytes && whyNot && !problem.Path.empty())
        *whyNot = problem;
    return bytes;
}

void CFileSystem::TellPassedCopy(const SUnreadFile& copyProblem, const std::string& read)
{
    {
        const std::lock_guard<std::mutex> lock(m_ToldLock);
        // The insert both asks and records under one lock, so two threads meeting the same bad
        // copy log it once. The lock is given up before printing.
        if (!m_ToldCopies.insert(copyProblem.Path).second)
            return;
    }
    CLog::Instance().Print("gamepack", LogError, "%s %s; %s is read in its place", copyProblem.Path.c_str(),
                           copyProblem.What.c_str(), read.c_str());
}

bool CFileSystem::FindPackEntry(const char* fileName, const std::string* languagePath, SPackEntry& found,
                                SUnreadFile& copyProblem) const
{
    // Both names are tried in one pack before the next pack is looked at, so pack order outweighs
    // language. If a.pack holds only the plain name and b.pack the language copy, the plain entry
    // of a.pack is served.
    for (const auto& pack : m_Packs) {
        if (languagePath && pack.second->LocalizedEntryExists(fileName)) {
            uint32_t copySize = 0;
            // Called for the size alone; the bytes are fetched again by ReadPackEntry or opened as
            // a stream by the caller.
            pack.second->ReadEntry(languagePath->c_str(), copySize);
            if (copySize != 0) {
                found = {&pack.first, pack.second.get(), *languagePath};
                return true;
            }
            // As an empty disk file is: its data would be the next entry's.
            if (copyProblem.Path.empty())
                copyProblem = {*languagePath + " in " + pack.first, "is empty"};
        }
        // Size is not checked here, so an empty plain entry also ends the search. ReadPackEntry
        // then reports it as empty.
        if (pack.second->HasEntry(fileName)) {
            found = {&pack.first, pack.second.get(), fileName};
            return true;
        }
    }
    return false;
}

const uint8_t* CFileSystem::FindFile(const char* fileName, uint32_t& size, SUnreadFile& copyProblem,
                                     SUnreadFile& problem)
{
    std::string languagePath;
    const bool hasLanguagePath = MakeLanguagePath(fileName, languagePath);
    SPackEntry entry;
    // Once a pack holds the name its answer is final: if ReadPackEntry fails, neither later packs
    // nor the disk are tried.
    if (FindPackEntry(fileName, hasLanguagePath ? &languagePath : nullptr, entry, copyProblem)) {
        const uint8_t* bytes = ReadPackEntry(entry, size, problem);
        if (bytes)
            TellStandIn(fileName, hasLanguagePath ? &languagePath : nullptr, entry);
        return bytes;
    }
    if (hasLanguagePath) {
        SUnreadFile copy;
        if (const uint8_t* bytes = MapDiskFile(languagePath, size, copy)) {
            // Noted because the path differs from the name asked for. The plain disk file below
            // needs no note, as NameOfRead returns the asked name for an address it does not know.
            NoteRead(bytes, languagePath);
            return bytes;
        }
        // An empty language entry met in a pack came first in the search and keeps its place;
        // otherwise the disk copy's problem is taken, which is blank when that copy is merely
        // missing.
        if (copyProblem.Path.empty())
            copyProblem = copy;
    }
    return MapDiskFile(fileName, size, problem);
}

const uint8_t* CFileSystem::ReadPackEntry(const SPackEntry& entry, uint32_t& size, SUnreadFile& problem)
{
    // Read into a local so that the caller's size stays untouched when the entry is missing or
    // empty.
    uint32_t entrySize = 0;
    const uint8_t* bytes = entry.Pack->ReadEntry(entry.Entry.c_str(), entrySize);
    if (!bytes)
        return nullptr;
    std::string name = entry.Entry + " in " + *entry.PackName;
    // As an empty disk file is: its data would be the next entry's.
    if (entrySize == 0) {
        problem = {std::move(name), "is empty"};
        return nullptr;
    }
    NoteRead(bytes, std::move(name));
    size = entrySize;
    return bytes;
}

void CFileSystem::TellStandIn(const char* fileName, const std::string* languagePath, const SPackEntry& served)
{
    const std::string name = served.Entry + " in " + *served.PackName;
    {
        const std::lock_guard<std::mutex> lock(m_ToldLock);
        // The entry is recorded before looking for other copies, and also when there are none, so
        // the walk over packs and disk in FindStoodIn happens once per entry and not on each read.
        if (!m_ToldReads.insert(name).second)
            return;
    }
    const std::string other = FindStoodIn(fileName, languagePath, served);
    if (!other.empty())
        CLog::Instance().Print("gamepack", LogInfo, "%s is read in place of %s", name.c_str(), other.c_str());
}

std::string CFileSystem::FindStoodIn(const char* fileName, const std::string* languagePath,
                                     const SPackEntry& served) const
{
    // Turns true at the serving pack. Packs before it were already passed over by the search, so
    // they cannot be what this entry stands in for.
    bool after = false;
    for (const auto& pack : m_Packs) {
        if (pack.second.get() == served.Pack) {
            after = true;
            // A language entry stands in for its pack's plain entry.
            if (served.Entry != fileName && pack.second->HasEntry(fileName))
                return std::string(fileName) + " in " + pack.first;
            continue;
        }
        if (!after)
            continue;
        if (languagePath && pack.second->HasEntry(languagePath->c_str()))
            return *languagePath + " in " + pack.first;
        if (pack.second->HasEntry(fileName))
            return std::string(fileName) + " in " + pack.first;
    }
    if (languagePath && DiskFileExists(*languagePath))
        return *languagePath + " on the disk";
    if (DiskFileExists(fileName))
        return std::string(fileName) + " on the disk";
    return {};
}

const uint8_t* CFileSystem::MapDiskFile(const std::string& path, uint32_t& size, SUnreadFile& whyNot)
{
    std::string problem;
    const uint8_t* bytes = MapFileA(path.c_str(), &size, &problem);
    // Null bytes with no problem text leave whyNot alone, which callers take as a missing file.
    if (!bytes && !problem.empty())
        whyNot = {path, DescribeMapProblem(problem)};
    return bytes;
}

void CFileSystem::NoteRead(const uint8_t* bytes, std::string name)
{
    const std::lock_guard<std::mutex> lock(m_ReadNamesLock);
    m_ReadNames[bytes] = std::move(name);
}

std::string CFileSystem::NameOfRead(const void* bytes, const std::string& asked)
{
    // Looks at the pointer directly instead of calling Instance, so asking for a name never
    // creates the file system or mounts a pack.
    if (!g_Instance || !bytes)
        return asked;
    const std::lock_guard<std::mutex> lock(g_Instance->m_ReadNamesLock);
    const auto found = g_Instance->m_ReadNames.find(bytes);
    return found == g_Instance->m_ReadNames.end() ? asked : found->second;
}

std::string CFileSystem::NameOfFile(const char* fileName)
{
    uint32_t size = 0;
    // Does a real read, so the name follows the same choices as ReadFile, including its log
    // messages. The name must be fetched before ReleaseFile, which erases the note of a disk
    // mapping.
    const uint8_t* bytes = ReadFile(fileName, size);
    std::string name = NameOfRead(bytes, fileName ? fileName : "");
    ReleaseFile(bytes);
    return name;
}

size_t CFileSystem::FindPackInName(const std::string& told) const
{
    for (const auto& pack : m_Packs) {
        const std::string in = " in " + pack.first;
        // Tries each occurrence, since a file name may itself contain the words; the text before
        // it must be an entry of that pack. For "a.tga in game.pack" the match is at 5 and the
        // result is 9, where "game.pack" starts.
        for (size_t at = told.find(in); at != std::string::npos; at = told.find(in, at + 1)) {
            if (pack.second->HasEntry(told.substr(0, at).c_str()))
                return at + 4;
        }
    }
    return std::string::npos;
}

const CPackFile* CFileSystem::FindOwningPack(const uint8_t* bytes) const
{
    for (const auto& pack : m_Packs) {
        if (pack.second->OwnsPointer(bytes))
            return pack.second.get();
    }
    return nullptr;
}

void CFileSystem::ReleaseFile(const uint8_t* bytes)
{
    // Bytes inside a pack belong to the pack and live until it is unmounted, so releasing them
    // does nothing and their note stays.
    if (bytes && !FindOwningPack(bytes)) {
        {
            const std::lock_guard<std::mutex> lock(m_ReadNamesLock);
            // Erased before unmapping: afterwards another thread's mapping could get the same
            // address, and its fresh note would be lost.
            m_ReadNames.erase(bytes);
        }
        UnmapFile(bytes);
    }
}

// Asks for presence and not readability, so a file that ReadFile refuses, such as an empty one on
// the disk, still counts.
bool CFileSystem::FileExists(const char* fileName) const
{
    if (!fileName)
        return false;
    for (const auto& pack : m_Packs) {
        if (pack.second->Contains(fileName))
            return true;
    }
    std::string languagePath;
    if (MakeLanguagePath(fileName, languagePath) && DiskFileExists(languagePath))
        return true;
    return DiskFileExists(fileName);
}

bool CFileSystem::LocalizedFileExists(const char* fileName) const
{
    if (!m_HasLanguage || !fileName)
        return false;
    for (const auto& pack : m_Packs) {
        if (pack.second->LocalizedEntryExists(fileName))
            return true;
    }
    std::string languagePath;
    return MakeLanguagePath(fileName, languagePath) && DiskFileExists(languagePath);
}

// No bytes are handed out here, so NameOfRead has no address to look up; told carries the name
// instead.
FILE* CFileSystem::OpenFileStream(const char* fileName, uint32_t& offset, uint32_t& size, std::string* told,
                                  SUnreadFile* whyNot)
{
    if (!fileName)
        return nullptr;
    std::string languagePath;
    const bool hasLanguagePath = MakeLanguagePath(fileName, languagePath);
    SPackEntry entry;
    SUnreadFile copyProblem;
    FILE* stream = nullptr;
    std::string name = fileName;
    if (FindPackEntry(fileName, hasLanguagePath ? &languagePath : nullptr, entry, copyProblem)) {
        stream = entry.Pack->OpenEntryStream(entry.Entry.c_str(), offset, size);
        name = entry.Entry + " in " + *entry.PackName;
    }
    if (stream)
        TellStandIn(fileName, hasLanguagePath ? &languagePath : nullptr, entry);
    if (stream && told)
        *told = name;
    if (!copyProblem.Path.empty()) {
        // The caller opens the disk file where no pack holds one.
        if (stream || DiskFileExists(fileName))
            TellPassedCopy(copyProblem, name);
        else if (whyNot)
            *whyNot = copyProblem;
    }
    return stream;
}

void CFileSystem::EnumerateFiles(const char* prefix, FileNameCallback callback, void* userData) const
{
    if (!callback)
        return;
    if (m_Packs.empty()) {
        // Without packs a null or empty prefix lists nothing, rather than standing for some
        // default folder.
        if (prefix && *prefix)
            ForEachFile(prefix, callback, userData);
        return;
    }
    // Each pack reports on its own, and nothing here drops a name that two packs share.
    for (const auto& pack : m_Packs)
        pack.second->EnumerateFiles(prefix, callback, userData);
}

uint32_t CFileSystem::GetFileSize(const uint8_t* bytes) const
{
    if (!bytes)
        return 0;
    for (const auto& pack : m_Packs) {
        if (const uint32_t size = pack.second->GetEntrySize(bytes))
            return size;
        // An address inside the pack with no entry size cannot be a disk mapping, so the search
        // ends here.
        if (pack.second->OwnsPointer(bytes))
            return 0;
    }
    return GetMappedFileSize(bytes);
}

int64_t CFileSystem::GetFileOffset(const char* fileName, uint32_t& size) const
{
    for (const auto& pack : m_Packs) {
        const int64_t offset = pack.second->GetEntryOffset(fileName, size);
        // Zero is a valid result; a negative offset is what marks the name as absent from this
        // pack.
        if (offset >= 0)
            return offset;
    }
    return -1;
}

} // namespace kt::core
