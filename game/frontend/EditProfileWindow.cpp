/*
 * Edits one player name and keeps the profile list in step with how the editor is left. For a new
 * player the profile is added before the window exists, marked Pending, and then either confirmed
 * by Accept or removed by Cancel or the destructor. Each text change runs CheckName, which greys
 * OK; Accept repeats the checks itself before it writes the name, saves, tells the parent and
 * closes. m_Profile may be null, and most paths test for it.
 */
#include "game/frontend/EditProfileWindow.h"

#include "app/TellPlayer.h"
#include "core/text/Utf.h"
#include "game/frontend/FrontendWindow.h"
#include "game/frontend/GenericDialog.h"
#include "game/profiles/ProfileManager.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/EditWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/tree/WidgetEvent.h"

#include <algorithm>

namespace game {

using namespace kt;

namespace {

constexpr int kDefaultName = 11;
constexpr int kNameTaken = 15;

} // namespace

// Without a profile manager, or when AddProfile gives null, the window still opens: its field
// starts empty and Accept then closes it without storing a name.
boost::intrusive_ptr<CEditProfileWindow> CEditProfileWindow::CreateNew()
{
    CProfile* profile = nullptr;
    if (CProfileManager* profiles = CProfileManager::Instance()) {
        CProfile named;
        named.Name.Assign(StringText(kDefaultName).c_str());
        profile = profiles->AddProfile(named);
        // Until OK no save of the settings (a switch of the screen mode among them) writes it.
        if (profile)
            profile->Pending = true;
    }
    return boost::intrusive_ptr<CEditProfileWindow>(new CEditProfileWindow(ModeNew, profile));
}

boost::intrusive_ptr<CEditProfileWindow> CEditProfileWindow::CreateForProfile(CProfile* profile)
{
    return boost::intrusive_ptr<CEditProfileWindow>(new CEditProfileWindow(ModeEdit, profile));
}

CEditProfileWindow::CEditProfileWindow(int mode, CProfile* profile) : m_Mode(mode), m_Profile(profile)
{
    BuildFromDescription(*this, "edit_profile");
    m_Edit = FindWidget<gui::CEditWidget>(*this, "edit");
    m_Ok = FindWidget<gui::CButtonWidget>(*this, "ok");
    m_Cancel = FindWidget<gui::CButtonWidget>(*this, "cancel");
    m_Reason = FindWidget<gui::CLabelWidget>(*this, "reason");
    if (m_Edit) {
        m_Edit->SetMaxChars(kMaxNameLength);
        m_Edit->SetText(m_Profile ? std::u16string(m_Profile->Name.GetText()) : std::u16string());
        SetFocusedWidget(m_Edit);
        m_Edit->SetSelection(0, static_cast<int>(m_Edit->GetText().size()));
    }
    // The name offered is checked as a typed one is: a taken "Player" is said at once.
    CheckName();
    UpdateLayout();
    // From here on OnEvent listens. Events raised while the constructor fills the widgets are
    // dropped, which is why it calls CheckName itself.
    m_Built = true;
}

CEditProfileWindow::~CEditProfileWindow()
{
    // A new player left other than through OK does not stay.
    CProfileManager* profiles = CProfileManager::Instance();
    // Neither normal way out removes anything here: Cancel has already cleared m_Profile, and
    // Accept has made the new player current. What remains is a window released without an answer.
    // An edited player is not touched.
    if (m_Mode == ModeNew && m_Profile && profiles && !m_Profile->Free && profiles->GetCurrent() != m_Profile)
        profiles->RemoveProfile(m_Profile);
}

// A typed "$am" becomes "Sam". Names are compared in this form too, so "$am" is refused when
// another player is called "Sam".
std::u16string CEditProfileWindow::StoredName(const std::u16string& text)
{
    std::u16string name = text;
    std::replace(name.begin(), name.end(), u'$', u'S');
    return name;
}

std::u16string CEditProfileWindow::EnteredText() const
{
    return m_Edit ? m_Edit->GetText() : std::u16string();
}

bool CEditProfileWindow::IsNameTaken(const std::u16string& text) const
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (!profiles)
        return false;
    const std::u16string name = StoredName(text);
    for (int i = 0; i < profiles->GetCount(); ++i) {
        const CProfile* other = profiles->GetProfile(i);
        // The edited profile is skipped, so keeping one's own name is allowed. The comparison is
        // exact: "sam" and "Sam" are two names.
        if (other != m_Profile && name == other->Name.GetText())
            return true;
    }
    return false;
}

