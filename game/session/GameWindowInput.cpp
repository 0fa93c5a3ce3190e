// The game window's parts as the pointer routing sees them.
#include "game/session/GameWindow.h"
#include "game/session/SaveCheck.h"

#include "game/session/InputRouting.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/AreaObject.h"
#include "qe/world/Scene.h"

namespace game {

using kt::core::CPoint;

// Carries pointer input from the window to its parts. The window's press, release, double-click
// and move handlers each wrap the window in a short-lived CRoutes and pass it to a routing
// function, which sees the game only through this interface: it asks for state and offers the
// point to one part at a time. The objects keep nothing between events, so whatever lasts lives in
// the window's parts. While a tutorial names a focus area, hovering is limited to that area
// through HoverPoint.
class CGameWindow::CRoutes final : public IRouteTargets {
public:
    explicit CRoutes(CGameWindow& window) : m_Window(window) {}

    bool IsTransitionRunning() const override { return m_Window.IsTransitionRunning(); }
    bool IsCutsceneMode() const override { return m_Window.m_CutsceneMode; }
    bool IsLevelComplete() const override { return m_Window.IsLevelComplete(); }
    void HideLine() override { m_Window.m_Hud.GetReplicaWindow().Hide(); }
    bool IsScriptBusy() const override { return m_Window.IsScriptBusy(); }
    bool IsCutscenePlaying() const override { return m_Window.m_Cutscenes.IsPlaying(); }
    const char* GetTutorialArea() const override { return m_Window.m_Hud.GetTutorialArea(); }
    // Only the notepad mode counts as holding the pointer; in other HUD modes this is false.
    bool IsPointerHeldByHud() const override { return m_Window.m_Hud.GetMode() == CHud::ModeNotepad; }

    bool ChildrenMouseDown(const CPoint& point, int button, int modifiers, bool pass) override
    {
        // The base class is named on purpose: a plain OnMouseDown call is virtual and would come
        // back to the window's own handler, which routes again without end. The same holds for the
        // three calls below.
        return m_Window.kt::gui::CBaseWindow::OnMouseDown(point, button, modifiers, pass);
    }
    bool ChildrenMouseUp(const CPoint& point, int button, int modifiers, bool pass) override
    {
        return m_Window.kt::gui::CBaseWindow::OnMouseUp(point, button, modifiers, pass);
    }
    bool ChildrenDoubleClick(const CPoint& point, int modifiers, bool pass) override
    {
        return m_Window.kt::gui::CBaseWindow::OnDoubleClick(point, modifiers, pass);
    }
    bool ChildrenMouseMove(const CPoint& point, int modifiers, bool pass) override
    {
        return m_Window.kt::gui::CBaseWindow::OnMouseMove(point, modifiers, pass);
    }
    bool CutsceneMouseDown(const CPoint& point) override { return m_Window.m_Cutscenes.OnClick(point); }
    bool CutsceneMouseMove(const CPoint& point) override { return m_Window.m_Cutscenes.OnPointerMove(point); }
    bool HudMouseDown(const CPoint& point) override { return m_Window.m_Hud.OnMouseDown(point); }
    bool HudMouseMove(const CPoint& point) override { return m_Window.m_Hud.OnMouseMove(point); }
    bool MenuButtonMouseMove(const CPoint& point) override { return m_Window.m_Hud.OnMenuButtonMouseMove(point); }
    bool HostMouseDown(const CPoint& point) override { return m_Window.m_Host.OnMouseDown(point); }
    bool HostMouseUp(const CPoint& point) override { return m_Window.m_Host.OnMouseUp(point); }
    bool HostMouseMove(const CPoint& point) override { return m_Window.m_Host.OnMouseMove(point); }

