/*
 * Binds each mini-game name to a function that builds its class and hands the pairs to the one
 * factory. A single constant table holds them; registration, the count and the lookup by index all
 * read it, so a new row reaches all three at once. No mini-game is built here: that happens when a
 * creator is called. RegisterMinigames has to run before the factory is asked for one of these
 * names.
 */
#include "game/minigames/RegisterMinigames.h"

#include "game/minigames/hog/Hog.h"
#include "game/minigames/puzzles/BeltsMinigame.h"
#include "game/minigames/puzzles/BooksMinigame.h"
#include "game/minigames/puzzles/CashMinigame.h"
#include "game/minigames/puzzles/ChessboardMinigame.h"
#include "game/minigames/puzzles/CircusOfficeMinigame.h"
#include "game/minigames/puzzles/ControlPanelMinigame.h"
#include "game/minigames/puzzles/CorridorMinigame.h"
#include "game/minigames/puzzles/EvidenceMinigame.h"
#include "game/minigames/puzzles/ForcersMinigame.h"
#include "game/minigames/puzzles/FountainMinigame.h"
#include "game/minigames/puzzles/FrontDoorMinigame.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "game/minigames/puzzles/GraveyardDoorMinigame.h"
#include "game/minigames/puzzles/GypsyWagonMinigame.h"
#include "game/minigames/puzzles/HookahsMinigame.h"
#include "game/minigames/puzzles/KeysMinigame.h"
#include "game/minigames/puzzles/MakeupMinigame.h"
#include "game/minigames/puzzles/MinigameVideo.h"
#include "game/minigames/puzzles/MosaicMinigame.h"
#include "game/minigames/puzzles/NotesMinigame.h"
#include "game/minigames/puzzles/PostboxMinigame.h"
#include "game/minigames/puzzles/PrismMinigame.h"
#include "game/minigames/puzzles/SabersMinigame.h"
#include "game/minigames/puzzles/ShootingRangeMinigame.h"
#include "game/minigames/puzzles/SkeletonMinigame.h"
#include "game/minigames/puzzles/StreetOrganMinigame.h"
#include "game/minigames/puzzles/SwitchboardMinigame.h"
#include "game/minigames/puzzles/TavernBoxMinigame.h"
#include "game/minigames/puzzles/TownHallClockMinigame.h"
#include "qe/world/Minigame.h"

#include <new>

namespace game {

namespace {

// Null when the allocation fails, which the factory reports.
template <typename T>
qe::CMinigameBase* Create()
{
    // The nothrow form covers only the memory of the object itself; an exception thrown by T's
    // constructor still gets out to the caller. T needs a constructor without arguments and
    // CMinigameBase as a base.
    return new (std::nothrow) T();
}

// The names are string literals and the creators plain functions, so both pointers stay valid for
// the whole run.
struct SRegistration {
    const char* Name;
    qe::CMinigameBase* (*Creator)();
};

// The name is what quest data asks for, so it cannot be changed here alone, nor worked out from
// the class: "minigame_talking" builds CMinigameVideo and "minigame_forces" builds
// CForcersMinigame. The order of the rows is the order of the indexes below.
const SRegistration kMinigames[] = {
    {"hog", &Create<CHog>},
    {"minigame_front_door", &Create<CFrontDoorMinigame>},
    {"minigame_switchboard", &Create<CSwitchboardMinigame>},
    {"minigame_notes", &Create<CNotesMinigame>},
    {"minigame_makeup", &Create<CMakeupMinigame>},
    {"minigame_postbox", &Create<CPostboxMinigame>},
    {"minigame_mosaic", &Create<CMosaicMinigame>},
    {"minigame_circus_office", &Create<CCircusOfficeMinigame>},
    {"minigame_corridor", &Create<CCorridorMinigame>},
    {"minigame_shooting_range", &Create<CShootingRangeMinigame>},
    {"minigame_talking", &Create<CMinigameVideo>},
    {"minigame_gypsy_wagon", &Create<CGypsyWagonMinigame>},
    {"minigame_sabers", &Create<CSabersMinigame>},
    {"minigame_street_organ", &Create<CStreetOrganMinigame>},
    {"minigame_books", &Create<CBooksMinigame>},
    {"minigame_chessboard", &Create<CChessboardMinigame>},
    {"minigame_gears", &Create<CGearsMinigame>},
    {"minigame_hookahs", &Create<CHookahsMinigame>},
    {"minigame_graveyard_door", &Create<CGraveyardDoorMinigame>},
    {"minigame_belts", &Create<CBeltsMinigame>},
    {"minigame_skeleton", &Create<CSkeletonMinigame>},
    {"minigame_keys", &Create<CKeysMinigame>},
    {"minigame_cash", &Create<CCashMinigame>},
    {"minigame_fountain", &Create<CFountainMinigame>},
    {"minigame_town_hall", &Create<CTownHallClockMinigame>},
    {"minigame_tavern_box", &Create<CTavernBoxMinigame>},
    {"minigame_evidence", &Create<CEvidenceMinigame>},
    {"minigame_forces", &Create<CForcersMinigame>},
    {"minigame_prism", &Create<CPrismMinigame>},
    {"minigame_control_panel", &Create<CControlPanelMinigame>},
};

} // namespace

void RegisterMinigames()
{
    qe::CMinigameFactory& factory = qe::CMinigameFactory::Instance();
    for (const SRegistration& minigame : kMinigames)
        factory.Register(minigame.Name, minigame.Creator);
}

int GetRegisteredMinigameCount()
{
    // Taken from the array's own size, so adding or removing a row needs no second change.
    return static_cast<int>(sizeof(kMinigames) / sizeof(kMinigames[0]));
}

const char* GetRegisteredMinigameName(int index)
{
    // With thirty rows, 0 to 29 give a name, while -1 and 30 give null.
    return index >= 0 && index < GetRegisteredMinigameCount() ? kMinigames[index].Name : nullptr;
}

} // namespace game
