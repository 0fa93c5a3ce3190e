#include "game/play/FrontEndLinks.h"

#include <utility>

namespace game {

namespace {

SFrontEndLinks& Links()
{
    static SFrontEndLinks links;
    return links;
}

} // namespace

void SetFrontEndLinks(SFrontEndLinks links)
{
    Links() = std::move(links);
}

const SFrontEndLinks& GetFrontEndLinks()
{
    return Links();
}

} // namespace game
