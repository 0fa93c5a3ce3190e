#include "game/frontend/CorruptProfileDlg.h"

#include "game/frontend/FrontendWindow.h"
#include "gui/tree/WidgetEvent.h"

namespace game {

using namespace kt;

boost::intrusive_ptr<CCCorruptProfileDlg> CCCorruptProfileDlg::Create()
{
    return boost::intrusive_ptr<CCCorruptProfileDlg>(new CCCorruptProfileDlg());
}

CCCorruptProfileDlg::CCCorruptProfileDlg()
{
    BuildFromDescription(*this, "corrupt_dlg");
}

void CCCorruptProfileDlg::OnEvent(const char* name, gui::CWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (gui::IsEvent(name, "pressed") && IsSender(sender, "ok_button")) {
        const boost::intrusive_ptr<CCCorruptProfileDlg> self(this);
        RaiseOnParent(*this, "corrupt_dlg_ok");
        CloseWindow(*this);
    }
}

} // namespace game
