/*
 * Builds one of two descriptions that hold all four buttons, then hides those the type does not
 * use. The setters fill in texts and callbacks before the dialog is shown; OnShow lays it out,
 * places the buttons and centres it. Button presses and keys both end in Answer, which runs the
 * matching callback and then flags the dialog closed.
 */
#include "game/frontend/GenericDialog.h"

#include "core/diag/Log.h"
#include "game/frontend/FrontendWindow.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/tree/WidgetEvent.h"

namespace game {

using namespace kt;

namespace {

// In the order of EButton, since m_Buttons is filled by this index and read by those names. The
// unused table in the constructor follows the same order.
constexpr const char* kButtonIds[4] = {"ok_button", "cancel_button", "yes_button", "no_button"};

} // namespace

CGenericDialogPtr CGenericDialog::Create(int type)
{
    return CGenericDialogPtr(new CGenericDialog(type, "generic_dialog_without_title"));
}

CGenericDialogPtr CGenericDialog::CreateWithTitle(int type)
{
    return CGenericDialogPtr(new CGenericDialog(type, "generic_dialog_with_title"));
}

CGenericDialog::CGenericDialog(int type, const char* description) : m_Type(type)
{
    BuildFromDescription(*this, description);
    for (int i = 0; i < 4; ++i) {
        m_Buttons[i] = FindChild(kButtonIds[i], false);
        if (!m_Buttons[i])
            core::CLog::Instance().Print("game", core::LogWarning,
                                         "window \"%s\" has no \"%s\": the dialog is laid out without it", description,
                                         kButtonIds[i]);
    }
    m_Title = FindWidget<gui::CLabelWidget>(*this, "title_label");
    m_Message = FindWidget<gui::CLabelWidget>(*this, "message_label");
    // Order OK, Cancel, Yes, No. TypeOk gives {false, true, true, true} and keeps OK alone;
    // TypeOkCancel gives {false, false, true, true}; TypeYesNo gives {true, true, false, false}.
    const bool unused[4] = {type == TypeYesNo, type != TypeOkCancel, type != TypeYesNo, type != TypeYesNo};
    for (int i = 0; i < 4; ++i) {
        if (unused[i] && m_Buttons[i])
            m_Buttons[i]->AddFlags(gui::WidgetHidden | gui::WidgetClosed);
    }
}

CGenericDialog& CGenericDialog::SetMessage(int textId)
{
    // A description without this label drops the text silently; the same holds for the title,
    // which the description without a title may lack.
    if (m_Message)
        m_Message->SetText(StringText(textId));
    return *this;
}

CGenericDialog& CGenericDialog::SetTitle(int textId)
{
    if (m_Title)
        m_Title->SetText(StringText(textId));
    return *this;
}

CGenericDialog& CGenericDialog::SetPositiveCallback(Callback callback)
{
    m_Positive = std::move(callback);
    return *this;
}

CGenericDialog& CGenericDialog::SetNegativeCallback(Callback callback)
{
    m_Negative = std::move(callback);
    return *this;
}

CGenericDialog& CGenericDialog::SetUserData(uint32_t userData)
{
    m_UserData = userData;
    return *this;
}

// Showing the dialog again keeps the same places: Yes and No are put back with the gap just
// measured between them, and the other types do not move them at all.
void CGenericDialog::PlaceButtons()
{
    gui::CWidget* yes = m_Buttons[ButtonYes].get();
    gui::CWidget* no = m_Buttons[ButtonNo].get();
    const float width = GetSize().X;
    if (m_Type == TypeOk) {
        if (gui::CWidget* ok = m_Buttons[ButtonOk].get()) {
            // A lone OK sits 20 above the row of Yes; without a Yes button it keeps its own height
            // and is only centred.
            const float y = yes ? yes->GetPosition().Y - 20.0f : ok->GetPosition().Y;
            ok->SetPosition((width - ok->GetSize().X) / 2.0f, y);
        }
        return;
    }
    // A button the type does not use measures zero: for OK and Cancel the gap is then
    // the distance between the left edges of Yes and No.
    const float gap = yes && no ? no->GetPosition().X - (yes->GetPosition().X + yes->GetSize().X) : 0.0f;
    // The pair is set around the middle, half the gap to each side. In a dialog 400 wide with a
    // gap of 20, a first button 100 wide goes to 200 - 100 - 10 = 90 and ends at 190, and the
    // second starts at 210.
    gui::CWidget* first = m_Buttons[m_Type == TypeOkCancel ? ButtonOk : ButtonYes].get();
    gui::CWidget* second = m_Buttons[m_Type == TypeOkCancel ? ButtonCancel : ButtonNo].get();
    if (first)
        first->SetPosition(width / 2.0f - first->GetSize().X - gap / 2.0f,
                           yes ? yes->GetPosition().Y : first->GetPosition().Y);
    if (second)
        second->SetPosition(width / 2.0f + gap / 2.0f, yes ? yes->GetPosition().Y : second->GetPosition().Y);
}

void CGenericDialog::OnShow()
{
    // Comes first because the two steps after it read sizes and positions of the buttons and of
    // the dialog.
    UpdateLayout();
    PlaceButtons();
    CentreOnScreen(*this);
    CWindow::OnShow();
}

void CGenericDialog::Answer(bool positive)
{
    // The callback may close the owner, which lets go of this dialog.
    const CGenericDialogPtr self(this);
    // A reference into this object, valid during the call because self holds the dialog. With no
    // callback set the answer just closes it.
    const Callback& callback = positive ? m_Positive : m_Negative;
    if (callback)
        callback(*this, m_UserData);
    AddFlags(gui::WidgetDisabled | gui::WidgetClosed);
}

void CGenericDialog::OnEvent(const char* name, gui::CWidget* sender)
{
    if (!gui::IsEvent(name, "pressed"))
        return;
    if (IsSender(sender, "ok_button") || IsSender(sender, "yes_button")) {
        Answer(true);
    } else if (IsSender(sender, "cancel_button") || IsSender(sender, "no_button")) {
        Answer(false);
    } else {
        // A press from any other widget closes the dialog without calling either callback.
        AddFlags(gui::WidgetDisabled | gui::WidgetClosed);
    }
}

bool CGenericDialog::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    // A message with OK alone has no other answer to give.
    return AnswerKey(*this, key, modifiers, pass, [this] { Answer(true); }, [this] { Answer(m_Type == TypeOk); }) ||
           CWindow::OnKeyDown(key, modifiers, keyData, pass);
}

// Both callbacks hold their own copy of answer, which must not be empty: they call it unchecked,
// and an empty std::function throws.
gui::CBaseWindowPtr MakeYesNoQuestion(int textId, std::function<void(bool yes)> answer)
{
    CGenericDialogPtr dialog = CGenericDialog::Create(CGenericDialog::TypeYesNo);
    dialog->SetMessage(textId)
        .SetPositiveCallback([answer](CGenericDialog&, uint32_t) { answer(true); })
        .SetNegativeCallback([answer](CGenericDialog&, uint32_t) { answer(false); });
    return gui::CBaseWindowPtr(dialog);
}

} // namespace game
