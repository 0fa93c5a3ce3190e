/*
 * Keeps two replaceable values in function-local statics, built on first use, so a setter may run
 * even during static initialisation; each setter replaces its whole value by a move.
 */
#include "game/play/FrontEndLinks.h"

#include <utility>

namespace game {

namespace {

SFrontEndLinks& Links()
{
    static SFrontEndLinks links;
    return links;
}

YesNoDialogMaker& YesNoMaker()
{
    static YesNoDialogMaker maker;
    return maker;
}

} // namespace

void SetYesNoDialogMaker(YesNoDialogMaker maker)
{
    YesNoMaker() = std::move(maker);
}

const YesNoDialogMaker& GetYesNoDialogMaker()
{
    return YesNoMaker();
}

void SetFrontEndLinks(SFrontEndLinks links)
{
    Links() = std::move(links);
}

const SFrontEndLinks& GetFrontEndLinks()
{
    return Links();
}

} // namespace game
