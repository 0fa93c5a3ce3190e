/*
 * Fills a layout box from its settings element: first the box's own keys, then its child elements
 * in document order. Nested box elements become child boxes, loaded by the same code. Elements of
 * a registered widget kind become widgets, which all go to the one owner however deep the box
 * lies, while the boxes' own lists take just the widgets' layout boxes. Elements of other names
 * are skipped without a word.
 */
#include "gui/layout/LayoutBox.h"

#include "core/settings/SettingsGroup.h"
#include "gui/tree/Widget.h"
#include "gui/layout/WidgetFactory.h"

#include <boost/make_shared.hpp>

#include <cstring>

namespace kt::gui {

void CLayoutBox::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates, CBaseWidget& owner)
{
    ReadKeys(instance);
    LoadChildren(instance, templates, owner);
}

void CLayoutBox::ReadKeys(const core::CSettingsGroup& instance)
{
    float width = 0.0f;
    float height = 0.0f;
    instance.Read("width", width);
    instance.Read("height", height);
    SetMinSize(width, height);
    instance.Read("abs_pos", m_Absolute);

    // A value other than the two words leaves m_Horizontal alone, so the direction LoadChildren
    // took from the element's name stays: an hbox turns vertical only if orient says so.
    const core::CSettingsRefCountedConstString& orient = instance.GetValue("orient");
    if (orient == "horizontal")
        m_Horizontal = true;
    else if (orient == "vertical")
        m_Horizontal = false;

    instance.Read("flex", m_Flex);

    const core::CSettingsRefCountedConstString& align = instance.GetValue("align");
    if (align == "stretch")
        m_Align = AlignStretch;
    else if (align == "start")
        m_Align = AlignStart;
    else if (align == "center")
        m_Align = AlignCenter;
    else if (align == "end")
        m_Align = AlignEnd;

    const core::CSettingsRefCountedConstString& pack = instance.GetValue("pack");
    if (pack == "start")
        m_Pack = PackStart;
    else if (pack == "center")
        m_Pack = PackCenter;
    else if (pack == "end")
        m_Pack = PackEnd;

    if (const core::CSettingsGroupPtr insets = instance.FindNamedChild("insets")) {
        SetInsets(insets->GetFloat("left"), insets->GetFloat("right"), insets->GetFloat("top"),
                  insets->GetFloat("bottom"));
    }
}

void CLayoutBox::LoadChildren(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates,
                              CBaseWidget& owner)
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    for (core::CSettingsGroupPtr element = instance.FindFirstChild(); element; element = element->FindNextSibling()) {
        const char* name = element->GetName().GetText();
        if (std::strcmp(name, "vbox") == 0 || std::strcmp(name, "hbox") == 0 || std::strcmp(name, "spacer") == 0) {
            const CLayoutBoxPtr box = boost::make_shared<CLayoutBox>(nullptr);
            // Has to come before Load, whose orient key may override it; vbox and spacer both
            // start vertical.
            box->SetHorizontal(std::strcmp(name, "hbox") == 0);
            box->Load(*element, templates, owner);
            m_Children.push_back(box);
        } else if (factory.IsRegistered(name)) {
            const CWidgetPtr widget(factory.Create(name));
            if (!widget)
                continue;
            widget->Load(*element, templates);
            // Asked for after Load, which builds the widget's layout box. A widget without one
            // still joins the owner but takes no room here.
            if (widget->GetLayoutBox())
                m_Children.push_back(widget->GetLayoutBox());
            owner.AddChild(widget);
        }
    }
}

} // namespace kt::gui
