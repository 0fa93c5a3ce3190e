// fuzz-links: kt_game
// The "omg.xml" reader from arbitrary bytes, cut as the game cuts the file. Nothing may
// crash, and what it accepts must keep within its limits.
#include "game/frontend/MoreGamesFile.h"
#include "game/frontend/WebLink.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.size() > game::CMoreGamesFile::kMaxCharacters)
        text.resize(game::CMoreGamesFile::kMaxCharacters);
    game::CMoreGamesFile file;
    std::string error;
    std::string warning;
    if (!game::ParseMoreGames(text, file, error, warning))
        return 0;
    if (file.ButtonTitle.empty() || file.DialogTitle.empty() || file.ImagePath.empty() || file.Links.empty() ||
        file.Links.size() > game::CMoreGamesFile::kMaxLinks)
        std::abort();
    for (const game::CMoreGamesLink& link : file.Links) {
        if (link.Url.empty() || !std::isfinite(link.X) || !std::isfinite(link.Y) || !std::isfinite(link.Width) ||
            !std::isfinite(link.Height))
            std::abort();
        // Whatever the checker lets through is a web address without a space.
        std::string address;
        std::string reason;
        if (game::CheckWebLink(link.Url, address, reason) &&
            (address.find(' ') != std::string::npos || address.size() > 2048 ||
             !(StartsWithNoCase(address, "http:") || StartsWithNoCase(address, "https:"))))
            std::abort();
    }
    return 0;
}
