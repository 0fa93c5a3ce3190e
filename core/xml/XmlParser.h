#pragma once
#include <cstdint>

namespace kt::core {

// A run of bytes inside the parsed buffer (or the parser's scratch buffer); not
// zero-terminated unless said so.
struct XmlPiece {
    const char* data;
    uint32_t length;
};

// One open nesting level. The user words belong to the callbacks, which keep their
// own per-level state there; the parser never touches them after zeroing them once.
struct XmlStackEntry {
    XmlPiece name;
    uintptr_t user[3];
    // Content after the start tag; null once a child element or comment was seen.
    XmlPiece text;
};

constexpr int kXmlStackSize = 64;

using XmlElementCallback = void (*)(void* context, XmlStackEntry* stack, int depth);
using XmlAttributeCallback = void (*)(void* context, XmlStackEntry* stack, int depth,
                                      XmlPiece name, XmlPiece value, bool utf8);
using XmlTextCallback = void (*)(void* context, XmlStackEntry* stack, int depth, bool utf8);

// Where a parse was refused, and why ("a stray \"<\" inside the start tag"); At is null
// when the refusal has no place in the text (no declaration, nesting too deep, an end
// tag with no open element).
struct XmlRefusal {
    const char* At = nullptr;
    const char* Why = "";
    XmlPiece Element = {nullptr, 0}; // the start tag's name, when it was read
};

// Event-driven, in-place parse of the XML subset the program's own files use.
// Any callback may be null. False when the first tag lacks "xml", when nesting goes
// deeper than kXmlStackSize, an end tag has no open element, or a "<" stands inside a
// start tag outside its values (refusal, when given, says where); a document cut short
// or otherwise malformed still gives true; openAtEnd, when given, receives how many
// elements were still open where the parse stopped, so callers can name a cut file.
bool ParseXml(const char* text, uint32_t length, void* context,
              XmlElementCallback onElementStart, XmlAttributeCallback onAttribute,
              XmlElementCallback onStartTagEnd, XmlElementCallback onElementEnd,
              XmlTextCallback onText, int* openAtEnd = nullptr, XmlRefusal* refusal = nullptr);

} // namespace kt::core
