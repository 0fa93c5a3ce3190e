#pragma once
#include "gui/desktop/Window.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>

namespace kt::gui {
class CLabelWidget;
}

namespace game {

// The game's message box: a message, an optional title and OK, OK and Cancel, or Yes and
// No, each answer optionally calling a function. Shown modally; it closes itself after
// the first answer, once the callback has run. Return answers OK or Yes, Escape Cancel
// or No (OK where it is the only answer).
class CGenericDialog : public kt::gui::CWindow {
public:
    enum EType : int { TypeOk = 0, TypeOkCancel = 1, TypeYesNo = 2 };
    using Callback = std::function<void(CGenericDialog& dialog, uint32_t userData)>;

    // From "generic_dialog_without_title" and "generic_dialog_with_title".
    static boost::intrusive_ptr<CGenericDialog> Create(int type);
    static boost::intrusive_ptr<CGenericDialog> CreateWithTitle(int type);

    // Texts of the string table. Each setter answers the dialog, so calls chain.
    CGenericDialog& SetMessage(int textId);
    CGenericDialog& SetTitle(int textId);
    CGenericDialog& SetPositiveCallback(Callback callback);
    CGenericDialog& SetNegativeCallback(Callback callback);
    CGenericDialog& SetUserData(uint32_t userData);

    int GetType() const { return m_Type; }
    kt::gui::CWidget* GetButton(int index) const { return m_Buttons[index].get(); }

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override;
    // Places the buttons the type uses around the middle, as far apart as the template's
    // Yes and No, and centres the dialog.
    void OnShow() override;

    enum EButton : int { ButtonOk = 0, ButtonCancel = 1, ButtonYes = 2, ButtonNo = 3 };

private:
    CGenericDialog(int type, const char* description);
    void PlaceButtons();
    // Calls the answer's callback (when set) and closes: positive is OK or Yes.
    void Answer(bool positive);

    int m_Type;
    Callback m_Positive;
    Callback m_Negative;
    // Held: the buttons a type does not use leave the tree, but their place still
    // measures the layout.
    kt::gui::CWidgetPtr m_Buttons[4];
    kt::gui::CLabelWidget* m_Title = nullptr;
    kt::gui::CLabelWidget* m_Message = nullptr;
    uint32_t m_UserData = 0;
};

using CGenericDialogPtr = boost::intrusive_ptr<CGenericDialog>;

// A Yes/No question with a text of the string table, its answer handed on: the question
// play asks through the front end's links.
kt::gui::CBaseWindowPtr MakeYesNoQuestion(int textId, std::function<void(bool yes)> answer);

} // namespace game
