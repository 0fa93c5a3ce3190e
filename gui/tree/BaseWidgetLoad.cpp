/*
 * Reads a widget's own keys and its layout box from settings, and hands later layout requests to
 * that box.
 */
#include "gui/tree/BaseWidget.h"

#include "core/settings/SettingsGroup.h"
#include "gui/layout/LayoutBox.h"

#include <boost/make_shared.hpp>

namespace kt::gui {

void CBaseWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsRefCountedConstString& id = instance.GetValue("id");
    // An instance with an empty id keeps the one the widget already has.
    if (id.GetText()[0] != '\0')
        m_Id = core::CInternedName(core::CNameString88(id.GetText()));
    instance.Read("x", m_Position.X);
    instance.Read("y", m_Position.Y);
    instance.ReadColor("color", m_Color);

    // The box is the widget's before it loads, so sizes set while loading reach it.
    m_LayoutBox = boost::make_shared<CLayoutBox>(this);
    // A second owner keeps this box alive through its own load even if m_LayoutBox is replaced
    // meanwhile.
    const CLayoutBoxPtr box = m_LayoutBox;
    box->Load(instance, templates, *this);

    std::u16string toolTip;
    instance.ReadWString("tool_tip_text", toolTip);
    if (!toolTip.empty())
        AddToolTip(toolTip);
}

void CBaseWidget::UpdateLayout()
{
    if (m_LayoutBox)
        m_LayoutBox->Relayout();
}

void CBaseWidget::UpdateLayoutPositions()
{
    if (m_LayoutBox)
        m_LayoutBox->Place(0.0f, 0.0f, true);
}

} // namespace kt::gui
