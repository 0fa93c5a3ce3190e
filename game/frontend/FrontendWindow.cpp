/*
 * Gives the windows their common steps as free functions without state of their own: building from
 * a description, matching senders, answering keys, centring, reporting to the parent and closing.
 * Missing settings, senders, parents and texts are tolerated, ending in false, no action or an
 * empty string.
 */
#include "game/frontend/FrontendWindow.h"

#include "core/strings/StringTable.h"
#include "gui/desktop/BaseWindow.h"
#include "gui/input/KeyMap.h"
#include "gui/desktop/ScreenRenderer.h"
#include "gui/layout/SettingsRoot.h"
#include "gui/layout/WidgetTemplate.h"

#include <cstring>

namespace game {

using namespace kt;

bool BuildFromDescription(gui::CBaseWidget& window, const char* id)
{
    const core::CSettingsGroup* settings = gui::GetSettingsRoot();
    return settings && gui::LoadWindowDescription(window, *settings, id);
}

bool AnswerKey(const gui::CBaseWindow& window, int key, int modifiers, bool pass,
               const std::function<void()>& onReturn, const std::function<void()>& onEscape)
{
    // On false nothing was called, and the caller passes the key on to its base class.
    if ((key != gui::KeyEnter && key != gui::KeyEscape) || gui::IsChord(modifiers) || pass ||
        window.GetModalWindow())
        return false;
    (key == gui::KeyEnter ? onReturn : onEscape)();
    return true;
}

bool IsSender(const gui::CWidget* sender, const char* id)
{
    return sender && std::strcmp(sender->GetId().GetText(), id) == 0;
}

void CentreOnScreen(gui::CBaseWidget& window, const core::CVector2& origin)
{
    const core::CPoint screen = gui::GetScreenSize();
    const core::CVector2& size = window.GetSize();
    // The position is relative to the origin: on a 1024 x 768 screen a 400 x 300 window with
    // origin (100, 50) goes to (312 - 100, 234 - 50) = (212, 184).
    window.SetPosition((static_cast<float>(screen.X) - size.X) / 2.0f - origin.X,
                       (static_cast<float>(screen.Y) - size.Y) / 2.0f - origin.Y);
}

void CentreOnScreen(gui::CBaseWidget& window)
{
    const gui::CBaseWidget* owner = window.GetParent();
    CentreOnScreen(window, owner ? owner->GetGlobalPosition(true) : core::CVector2());
}

void RaiseOnParent(gui::CBaseWidget& window, const char* event)
{
    if (gui::CBaseWidget* parent = window.GetParent())
        parent->OnEvent(event, nullptr);
}

void CloseWindow(gui::CBaseWidget& window)
{
    window.AddFlags(gui::WidgetClosed);
}

std::u16string StringText(int id)
{
    const char16_t* text = core::CStringTable::Instance().GetString(id);
    // A std::u16string must not be built from a null pointer, so an unknown id is caught here.
    return text ? std::u16string(text) : std::u16string();
}

} // namespace game
