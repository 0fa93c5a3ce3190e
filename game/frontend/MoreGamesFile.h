#pragma once
#include <string>
#include <vector>

namespace game {

// One clickable area of the more-games picture, in the dialog's coordinates, and the
// link it opens.
struct CMoreGamesLink {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    std::string Url;
};

// What "omg.xml" describes: two titles, a picture and up to 20 links. The file is
// searched as plain text, not parsed as XML: an element's text is what lies between
// its first opening and first closing tag, unchanged.
struct CMoreGamesFile {
    static constexpr size_t kMaxCharacters = 8191;
    static constexpr size_t kMaxLinks = 20;
    static constexpr size_t kMaxImagePath = 259;

    std::string ButtonTitle;
    std::string DialogTitle;
    std::string ImagePath;
    std::vector<CMoreGamesLink> Links;
};

// Reads the description from text of at most kMaxCharacters (the caller cuts the file).
// False, with the reason in error, when a required element is empty, the image path is
// too long, a coordinate is not a number or a link is empty. Links past the 20th are
// dropped with a note in warning.
bool ParseMoreGames(const std::string& text, CMoreGamesFile& file, std::string& error, std::string& warning);

// The file's first kMaxCharacters bytes; false when it is missing (error left empty) or
// is there and cannot be read (error says why: "is empty", "is a folder", "cannot be
// read: ..."). A longer file is cut, with a note in warning.
bool ReadMoreGamesText(const std::string& path, std::string& text, std::string& warning, std::string& error);

} // namespace game
