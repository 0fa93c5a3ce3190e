/*
 * Finds the name of a document's outermost element with a plain forward scan for "<", without
 * running the parser, and checks it against the roots a caller accepts. CheckXmlRoot takes the
 * name from FindXmlRootName and turns it into a message, where an empty string means the document
 * is accepted.
 */
#include "core/xml/XmlRoot.h"

#include "core/xml/XmlBytes.h"

#include <string_view>

namespace kt::core {

std::string FindXmlRootName(const char* text, uint32_t length)
{
    if (!text)
        return {};
    const std::string_view all(text, length);
    size_t at = 0;
    while ((at = all.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = all.substr(at);
        // Declarations, processing instructions, comments and a doctype come before it.
        if (rest.rfind("<!--", 0) == 0) {
            // The search starts past the four bytes of "<!--", so in "<!-->" the opening dashes
            // cannot also count as the closing ones.
            const size_t end = all.find("-->", at + 4);
            if (end == std::string_view::npos)
                return {};
            at = end + 3;
            continue;
        }
        if (rest.size() > 1 && (rest[1] == '?' || rest[1] == '!')) {
            const size_t end = all.find('>', at + 2);
            if (end == std::string_view::npos)
                return {};
            at = end + 1;
            continue;
        }
        // A "<" with no name byte after it gives an empty name, which CheckXmlRoot reports as no
        // element.
        size_t end = at + 1;
        while (end < all.size() && (kXmlByteClasses[static_cast<uint8_t>(all[end])] & kXmlNameByte))
            ++end;
        return std::string(all.substr(at + 1, end - at - 1));
    }
    return {};
}

std::string CheckXmlRoot(const char* text, uint32_t length, const std::vector<const char*>& roots)
{
    if (roots.empty())
        return {};
    const std::string found = FindXmlRootName(text, length);
    for (const char* root : roots) {
        if (found == root)
            return {};
    }
    const std::string expected = roots.front();
    if (found.empty())
        return "holds no element (a <" + expected + "> document belongs there)";
    return "is no <" + expected + "> document: its root element is <" + found + ">";
}

} // namespace kt::core
