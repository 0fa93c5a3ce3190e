/*
 * Creates a widget that starts hidden, listens for mouse moves and anchors itself to each new
 * parent.
 */
#include "gui/ToolTipHelperWidget.h"

namespace kt::gui {

CToolTipHelperWidget::CToolTipHelperWidget() : CWidget("ToolTipHelperWidget", 0, EventMouseMove)
{
    AddFlags(WidgetHidden);
}

void CToolTipHelperWidget::SetParent(CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    SetAnchors(AnchorAll);
}

} // namespace kt::gui
