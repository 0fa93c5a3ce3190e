#pragma once
#include "core/fs/PackDirectory.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

namespace kt::core {

// Receives file names from the enumerations.
using FileNameCallback = void (*)(void* userData, const char* fileName);

// A pack file mapped read-only whole; files inside it are served as pointers into the
// mapping, their language variant ("!langs/<language>/<name>") first.
class CPackFile {
public:
    // Maps and validates the pack; it stays closed when missing or invalid.
    CPackFile(const char* fileName, const char* language, bool hasLanguage);
    ~CPackFile();
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;

    bool IsOpen() const { return m_Directory.IsAttached(); }
    // Why a pack that is there stayed closed, to follow its name: "is empty", "is a
    // folder", "cannot be read: <why>", "is invalid: <why>". Empty when it is open or
    // missing.
    const std::string& GetProblem() const { return m_Problem; }
    const std::string& GetFileName() const { return m_FileName; }

    // A language entry for the name, else a plain entry.
    bool Contains(const char* name) const;
    bool LocalizedEntryExists(const char* name) const;
    // Null (size untouched) when absent or closed.
    const uint8_t* ReadFile(const char* name, uint32_t& size) const;
    // The entry named exactly name (a language entry only by its full name); null (size
    // untouched) when absent or closed.
    const uint8_t* ReadEntry(const char* name, uint32_t& size) const;
    bool HasEntry(const char* name) const;
    // -1 when absent or closed.
    int64_t GetEntryOffset(const char* name, uint32_t& size) const;
    // The pack file opened "rb" for the entry named exactly name (a language entry only by
    // its full name); the caller seeks to offset and reads size bytes.
    FILE* OpenEntryStream(const char* name, uint32_t& offset, uint32_t& size) const;

    // Strictly after the first byte of the mapping and before its end.
    bool OwnsPointer(const void* pointer) const;
    // The size of the entry whose data starts at pointer, looked up in the directory;
    // 0 for any other pointer.
    uint32_t GetEntrySize(const void* pointer) const;

    // Every name starting with prefix, or every name for an empty prefix, in order.
    void EnumerateFiles(const char* prefix, FileNameCallback callback, void* userData) const;
    // The run of names starting with prefix: each goes to the callback (may be null);
    // returns how many.
    uint32_t FindPrefixRange(const char* prefix, FileNameCallback callback, void* userData, uint32_t& first,
                             uint32_t& end) const;

    // Pages the pack in on a thread of its own, touching one byte in every 4096.
    void StartPreload();
    void Close();

private:
    // The directory index of the name's language entry, else its plain entry.
    uint32_t FindEntry(const char* name) const;
    uint32_t FindLocalizedEntry(const char* name) const;
    const uint8_t* ReadIndex(uint32_t index, uint32_t& size) const;
    void StopPreload();

    std::string m_FileName;
    std::string m_Problem;
    char m_Language[64] = {};
    bool m_HasLanguage = false;
    uint32_t m_LanguageFirst = 0;
    uint32_t m_LanguageEnd = 0;
    CPackDirectory m_Directory;
    std::thread m_Preload;
    std::atomic<bool> m_StopPreload{false};
};

} // namespace kt::core
