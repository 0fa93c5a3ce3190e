#pragma once
#include <cstdint>
#include <string>

namespace kt::core {

// The element a document left open: the first whose end tag never came (another
// element's end tag closed it), or else the innermost one still open where the text ends.
struct SXmlOpenElement {
    std::string Name;
    int Line = 0; // of its start tag, from 1
};

// The parser only counts end tags; this pass matches them by name to find the element
// left open. It is slow beside the parser: run it only for a document the parser left
// open. False when no open element is found.
bool FindOpenElement(const char* text, uint32_t length, SXmlOpenElement& found);

// What is wrong with a document the parser left with openAtEnd open elements, without
// the file's name: "ends inside N open elements (...); the file is cut short or
// damaged". Empty when openAtEnd is 0.
std::string DescribeXmlDamageReason(const char* text, uint32_t length, int openAtEnd);

// What to tell of a document the parser left with openAtEnd open elements:
// "<file> ends inside N open elements (the element <name> opened at line L is never
// closed); the file is cut short or damaged". Empty when openAtEnd is 0. When the text
// came from the file system's language copy of the file, the copy is the file named.
std::string DescribeXmlDamage(const std::string& file, const char* text, uint32_t length, int openAtEnd);

// The same, logged as an error on the channel (errors also reach standard error).
std::string ReportXmlDamage(const char* channel, const std::string& file, const char* text, uint32_t length,
                            int openAtEnd);

// What to tell of a document the parser refused, without the file's name: "is not
// readable XML", and where it could tell: ": a stray "<" inside the start tag <name> at
// line L". It parses the text again: run it only for a document the parser refused.
std::string DescribeUnreadableXml(const char* text, uint32_t length);

} // namespace kt::core
