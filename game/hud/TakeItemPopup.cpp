#include "game/hud/TakeItemPopup.h"

namespace game {

namespace {

IActiveSearch* g_ActiveSearch = nullptr;

} // namespace

void SetActiveSearch(IActiveSearch* search)
{
    g_ActiveSearch = search;
}

IActiveSearch* GetActiveSearch()
{
    return g_ActiveSearch;
}

} // namespace game
