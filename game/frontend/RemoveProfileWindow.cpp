/*
 * Asks whether to delete one player and carries out the answer. Buttons and keys lead to the same
 * two ends: Remove for yes, CloseWindow for no. The profile pointer is borrowed, so the profile
 * has to outlive the question; Remove gives the pointer up once the manager has been asked to
 * delete.
 */
#include "game/frontend/RemoveProfileWindow.h"

#include "game/frontend/FrontendWindow.h"
#include "game/profiles/ProfileManager.h"
#include "gui/tree/WidgetEvent.h"
#include "gui/widgets/LabelWidget.h"

namespace game {

using namespace kt;

namespace {

constexpr int kQuestion = 260;

} // namespace

boost::intrusive_ptr<CRemoveProfileWindow> CRemoveProfileWindow::Create(CProfile* profile)
{
    return boost::intrusive_ptr<CRemoveProfileWindow>(new CRemoveProfileWindow(profile));
}

CRemoveProfileWindow::CRemoveProfileWindow(CProfile* profile) : m_Profile(profile)
{
    BuildFromDescription(*this, "remove_profile");
    // The question names the player it is about ("%s" in its text).
    gui::CLabelWidget* question = FindWidget<gui::CLabelWidget>(*this, "question");
    std::u16string text = StringText(kQuestion);
    const size_t at = text.find(u"%s");
    // The name is put in by replacement, so a percent sign in it has no effect. In "Delete %s?"
    // the mark is at 7, and two characters there give way to "Ann": "Delete Ann?". Without a mark
    // the label is left as the description made it.
    if (question && m_Profile && at != std::u16string::npos)
        question->SetText(text.replace(at, 2, m_Profile->Name.GetText()));
}

bool CRemoveProfileWindow::OnChar(char16_t character, int modifiers, int keyData, bool pass)
{
    if (character == u' ')
        return true;
    return CWindow::OnChar(character, modifiers, keyData, pass);
}

void CRemoveProfileWindow::OnShow()
{
    CentreOnScreen(*this);
    CWindow::OnShow();
}

bool CRemoveProfileWindow::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    // A key AnswerKey reports as taken stops at the ||, so the base class does not handle it again
    // after the window has closed.
    return AnswerKey(*this, key, modifiers, pass, [this] { Remove(); }, [this] { CloseWindow(*this); }) ||
           CWindow::OnKeyDown(key, modifiers, keyData, pass);
}

void CRemoveProfileWindow::Remove()
{
    bool removed = false;
    if (CProfileManager* profiles = CProfileManager::Instance()) {
        removed = profiles->RemoveProfile(m_Profile);
        // The settings may name the removed player as the current one.
        profiles->Save();
    }
    // After a removal the pointer may lead to a deleted profile, so it is dropped before events go
    // out.
    m_Profile = nullptr;
    // Keeps the window alive through the event and the closing, either of which may release other
    // references to it.
    const boost::intrusive_ptr<CRemoveProfileWindow> self(this);
    // A player kept (its save cannot be removed) stays chosen in the list.
    if (removed)
        RaiseOnParent(*this, "profiles_modified");
    CloseWindow(*this);
}

void CRemoveProfileWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (!gui::IsEvent(name, "pressed"))
        return;
    if (IsSender(sender, "yes"))
        Remove();
    else if (IsSender(sender, "no"))
        CloseWindow(*this);
}

} // namespace game
