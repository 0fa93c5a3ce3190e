/*
 * Works out what to tell the user about an XML document that ended with elements open or was
 * refused by the parser. For an open document, a second pass keeps a stack of start tags, matches
 * end tags to it by name and picks the element to blame; the message builders then add its name
 * and line to the parser's count. For a refused document the parser is run again without
 * callbacks, just to learn where and why it stopped.
 */
#include "core/xml/XmlDamage.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/xml/XmlBytes.h"
#include "core/xml/XmlLineCounter.h"
#include "core/xml/XmlParser.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace kt::core {
namespace {

// Both members point into the scanned text, so an entry is valid only while that text lives. A
// null Tag means no element.
struct SOpen {
    std::string_view Name;
    const char* Tag; // its "<"
};

class COpenElementScan {
public:
    COpenElementScan(const char* text, uint32_t length) : m_Begin(text), m_End(text + length), m_Lines(text, length) {}

    // Walks from "<" to "<" until the text ends or a tag or comment is cut short, then names one
    // element. The name is copied into the result, so it outlives the text.
    bool Run(SXmlOpenElement& found)
    {
        const char* p = static_cast<const char*>(std::memchr(m_Begin, '>', m_End - m_Begin));
        if (!p)
            return false;
        ++p; // past the declaration
        while ((p = Find(p, '<')) != nullptr) {
            if (Starts(p, "<!--"))
                p = SkipComment(p);
            else if (Starts(p, "</"))
                p = EndTag(p);
            else
                p = StartTag(p);
            if (!p)
                break;
        }
        // An element skipped over by another's end tag wins over one merely open at the end. After
        // the declaration, "<a><b></a>" blames b through m_FirstUnclosed, while "<a><b>" blames b
        // as the top of the stack.
        const SOpen* open = m_FirstUnclosed.Tag ? &m_FirstUnclosed : (m_Stack.empty() ? nullptr : &m_Stack.back());
        if (!open)
            return false;
        found.Name.assign(open->Name.data(), open->Name.size());
        found.Line = m_Lines.LineOf(open->Tag);
        return true;
    }

private:
    const char* Find(const char* from, char c) const
    {
        return from < m_End ? static_cast<const char*>(std::memchr(from, c, m_End - from)) : nullptr;
    }
    bool Starts(const char* p, const char* prefix) const
    {
        const size_t length = std::strlen(prefix);
        return size_t(m_End - p) >= length && std::memcmp(p, prefix, length) == 0;
    }
    // The cast matters where char is signed: a byte above 0x7F would otherwise become a negative
    // index.
    static bool IsNameByte(char c) { return kXmlByteClasses[static_cast<uint8_t>(c)] & kXmlNameByte; }
    std::string_view NameAt(const char* p) const
    {
        const char* end = p;
        while (end < m_End && IsNameByte(*end))
            ++end;
        return std::string_view(p, size_t(end - p));
    }

    const char* SkipComment(const char* p) const
    {
        // The search starts behind the opening "<!--", so its own dashes cannot serve as the end:
        // "<!-->" is still an open comment.
        const std::string_view rest(p + 4, size_t(m_End - p - 4));
        const size_t close = rest.find("-->");
        return close == std::string_view::npos ? nullptr : p + 4 + close + 3;
    }

    // An end tag closes the nearest open element of its name; those opened inside it
    // were never closed. One that names no open element is passed over.
    const char* EndTag(const char* p)
    {
        const std::string_view name = NameAt(p + 2);
        const char* close = Find(p + 2, '>');
        if (name.empty()) {
            if (!m_Stack.empty())
                m_Stack.pop_back(); // "</>" closes whatever is open
        } else {
            // Searches from the innermost element outwards, so with nested elements of one name
            // the inner one is closed first.
            for (size_t i = m_Stack.size(); i-- > 0;) {
                if (m_Stack[i].Name != name)
                    continue;
                // The outermost element skipped by this end tag is a candidate, and the earliest
                // in the text is kept. In "<a><b><c><d></c></a>", "</c>" records d, then "</a>"
                // finds b still open; b starts before d and replaces it.
                if (i + 1 < m_Stack.size() && (!m_FirstUnclosed.Tag || m_Stack[i + 1].Tag < m_FirstUnclosed.Tag))
                    m_FirstUnclosed = m_Stack[i + 1];
                m_Stack.resize(i);
                break;
            }
        }
        return close ? close + 1 : nullptr;
    }

