// fuzz-links: kt_gui kt_core
// Loads arbitrary bytes as the GUI templates beside a fixed GUI description whose window
// "w" names the window template "a" (and a modal "m" naming "b"), then shows, sizes,
// drags and updates the windows and their tool tips.
#include "core/settings/SettingsGroup.h"
#include "gui/desktop/Window.h"
#include "gui/layout/WidgetTemplate.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace kt;

const char kGui[] = "<?xml version=\"1.0\"?><GUI>"
                    "<window id=\"w\" window_template=\"a\" width=\"300\" height=\"200\"/>"
                    "<window id=\"m\" window_template=\"b\" x=\"20\" y=\"30\"/></GUI>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core::CSettingsGroupPtr root(new core::CSettingsGroup());
    root->ParseXml(kGui, static_cast<uint32_t>(std::strlen(kGui)));
    root->ParseXml(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));

    gui::CWindowPtr window(new gui::CWindow());
    gui::CWindowPtr modal(new gui::CWindow());
    if (!gui::LoadWindowDescription(*window, *root, "w") || !gui::LoadWindowDescription(*modal, *root, "m"))
        return 0;
    window->OnShow();
    window->ShowModal(modal);
    const core::CPoint points[] = {{0, 0}, {25, 35}, {-4, 100}, {5000, -3000}, {40, 60}};
    for (const core::CPoint& p : points) {
        window->OnMouseDown(p, 0, 0, false);
        window->OnMouseDown(p, 0, 0, true);
        window->OnMouseMove(p, 0, false);
        window->OnMouseMove(p, 0, true);
        window->OnMouseUp(p, 0, 0, false);
        modal->ShowToolTip(p, u"tip");
    }
    window->OnKeyDown(65, 0, 0, false);
    modal->SetSize(modal->GetSize().X * 3.0f + 7.0f, modal->GetSize().Y + 1.0f);
    window->UpdateTree();
    modal->HideToolTip();
    window->CloseModal();
    window->OnHide();
    return 0;
}
