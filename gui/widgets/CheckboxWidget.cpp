/*
 * Runs a two-state box out of child pictures and a label, with SetChecked as the one place where
 * the state changes. A click goes from OnMouseDown to SetChecked, which sets the fade direction or
 * the hidden flag, stores the state and tells the parent. OnUpdate then turns the timer's reading
 * into the check picture's alpha, and Render has UpdateDisabledLook pick normal or grey pictures
 * before the children draw. Positions are worked out by Layout, so a change of text, side, indent
 * or pictures has to be followed by a call to it.
 */
#include "gui/widgets/CheckboxWidget.h"

#include "core/settings/SettingsGroup.h"
#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "gui/widgets/GuiSound.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/layout/WidgetTemplate.h"

#include <algorithm>
#include <cmath>

namespace kt::gui {

CCheckboxWidget::CCheckboxWidget()
    : CCheckboxWidget(nullptr, nullptr, nullptr, std::u16string(), core::CNameString88(), 0, 0)
{
}

// EventMouseMove is added whatever mask is passed, because "overed" and "lost_over" come out of
// OnMouseMove. The grey pictures stay null until Load makes them.
CCheckboxWidget::CCheckboxWidget(graphics::CImage* box, graphics::CImage* check, const graphics::CFont* font,
                                 const std::u16string& text, const core::CNameString88& id, uint32_t layer,
                                 uint32_t eventMask)
    : CWidget(id, layer, eventMask | EventMouseMove)
{
    m_Box = new CImageWidget(box, core::CNameString88(), 0, 0);
    m_Check = new CImageWidget(check, core::CNameString88(), 0, 0);
    m_Label = new CLabelWidget(font, text, core::CNameString88(), 0, 0);
    m_FadeTimer.Attach(core::CTimeSystem::Instance().CreateTimer());
    // The timer counts down and is paused at first. SetChecked only turns its direction; Load lets
    // it run once a fade time is known.
    m_FadeTimer->SetSpeed(-1.0f);
    m_FadeTimer->SetPaused(true);
    Layout();
    AddChild(m_Label);
    AddChild(m_Box);
    AddChild(m_Check);
    core::CColor color = m_Check->GetColor();
    color.A = 0;
    m_Check->SetColor(color);
    SetChecked(false, true);
}

CCheckboxWidget::~CCheckboxWidget() = default;

// Places the children by hand and then fits the widget round them. With a 16 by 16 box, a label 60
// wide, an indent of 4 and the text on the right, the label starts at x 20 and the widget becomes
// 80 by 16; with the text on the left, the box moves to x 64.
void CCheckboxWidget::Layout()
{
    if (!m_Box || !m_Label || !m_Check)
        return;
    const core::CVector2 boxSize = m_Box->GetSize();
    // The label takes the box's height, so both share one row whatever the font's own height.
    m_Label->SetSize(m_Label->GetPreferredSize().X, boxSize.Y);
    const float labelWidth = m_Label->GetSize().X;
    if (m_TextLocation == TextLeft) {
        m_Label->SetPosition(0.0f, 0.0f);
        m_Box->SetPosition(labelWidth + m_Indent, 0.0f);
    } else {
        m_Box->SetPosition(0.0f, 0.0f);
        m_Label->SetPosition(boxSize.X + m_Indent, 0.0f);
    }
    const core::CVector2& box = m_Box->GetPosition();
    const core::CVector2& check = m_Check->GetSize();
    // The check is centred on the box: a 10 by 10 check in a 16 by 16 box sits 3 pixels in from
    // its corner. The grey pictures reuse these positions, so they must follow this line.
    m_Check->SetPosition(box.X + (boxSize.X - check.X) / 2.0f, box.Y + (boxSize.Y - check.Y) / 2.0f);
    if (m_GreyBox)
        m_GreyBox->SetPosition(box.X, box.Y);
    if (m_GreyCheck)
        m_GreyCheck->SetPosition(m_Check->GetPosition().X, m_Check->GetPosition().Y);
    SetSize(labelWidth + boxSize.X + m_Indent, boxSize.Y);
}

void CCheckboxWidget::SendEvent(const char* name)
{
    if (m_Parent)
        m_Parent->OnEvent(name, this);
}

void CCheckboxWidget::FireEvent()
{
    SendEvent("check_changed");
}

// Stores the state and shows it, either by a fade or at once when the fade time is zero.
void CCheckboxWidget::SetChecked(bool checked, bool notify)
{
    // Each call starts from the normal pictures, with the grey ones hidden. The null tests matter
    // before Load, when there are no grey pictures.
    for (CImageWidget* shown : {m_Check.get(), m_Box.get()}) {
        if (shown)
            shown->ClearFlags(WidgetHidden);
    }
    for (CImageWidget* hidden : {m_GreyCheck.get(), m_GreyBox.get()}) {
        if (hidden)
            hidden->AddFlags(WidgetHidden);
    }
    CImageWidget* target = (m_Flags & WidgetDisabled) ? m_GreyCheck.get() : m_Check.get();
    if (target) {
        // With a fade time only the direction changes, so a click in mid-fade carries on from the
        // alpha reached instead of jumping.
        if (m_CheckTime != 0)
            m_FadeTimer->SetSpeed(checked ? 1.0f : -1.0f);
        else if (checked)
            target->ClearFlags(WidgetHidden);
        else
            target->AddFlags(WidgetHidden);
    }
    // The state is stored before the event goes out, so a handler that calls IsChecked gets the
    // new value.
    m_State = checked ? 1 : 0;
    if (notify)
        FireEvent();
}

void CCheckboxWidget::SetText(const std::u16string& text)
{
    m_Label->SetText(text);
    Layout();
}

void CCheckboxWidget::SetTextLocation(int32_t location)
{
    if (location != TextLeft && location != TextRight)
        return;
    m_TextLocation = location;
    Layout();
}

void CCheckboxWidget::SetIndent(float indent)
{
    m_Indent = indent;
    Layout();
}

core::CVector2 CCheckboxWidget::GetPreferredSize() const
{
    // Without a box picture the answer is a zero size. Otherwise the picture's own pixel size
    // counts, not the size the box widget was given.
    if (!m_Box || !m_Box->GetSprite().GetImage())
        return {};
    const core::CPoint box = m_Box->GetSprite().GetSize();
    return {static_cast<float>(box.X) + m_Label->GetSize().X, static_cast<float>(box.Y)};
}

bool CCheckboxWidget::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    const core::CVector2& size = GetSize();
    const bool inside = point.X >= 0 && point.Y >= 0 && static_cast<float>(point.X) < size.X &&
                        static_cast<float>(point.Y) < size.Y;
    if (pass && !inside) {
        // m_Over remembers that "overed" was sent, so each event goes out once per crossing
        // however many moves arrive.
        if (m_Over)
            SendEvent("lost_over");
        m_Over = 0;
        return false;
    }
    if (m_Over)
        return true;
    m_Over = 1;
    SendEvent("overed");
    return true;
}

