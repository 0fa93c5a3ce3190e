/*
 * Turns the present state of a game window into screen points worth clicking, each with a name and
 * a kind. ClickPlaces gathers the top scene's objects, finds a point on each through
 * PointOnObject, then adds the HUD parts showing now and one random point. InventoryPlaces lists
 * the cells separately, since their positions count only while the strip is up. Nothing is kept
 * between calls, so a list goes stale once the window changes.
 */
#include "tests/game/session/ClickPlaces.h"

#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameHost.h"
#include "game/session/GameWindow.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/Scene.h"

#include <algorithm>

namespace game::test {

namespace {

using kt::core::CPoint;
using kt::core::CVector2;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Points tried in an object's bounds for one its hit test takes.
constexpr int kTries = 12;

// Cuts the fraction before clamping, so (1030.7, -3.2) becomes (1023, 0).
CPoint OnScreen(const CVector2& point)
{
    return CPoint(std::clamp(static_cast<int>(point.X), 0, kScreenWidth - 1),
                  std::clamp(static_cast<int>(point.Y), 0, kScreenHeight - 1));
}

CPoint Middle(const kt::core::CRect& rect)
{
    return CPoint(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
}

CPoint Middle(const kt::core::CRectF& rect)
{
    return CPoint(static_cast<int>(rect.X + rect.Width / 2), static_cast<int>(rect.Y + rect.Height / 2));
}

// The object's bounds in scene points.
kt::core::CRectF SceneBounds(qe::CSceneObject& object)
{
    // An area supplies its own rectangle; other types are taken as centred on their position, so
    // centre 100 and width 40 start at 80.
    if (object.GetType() == qe::CSceneObject::TypeArea)
        return static_cast<qe::CAreaObject&>(object).GetBoundsRect();
    const CVector2 centre = object.GetPosition();
    const CVector2 size = object.GetSize();
    return kt::core::CRectF(centre.X - size.X / 2, centre.Y - size.Y / 2, size.X, size.Y);
}

// The objects of the scene a click may meet: shown, clickable, an area or a picture.
void CollectClickable(const std::vector<qe::CSceneObject*>& objects, std::vector<qe::CSceneObject*>& out)
{
    for (qe::CSceneObject* object : objects) {
        // A group that is not clickable is dropped here with all its children, whatever their own
        // flags say.
        if (!object || !object->IsClickable())
            continue;
        const int type = object->GetType();
        if (type == qe::CSceneObject::TypeGroup)
            CollectClickable(static_cast<qe::CGroupObject*>(object)->GetChildren(), out);
        else if (type == qe::CSceneObject::TypeArea || type == qe::CSceneObject::TypeImage)
            out.push_back(object);
    }
}

} // namespace

CPoint PointOnObject(CGameWindow& window, qe::CSceneObject& object, std::mt19937* random)
{
    // A group is replaced by its first clickable child, level by level; one without such a child
    // goes on with its own bounds.
    if (object.GetType() == qe::CSceneObject::TypeGroup) {
        if (qe::CSceneObject* child = static_cast<qe::CGroupObject&>(object).GetFirstClickableChild())
            return PointOnObject(window, *child, random);
    }
    CSceneStack& stack = window.GetSceneStack();
    // The main view converts the point only when the object lies in its scene and another scene is
    // on top, as under a close-up; otherwise the top view does.
    qe::CSceneView& view = object.GetScene() == stack.GetMainView().GetScene() && object.GetScene() != stack.GetTopScene()
                               ? stack.GetMainView()
                               : stack.GetTopView();
    const kt::core::CRectF bounds = SceneBounds(object);
    const CVector2 middle(bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2);
    for (int i = 0; i < kTries; ++i) {
        CVector2 scene = middle;
        if (random) {
            // The remainder gives fractions from 0 to 0.999, and each try draws two new numbers,
            // so even the first try need not be the middle.
            scene = CVector2(bounds.X + bounds.Width * static_cast<float>((*random)() % 1000) / 1000.0f,
                             bounds.Y + bounds.Height * static_cast<float>((*random)() % 1000) / 1000.0f);
        } else if (i > 0) {
            // A ring around the middle, widening.
            const float step = static_cast<float>((i + 1) / 2) / kTries;
            // Tries go in pairs to opposite sides along the diagonals: i = 1 and 2 lie 1/12 of the
            // size from the middle, 3 and 4 lie 2/12, and i = 11 reaches 6/12, a corner of the
            // bounds.
            scene = CVector2(middle.X + bounds.Width * step * ((i % 4 < 2) ? 1.0f : -1.0f),
                             middle.Y + bounds.Height * step * ((i % 2) ? 1.0f : -1.0f));
        }
        const CPoint screen = OnScreen(view.SceneToView(scene));
        // The hit test works in scene points and the caller needs screen points, so both forms of
        // the same place are kept.
        if (object.HitTest(CPoint(scene)))
            return screen;
    }
    // Reached after twelve misses: the caller still gets a point, but one the hit test has not
    // confirmed.
    return OnScreen(view.SceneToView(middle));
}

CMinigame* OpenPuzzle(CGameWindow& window)
{
    const qe::CScene* top = window.GetSceneStack().GetTopScene();
    CMinigameHost& host = window.GetMinigameHost();
    // Several mini-games may be active at once; the one whose scene is on top is wanted, and
    // without a top scene the result is null.
    for (size_t i = 0; i < host.GetActiveCount(); ++i)
        if (top && host.GetActive(i)->GetScene() == top)
            return host.GetActive(i);
    return nullptr;
}

std::vector<SClickPlace> InventoryPlaces(CGameWindow& window)
{
    std::vector<SClickPlace> places;
    CInventory& inventory = window.GetInventory();
    for (int i = 0; i < CInventory::kPage; ++i) {
        // Cells are numbered over the whole inventory, not the page: with first visible 3, i = 2
        // is cell 5.
        const int cell = static_cast<int>(inventory.GetFirstVisible()) + i;
        const CVector2 at = inventory.GetCellScreenPosition(cell);
        // A negative X marks a cell with no place on the screen, which is left out.
        if (at.X >= 0.0f)
            places.push_back({OnScreen(at), "inventory cell " + std::to_string(cell), EPlaceKind::Hud});
    }
    places.push_back({Middle(inventory.GetLeftRect()), "inventory's left arrow", EPlaceKind::Hud});
    places.push_back({Middle(inventory.GetRightRect()), "inventory's right arrow", EPlaceKind::Hud});
    return places;
}

// The hint button, the inventory strip and the random point are added unconditionally, so the list
// is never empty even without a top scene.
std::vector<SClickPlace> ClickPlaces(CGameWindow& window, std::mt19937& random)
{
    std::vector<SClickPlace> places;
    CHud& hud = window.GetHud();
    if (qe::CScene* top = window.GetSceneStack().GetTopScene()) {
        std::vector<qe::CSceneObject*> objects;
        CollectClickable(top->GetObjects(), objects);
        for (qe::CSceneObject* object : objects)
            places.push_back({PointOnObject(window, *object, &random),
                              std::string(object->GetType() == qe::CSceneObject::TypeArea ? "area " : "picture ") +
                                  object->GetPath().GetText(),
                              EPlaceKind::Scene});
    }
    places.push_back({Middle(hud.GetHintButton().GetHitRect()), "hint button", EPlaceKind::Hud});
    if (hud.GetNotepadButton().IsVisible())
        places.push_back({Middle(hud.GetNotepadButton().GetRect()), "notepad button", EPlaceKind::Hud});
    if (hud.GetNotepad().IsOpen()) {
        places.push_back({Middle(hud.GetNotepad().GetCloseRect()), "notepad's close button", EPlaceKind::Hud});
        for (int i = 0; i < hud.GetNotepad().GetBookmarkCount(); ++i)
            places.push_back({Middle(hud.GetNotepad().GetBookmarkRect(i)), "notepad's bookmark " + std::to_string(i), EPlaceKind::Hud});
    }
    // The point (512, 760) near the bottom edge; the final true sets NeedsInventory, telling the
    // caller to choose again from InventoryPlaces.
    places.push_back({CPoint(kScreenWidth / 2, kScreenHeight - 8), "inventory", EPlaceKind::Hud, true});
    CSceneStack& stack = window.GetSceneStack();
    if (stack.HasMiniscene())
        places.push_back({Middle(stack.GetTopMiniscene().GetCloseRect()), "close-up's close button", EPlaceKind::Hud});
    // Offered as soon as the puzzle has a skip time, whether or not the button has finished
    // charging.
    if (CMinigame* puzzle = OpenPuzzle(window); puzzle && puzzle->HasSkipTime())
        places.push_back({Middle(puzzle->GetSkipPanel().GetButtonRect()), "Skip", EPlaceKind::Hud});
    if (hud.GetTakeItemPopup().IsOpen())
        places.push_back({CPoint(kScreenWidth / 2, kScreenHeight / 2), "take-item card", EPlaceKind::Hud});
    // Anywhere at all.
    places.push_back({CPoint(static_cast<int>(random() % kScreenWidth), static_cast<int>(random() % kScreenHeight)),
                      "anywhere", EPlaceKind::Anywhere});
    return places;
}

} // namespace game::test