bool CEditProfileWindow::OnChar(char16_t character, int modifiers, int keyData, bool pass)
{
    // True reports the character as handled, so it does not reach the base class. Only the plain
    // space is stopped; other characters go on.
    if (character == u' ')
        return true;
    return CWindow::OnChar(character, modifiers, keyData, pass);
}

bool CEditProfileWindow::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    // Enter confirms the name as OK does (not while OK is greyed), and Escape is Cancel.
    const auto accept = [this] {
        // A description without an "ok" button still lets Enter through; Accept makes its own
        // checks of the text.
        if (!m_Ok || m_Ok->GetState() != gui::CButtonWidget::StateDisabled)
            Accept();
    };
    return AnswerKey(*this, key, modifiers, pass, accept, [this] { Cancel(); }) ||
           CWindow::OnKeyDown(key, modifiers, keyData, pass);
}

void CEditProfileWindow::OnShow()
{
    CentreOnScreen(*this);
    CWindow::OnShow();
}

// An empty field greys OK without giving a reason; only a taken name puts a text in the label. The
// label is emptied again as soon as the name is free.
void CEditProfileWindow::CheckName()
{
    const std::u16string text = EnteredText();
    const bool taken = IsNameTaken(text);
    if (m_Ok)
        m_Ok->SetDisabled(text.empty() || taken);
    // A greyed OK alone does not say why.
    if (m_Reason)
        m_Reason->SetText(taken ? StringText(kNameTaken) : std::u16string());
}

void CEditProfileWindow::Accept()
{
    const std::u16string text = EnteredText();
    if (text.empty())
        return;
    if (IsNameTaken(text)) {
        CGenericDialogPtr taken = CGenericDialog::Create(CGenericDialog::TypeOk);
        taken->SetMessage(kNameTaken);
        ShowModal(taken);
        return;
    }
    // Keeps this window alive until the end of the method, whatever the parent does when it hears
    // "profiles_modified".
    const boost::intrusive_ptr<CEditProfileWindow> self(this);
    // The order matters: the name is set, Pending cleared and the new player made current before
    // Save, because a pending player is not written. When an existing player is edited the current
    // one stays as it is, and a failed save is not reported here.
    if (m_Profile) {
        m_Profile->Name.Assign(StoredName(text).c_str());
        m_Profile->Pending = false;
        if (CProfileManager* profiles = CProfileManager::Instance()) {
            if (m_Mode == ModeNew)
                profiles->SetCurrent(m_Profile);
            // A new player must learn now, not at their first Play, that nothing of
            // theirs is kept.
            if (!profiles->Save() && m_Mode == ModeNew)
                kt::core::TellPlayer("The player '" + core::WideToUtf8(std::u16string(m_Profile->Name.GetText())) +
                                     "' is made, but nothing of theirs will be kept: the game cannot write into "
                                     "the folder \"" + profiles->GetFolder() + "\".");
        }
    }
    // Raised for new and edited players alike, and also after a failed save, since the name in
    // memory has changed either way.
    RaiseOnParent(*this, "profiles_modified");
    CloseWindow(*this);
}

void CEditProfileWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (!m_Built)
        return;
    if (gui::IsEvent(name, "text_changed")) {
        CheckName();
        return;
    }
    if (!gui::IsEvent(name, "pressed"))
        return;
    if (IsSender(sender, "ok")) {
        Accept();
    } else if (IsSender(sender, "cancel")) {
        Cancel();
    }
}

void CEditProfileWindow::Cancel()
{
    if (m_Mode == ModeNew && m_Profile)
        if (CProfileManager* profiles = CProfileManager::Instance())
            profiles->RemoveProfile(m_Profile);
    // Cleared so that the destructor does not remove the same profile a second time; GetProfile
    // gives null from here on. In edit mode there is nothing to undo, as only Accept writes the
    // name.
    m_Profile = nullptr;
    CloseWindow(*this);
}

} // namespace game
