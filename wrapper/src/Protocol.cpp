/*
 * Builds the invoke texts sent to the movie and takes apart the requests it sends back.
 * ParseMovieRequest has two paths: a data request is recognised by its opening text and its
 * payload cut out still escaped, while any other request is parsed as an envelope, turned back
 * into markup, decoded and parsed again as a command. No state is kept between calls; failures
 * come back as false with a reason.
 */
#include "wrapper/src/Protocol.h"

#include <pugixml.hpp>

#include <sstream>

namespace wrapper {
namespace {

// Ends with the first characters of the payload, so a match covers more than the envelope;
// kDataStart is the part that has to be given back.
constexpr std::string_view kDataPrefix =
    "<invoke name=\"command\" returntype=\"xml\"><arguments><string>&lt;data";
constexpr std::string_view kDataStart = "&lt;data";
constexpr std::string_view kEnvelopeEnd = "</string></arguments></invoke>";

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A node as markup, without indentation or line breaks added.
std::string OuterXml(const pugi::xml_node& node)
{
    // Printing escapes text again: content parsed to <a/> comes out as &lt;a/&gt;, which is why
    // the caller decodes the result. A real child element comes out as plain markup, so both forms
    // lead to the same command text.
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

} // namespace

// Neither part is escaped here; an argument with outside text has to go through EscapeArgument
// first.
std::string BuildInvoke(std::string_view name, std::string_view argument)
{
    std::string text = "<invoke name=\"";
    text += name;
    text += "\"><arguments><string>";
    text += argument;
    text += kEnvelopeEnd;
    return text;
}

// To be applied once only: the "&" of an existing "&lt;" is escaped too and gives "&amp;lt;". A
// ">" is left as it is.
std::string EscapeArgument(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else
            escaped += c;
    }
    return escaped;
}

// Works in a single pass and does not look at its own output again, so "&amp;lt;" gives "&lt;" and
// not "<". On failure decoded holds what came before the bad reference.
bool DecodeEntities(std::string_view text, std::string& decoded)
{
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    decoded.clear();
    decoded.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            decoded += text[i++];
            continue;
        }
        bool matched = false;
        for (const auto& [entity, character] : kNamed) {
            if (text.substr(i, entity.size()) == entity) {
                decoded += character;
                i += entity.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        // "&#" digits ";" for a character code, written as UTF-8.
        size_t j = i + 2;
        if (text.substr(i, 2) != "&#")
            return false;
        uint32_t code = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            code = code * 10 + static_cast<uint32_t>(text[j] - '0');
            // Checked after each digit, so code cannot overflow however long the number is.
            if (code > 0x10FFFF)
                return false;
            ++j;
        }
        // Refuses a reference without digits or without its ";", the code 0, and the surrogate
        // range, which has no valid UTF-8 form.
        if (j == i + 2 || j >= text.size() || text[j] != ';' || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (code < 0x80) {
            decoded += static_cast<char>(code);
        } else if (code < 0x800) {
            // For "&#233;" the two bytes are 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            decoded += static_cast<char>(0xC0 | code >> 6);
            decoded += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            decoded += static_cast<char>(0xE0 | code >> 12);
            decoded += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            decoded += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            decoded += static_cast<char>(0xF0 | code >> 18);
            decoded += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            decoded += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            decoded += static_cast<char>(0x80 | (code & 0x3F));
        }
        i = j + 1;
    }
    return true;
}

// An attribute that is present but empty gives the same result as a missing one; look in
// Attributes where that matters.
std::string SMovieCommand::Attribute(const std::string& name) const
{
    const auto found = Attributes.find(name);
    return found == Attributes.end() ? std::string() : found->second;
}

bool ParseMovieRequest(std::string_view request, SMovieCommand& command, std::string& why)
{
    // Reset first, so a refused request leaves nothing of the previous command behind.
    command = SMovieCommand();
    if (StartsWith(request, kDataPrefix)) {
        // The payload runs from "&lt;data" to the envelope's end, which must really be there.
        if (request.size() < kDataPrefix.size() + kEnvelopeEnd.size() || !EndsWith(request, kEnvelopeEnd)) {
            why = "data request without its closing envelope";
            return false;
        }
        // Steps back over "&lt;data", which belongs to both the prefix and the payload. The
        // payload is neither decoded nor checked as XML here.
        const size_t start = kDataPrefix.size() - kDataStart.size();
        command.Name = "data";
        command.Payload = std::string(request.substr(start, request.size() - kEnvelopeEnd.size() - start));
        return true;
    }

    pugi::xml_document envelope;
    const pugi::xml_parse_result parsed = envelope.load_buffer(request.data(), request.size());
    if (!parsed) {
        why = std::string("request is not XML: ") + parsed.description();
        return false;
    }
    // Goes by position, not by element names. A missing level gives a null node whose first_child
    // is null again, so the one test below covers every level.
    const pugi::xml_node inner = envelope.document_element().first_child().first_child().first_child();
    if (!inner) {
        why = "request without arguments/string content";
        return false;
    }
    std::string commandText;
    if (!DecodeEntities(OuterXml(inner), commandText)) {
        why = "command holds an unknown entity";
        return false;
    }
    pugi::xml_document element;
    const pugi::xml_parse_result parsedCommand = element.load_buffer(commandText.data(), commandText.size());
    if (!parsedCommand) {
        why = std::string("command is not XML: ") + parsedCommand.description();
        return false;
    }
    const pugi::xml_node node = element.first_child();
    if (!node || node.type() != pugi::node_element) {
        why = "command without an element";
        return false;
    }
    command.Name = node.name();
    // emplace keeps the first value when an attribute name is repeated.
    for (const pugi::xml_attribute& attribute : node.attributes())
        command.Attributes.emplace(attribute.name(), attribute.value());
    return true;
}

} // namespace wrapper
