/*
 * Lets the player pick normal or hard before play starts. The widgets come from a window
 * description and are looked up once, and OnShow resets the choice each time the window appears.
 * Checkbox events go to KeepOneChecked, while the OK button and the confirming key both end in
 * Choose, which stores the choice before telling the parent. Boxes or a label missing from the
 * description are tolerated through null checks.
 */
#include "game/frontend/ChooseDifficultyWindow.h"

#include "game/frontend/FrontendWindow.h"
#include "game/profiles/ProfileManager.h"
#include "gui/widgets/CheckboxWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/tree/WidgetEvent.h"

namespace game {

using namespace kt;

namespace {

constexpr int kNormal = 1;
constexpr int kHard = 2;
constexpr int kSaveGoesOnText = 289;

} // namespace

boost::intrusive_ptr<CChooseDifficultyWindow> CChooseDifficultyWindow::Create()
{
    return boost::intrusive_ptr<CChooseDifficultyWindow>(new CChooseDifficultyWindow());
}

CChooseDifficultyWindow::CChooseDifficultyWindow()
{
    // Has to come first: the lookups below search the widgets this creates.
    BuildFromDescription(*this, "choose_difficulty");
    m_Normal = FindWidget<gui::CCheckboxWidget>(*this, "normal");
    m_Hard = FindWidget<gui::CCheckboxWidget>(*this, "hard");
    m_SaveGoesOn = FindWidget<gui::CLabelWidget>(*this, "save_goes_on");
    // Set last, so events raised during building are ignored while the box pointers are still
    // null.
    m_Built = true;
}

void CChooseDifficultyWindow::OnShow()
{
    CentreOnScreen(*this);
    if (m_Normal)
        m_Normal->SetChecked(true, false);
    if (m_Hard)
        m_Hard->SetChecked(false, false);
    // A player made again beside a kept save is asked here too, and would take this for
    // a new game: the save goes on, and the window says so.
    if (m_SaveGoesOn) {
        const CProfileManager* profiles = CProfileManager::Instance();
        // Without a profile manager no save is assumed, and the label is emptied.
        const bool goesOn = profiles && profiles->HasSave(profiles->GetCurrent());
        m_SaveGoesOn->SetText(goesOn ? StringText(kSaveGoesOnText) : std::u16string());
    }
    CWindow::OnShow();
}

// Runs after the box has already changed. Clicking the checked "normal" unchecks it, so it is
// checked again; clicking "hard" leaves it checked and clears "normal".
void CChooseDifficultyWindow::KeepOneChecked(gui::CCheckboxWidget* changed, gui::CCheckboxWidget* other)
{
    if (!changed->IsChecked())
        changed->SetChecked(true, false);
    else if (other)
        other->SetChecked(false, false);
}

void CChooseDifficultyWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (!m_Built || !sender)
        return;
    if (gui::IsEvent(name, "check_changed")) {
        if (sender == m_Normal)
            KeepOneChecked(m_Normal, m_Hard);
        else if (sender == m_Hard)
            KeepOneChecked(m_Hard, m_Normal);
        return;
    }
    if (!gui::IsEvent(name, "pressed"))
        return;
    if (IsSender(sender, "ok"))
        Choose();
    else if (IsSender(sender, "cancel"))
        CloseWindow(*this);
}

bool CChooseDifficultyWindow::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    // The base window gets the key only when AnswerKey did not handle it.
    return AnswerKey(*this, key, modifiers, pass, [this] { Choose(); }, [this] { CloseWindow(*this); }) ||
           CWindow::OnKeyDown(key, modifiers, keyData, pass);
}

void CChooseDifficultyWindow::Choose()
{
    if (CProfileManager* profiles = CProfileManager::Instance()) {
        // The tutorial setting follows from the same flag. A missing "normal" box counts as hard,
        // without tutorials.
        const bool normal = m_Normal && m_Normal->IsChecked();
        profiles->SetDifficulty(normal ? kNormal : kHard);
        profiles->SetTutorialEnabled(normal);
        profiles->Save();
    }
    // Holds a reference, so the window outlives the parent's handler and CloseWindow even if
    // either drops the last other one.
    const boost::intrusive_ptr<CChooseDifficultyWindow> self(this);
    // Raised after Save, so the parent's handler already finds the new difficulty in the profile.
    // It is raised without a profile manager too.
    RaiseOnParent(*this, "difficulty_chosen");
    CloseWindow(*this);
}

} // namespace game