    // As the parser reads a start tag: a tag cut short, or a "/" that does not close it,
    // ends the document with the element open.
    const char* StartTag(const char* p)
    {
        const char* name = p + 1;
        while (name < m_End && !IsNameByte(*name))
            ++name;
        const SOpen open{NameAt(name), p};
        // A tag cut before its name: the element around it is the one open at the end.
        if (open.Name.empty())
            return nullptr;
        for (const char* q = name; q < m_End; ++q) {
            if (*q == '"' || *q == '\'') {
                // Jumping to the matching quote keeps a ">" or "/" inside a value from ending the
                // tag; the loop's own increment then steps past that quote.
                q = Find(q + 1, *q);
                if (!q)
                    break;
            } else if (*q == '/') {
                // An element closed by "/>" never goes on the stack, as no end tag will follow for
                // it.
                if (q + 1 < m_End && q[1] == '>')
                    return q + 2;
                break;
            } else if (*q == '>') {
                m_Stack.push_back(open);
                return q + 1;
            }
        }
        m_Stack.push_back(open);
        return nullptr;
    }

    const char* const m_Begin;
    const char* const m_End;
    std::vector<SOpen> m_Stack;
    SOpen m_FirstUnclosed{{}, nullptr};
    CXmlLineCounter m_Lines;
};

} // namespace

bool FindOpenElement(const char* text, uint32_t length, SXmlOpenElement& found)
{
    return text && COpenElementScan(text, length).Run(found);
}

std::string DescribeXmlDamageReason(const char* text, uint32_t length, int openAtEnd)
{
    if (openAtEnd <= 0)
        return {};
    std::string message = "ends inside " + std::to_string(openAtEnd) + " open elements";
    SXmlOpenElement open;
    if (FindOpenElement(text, length, open))
        message += " (the element <" + open.Name + "> opened at line " + std::to_string(open.Line) +
                   " is never closed)";
    return message + "; the file is cut short or damaged";
}

std::string DescribeXmlDamage(const std::string& file, const char* text, uint32_t length, int openAtEnd)
{
    if (openAtEnd <= 0)
        return {};
    // The text may be a language copy of the file asked for: that copy is the one damaged.
    return CFileSystem::NameOfRead(text, file) + " " + DescribeXmlDamageReason(text, length, openAtEnd);
}

std::string ReportXmlDamage(const char* channel, const std::string& file, const char* text, uint32_t length,
                            int openAtEnd)
{
    std::string message = DescribeXmlDamage(file, text, length, openAtEnd);
    // The message is passed as an argument, not as the format, so a percent sign in a file name is
    // printed as it stands.
    if (!message.empty())
        CLog::Instance().Print(channel, LogError, "%s", message.c_str());
    return message;
}

std::string DescribeUnreadableXml(const char* text, uint32_t length)
{
    std::string what = "is not readable XML";
    XmlRefusal refusal;
    // The bare phrase is all there is to say when the second parse succeeds or the refusal carries
    // no place.
    if (ParseXml(text, length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &refusal) ||
        !refusal.At)
        return what;
    what.append(": ").append(refusal.Why);
    // The element is unnamed when the stray "<" came before the tag's name had been read.
    if (refusal.Element.data)
        what.append(" <").append(refusal.Element.data, refusal.Element.length).append(">");
    CXmlLineCounter lines(text, length);
    return what + " at line " + std::to_string(lines.LineOf(refusal.At));
}

} // namespace kt::core
