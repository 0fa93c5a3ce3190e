#pragma once
#include "core/strings/NameString.h"
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace kt::gui {

class CButtonWidget;
class CImageWidget;
class CLabelWidget;
class CListWidget;

// A label showing the selected line of a drop-down list, with a button beside it. A click
// on the label or the button opens the list below them; choosing a line closes it and
// sends "line_selected"; a click anywhere else closes it. The combo box grows over the
// open list, so the list takes input as an ordinary child.
class CComboBoxWidget : public CWidget {
public:
    CComboBoxWidget();
    ~CComboBoxWidget() override;

    void AddString(const std::u16string& text);
    void RemoveString(int index);
    int GetCount() const;
    std::u16string GetString(int index) const;
    int FindString(const std::u16string& text) const;
    void SetString(int index, const std::u16string& text);
    int GetSelected() const;
    // Empties the list and the label ("line_selected" follows).
    void Clear();
    // The label's text, then "line_selected".
    void SetText(const std::u16string& text);
    // With notify the list's own event closes the list and updates the label; without,
    // both happen here quietly.
    void SetSelected(int index, bool notify);
    void ShowList(bool open);
    bool IsListOpen() const;
    virtual void FireEvent();

    CLabelWidget* GetLabel() const { return m_Label.get(); }
    CButtonWidget* GetButton() const { return m_Button.get(); }
    CListWidget* GetList() const { return m_List.get(); }

    // The width asked for; the button's height, with the open list's below it.
    void SetSize(float width, float height) override;
    core::CVector2 GetPreferredSize() const override;
    void OnEvent(const char* name, CWidget* sender) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    // Template "combobox_template" and the button, label and list keys in it; instance
    // "list_height", "strings", "selected"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;

private:
    float ButtonHeight() const;

    boost::intrusive_ptr<CLabelWidget> m_Label;
    boost::intrusive_ptr<CButtonWidget> m_Button;
    boost::intrusive_ptr<CImageWidget> m_Background;
    boost::intrusive_ptr<CListWidget> m_List;
    core::CNameString88 m_OpenSound;
    core::CNameString88 m_SelectSound;
};

} // namespace kt::gui
