#pragma once
#include "core/fs/PackFile.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kt::core {

// A file that is there and cannot be read.
struct SUnreadFile {
    std::string Path;
    std::string What;
};

// The one read-only file system every resource is read through: the mounted packs in
// byte order of their file names, then the user's language folder on disk
// ("!langs/<language>/<name>"), then the plain disk file. Files come back whole as
// read-only bytes: pointers into a pack, or a mapping of the disk file. The first read of
// a pack entry that stands in for another copy of its name (a later pack's, the disk's,
// or the plain file its language copy replaces) is logged with both.
// Main thread only; the bytes handed out may be read from any thread.
class CFileSystem {
public:
    // Created on first use (detecting the language and mounting "game.pack").
    static CFileSystem& Instance();
    // Unmounts every pack and destroys the instance; the next Instance makes a new one.
    static void Destroy();

    // True when the pack is mounted now or was already.
    bool AddPack(const char* packName);
    void RemovePack(const char* packName);
    bool HasPack(const char* packName) const;
    // Why the pack of that name, there when AddPack last tried it, was not mounted: its
    // name and "is empty", "is a folder", "cannot be read: <why>" or "is invalid: <why>".
    // Null when it is mounted, was not there or was never tried.
    const SUnreadFile* FindUnmountedPack(const char* packName) const;
    // The mounted packs' names, in the order files are looked for in them.
    std::vector<std::string> GetPackNames() const;
    // The entry named exactly fileName in the mounted pack packName alone, whichever pack
    // serves that name; null (size untouched) when that pack is not mounted or holds no
    // such entry. The bytes stay valid while the pack is mounted.
    const uint8_t* ReadEntryOfPack(const char* packName, const char* fileName, uint32_t& size) const;
    // Preloads every mounted pack and every pack mounted from now on.
    void PreloadAll();

    // Null (size untouched) when no pack and no disk file holds the name.
    const uint8_t* ReadFile(const char* fileName, uint32_t& size);
    // The same; when a file of that name is there but cannot be read, whyNot (when
    // given) receives its name (the language copy, when that one is bad) and what is
    // wrong: "is empty", "is a folder", "cannot be read: <why>". It is left alone for a
    // file that is missing. An empty entry of a pack is an empty file. A language copy
    // (on the disk or in a pack) that cannot be read while the file beside it can is
    // damage too: it is told once as an error (on standard error), and the file beside
    // it is read in its place.
    const uint8_t* ReadFile(const char* fileName, uint32_t& size, SUnreadFile* whyNot);
    // The name to tell for the file whose bytes ReadFile gave when asked for asked: the
    // language copy's path when that was read ("!langs/de/<asked>"), followed by " in "
    // and its pack's name when it came from one ("<asked> in game.pack"), else asked.
    // Readers name files through it, so a damaged file is named as the one read, never
    // as the intact file beside it nor as a disk file that is not there.
    static std::string NameOfRead(const void* bytes, const std::string& asked);
    // The name a read of fileName is told by now (as NameOfRead gives it); fileName when
    // it cannot be read.
    std::string NameOfFile(const char* fileName);
    // Where, in a text that starts with a file's name as NameOfRead gives it, the name of
    // the mounted pack holding that entry starts; npos when the text starts with no entry
    // of a mounted pack (a disk file's name, even one that holds the words).
    size_t FindPackInName(const std::string& told) const;
    void ReleaseFile(const uint8_t* bytes);
    bool FileExists(const char* fileName) const;
    bool LocalizedFileExists(const char* fileName) const;
    // The pack file opened "rb" at no particular position, with the offset and size of
    // the entry ReadFile would read from a pack, and in told (when given) the name to tell
    // for it; null when no pack holds the name (disk files are not considered). A language
    // copy that cannot be read is passed over as ReadFile passes it: told once when a
    // stream or the disk file stands in for it, else given in whyNot (when given).
    FILE* OpenFileStream(const char* fileName, uint32_t& offset, uint32_t& size, std::string* told = nullptr,
                         SUnreadFile* whyNot = nullptr);
    // With packs mounted, the pack entries starting with prefix (every entry for an empty
    // prefix); with none, the files directly in the disk folder prefix.
    void EnumerateFiles(const char* prefix, FileNameCallback callback, void* userData) const;
    // The size of a file from ReadFile; 0 for an unknown pointer.
    uint32_t GetFileSize(const uint8_t* bytes) const;
    // The first pack entry's offset and size; -1 when no pack holds the name.
    int64_t GetFileOffset(const char* fileName, uint32_t& size) const;

    const char* GetLanguage() const { return m_Language; }
    bool HasLanguage() const { return m_HasLanguage; }

    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

private:
    CFileSystem();
    ~CFileSystem();

    // The disk path of the language variant; false when there is no language or the
    // path would be too long.
    bool MakeLanguagePath(const char* fileName, std::string& path) const;
    const CPackFile* FindOwningPack(const uint8_t* bytes) const;
    // The entry of a pack that serves a name.
    struct SPackEntry {
        const std::string* PackName = nullptr;
        const CPackFile* Pack = nullptr;
        std::string Entry;
    };
    // In the first pack holding the name, its language entry unless that one is empty,
    // else its own entry; an empty language entry passed over goes to copyProblem (the
    // first only). languagePath is null when there is no language.
    bool FindPackEntry(const char* fileName, const std::string* languagePath, SPackEntry& found,
                       SUnreadFile& copyProblem) const;
    // Tells once that the language copy cannot be read and that read is read in its place.
    void TellPassedCopy(const SUnreadFile& copyProblem, const std::string& read);
    // The first file of that name the packs, then the disk, hold; a language copy that
    // is there and cannot be read goes to copyProblem, the file's own problem to problem.
    const uint8_t* FindFile(const char* fileName, uint32_t& size, SUnreadFile& copyProblem, SUnreadFile& problem);
    // The entry named exactly entry in the pack; an empty one is told in problem.
    const uint8_t* ReadPackEntry(const SPackEntry& entry, uint32_t& size, SUnreadFile& problem);
    // The disk file at path, its problem in whyNot when it is there and cannot be read.
    const uint8_t* MapDiskFile(const std::string& path, uint32_t& size, SUnreadFile& whyNot);
    void NoteRead(const uint8_t* bytes, std::string name);
    // Tells once, for each pack entry read, the copy it stands in for when another pack or
    // the disk holds the name too ("<entry> in <pack> is read in place of ..."): which
    // pack serves a picture an episode replaces, without a line for every file read.
    void TellStandIn(const char* fileName, const std::string* languagePath, const SPackEntry& served);
    // The copy a read would take without the entry served: its pack's plain entry for a
    // language entry, a later pack's entry, the disk's language copy or file; empty when
    // nothing else holds the name.
    std::string FindStoodIn(const char* fileName, const std::string* languagePath, const SPackEntry& served) const;

    std::map<std::string, std::unique_ptr<CPackFile>> m_Packs; // byte order of the names
    std::map<std::string, SUnreadFile> m_UnmountedPacks;
    char m_Language[64] = {};
    bool m_HasLanguage = false;
    bool m_Preload = false;
    // Bytes handed out from a language copy or a pack, and the name told for them. Sound
    // streams open files on their own thread.
    mutable std::mutex m_ReadNamesLock;
    std::map<const void*, std::string> m_ReadNames;
    // Unreadable language copies told and pack entries read, each told once; files are
    // read on those threads too.
    std::mutex m_ToldLock;
    std::set<std::string> m_ToldCopies;
    std::set<std::string> m_ToldReads;
};

// The name the graphics and sound code use for it.
using CPackFileSystem = CFileSystem;

} // namespace kt::core