bool CCheckboxWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    if (pass)
        return false;
    // The toggle comes first, because the second sound is chosen by the new state; the first sound
    // is the same for both directions.
    SetChecked(!IsChecked(), true);
    PlayGuiSound(m_CheckSound.GetText());
    PlayGuiSound(IsChecked() ? m_CheckedSound.GetText() : m_UncheckedSound.GetText());
    return true;
}

// Alpha follows the share of the fade time that has run: 50 of 200 gives 63 of 255. Checking
// counts up and unchecking counts down along the same scale.
void CCheckboxWidget::OnUpdate()
{
    if (m_CheckTime == 0 || !m_Check)
        return;
    const int elapsed = m_FadeTimer->GetElapsed();
    const int clamped = std::clamp(elapsed, 0, m_CheckTime);
    // The clamped time is written back. Otherwise the timer would run on past the end, and a
    // reversed fade would first have to use up the surplus before anything moved.
    if (clamped != elapsed)
        m_FadeTimer->SetElapsed(clamped);
    core::CColor color = m_Check->GetColor();
    color.A = static_cast<int16_t>(
        std::clamp(static_cast<int>(static_cast<float>(clamped) / static_cast<float>(m_CheckTime) * 255.0f), 0, 255));
    m_Check->SetColor(color);
}

