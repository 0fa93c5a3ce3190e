/*
 * Lists the profile manager's players and turns button presses into changes of that manager or
 * into modal windows. A line's number is also the profile's index in the manager, so the list has
 * to be refilled after the profiles change, before a selection is used again. A press notes the
 * selected player's uid, the window it opens answers with "profiles_modified", and Rebuild then
 * selects by that uid.
 */
#include "game/frontend/ProfilesWindow.h"

#include "game/frontend/EditProfileWindow.h"
#include "game/frontend/FrontendWindow.h"
#include "game/frontend/RemoveProfileWindow.h"
#include "game/profiles/ProfileManager.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ListWidget.h"
#include "gui/tree/WidgetEvent.h"

namespace game {

using namespace kt;

namespace {

void Disable(gui::CButtonWidget* button, bool disabled)
{
    if (button)
        button->SetDisabled(disabled);
}

} // namespace

boost::intrusive_ptr<CProfilesWindow> CProfilesWindow::Create()
{
    return boost::intrusive_ptr<CProfilesWindow>(new CProfilesWindow());
}

CProfilesWindow::CProfilesWindow()
{
    BuildFromDescription(*this, "user_profiles");
    m_List = FindWidget<gui::CListWidget>(*this, "profiles_list");
    m_New = FindWidget<gui::CButtonWidget>(*this, "new");
    m_Rename = FindWidget<gui::CButtonWidget>(*this, "rename");
    m_Delete = FindWidget<gui::CButtonWidget>(*this, "delete");
    m_Ok = FindWidget<gui::CButtonWidget>(*this, "ok");
    Rebuild();
    UpdateLayout();
    // OnEvent does nothing until this is set, so events raised while the constructor fills the
    // list are ignored.
    m_Built = true;
}

void CProfilesWindow::Rebuild(const std::string& chosenUid)
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (m_List && profiles) {
        m_List->Clear();
        int current = -1;
        int chosen = -1;
        for (int i = 0; i < profiles->GetCount(); ++i) {
            const CProfile* profile = profiles->GetProfile(i);
            m_List->AddString(profile->Name.GetText());
            if (profile == profiles->GetCurrent())
                current = i;
            if (!chosenUid.empty() && chosenUid == profile->Uid)
                chosen = i;
        }
        m_List->SetSelected(chosen >= 0 ? chosen : current, false);
    }
    UpdateButtons();
}

void CProfilesWindow::UpdateButtons()
{
    const CProfileManager* profiles = CProfileManager::Instance();
    // Without a manager the count is 0, which turns "delete" off and leaves "new" on; "rename"
    // goes off through SelectedProfile.
    const int count = profiles ? profiles->GetCount() : 0;
    Disable(m_New, count >= CProfileManager::kMaxProfiles);
    Disable(m_Delete, count < 2);
    Disable(m_Rename, !SelectedProfile());
}

CProfile* CProfilesWindow::SelectedProfile() const
{
    CProfileManager* profiles = CProfileManager::Instance();
    // A negative selection means no line. Any other is used directly as an index into the manager,
    // in the order Rebuild added the names.
    if (!m_List || !profiles || m_List->GetSelected() < 0)
        return nullptr;
    return profiles->GetProfile(m_List->GetSelected());
}

void CProfilesWindow::OnShow()
{
    // The owner's own position, not its place on the screen.
    const gui::CBaseWidget* owner = GetParent();
    CentreOnScreen(*this, owner ? owner->GetPosition() : core::CVector2());
    CWindow::OnShow();
}

void CProfilesWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (!m_Built || !profiles)
        return;
    if (gui::IsEvent(name, "profiles_modified")) {
        // A renamed player stays chosen; a new one is current, a removed one gone.
        Rebuild(m_AskedUid);
        // Cleared only after the rebuild, which receives this very string by reference.
        m_AskedUid.clear();
        return;
    }
    if (gui::IsEvent(name, "line_selected")) {
        UpdateButtons();
        return;
    }
    if (!gui::IsEvent(name, "pressed"))
        return;
    CProfile* selected = SelectedProfile();
    // Noted before the button is known. "new" clears it again, so that the rebuild after a
    // creation falls back to the current player.
    m_AskedUid = selected ? selected->Uid : "";
    if (IsSender(sender, "new")) {
        m_AskedUid.clear();
        if (profiles->GetCount() < CProfileManager::kMaxProfiles)
            ShowModal(CEditProfileWindow::CreateNew());
    } else if (IsSender(sender, "rename")) {
        if (selected)
            ShowModal(CEditProfileWindow::CreateForProfile(selected));
    } else if (IsSender(sender, "delete")) {
        if (selected)
            ShowModal(CRemoveProfileWindow::Create(selected));
    } else if (IsSender(sender, "ok")) {
        // Without a chosen line the current player stays: no current player would
        // mean a game whose progress is never saved.
        if (selected)
            profiles->SetCurrent(selected);
        // Saved before the parent hears of the change, and also when no line is selected.
        profiles->Save();
        // Holds a reference until the end of the block, as closing may drop the last other one
        // while this method is still running.
        const boost::intrusive_ptr<CProfilesWindow> self(this);
        RaiseOnParent(*this, "current_profile_changed");
        CloseWindow(*this);
    }
}

} // namespace game
