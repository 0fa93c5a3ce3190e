/*
 * Turns the scene's answer about what lies under the pointer into a cursor id and hands that id to
 * the cursor manager. The first controller built registers the game's shapes, so the ids can be
 * selected by the time UpdateCursor runs. UpdateCursor maps the target kind to an id; doors go
 * through ShowDoorDirection, which derives the id from the object's name. Nothing here remembers
 * the cursor last set, so each choice stands until the next SetCursor.
 */
#include "game/session/CursorController.h"

#include "core/diag/MessageBox.h"
#include "game/minigames/MinigameHost.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/DoorDirection.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"

#include <string>

namespace game {

namespace {

struct SGameCursor {
    const char* Image;
    const char* Icon;
};

// By id, 0 to 13.
constexpr SGameCursor kGameCursors[] = {
    {"gui_cursors_pointer_item", "gui_cursors_icon_gear"},
    {"gui_cursors_pointer_gear", "gui_cursors_icon_gear_anim"},
    {"gui_cursors_magnifier", "gui_cursors_icon_magnifier"},
    {"gui_cursors_magnifier_puzzle", "gui_cursors_icon_puzzle"},
    {"gui_cursors_video", "gui_cursors_icon_video"},
    {"gui_cursors_cursor_move_l", "gui_cursors_icon_move_l"},
    {"gui_cursors_cursor_move_r", "gui_cursors_icon_move_r"},
    {"gui_cursors_cursor_move_u", "gui_cursors_icon_move_u"},
    {"gui_cursors_cursor_move_d", "gui_cursors_icon_move_d"},
    {"gui_cursors_cursor_move_lu", "gui_cursors_icon_move_lu"},
    {"gui_cursors_cursor_move_ld", "gui_cursors_icon_move_ld"},
    {"gui_cursors_cursor_move_ru", "gui_cursors_icon_move_ru"},
    {"gui_cursors_cursor_move_rd", "gui_cursors_icon_move_rd"},
    {"gui_cursors_magnifier", "gui_cursors_icon_magnifier"},
};

// Shared by every controller of the process and never cleared, so a second game window does not
// add the shapes again.
bool s_GameCursorsAdded = false;

void AddGameCursorsOnce()
{
    if (s_GameCursorsAdded)
        return;
    s_GameCursorsAdded = true;
    kt::gui::CCursorTable table;
    int32_t id = 0;
    for (const SGameCursor& cursor : kGameCursors) {
        kt::gui::CCursorRecord record;
        // The id is the row's position, so the rows must keep the order of the header's enum: the
        // fourth row gets 3, which is CursorPuzzle. A row put in between would shift every id
        // after it.
        record.Id = id++;
        record.ImageName.Assign(cursor.Image);
        record.OverlayName.Assign(cursor.Icon);
        table.Add(record);
    }
    kt::gui::CCursorManager::Instance().AddCursors(table);
}

} // namespace

CCursorController::CCursorController()
{
    AddGameCursorsOnce();
}

bool CCursorController::AreGameCursorsAdded()
{
    return s_GameCursorsAdded;
}

int32_t CCursorController::DirectionCursor(const char* doorName)
{
    const int direction = qe::scripts::FindDoorDirection(doorName);
    // Direction 0 gives 5, the left arrow; direction 8 gives 13, the last row of the table.
    return direction < 0 ? -1 : CursorMoveFirst + direction;
}

void CCursorController::ShowDoorDirection(const char* doorName)
{
    const int32_t id = DirectionCursor(doorName);
    if (id >= 0) {
        kt::gui::CCursorManager::Instance().SetCursor(id);
        // A good door rearms the report, so the next bad name is told again.
        m_DirectionErrorReported = false;
        return;
    }
    // Pointer moves bring the same bad door here again and again; without the flag each would open
    // another box. The cursor stays as it was.
    if (m_DirectionErrorReported)
        return;
    m_DirectionErrorReported = true;
    const std::string text = std::string("Incorrect direction identifier '") + doorName +
                             "':\nuse '_l', '_r', '_u', '_d', '_lu', '_ld', '_ru', '_rd' or '_hog'";
    kt::core::ShowMessageBox("Error", text.c_str());
}

void CCursorController::UpdateCursor(qe::CSceneView& view)
{
    qe::CScene* scene = view.GetScene();
    if (!scene)
        return;
    qe::CSceneObject* object = nullptr;
    const qe::ECursorKind kind = scene->GetCursorTarget(object);
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    switch (kind) {
    case qe::CursorNone:
        cursors.SetCursor(kt::gui::CCursorManager::CursorPointer);
        break;
    case qe::CursorOtherItem:
        cursors.SetCursor(CursorItemNeeded);
        break;
    case qe::CursorHeldItem:
        cursors.SetCursor(CursorItemFits);
        break;
    case qe::CursorUse:
        cursors.SetCursor(kt::gui::CCursorManager::CursorHand);
        break;
    case qe::CursorExit:
        // The name goes into a std::string, which must not be built from null, hence the empty
        // text when no object came back.
        ShowDoorDirection(object ? object->GetName().GetText() : "");
        break;
    case qe::CursorCloseup: {
        // Without a host the close-up gets the plain magnifier.
        const bool puzzle = m_Host && m_Host->IsActiveScene(scene->GetCursorTargetScene());
        cursors.SetCursor(puzzle ? CursorPuzzle : CursorCloseup);
        break;
    }
    default:
        break;
    }
}

void CCursorController::ShowBusy()
{
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHourglass);
}

void CCursorController::ShowPointer()
{
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorPointer);
}

} // namespace game
