/*
 * Joins a label, a button and a list into one control whose height depends on whether the list is
 * open. The list holds the strings and the selection; the label only repeats the selected line.
 * Clicks on the button and choices in the list come back as child events in OnEvent, while
 * OnMouseDown handles the label and clicks elsewhere. Opening and closing go through ShowList,
 * which flips the list's flags and then has SetSize recompute the height from them.
 */
#include "gui/widgets/ComboBoxWidget.h"

#include "core/math/Quad.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "graphics/TextureManager.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/GuiSound.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/widgets/ListWidget.h"
#include "gui/widgets/ScrollWidget.h"
#include "gui/tree/WidgetEvent.h"
#include "gui/layout/WidgetTemplate.h"

#include <algorithm>

namespace kt::gui {
namespace {

// A null widget contains nothing, so callers needn't test for children that Load has not made yet.
bool Contains(const CWidget* widget, const core::CPoint& point)
{
    return widget &&
           widget->GetBounds().BoundingRectContains(static_cast<float>(point.X), static_cast<float>(point.Y));
}

// A closed list is both hidden and disabled, so it neither shows nor takes input. IsListOpen
// reports closed only while both flags are set.
constexpr uint32_t kClosed = WidgetHidden | WidgetDisabled;

} // namespace

CComboBoxWidget::CComboBoxWidget() : CWidget(core::CNameString88(), 0, EventMouseDown)
{
    m_List = new CListWidget(nullptr, nullptr, nullptr, core::CNameString88(), 0, 0);
}

CComboBoxWidget::~CComboBoxWidget() = default;

void CComboBoxWidget::AddString(const std::u16string& text)
{
    m_List->AddString(text);
}

void CComboBoxWidget::RemoveString(int index)
{
    m_List->RemoveString(index);
}

int CComboBoxWidget::GetCount() const
{
    return m_List->GetCount();
}

std::u16string CComboBoxWidget::GetString(int index) const
{
    return m_List->GetString(index);
}

int CComboBoxWidget::FindString(const std::u16string& text) const
{
    return m_List->FindString(text);
}

void CComboBoxWidget::SetString(int index, const std::u16string& text)
{
    m_List->SetString(index, text);
}

int CComboBoxWidget::GetSelected() const
{
    return m_List->GetSelected();
}

void CComboBoxWidget::Clear()
{
    m_List->Clear();
    SetText(std::u16string());
}

void CComboBoxWidget::SetText(const std::u16string& text)
{
    if (m_Label)
        m_Label->SetText(text);
    FireEvent();
}

void CComboBoxWidget::SetSelected(int index, bool notify)
{
    // With notify, the list's event does the rest through OnEvent, so doing it here too would
    // repeat the work.
    m_List->SetSelected(index, notify);
    if (notify)
        return;
    ShowList(false);
    // The text is taken from the list's own selection rather than from index, so the label shows
    // what the list really holds as selected.
    if (m_Label)
        m_Label->SetText(m_List->GetString(m_List->GetSelected()));
}

void CComboBoxWidget::FireEvent()
{
    if (m_Parent)
        m_Parent->OnEvent("line_selected", this);
}

bool CComboBoxWidget::IsListOpen() const
{
    return (m_List->GetFlags() & kClosed) != kClosed;
}

float CComboBoxWidget::ButtonHeight() const
{
    return m_Button ? m_Button->GetSize().Y : 0.0f;
}

// The flags change before SetSize in both branches, because SetSize asks IsListOpen for the
// height. With a button 20 high and a list of 100, opening gives 120 and closing gives 20.
void CComboBoxWidget::ShowList(bool open)
{
    const float width = GetSize().X;
    if (open) {
        m_List->ClearFlags(kClosed);
        SetSize(width, ButtonHeight() + m_List->GetSize().Y);
        m_List->SetPosition(0.0f, ButtonHeight());
        if (m_Parent)
            m_Parent->OnEvent("list_showed", this);
    } else {
        m_List->AddFlags(kClosed);
        SetSize(width, ButtonHeight());
    }
}

// The height argument is not used; callers can set only the width.
void CComboBoxWidget::SetSize(float width, float height)
{
    float wanted = ButtonHeight();
    if (IsListOpen())
        wanted += m_List->GetSize().Y;
    CWidget::SetSize(width, wanted);
}

// The widest of list, back picture and label decides, plus the button. A list of 120 with a 16
// wide scroll bar counts as 104; with a back of 90, a label of 60 and a button of 20 the result is
// 124. The height is the button's alone.
core::CVector2 CComboBoxWidget::GetPreferredSize() const
{
    const float list = m_List->GetPreferredSize().X - m_List->GetScrollBarWidth();
    const float back = m_Background ? static_cast<float>(m_Background->GetSprite().GetSize().X) : 0.0f;
    const float label = m_Label ? m_Label->GetPreferredSize().X : 0.0f;
    const core::CVector2 button = m_Button ? m_Button->GetPreferredSize() : core::CVector2();
    return {std::max({list, back, label}) + button.X, button.Y};
}

void CComboBoxWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (!sender)
        return;
    // The sender is compared as well as the name, so the same event from another widget changes
    // nothing here. The list closes before SetText, so the parent hears "line_selected" when the
    // combo box has already shrunk.
    if (sender == m_List.get() && IsEvent(name, "line_selected")) {
        ShowList(false);
        SetText(m_List->GetString(m_List->GetSelected()));
    } else if (sender == m_Button.get() && IsEvent(name, "pressed")) {
        ShowList(!IsListOpen());
    }
}

