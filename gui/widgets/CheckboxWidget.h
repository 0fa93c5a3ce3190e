#pragma once
#include "core/strings/NameString.h"
#include "core/time/TimerHandle.h"
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace kt::graphics {
class CFont;
class CImage;
} // namespace kt::graphics

namespace kt::gui {

class CImageWidget;
class CLabelWidget;

// A check box: a box picture with a check picture over its centre (which can fade in
// and out), grey pictures for the disabled look, and a text beside the box. A click
// anywhere on it toggles it and sends "check_changed"; the pointer entering and leaving
// sends "overed" and "lost_over".
class CCheckboxWidget : public CWidget {
public:
    enum ETextLocation : int32_t { TextLeft = 0, TextRight = 1 };

    CCheckboxWidget();
    CCheckboxWidget(graphics::CImage* box, graphics::CImage* check, const graphics::CFont* font,
                    const std::u16string& text, const core::CNameString88& id, uint32_t layer, uint32_t eventMask);
    ~CCheckboxWidget() override;

    // With notify, "check_changed" (also when the state stays).
    void SetChecked(bool checked, bool notify);
    bool IsChecked() const { return m_State == 1; }
    void SetText(const std::u16string& text);
    // 0 or 1; other values are ignored.
    void SetTextLocation(int32_t location);
    void SetIndent(float indent);
    virtual void FireEvent();

    CImageWidget* GetBox() const { return m_Box.get(); }
    CImageWidget* GetCheck() const { return m_Check.get(); }
    CImageWidget* GetGreyBox() const { return m_GreyBox.get(); }
    CImageWidget* GetGreyCheck() const { return m_GreyCheck.get(); }
    CLabelWidget* GetLabel() const { return m_Label.get(); }

    // The box and the label's width; the indent is not counted.
    core::CVector2 GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    // Template "checkbox_template" and its keys; instance "text", "checked"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    // The disabled look is settled before the children draw.
    void Render(graphics::CRenderer& renderer) override;
    // The check picture's fade.
    void OnUpdate() override;

private:
    void Layout();
    void UpdateDisabledLook();
    void SendEvent(const char* name);

    int32_t m_Over = 0;
    int32_t m_State = 0;
    boost::intrusive_ptr<CImageWidget> m_Box;
    boost::intrusive_ptr<CImageWidget> m_Check;
    boost::intrusive_ptr<CImageWidget> m_GreyBox;
    boost::intrusive_ptr<CImageWidget> m_GreyCheck;
    boost::intrusive_ptr<CLabelWidget> m_Label;
    int32_t m_TextLocation = TextRight;
    float m_Indent = 0.0f;
    core::CNameString88 m_CheckSound;
    core::CNameString88 m_CheckedSound;
    core::CNameString88 m_UncheckedSound;
    core::CTimerHandle m_FadeTimer;
    int32_t m_CheckTime = 0;
};

} // namespace kt::gui
