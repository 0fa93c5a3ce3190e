#pragma once
#include <map>
#include <string>
#include <string_view>

// The texts that cross between the wrapper and its movie.
namespace wrapper {

// "<invoke name="NAME"><arguments><string>ARGUMENT</string></arguments></invoke>", no
// white space and no declaration; the argument goes as it is.
std::string BuildInvoke(std::string_view name, std::string_view argument);

// "&" and "<" as references, for arguments that hold text from outside (a folder name).
std::string EscapeArgument(std::string_view text);

// Replaces "&amp;", "&lt;", "&gt;", "&quot;" and decimal references ("&#65;"); any
// other "&" (a named entity such as "&apos;", a hexadecimal or unfinished reference)
// fails the whole text.
bool DecodeEntities(std::string_view text, std::string& decoded);

// One command of the movie: the element's name and attributes, and for the data
// command the payload, still escaped as it arrived (it starts with "&lt;data").
struct SMovieCommand {
    std::string Name;
    std::map<std::string, std::string> Attributes;
    std::string Payload;

    // Empty when the element does not carry it.
    std::string Attribute(const std::string& name) const;
};

// Reads one request of the movie. Data requests are recognised by their envelope and
// cut out of it; every other request is parsed twice (the envelope, then the decoded
// command). False, with the reason in why, for a request that must be dropped.
bool ParseMovieRequest(std::string_view request, SMovieCommand& command, std::string& why);

} // namespace wrapper
