#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kt::core {

// Every user-visible text of the game, by number. Loaded once from the stored binary
// table ("properties/strings.bindump"), its cache ("properties/strings.xml.bin_utf16le")
// or the XML source ("properties/strings.xml"), through the file system so that a
// language variant wins. Main thread only.
class CStringTable {
public:
    static CStringTable& Instance();

    CStringTable() = default;
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    void Load();
    bool IsLoaded() const { return m_Block != nullptr; }

    // The zero-terminated text of the id; for an unknown id "! string <id> is not
    // found !" in a buffer the next miss overwrites.
    const char16_t* GetString(int id) const;

    // "$<digits>" gives that string, "$$" a single "$", and a "$" without digits string 0.
    std::u16string ExpandReferences(std::u16string_view text) const;
    std::u16string ExpandReferences(const std::string& text) const;
    std::u16string ExpandReferences(const char* text) const;

    // Writes the table as "strings.xml.bin_utf16le" and, with 32-bit characters, as
    // "strings.xml.bin_utf32le" in the current directory; false when nothing is loaded.
    bool WriteCache() const;

private:
    // Takes a file from the file system when it is a usable block.
    bool UseStoredBlock(const char* fileName, const uint8_t* bytes, uint32_t size, const char (&magic)[4]);
    void LoadXmlSource();
    void Unload();

    const uint8_t* m_Block = nullptr;
    size_t m_Size = 0;
    // A block built here or copied for alignment; otherwise m_File is released at the end.
    std::vector<uint8_t> m_Owned;
    const uint8_t* m_File = nullptr;
};

} // namespace kt::core
