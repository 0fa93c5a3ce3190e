/*
 * Collects XML text in a list of fixed-size blocks and hands it out as one string or saves it as a
 * file. Elements hold no text of their own: each writes its tags and attributes straight into the
 * shared writer, so the order of calls is the order in the document. An element's start tag stays
 * open for attributes until its first child or its closing ends it.
 */
#include "core/xml/XmlWriter.h"

#include "core/diag/Log.h"
#include "core/io/TextMode.h"
#include "core/text/Utf.h"
#include "core/text/ValueFormat.h"
#include "core/text/XmlEscape.h"
#include "platform/fs/AtomicFile.h"

#include <algorithm>
#include <cstring>

namespace kt::core {

CXmlWriter::CXmlWriter(bool withDeclaration)
{
    m_Blocks.reserve(16);
    AddBlock();
    if (withDeclaration)
        WriteText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

CXmlWriter::~CXmlWriter() = default;

void CXmlWriter::AddBlock()
{
    // m_Used speaks only for the last block, so it restarts here; UsedIn counts the earlier ones
    // as full, which holds because Append adds a block only once the last is filled.
    m_Blocks.push_back(std::make_unique<char[]>(kBlockSize));
    m_Used = 0;
}

void CXmlWriter::Append(std::string_view text)
{
    while (!text.empty()) {
        if (m_Used == kBlockSize)
            AddBlock();
        // A text may span blocks: with 10 bytes left, 25 bytes are copied as 10, then 15 into a
        // new block.
        const size_t part = std::min(text.size(), kBlockSize - m_Used);
        std::memcpy(m_Blocks.back().get() + m_Used, text.data(), part);
        m_Used += part;
        text.remove_prefix(part);
    }
}

void CXmlWriter::WriteText(const char* text, ptrdiff_t length)
{
    if (!text)
        return;
    Append(length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length)));
}

void CXmlWriter::WriteEscapedText(std::u16string_view text)
{
    Append(XmlEscapeWide(text));
}

bool CXmlWriter::GetBuffer(std::string& bytes) const
{
    if (m_Blocks.empty())
        return false;
    bytes.clear();
    // Three blocks with 100 bytes in the last give 2 * 262144 + 100 = 524388 bytes, so the appends
    // below need no regrowth.
    bytes.reserve((m_Blocks.size() - 1) * kBlockSize + m_Used);
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        bytes.append(m_Blocks[i].get(), UsedIn(i));
    return true;
}

bool CXmlWriter::SaveToFile(const std::u16string& path) const
{
    std::string onDisk;
    // Line ends are converted in a copy; the blocks keep the plain ones that GetBuffer promises.
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        onDisk += ToTextMode(std::string_view(m_Blocks[i].get(), UsedIn(i)));

    std::string error;
    if (!platform::WriteFileAtomically(WideToUtf8(path), onDisk.data(), onDisk.size(), error)) {
        CLog::Instance().Print("xmlwriter", LogError, u"Cannot open file to save (\"%ls\")", path.c_str());
        CLog::Instance().Print("xmlwriter", LogError, "%s", error.c_str());
        return false;
    }
    return true;
}

CXmlWriter::CElement::CElement(CXmlWriter& writer, const char* name) : m_Name(name), m_Writer(writer)
{
    m_Writer.WriteText("<");
    m_Writer.WriteText(m_Name);
    m_Writer.WriteText(" ");
}

CXmlWriter::CElement::CElement(CElement& parent, const char* name) : m_Name(name), m_Writer(parent.m_Writer)
{
    // Must come before the child's "<", since it writes the ">" that ends the parent's start tag.
    parent.MarkHasChildren();
    m_Writer.WriteText("<");
    m_Writer.WriteText(m_Name);
    m_Writer.WriteText(" ");
}

CXmlWriter::CElement::~CElement()
{
    Close();
}

void CXmlWriter::CElement::MarkHasChildren()
{
    if (m_HasChildren)
        return;
    // From here on the parent can take no more attributes: they would land in its content.
    m_Writer.WriteText(">\n");
    m_HasChildren = true;
}

void CXmlWriter::CElement::WriteAttributeText(const char* name, const std::string& safeValue)
{
    m_Writer.WriteText(name);
    m_Writer.WriteText("=\"");
    m_Writer.Append(safeValue);
    m_Writer.WriteText("\" ");
}

void CXmlWriter::CElement::WriteAttribute(const char* name, const char* value)
{
    // Escaped like wide values, so a quote or "<" in the value cannot cut the file short.
    WriteAttributeText(name, XmlEscape(value ? value : ""));
}

void CXmlWriter::CElement::WriteAttributeW(const char* name, std::u16string_view value)
{
    WriteAttributeText(name, XmlEscapeWide(value));
}

void CXmlWriter::CElement::WriteAttribute(const char* name, uint16_t value)
{
    WriteAttributeText(name, IntToString(value));
}

void CXmlWriter::CElement::WriteAttribute(const char* name, int value)
{
    WriteAttributeText(name, IntToString(value));
}

void CXmlWriter::CElement::WriteAttribute(const char* name, bool value)
{
    WriteAttributeText(name, BoolToString(value));
}

void CXmlWriter::CElement::Close()
{
    if (m_IsClosed)
        return;
    // The destructor calls Close too, so the flag keeps an element closed by hand from writing its
    // end twice.
    m_IsClosed = true;
    if (m_HasChildren) {
        m_Writer.WriteText("</");
        m_Writer.WriteText(m_Name);
        m_Writer.WriteText(">\n");
    } else {
        m_Writer.WriteText("/>\n");
    }
}

} // namespace kt::core
