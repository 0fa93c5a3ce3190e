/*
 * Turns the text that describes further games into two titles, a picture path and a list of
 * clickable areas. ReadMoreGamesText fetches the bytes and cuts them to the limit; ParseMoreGames
 * then takes out the single elements and calls ReadLink in a loop, with pos carrying the place in
 * the list from one link to the next. An error makes the whole result unusable, while a warning
 * lets the links read so far stand, provided there is at least one.
 */
#include "game/frontend/MoreGamesFile.h"

#include "core/fs/MappedFile.h"

#include <charconv>
#include <cmath>
#include <algorithm>

namespace game {
namespace {

// The text between the first "<name>" and the first "</name>" after it; empty when
// either is missing.
std::string ElementText(const std::string& text, const std::string& name)
{
    // The tag must match letter for letter: one in another case, or with a blank or an attribute
    // inside, is not found.
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    const size_t start = text.find(open);
    if (start == std::string::npos)
        return {};
    // For "<image>a.jpg</image>" begin is 7 and end is 12, which gives the five characters
    // "a.jpg".
    const size_t begin = start + open.size();
    const size_t end = text.find(close, begin);
    return end == std::string::npos ? std::string() : text.substr(begin, end - begin);
}

// An opening tag with no closing tag after it.
bool IsLeftOpen(const std::string& text, const std::string& name)
{
    const size_t start = text.find("<" + name + ">");
    return start != std::string::npos && text.find("</" + name + ">", start) == std::string::npos;
}

// Characters, not bytes: a UTF-8 path of wide letters is as long as the original's.
size_t CharacterCount(const std::string& text)
{
    size_t count = 0;
    for (const char c : text) {
        // The second and later bytes of a UTF-8 character have 10 as their top two bits and are
        // skipped, so a two-byte letter counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole decimal number, blanks around it allowed; nothing else.
bool ParseNumber(std::string value, float& number)
{
    size_t first = 0;
    size_t last = value.size();
    while (first < last && IsBlank(value[first]))
        ++first;
    while (last > first && IsBlank(value[last - 1]))
        --last;
    if (first == last)
        return false;
    const char* begin = value.data() + first;
    const char* end = value.data() + last;
    // from_chars ignores the locale, so the decimal sign is always a point. It stops at the first
    // character it cannot use, which is why "12px" fails the stop == end test; it also accepts
    // "inf" and "nan", which isfinite turns away.
    const auto [stop, status] = std::from_chars(begin, end, number);
    return status == std::errc() && stop == end && std::isfinite(number);
}

// Read means pos has moved past the link, NoMore ends the list but keeps the earlier links, and
// Failed rejects the whole file.
enum class ELinkRead { Read, NoMore, Failed };

// The next "<URL x=".." y=".." width=".." height="..">link</URL>" from pos on.
ELinkRead ReadLink(const std::string& links, size_t& pos, CMoreGamesLink& link, std::string& error,
                   std::string& warning)
{
    const char* const incomplete = "a link without its four coordinates or its \"</URL>\" ends the list";
    const size_t open = links.find("<URL", pos);
    if (open == std::string::npos)
        return ELinkRead::NoMore;
    // 4 is the length of "<URL".
    const size_t tagBegin = open + 4;
    const size_t tagEnd = links.find('>', tagBegin);
    if (tagEnd == std::string::npos) {
        warning = incomplete;
        return ELinkRead::NoMore;
    }
    // Coordinates are looked for inside this tag only, never in a later link's.
    const std::string tag = links.substr(tagBegin, tagEnd - tagBegin);
    struct Field {
        const char* Name;
        float* Value;
    };
    const Field fields[] = {{"x", &link.X}, {"y", &link.Y}, {"width", &link.Width}, {"height", &link.Height}};
    for (const Field& field : fields) {
        // Each key is searched from the start of the tag, so the attributes may come in any order,
        // but name, equals sign and double quote must stand together.
        const std::string key = std::string(field.Name) + "=\"";
        const size_t at = tag.find(key);
        // A missing key carries npos on into end, so the one test below covers both a missing
        // attribute and a missing closing quote.
        const size_t end = at == std::string::npos ? at : tag.find('"', at + key.size());
        if (end == std::string::npos) {
            warning = incomplete;
            return ELinkRead::NoMore;
        }
        const size_t begin = at + key.size();
        const std::string value = tag.substr(begin, end - begin);
        // A coordinate that is present but malformed rejects the whole file, unlike a missing one,
        // which only ends the list.
        if (!ParseNumber(value, *field.Value)) {
            error = std::string("the ") + field.Name + " of a link is not a number: \"" + value + "\"";
            return ELinkRead::Failed;
        }
    }
    const size_t close = links.find("</URL>", tagEnd + 1);
    if (close == std::string::npos) {
        warning = incomplete;
        return ELinkRead::NoMore;
    }
    // With the '>' at 40 and "</URL>" at 60, the link is the 19 characters from 41 to 59. They are
    // not trimmed, so a link of blanks alone does not count as empty.
    link.Url = links.substr(tagEnd + 1, close - tagEnd - 1);
    if (link.Url.empty()) {
        error = "a link is empty";
        return ELinkRead::Failed;
    }
    // Steps over the 6 characters of "</URL>", so the next call starts behind this link; the other
    // ways out leave pos alone.
    pos = close + 6;
    return ELinkRead::Read;
}

} // namespace

bool ParseMoreGames(const std::string& text, CMoreGamesFile& file, std::string& error, std::string& warning)
{
    file = CMoreGamesFile();
    // A file cut short leaves an element open: said so, not that it is empty.
    for (const char* name : {"ButtonTitle", "DialogTitle", "image", "links"}) {
        if (IsLeftOpen(text, name)) {
            error = std::string("<") + name + "> is never closed; the file is cut short or damaged";
            return false;
        }
    }
    file.ButtonTitle = ElementText(text, "ButtonTitle");
    file.DialogTitle = ElementText(text, "DialogTitle");
    file.ImagePath = ElementText(text, "image");
    if (file.ButtonTitle.empty() || file.DialogTitle.empty() || file.ImagePath.empty()) {
        error = "ButtonTitle, DialogTitle and image must not be empty";
        return false;
    }
    if (CharacterCount(file.ImagePath) > CMoreGamesFile::kMaxImagePath) {
        error = "the image path is longer than 259 characters";
        return false;
    }
    const std::string links = ElementText(text, "links");
    if (links.empty()) {
        error = "links is empty";
        return false;
    }
    size_t pos = 0;
    for (;;) {
        // Checked before reading, so a 21st link is never parsed and a bad number in it cannot
        // reject the file. Exactly 20 links give no warning.
        if (file.Links.size() == CMoreGamesFile::kMaxLinks) {
            if (links.find("<URL", pos) != std::string::npos)
                warning = "more than 20 links; the first 20 are kept";
            break;
        }
        CMoreGamesLink link;
        const ELinkRead read = ReadLink(links, pos, link, error, warning);
        if (read == ELinkRead::Failed)
            return false;
        if (read == ELinkRead::NoMore)
            break;
        file.Links.push_back(link);
    }
    // Reached with nothing read when the very first link is incomplete or "<URL" does not occur at
    // all.
    if (file.Links.empty()) {
        error = "links holds no link";
        return false;
    }
    return true;
}

bool ReadMoreGamesText(const std::string& path, std::string& text, std::string& warning, std::string& error)
{
    uint32_t size = 0;
    std::string problem;
    const uint8_t* bytes = kt::core::MapFileA(path.c_str(), &size, &problem);
    // Load tells the two cases apart by this error alone: an empty one is logged as information,
    // any other as an error.
    if (!bytes) {
        // No file is no more games; one that is there and cannot be read is told.
        error = problem.empty() ? std::string() : "the file " + kt::core::DescribeMapProblem(problem);
        return false;
    }
    // The text is copied out before the mapping is released. A file of 10000 bytes keeps its first
    // 8191; if the cut falls inside one of the four elements, ParseMoreGames finds it never
    // closed.
    text.assign(reinterpret_cast<const char*>(bytes), std::min<size_t>(size, CMoreGamesFile::kMaxCharacters));
    kt::core::UnmapFile(bytes);
    if (size > CMoreGamesFile::kMaxCharacters)
        warning = "longer than 8191 characters; the rest is ignored";
    return true;
}

} // namespace game
