/*
 * Decides which part of the play screen gets a pointer event: the receivers are asked in turn and
 * a true answer ends the search. Nothing is stored here; the state comes from the IRouteTargets
 * passed in, and some of it is asked again after a call that may have changed it. Presses and
 * double clicks that the child widgets leave go on to RouteClick, and its HUD step may call
 * RouteMouseMove to replay the click's position as a move.
 */
#include "game/session/InputRouting.h"

namespace game {

using kt::core::CPoint;

namespace {

constexpr int kLeftButton = 0;

// The notepad shut by the click: what it covered takes the pointer at once (a puzzle's
// hover mark, the cursor), not only at the next move.
bool HudClick(IRouteTargets& targets, const CPoint& point)
{
    // Read before the click, because HudMouseDown may itself end the hold; only a change from held
    // to free sends the extra move.
    const bool held = targets.IsPointerHeldByHud();
    if (!targets.HudMouseDown(point))
        return false;
    if (held && !targets.IsPointerHeldByHud())
        RouteMouseMove(targets, point, 0, false);
    return true;
}

bool RouteClick(IRouteTargets& targets, const CPoint& point)
{
    // A completed level may wait for its last line: the click reads it.
    if (targets.IsLevelComplete())
        targets.HideLine();
    // The click counts as taken even though nothing handled it, so neither the HUD nor the scene
    // sees it.
    if (targets.IsCutsceneMode() || targets.IsLevelComplete())
        return true;
    if (!targets.IsScriptBusy()) {
        if (HudClick(targets, point))
            return true;
        if (const char* area = targets.GetTutorialArea()) {
            // While a tutorial names an area, clicks elsewhere reach only the HUD.
            if (targets.FocusAreaTakes(area, point) && targets.SceneClick(point)) {
                // With a tutorial area the scene goes first and the host hears of the press only
                // afterwards; its answer is ignored, as the click is already taken.
                targets.HostMouseDown(point);
                // Asked again because the click may have set a script going; the hover is then
                // left alone.
                if (!targets.IsScriptBusy())
                    targets.RefreshHover();
                return true;
            }
        } else {
            if (targets.CloseupCloseClick(point)) {
                if (!targets.IsScriptBusy())
                    targets.RefreshHover();
                return true;
            }
            if (targets.HostMouseDown(point))
                return true;
            if (targets.SceneClick(point)) {
                if (!targets.IsScriptBusy())
                    targets.RefreshHover();
                return true;
            }
            // Comes before the HUD's second look, so that look runs with the item already let go.
            targets.ReleaseHeldItem();
        }
    }
    // The HUD's second look: its only one while the scripts are busy.
    if (HudClick(targets, point))
        return true;
    // A call above may have started a transition, in which case the item stays held. Clicks that
    // missed the tutorial area or came while scripts were busy skipped the earlier release and get
    // theirs here.
    if (!targets.IsTransitionRunning())
        targets.ReleaseHeldItem();
    return false;
}

} // namespace

bool RouteMouseDown(IRouteTargets& targets, const CPoint& point, int button, int modifiers, bool pass)
{
    // Asked before the transition test, unlike in the other three routes, so a press reaches the
    // child widgets even while a transition runs.
    if (targets.ChildrenMouseDown(point, button, modifiers, pass))
        return true;
    if (targets.IsTransitionRunning() || pass || button != kLeftButton)
        return false;
    if (targets.IsCutscenePlaying() && targets.CutsceneMouseDown(point))
        return true;
    return RouteClick(targets, point);
}

bool RouteDoubleClick(IRouteTargets& targets, const CPoint& point, int modifiers, bool pass)
{
    if (targets.IsTransitionRunning())
        return false;
    if (targets.ChildrenDoubleClick(point, modifiers, pass))
        return true;
    if (pass)
        return false;
    // The cutscene is not offered a double click as it is a press, but RouteClick still swallows
    // it in cutscene mode.
    return RouteClick(targets, point);
}

bool RouteMouseUp(IRouteTargets& targets, const CPoint& point, int button, int modifiers, bool pass)
{
    if (targets.IsTransitionRunning())
        return false;
    if (targets.ChildrenMouseUp(point, button, modifiers, pass))
        return true;
    if (targets.IsCutsceneMode() || targets.IsLevelComplete())
        return true;
    if (targets.IsScriptBusy())
        return false;
    return targets.HostMouseUp(point);
}

bool RouteMouseMove(IRouteTargets& targets, const CPoint& point, int modifiers, bool pass)
{
    if (targets.IsTransitionRunning())
        return false;
    if (targets.ChildrenMouseMove(point, modifiers, pass))
        return true;
    if (pass || targets.IsLevelComplete())
        return false;
    if (targets.IsCutscenePlaying() && targets.CutsceneMouseMove(point))
        return true;
    if (targets.IsCutsceneMode())
        return true;
    if (!targets.IsScriptBusy()) {
        if (targets.MenuButtonMouseMove(point))
            return true;
        // Over the close button the mini-games are passed by, so the move can go on to the HUD and
        // the scene hover.
        const bool onCloseButton = targets.IsOnCloseupCloseButton(point);
        if ((!onCloseButton && targets.HostMouseMove(point)) || targets.HudMouseMove(point))
            return true;
        // The answer is kept until the cursor and highlights are updated, since they must follow
        // the pointer whether or not the scene took the move.
        const bool hovered = targets.SceneHover(point);
        targets.UpdateCursorAndHighlights(point);
        if (hovered)
            return true;
    }
    return targets.HudMouseMove(point);
}

} // namespace game
