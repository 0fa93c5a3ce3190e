// fuzz-links: kt_gui kt_core
// Loads arbitrary bytes as a GUI description beside a fixed template file, builds the
// window "w" from it, lays it out, resizes it and sends it pointer events and keys.
#include "core/settings/SettingsGroup.h"
#include "gui/layout/LayoutBox.h"
#include "gui/tree/Widget.h"
#include "gui/layout/WidgetFactory.h"
#include "gui/layout/WidgetTemplate.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace kt;

class CFuzzWidget : public gui::CWidget {
public:
    CFuzzWidget() : CWidget("", 0, gui::EventMouseDown | gui::EventMouseMove | gui::EventKeyDown) {}
    core::CVector2 GetPreferredSize() const override { return {17.0f, 9.0f}; }
    bool OnMouseDown(const core::CPoint& p, int button, int modifiers, bool pass) override
    {
        // Presses close widgets, so the next update drops them from the tree and layout.
        if (!pass && (p.X & 1))
            GetParent()->DetachChild(this);
        return CWidget::OnMouseDown(p, button, modifiers, pass);
    }
};

class CFuzzWindow : public gui::CBaseWidget {
public:
    core::CVector2 GetGlobalPosition(bool includeWindows) const override { return {}; }
};

const char kTemplates[] = "<?xml version=\"1.0\"?><GUITemplates><fuzz_template id=\"a\" color=\"#1 2 3\"/>"
                          "</GUITemplates>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = gui::CWidgetFactory::Instance().Register(
        "fuzz_widget", []() -> gui::CWidget* { return new CFuzzWidget(); });
    (void)registered;

    core::CSettingsGroupPtr root(new core::CSettingsGroup());
    root->ParseXml(kTemplates, static_cast<uint32_t>(std::strlen(kTemplates)));
    root->ParseXml(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));

    boost::intrusive_ptr<CFuzzWindow> window(new CFuzzWindow());
    if (!gui::LoadWindowDescription(*window, *root, "w"))
        return 0;
    const core::CPoint points[] = {{0, 0}, {5, 5}, {33, 17}, {-4, 100}, {1000, 3}};
    for (const core::CPoint& p : points) {
        window->OnMouseDown(p, 0, 0, false);
        window->OnMouseDown(p, 0, 0, true);
        window->OnMouseMove(p, 0, true);
    }
    window->OnKeyDown(65, 0, 0, false);
    window->UpdateTree();
    window->SetSize(window->GetSize().X * 2.0f + 1.0f, 0.0f);
    window->UpdateLayout();
    window->UpdateLayoutPositions();
    if (window->GetLayoutBox())
        window->GetLayoutBox()->ComputePreferredSize();
    window->RemoveAllChildren();
    return 0;
}