void CCheckboxWidget::UpdateDisabledLook()
{
    const bool disabled = (m_Flags & WidgetDisabled) != 0;
    CImageWidget* wanted = nullptr;
    CImageWidget* unwanted = nullptr;
    if (m_State == 0) {
        wanted = disabled ? m_GreyBox.get() : m_Box.get();
        unwanted = disabled ? m_Box.get() : m_GreyBox.get();
    } else {
        wanted = disabled ? m_GreyCheck.get() : m_Check.get();
        unwanted = disabled ? m_Check.get() : m_GreyCheck.get();
    }
    // The swap waits until the wanted picture is hidden and has an image, so a template without
    // grey pictures keeps the normal ones on screen.
    if (wanted && wanted->GetSprite().GetImage() && (wanted->GetFlags() & WidgetHidden)) {
        wanted->ClearFlags(WidgetHidden);
        if (unwanted)
            unwanted->AddFlags(WidgetHidden);
    }
}

void CCheckboxWidget::Render(graphics::CRenderer& renderer)
{
    UpdateDisabledLook();
    CWidget::Render(renderer);
}

void CCheckboxWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    // Children of an earlier Load are detached first, or they would stay in the tree beside the
    // new ones.
    for (CWidget* old : {static_cast<CWidget*>(m_Label.get()), static_cast<CWidget*>(m_Box.get()),
                         static_cast<CWidget*>(m_Check.get()), static_cast<CWidget*>(m_GreyCheck.get()),
                         static_cast<CWidget*>(m_GreyBox.get())}) {
        if (old && old->GetParent() == this)
            DetachChild(old);
    }
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "checkbox_template");
    graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
    const auto picture = [&](const char* key) {
        return boost::intrusive_ptr<CImageWidget>(
            new CImageWidget(textures.FindImage(look->GetValue(key).GetText()), core::CNameString88(), 0, 0));
    };
    m_Box = picture("box_image");
    m_Check = picture("check_image");
    m_GreyBox = picture("gray_box_image");
    m_GreyCheck = picture("gray_check_image");
    look->Read("indent", m_Indent);
    look->ReadName("sound_on_check", m_CheckSound);
    look->ReadName("sound_on_check_true", m_CheckedSound);
    look->ReadName("sound_on_check_false", m_UncheckedSound);
    m_Label = new CLabelWidget(core::CFontManager::Instance().FindFont(look->GetValue("font").GetText()),
                               instance.GetValueString("text"), core::CNameString88(), 0, 0);
    m_Label->SetJustification(-1, 0);
    const std::u16string location = look->GetValueString("text_loc");
    if (location == u"left")
        m_TextLocation = TextLeft;
    else if (location == u"right")
        m_TextLocation = TextRight;
    // Layout needs the pictures, label, indent and text side, so it comes after all of them are
    // read.
    Layout();
    // The fade time is read as a float and truncated, so 250.7 becomes 250, and anything below 1
    // turns the fade off.
    float checkTime = static_cast<float>(m_CheckTime);
    look->Read("check_time", checkTime);
    m_CheckTime = static_cast<int32_t>(checkTime);
    if (m_CheckTime != 0)
        m_FadeTimer->SetPaused(false);
    AddChild(m_Label);
    AddChild(m_Box);
    AddChild(m_Check);
    AddChild(m_GreyCheck);
    AddChild(m_GreyBox);
    // The starting state is announced too: a parent gets "check_changed" during Load.
    SetChecked(instance.GetBool("checked"), true);
    CWidget::Load(instance, templates);
}

} // namespace kt::gui