bool CComboBoxWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    // The flags are kept from before the children see the click. A difference afterwards shows
    // that the click itself opened or closed the list.
    const uint32_t listFlags = m_List->GetFlags();
    bool result = CWidget::OnMouseDown(point, button, modifiers, false);
    if (!pass && Contains(m_Label.get(), point)) {
        if (!IsListOpen()) {
            PlayGuiSound(m_OpenSound.GetText());
            ShowList(true);
        } else {
            ShowList(false);
        }
        result = true;
    }
    // This is the case of a line being chosen: the list closed during the click and the point lies
    // on it, but not on the button or label.
    if (!pass && m_List->GetFlags() != listFlags && Contains(m_List.get(), point) &&
        !Contains(m_Button.get(), point) && !Contains(m_Label.get(), point))
        PlayGuiSound(m_SelectSound.GetText());
    // This test does not look at pass, so a click that was passed on can close the list too.
    if (!Contains(m_Label.get(), point) && !Contains(m_List.get(), point) && !Contains(m_Button.get(), point) &&
        IsListOpen())
        ShowList(false);
    return result;
}

void CComboBoxWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "combobox_template");
    look->ReadName("sound_on_open", m_OpenSound);
    look->ReadName("sound_on_select", m_SelectSound);
    for (CWidget* old : {static_cast<CWidget*>(m_Background.get()), static_cast<CWidget*>(m_Label.get()),
                         static_cast<CWidget*>(m_Button.get()), static_cast<CWidget*>(m_List.get())}) {
        // The parent test skips the constructor's list, which is never attached, and detaches what
        // an earlier Load added.
        if (old && old->GetParent() == this)
            DetachChild(old);
    }
    m_Button = new CButtonWidget();
    m_Button->Load(*look, templates);
    m_Label = new CLabelWidget();
    m_Label->Load(*look, templates);
    const core::CSettingsGroupPtr insets = FindPart(*look, "label_insets");
    m_Label->SetInsets(insets->GetFloat("left"), insets->GetFloat("right"), insets->GetFloat("top"),
                       insets->GetFloat("bottom"));
    m_Background = new CImageWidget(
        graphics::CTextureManager::Instance().FindImage(look->GetValue("back_image").GetText()), core::CNameString88(),
        0, 0);
    graphics::CSprite& sprite = m_Background->GetSprite();
    sprite.SetFlags(sprite.GetFlags() | graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels);
    m_List = new CListWidget(nullptr, nullptr, nullptr, core::CNameString88(), 0, 0);
    m_List->Load(*look, templates);
    m_List->SetListHeight(instance.GetInt("list_height"));
    // The list is closed before any size is set, so that size.Y below is the button's height
    // alone.
    m_List->AddFlags(kClosed);
    m_Label->SetColor(m_List->GetStateColor(CListWidget::ColorNormal));
    const core::CSettingsGroupPtr strings = instance.GetChild("strings");
    for (core::CSettingsGroupPtr item = strings->FindFirstChild(); item; item = item->FindNextSibling()) {
        if (item->GetName() == core::CInternedName(core::CNameString88("string")))
            m_List->AddString(core::AnsiToWide(item->GetValue("text").GetText()));
    }
    const core::CVector2 preferred = GetPreferredSize();
    SetSize(preferred.X, preferred.Y);
    const core::CVector2 size = GetSize();
    const float buttonWidth = m_Button->GetSize().X;
    m_Label->SetSize(size.X - buttonWidth, size.Y);
    // Top anchors without bottom ones keep the children's heights fixed when the combo box grows
    // over the open list.
    m_Label->SetAnchors(AnchorLeft | AnchorRight | AnchorTop);
    m_Background->SetSize(m_Label->GetSize().X, size.Y);
    m_Background->SetAnchors(AnchorLeft | AnchorRight | AnchorTop);
    m_Button->SetAnchors(AnchorRight | AnchorTop);
    m_Button->SetPosition(m_Label->GetSize().X, 0.0f);
    // The list is wider than the label by its scroll bar, which thus lies below the button. At 124
    // wide with a 20 wide button and a 16 wide bar, the list gets 120.
    m_List->SetSize(size.X - buttonWidth + m_List->GetScrollBarWidth(), m_List->GetPreferredSize().Y);
    m_List->SetAnchors(AnchorLeft | AnchorRight | AnchorTop);
    AddChild(m_Background);
    AddChild(m_Label);
    AddChild(m_Button);
    AddChild(m_List);
    // The list must already be a child here, since its event reaches OnEvent through its parent
    // and only then fills the label.
    SetSelected(instance.GetInt("selected"), true);
    CWidget::Load(instance, templates);
}

} // namespace kt::gui
