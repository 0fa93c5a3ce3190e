#pragma once
#include "gui/desktop/Window.h"

#include <boost/intrusive_ptr.hpp>

namespace kt::gui {
class CCheckboxWidget;
class CLabelWidget;
} // namespace kt::gui

namespace game {

// Asks for the difficulty before a new game: "normal" (with the tutorial) or "hard"
// (without), two boxes of which exactly one stays checked. OK stores the choice in the
// current profile and raises "difficulty_chosen" on the window below; Cancel changes
// nothing. Where the current player has a save, which then goes on at the difficulty
// chosen, the label "save_goes_on" says so. Return is OK, Escape Cancel.
class CChooseDifficultyWindow : public kt::gui::CWindow {
public:
    static boost::intrusive_ptr<CChooseDifficultyWindow> Create();

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override;
    // Centred, with "normal" checked, and whether a save goes on.
    void OnShow() override;

private:
    CChooseDifficultyWindow();
    // One of the two boxes changed: the pair is put back to exactly one checked.
    void KeepOneChecked(kt::gui::CCheckboxWidget* changed, kt::gui::CCheckboxWidget* other);
    // OK: the choice kept, told below, and the window closed.
    void Choose();

    kt::gui::CCheckboxWidget* m_Normal = nullptr;
    kt::gui::CCheckboxWidget* m_Hard = nullptr;
    kt::gui::CLabelWidget* m_SaveGoesOn = nullptr;
    bool m_Built = false;
};

} // namespace game
