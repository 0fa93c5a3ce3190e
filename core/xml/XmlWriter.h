#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kt::core {

// Streams the XML of the player's own files (settings, profiles) into memory and saves
// it in one go. Text lives in fixed blocks that never move once written.
class CXmlWriter {
public:
    static constexpr size_t kBlockSize = 262144;

    // One element, open from construction until Close or destruction. Elements must
    // close in reverse order of opening. The name is not copied.
    class CElement {
    public:
        CElement(CXmlWriter& writer, const char* name);
        // Ends the parent's start tag first when this is its first child.
        CElement(CElement& parent, const char* name);
        ~CElement();

        void WriteAttribute(const char* name, const char* value);
        void WriteAttributeW(const char* name, std::u16string_view value);
        void WriteAttribute(const char* name, uint16_t value);
        void WriteAttribute(const char* name, int value);
        void WriteAttribute(const char* name, bool value);

        // Only the first call writes.
        void Close();

        CElement(const CElement&) = delete;
        CElement& operator=(const CElement&) = delete;

    private:
        // The value must already be safe inside quotes.
        void WriteAttributeText(const char* name, const std::string& safeValue);
        void MarkHasChildren();

        const char* m_Name;
        bool m_HasChildren = false;
        bool m_IsClosed = false;
        CXmlWriter& m_Writer;
    };

    explicit CXmlWriter(bool withDeclaration);
    ~CXmlWriter();

    // Replaces the file as a whole, lines ending in CR LF; on failure the old file is
    // left as it was, the error is logged and the result is false.
    bool SaveToFile(const std::u16string& path) const;
    // Everything written so far, with plain line ends.
    bool GetBuffer(std::string& bytes) const;

    // A length of -1 means up to the terminating zero.
    void WriteText(const char* text, ptrdiff_t length = -1);
    // The text as UTF-8 with the XML markup characters escaped.
    void WriteEscapedText(std::u16string_view text);

    size_t GetBlockCount() const { return m_Blocks.size(); }

    CXmlWriter(const CXmlWriter&) = delete;
    CXmlWriter& operator=(const CXmlWriter&) = delete;

private:
    void Append(std::string_view text);
    void AddBlock();
    size_t UsedIn(size_t block) const { return block + 1 == m_Blocks.size() ? m_Used : kBlockSize; }

    std::vector<std::unique_ptr<char[]>> m_Blocks;
    size_t m_Used = 0; // bytes of the last block
};

} // namespace kt::core
