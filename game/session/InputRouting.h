#pragma once
#include "core/math/Vector2.h"

namespace game {

// What the pointer routing of the play screen reads and offers events to. Each
// receiver answers true when it takes the event.
class IRouteTargets {
public:
    virtual bool IsTransitionRunning() const = 0;
    virtual bool IsCutsceneMode() const = 0;
    virtual bool IsLevelComplete() const = 0;
    // Hides the hero's line.
    virtual void HideLine() = 0;
    virtual bool IsScriptBusy() const = 0;
    virtual bool IsCutscenePlaying() const = 0;
    // The area a tutorial restricts scene clicks to; null when none.
    virtual const char* GetTutorialArea() const = 0;
    // The HUD takes every move (its notepad is open over the play screen).
    virtual bool IsPointerHeldByHud() const = 0;

    // The window's own routing: its modal child alone, else its child widgets.
    virtual bool ChildrenMouseDown(const kt::core::CPoint& point, int button, int modifiers, bool pass) = 0;
    virtual bool ChildrenMouseUp(const kt::core::CPoint& point, int button, int modifiers, bool pass) = 0;
    virtual bool ChildrenDoubleClick(const kt::core::CPoint& point, int modifiers, bool pass) = 0;
    virtual bool ChildrenMouseMove(const kt::core::CPoint& point, int modifiers, bool pass) = 0;
    virtual bool CutsceneMouseDown(const kt::core::CPoint& point) = 0;
    virtual bool CutsceneMouseMove(const kt::core::CPoint& point) = 0;
    virtual bool HudMouseDown(const kt::core::CPoint& point) = 0;
    virtual bool HudMouseMove(const kt::core::CPoint& point) = 0;
    // The HUD's menu button alone, which lies over everything else.
    virtual bool MenuButtonMouseMove(const kt::core::CPoint& point) = 0;
    virtual bool HostMouseDown(const kt::core::CPoint& point) = 0;
    virtual bool HostMouseUp(const kt::core::CPoint& point) = 0;
    virtual bool HostMouseMove(const kt::core::CPoint& point) = 0;
    // The tutorial's focus area of the top scene lies under the point.
    virtual bool FocusAreaTakes(const char* areaName, const kt::core::CPoint& point) = 0;
    // The scene stack's click and hover, with the held item's name.
    virtual bool SceneClick(const kt::core::CPoint& point) = 0;
    virtual bool SceneHover(const kt::core::CPoint& point) = 0;
    // The top close-up's close button lies under the point.
    virtual bool IsOnCloseupCloseButton(const kt::core::CPoint& point) = 0;
    // The top close-up closes by its close button at the point.
    virtual bool CloseupCloseClick(const kt::core::CPoint& point) = 0;
    // The cursor for the top view and the highlights at the point.
    virtual void UpdateCursorAndHighlights(const kt::core::CPoint& point) = 0;
    virtual void ReleaseHeldItem() = 0;
    // The hover test again at the pointer's last position.
    virtual void RefreshHover() = 0;

protected:
    ~IRouteTargets() = default;
};

// The order in which the play screen offers pointer input to its parts: the child
// widgets, the cutscene, the HUD, the mini-games, then the scene; a close-up's close
// button and the menu button come before the mini-games they lie over, so that a
// puzzle taking every click and move still lets the player out. Only the left button
// gets past the child widgets; nothing reaches the scene while the scripts are busy or
// a transition runs; a click that nothing takes lets the held item go. A HUD click that
// shuts what held every move hands the pointer back as a move where it stands.
bool RouteMouseDown(IRouteTargets& targets, const kt::core::CPoint& point, int button, int modifiers, bool pass);
bool RouteMouseUp(IRouteTargets& targets, const kt::core::CPoint& point, int button, int modifiers, bool pass);
// A double click is one more left click.
bool RouteDoubleClick(IRouteTargets& targets, const kt::core::CPoint& point, int modifiers, bool pass);
bool RouteMouseMove(IRouteTargets& targets, const kt::core::CPoint& point, int modifiers, bool pass);

} // namespace game
