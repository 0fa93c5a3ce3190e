#pragma once
#include "gui/tree/BaseWidget.h"
#include "gui/tree/Widget.h"

#include <functional>
#include <string>

namespace kt::gui {
class CBaseWindow;
}

namespace game {

// What every front-end window does alike: it is built from its window description in
// the settings group "GUI" with the templates of "GUITemplates", finds its widgets by id
// among its direct children, centres itself on the logical screen, reports to the
// window below it by raising events there, and closes by its closed flag.

// False (logged) when the description has no such window; the window then stays empty.
bool BuildFromDescription(kt::gui::CBaseWidget& window, const char* id);

// A direct child of that id and kind; null when there is none or it is another kind.
template <class TWidget>
TWidget* FindWidget(kt::gui::CBaseWidget& window, const char* id)
{
    return dynamic_cast<TWidget*>(window.FindChild(id, false).get());
}

bool IsSender(const kt::gui::CWidget* sender, const char* id);

// x := (screen width - width) / 2 - origin x, y likewise.
void CentreOnScreen(kt::gui::CBaseWidget& window, const kt::core::CVector2& origin);
// Centred with the owner's position on the screen as the origin.
void CentreOnScreen(kt::gui::CBaseWidget& window);

// The event on the window below (the owner of a modal window), without a sender.
void RaiseOnParent(kt::gui::CBaseWidget& window, const char* event);
// The owner drops it at its next update.
void CloseWindow(kt::gui::CBaseWidget& window);

// A question's keys, as the platform's boxes take them: Return answers as its default
// button does, Escape as its safe one; not while another window lies over it, and not as
// part of a chord (Alt+Enter is the screen mode's). True when the key answered.
bool AnswerKey(const kt::gui::CBaseWindow& window, int key, int modifiers, bool pass,
               const std::function<void()>& onReturn, const std::function<void()>& onEscape);

// Text of the string table; empty for an id it lacks.
std::u16string StringText(int id);

} // namespace game
