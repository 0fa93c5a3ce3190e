/*
 * Shows a window built from a description, writes its label texts to the log when it appears, and
 * on OK notifies the parent before closing.
 */
#include "game/frontend/CorruptProfileDlg.h"

#include "core/diag/MessageBox.h"
#include "core/text/Utf.h"
#include "game/frontend/FrontendWindow.h"
#include "gui/tree/WidgetEvent.h"
#include "gui/widgets/LabelWidget.h"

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

void CCCorruptProfileDlg::OnShow()
{
    // The window's texts are what the player reads.
    std::u16string message;
    // Joins the non-empty labels among the direct children with single spaces: "A", "" and "B"
    // give "A B". Labels nested deeper are not collected.
    for (const gui::CWidgetPtr& child : GetChildren()) {
        if (const auto* label = dynamic_cast<const gui::CLabelWidget*>(child.get()); label && !label->GetText().empty())
            message += (message.empty() ? u"" : u" ") + label->GetText();
    }
    core::LogDrawnBox("Error", core::WideToUtf8(message).c_str());
    CWindow::OnShow();
}

void CCCorruptProfileDlg::OnEvent(const char* name, gui::CWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (gui::IsEvent(name, "pressed") && IsSender(sender, "ok_button")) {
        // Keeps the window alive until this block ends, since the parent's handler or CloseWindow
        // may release the last other reference.
        const boost::intrusive_ptr<CCCorruptProfileDlg> self(this);
        RaiseOnParent(*this, "corrupt_dlg_ok");
        CloseWindow(*this);
    }
}

} // namespace game
