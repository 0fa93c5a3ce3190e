/*
 * Hides a label when the window loads, then reacts to button presses: one button shows the label
 * again, the other asks the application to quit.
 */
#include "game/DemoWindow.h"

#include "app/Application.h"
#include "gui/Widget.h"
#include "gui/WidgetEvent.h"

#include <cstring>

namespace game {

using namespace kt;

namespace {

bool Is(const gui::CWidget* widget, const char* id)
{
    return widget && std::strcmp(widget->GetId().GetText(), id) == 0;
}

} // namespace

void CDemoWindow::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    // The label is looked up only after the base class has loaded; a window without one is left as
    // it is.
    CWindow::Load(instance, templates);
    if (const gui::CWidgetPtr label = FindChild("shown_label", true))
        label->AddFlags(gui::WidgetHidden);
}

void CDemoWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (!gui::IsEvent(name, "pressed"))
        return;
    // A null sender matches neither button, because Is answers false for it.
    if (Is(sender, "show_button")) {
        if (const gui::CWidgetPtr label = FindChild("shown_label", true))
            label->ClearFlags(gui::WidgetHidden);
    } else if (Is(sender, "close_button")) {
        if (core::CApplication* application = core::GetApplication())
            application->Quit();
    }
}

} // namespace game