    bool FocusAreaTakes(const char* areaName, const CPoint& point) override
    {
        return m_Window.FocusAreaTakes(areaName, point);
    }
    bool SceneClick(const CPoint& point) override
    {
        // The click gets the real point, while SceneHover gets the one from HoverPoint. The
        // tutorial's limit is not applied here; the routing can ask for it through FocusAreaTakes.
        return m_Window.m_SceneStack.OnClick(point, m_Window.HeldItemName());
    }
    bool SceneHover(const CPoint& point) override
    {
        return m_Window.m_SceneStack.OnHover(m_Window.HoverPoint(point), m_Window.HeldItemName());
    }
    bool IsOnCloseupCloseButton(const CPoint& point) override { return m_Window.m_SceneStack.IsOnCloseButton(point); }
    bool CloseupCloseClick(const CPoint& point) override { return m_Window.m_SceneStack.CloseByButton(point); }
    void UpdateCursorAndHighlights(const CPoint& point) override
    {
        // The cursor call gets the view and no point, so the hover has to have reached the scene
        // stack beforehand, as in RefreshHover.
        m_Window.m_Cursors.UpdateCursor(m_Window.m_SceneStack.GetTopView());
        m_Window.m_SceneStack.UpdateHighlight(m_Window.HoverPoint(point));
    }
    void ReleaseHeldItem() override { m_Window.m_Hud.GetCursorItem().Release(); }
    void RefreshHover() override { m_Window.RefreshHover(); }

private:
    CGameWindow& m_Window;
};

// Area points are scene points: the click goes through the view that shows the area.
bool CGameWindow::FocusAreaTakes(const char* areaName, const CPoint& point)
{
    qe::CScene* scene = m_SceneStack.GetTopScene();
    qe::CAreaObject* area = nullptr;
    // The order matters: area is set only once TryGetArea has found the name. Without a top scene,
    // or with a name that scene lacks, no point is taken.
    return scene && scene->TryGetArea(areaName, area) && m_SceneStack.HitsArea(*area, point);
}

CPoint CGameWindow::HoverPoint(const CPoint& point)
{
    // Far off any scene: nothing lies there.
    static constexpr int kNowhere = -1000000;
    const char* area = m_Hud.GetTutorialArea();
    // The condition groups as (no area, or the area takes the point). With no tutorial area, (400,
    // 300) comes back unchanged; with one that does not cover it, the result is (-1000000,
    // -1000000). An area missing from the top scene therefore turns hovering off everywhere in it.
    return !area || FocusAreaTakes(area, point) ? point : CPoint(kNowhere, kNowhere);
}

// Never null: an empty hand gives an empty string, which the scene stack receives as the item's
// name.
const char* CGameWindow::HeldItemName()
{
    const char* name = m_Hud.GetCursorItem().GetItemName();
    return name ? name : "";
}

bool CGameWindow::OnMouseDown(const CPoint& point, int button, int modifiers, bool pass)
{
    NoteMinigameStarts(*this);
    CRoutes routes(*this);
    const bool taken = RouteMouseDown(routes, point, button, modifiers, pass);
    // Runs once the press has had its effect; the routing's answer is already held in taken, so
    // the check cannot change what is returned.
    CheckSave(*this, "press", point);
    return taken;
}

bool CGameWindow::OnDoubleClick(const CPoint& point, int modifiers, bool pass)
{
    CRoutes routes(*this);
    return RouteDoubleClick(routes, point, modifiers, pass);
}

bool CGameWindow::OnMouseUp(const CPoint& point, int button, int modifiers, bool pass)
{
    CRoutes routes(*this);
    const bool taken = RouteMouseUp(routes, point, button, modifiers, pass);
    CheckSave(*this, "release", point);
    return taken;
}

bool CGameWindow::OnMouseMove(const CPoint& point, int modifiers, bool pass)
{
    // Before a hover lights anything in a puzzle just opened.
    NoteMinigameStarts(*this);
    CRoutes routes(*this);
    return RouteMouseMove(routes, point, modifiers, pass);
}

// Repeats the hover without a mouse event, for when what lies under a resting pointer may have
// changed. It goes straight to the scene stack, so neither the HUD nor a cutscene is offered the
// point. OnHover comes first so that the cursor is chosen from the fresh result.
void CGameWindow::RefreshHover()
{
    const CPoint mouse = HoverPoint(kt::gui::CCursorManager::Instance().GetMousePosition());
    m_SceneStack.OnHover(mouse, HeldItemName());
    m_Cursors.UpdateCursor(m_SceneStack.GetTopView());
}

} // namespace game
