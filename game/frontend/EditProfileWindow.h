#pragma once
#include "gui/desktop/Window.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace kt::gui {
class CButtonWidget;
class CEditWidget;
class CLabelWidget;
} // namespace kt::gui

namespace game {

struct CProfile;

// The name of a new or an existing player: at most ten characters, no spaces, "$" taken
// as "S" (labels read "$id" as a string reference). A name another player has is
// named under the field as it is typed (and as it is offered) and refused with a message;
// Enter is OK, Escape Cancel. A new player exists from the moment the editor opens and
// stays only when it is left through OK, which also makes it current (and says so at
// once when the player cannot be kept).
class CEditProfileWindow : public kt::gui::CWindow {
public:
    enum EMode : int { ModeNew = 0, ModeEdit = 1 };
    static constexpr unsigned kMaxNameLength = 10;

    static boost::intrusive_ptr<CEditProfileWindow> CreateNew();
    static boost::intrusive_ptr<CEditProfileWindow> CreateForProfile(CProfile* profile);
    ~CEditProfileWindow() override;

    // The text as it would be stored.
    static std::u16string StoredName(const std::u16string& text);
    CProfile* GetProfile() const { return m_Profile; }

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    // Spaces are swallowed.
    bool OnChar(char16_t character, int modifiers, int keyData, bool pass) override;
    // Enter is OK, Escape Cancel.
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override;
    void OnShow() override;
    // Leaving the game with the editor open is its Cancel: a new player not yet
    // confirmed is not kept.
    void CancelOnQuit() { Cancel(); }

private:
    CEditProfileWindow(int mode, CProfile* profile);
    // Another player (not the one edited) has the stored form of the text.
    bool IsNameTaken(const std::u16string& text) const;
    std::u16string EnteredText() const;
    // OK greyed, and the reason shown, while the text is empty or another player's name.
    void CheckName();
    void Accept();
    void Cancel();

    int m_Mode;
    kt::gui::CEditWidget* m_Edit = nullptr;
    kt::gui::CButtonWidget* m_Ok = nullptr;
    kt::gui::CButtonWidget* m_Cancel = nullptr;
    kt::gui::CLabelWidget* m_Reason = nullptr; // why OK is greyed
    CProfile* m_Profile = nullptr;
    bool m_Built = false;
};

} // namespace game
