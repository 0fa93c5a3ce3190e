/*
 * Turns a value, a maximum and a page size into the place and length of a thumb on a track, and
 * turns mouse input back into a value. MakeParts creates the parts, the bar then takes its
 * preferred size, and Arrange places and adds them; that order matters because each step measures
 * the one before. Track clicks, drags, arrows and the wheel all go through SetValue, which clamps,
 * moves the thumb and tells the parent. SetMaximum and SetPageSize redraw the thumb without
 * telling it.
 */
#include "gui/widgets/ScrollWidget.h"

#include "core/settings/SettingsGroup.h"
#include "graphics/TextureManager.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/GuiSound.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/layout/WidgetTemplate.h"

#include <algorithm>
#include <cmath>

namespace kt::gui {
namespace {

// A missing part measures 0 by 0 here and in the two helpers below, so it adds nothing to a sum or
// maximum.
core::CVector2 SpriteSize(const CImageWidget* image)
{
    if (!image)
        return {};
    return core::CVector2(image->GetSprite().GetSize());
}

core::CVector2 PreferredOf(const CWidget* widget)
{
    return widget ? widget->GetPreferredSize() : core::CVector2();
}

core::CVector2 SizeOf(const CWidget* widget)
{
    return widget ? widget->GetSize() : core::CVector2();
}

} // namespace

CScrollWidget::CScrollWidget() : CScrollWidget(nullptr, nullptr, nullptr, nullptr, true, core::CNameString88(), 0, 0)
{
}

// Move and release events are added to whatever mask is given, because dragging and the arrow
// steps are handled there.
CScrollWidget::CScrollWidget(graphics::CImage* track, graphics::CImage* thumb, graphics::CImage* decrease,
                             graphics::CImage* increase, bool vertical, const core::CNameString88& id,
                             uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | EventMouseMove | EventMouseUp), m_Vertical(vertical)
{
    MakeParts(track, thumb, decrease, increase);
    const core::CVector2 preferred = GetPreferredSize();
    CWidget::SetSize(preferred.X, preferred.Y);
    Arrange();
}

void CScrollWidget::MakeParts(graphics::CImage* track, graphics::CImage* thumb, graphics::CImage* decrease,
                              graphics::CImage* increase)
{
    for (CWidget* old : {static_cast<CWidget*>(m_Track.get()), static_cast<CWidget*>(m_Thumb.get()),
                         static_cast<CWidget*>(m_Decrease.get()), static_cast<CWidget*>(m_Increase.get())}) {
        // The old parts are detached before their pointers are replaced, so a Load after
        // construction does not leave two sets in the bar.
        if (old && old->GetParent() == this)
            DetachChild(old);
    }
    m_Thumb = new CButtonWidget(thumb, nullptr, core::CNameString88(), 0, 0);
    m_Decrease = new CButtonWidget(decrease, nullptr, core::CNameString88(), 0, 0);
    m_Increase = new CButtonWidget(increase, nullptr, core::CNameString88(), 0, 0);
    m_Track = new CImageWidget(track, core::CNameString88(), 0, 0);
}

float CScrollWidget::TrackLength() const
{
    return Along(SizeOf(m_Track.get()));
}

float CScrollWidget::ThumbLength() const
{
    return Along(SizeOf(m_Thumb.get()));
}

void CScrollWidget::Arrange()
{
    const core::CVector2& size = GetSize();
    const core::CVector2 dec = SizeOf(m_Decrease.get());
    const core::CVector2 inc = SizeOf(m_Increase.get());
    const core::CVector2 thumb = SizeOf(m_Thumb.get());
    graphics::CSprite& sprite = m_Track->GetSprite();
    sprite.SetFlags(sprite.GetFlags() | graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels);
    const core::CVector2 track = m_Track->GetSize();
    if (m_Vertical) {
        // The track gets what the arrows leave: a bar 200 long with arrows of 16 has a track of
        // 168 at 16 and the increase arrow at 184. SetSize later moves only the thumb itself,
        // leaving the track and arrows to the anchors set here.
        const float length = size.Y - dec.Y - inc.Y;
        m_Track->SetAnchors(AnchorTop | AnchorBottom);
        m_Track->SetPosition(0.0f, dec.Y);
        m_Track->SetSize(track.X, length);
        m_Thumb->SetAnchors(AnchorTop);
        m_Thumb->SetPosition((size.X - thumb.X) / 2.0f, dec.Y);
        m_Decrease->SetAnchors(AnchorTop);
        m_Decrease->SetPosition((size.X - dec.X) / 2.0f, 0.0f);
        m_Increase->SetAnchors(AnchorBottom);
        m_Increase->SetPosition((size.X - inc.X) / 2.0f, dec.Y + length);
    } else {
        const float length = size.X - dec.X - inc.X;
        m_Track->SetAnchors(AnchorLeft | AnchorRight);
        m_Track->SetPosition(dec.X, 0.0f);
        m_Track->SetSize(length, track.Y);
        m_Thumb->SetAnchors(AnchorLeft);
        m_Thumb->SetPosition(dec.X, (size.Y - thumb.Y) / 2.0f);
        m_Decrease->SetAnchors(AnchorLeft);
        m_Decrease->SetPosition(0.0f, (size.Y - dec.Y) / 2.0f);
        m_Increase->SetAnchors(AnchorRight);
        m_Increase->SetPosition(dec.X + length, (size.Y - inc.Y) / 2.0f);
    }
    AddChild(m_Track);
    AddChild(m_Thumb);
    AddChild(m_Decrease);
    AddChild(m_Increase);
    SizeThumb();
    PlaceThumb();
}

void CScrollWidget::SizeThumb()
{
    if (!m_Thumb || !m_Track)
        return;
    const core::CVector2& thumb = m_Thumb->GetSize();
    // A page of 10 in a maximum of 40 on a track of 168 gives a thumb of 42. The maximum is kept
    // at 1 or more, so the division is defined, and a page equal to the maximum fills the track.
    const float length = std::ceil(m_PageSize / m_Maximum * TrackLength());
    if (m_Vertical)
        m_Thumb->SetSize(thumb.X, length);
    else
        m_Thumb->SetSize(length, thumb.Y);
}

void CScrollWidget::PlaceThumb()
{
    if (!m_Thumb || !m_Track)
        return;
    const core::CVector2& thumb = m_Thumb->GetPosition();
    const core::CVector2& track = m_Track->GetPosition();
    // Value 30 of 40 on a track of 168 gives offset 126; with a page of 10 the thumb is 42 long
    // and ends exactly at the track's end.
    const float offset = TrackLength() * m_Value / m_Maximum;
    if (m_Vertical)
        m_Thumb->SetPosition(thumb.X, track.Y + offset);
    else
        m_Thumb->SetPosition(track.X + offset, thumb.Y);
}

void CScrollWidget::SetValue(float value)
{
    // NaN is the one value unequal to itself; it is replaced here because the clamp below could
    // not order it.
    if (!(value == value))
        value = 0.0f;
    m_Value = std::max(std::min(value, m_Maximum - m_PageSize), 0.0f);
    PlaceThumb();
    // Sent even when the clamped value is unchanged, so a parent's handler must not set the value
    // again unconditionally.
    FireEvent();
}

void CScrollWidget::SetMaximum(float maximum)
{
    // Negated so that NaN, which fails the comparison, also becomes 1.
    if (!(maximum >= 1.0f))
        maximum = 1.0f;
    // Scaled while m_Maximum still holds the old maximum, and the page is cut before the value
    // because the value's limit depends on it. With maximum 100, page 20 and value 80, a new
    // maximum of 50 scales the value to 40, then limits it to 30.
    m_Value = m_Value * maximum / m_Maximum;
    m_Maximum = maximum;
    m_PageSize = std::min(m_PageSize, m_Maximum);
    // A lower maximum must not leave the value (and the thumb) past the track's end.
    m_Value = std::max(std::min(m_Value, m_Maximum - m_PageSize), 0.0f);
    SizeThumb();
    PlaceThumb();
}

void CScrollWidget::SetPageSize(float pageSize)
{
    if (!(pageSize >= 1.0f))
        pageSize = 1.0f;
    m_PageSize = std::min(pageSize, m_Maximum);
    SizeThumb();
    PlaceThumb();
}

void CScrollWidget::FireEvent()
{
    if (m_Parent)
        m_Parent->OnEvent("value_changed", this);
}

void CScrollWidget::SetSize(float width, float height)
{
    const core::CVector2& size = GetSize();
    // Thickness is taken from the caller only while it is still 0: a vertical bar 16 wide asked
    // for 100 by 300 becomes 16 by 300.
    if (m_Vertical && size.X != 0.0f)
        width = size.X;
    else if (!m_Vertical && size.Y != 0.0f)
        height = size.Y;
    CWidget::SetSize(width, height);
    SizeThumb();
    PlaceThumb();
}

core::CVector2 CScrollWidget::GetPreferredSize() const
{
    const core::CVector2 dec = PreferredOf(m_Decrease.get());
    const core::CVector2 inc = PreferredOf(m_Increase.get());
    const core::CVector2 thumb = PreferredOf(m_Thumb.get());
    const core::CVector2 track = SpriteSize(m_Track.get());
    // Arrows of 16 by 16, a track picture of 12 by 64 and a thumb 20 long give 16 by 96. The
    // thumb's own width is not counted.
    if (m_Vertical)
        return {std::max({dec.X, inc.X, track.X}), std::max(track.Y, thumb.Y) + dec.Y + inc.Y};
    return {std::max(track.X, thumb.X) + dec.X + inc.X, std::max({dec.Y, inc.Y, track.Y})};
}

bool CScrollWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    // Read before the base handles the press, so that a drag starts only when this press is what
    // put the thumb into its pressed state.
    const bool thumbWasPressed = m_Thumb && m_Thumb->GetState() == CButtonWidget::StatePressed;
    if (!CWidget::OnMouseDown(point, button, modifiers, pass)) {
        if (!m_Track)
            return false;
        const core::CVector2& at = m_Track->GetPosition();
        const core::CVector2& size = m_Track->GetSize();
        const float x = static_cast<float>(point.X);
        const float y = static_cast<float>(point.Y);
        if (x < at.X || y < at.Y || x >= at.X + size.X || y >= at.Y + size.Y)
            return false;
        PlayGuiSound(m_SoundOnSetValue.GetText());
        // A click at or past the thumb's start pages forwards, one before it pages back.
        const bool forwards = Along(m_Thumb->GetPosition()) <= Along(point);
        SetValue(m_Value + (forwards ? m_PageSize : -m_PageSize));
        return true;
    }
    if (!thumbWasPressed && m_Thumb && m_Thumb->GetState() == CButtonWidget::StatePressed) {
        PlayGuiSound(m_SoundOnDragAndDrop.GetText());
        // Remembers where the thumb was gripped, so it does not jump to the pointer: pointer 50 on
        // a thumb at 40 keeps 10.
        m_DragOffset = Along(point) - Along(m_Thumb->GetPosition());
    }
    return true;
}

bool CScrollWidget::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    const bool taken = CWidget::OnMouseMove(point, modifiers, pass);
    if (!m_Thumb || m_Thumb->GetState() != CButtonWidget::StatePressed)
        return taken;
    const float range = TrackLength() - ThumbLength();
    // A thumb that fills the track has nowhere to go, and the division below would be by about
    // zero.
    if (std::fabs(range) < 0.01f)
        return false;
    // Inverse of PlaceThumb. With a track of 168 at 16, a thumb of 42, maximum 40, page 10 and
    // grip 10, pointer 89 gives 63 * 30 / 126 = 15. Positions beyond the track are clamped by
    // SetValue.
    SetValue(((Along(point) - m_DragOffset) - Along(m_Track->GetPosition())) * (m_Maximum - m_PageSize) / range);
    return true;
}

bool CScrollWidget::OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass)
{
    const auto pressed = [](const CButtonWidget* b) { return b && b->GetState() == CButtonWidget::StatePressed; };
    // The pressed states must be read before the base call, which may end them; comparing before
    // and after shows which part was let go.
    const bool decrease = pressed(m_Decrease.get());
    const bool increase = pressed(m_Increase.get());
    const bool thumb = pressed(m_Thumb.get());
    const bool taken = CWidget::OnMouseUp(point, button, modifiers, pass);
    // The step comes from the arrow's press ending, wherever the release is (the arrows
    // hear it in the second pass too).
    if (decrease && !pressed(m_Decrease.get())) {
        PlayGuiSound(m_SoundOnButtonPress.GetText());
        SetValue(m_Value - m_ButtonStep);
    } else if (increase && !pressed(m_Increase.get())) {
        PlayGuiSound(m_SoundOnButtonPress.GetText());
        SetValue(m_Value + m_ButtonStep);
    } else if (thumb && !pressed(m_Thumb.get())) {
        PlayGuiSound(m_SoundOnDragAndDrop.GetText());
    } else {
        return taken;
    }
    return true;
}

bool CScrollWidget::OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass)
{
    if (CWidget::OnMouseWheel(point, delta, modifiers, pass))
        return true;
    // A positive delta lowers the value: delta 1 with factor 3 takes 10 to 7.
    SetValue(m_Value - static_cast<float>(delta) * m_WheelFactor);
    return true;
}

void CScrollWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "scroll_template");
    look->ReadName("sound_on_drag_and_drop", m_SoundOnDragAndDrop);
    look->ReadName("sound_on_button_press", m_SoundOnButtonPress);
    look->ReadName("sound_on_set_value", m_SoundOnSetValue);
    // Must be known before the parts are measured and arranged, since both depend on the
    // direction.
    look->Read("vertical", m_Vertical);
    graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
    MakeParts(textures.FindImage(look->GetValue("back_image").GetText()),
              textures.FindImage(look->GetValue("thumb_image").GetText()),
              textures.FindImage(look->GetValue("top_image").GetText()),
              textures.FindImage(look->GetValue("bottom_image").GetText()));
    const core::CVector2 preferred = GetPreferredSize();
    CWidget::SetSize(preferred.X, preferred.Y);
    Arrange();
    // Maximum, page size, value: each is limited by those before it, so another order would clamp
    // against old limits. SetValue also notifies a parent that is already set.
    SetMaximum(instance.GetFloat("max_value"));
    SetPageSize(instance.GetFloat("page_size"));
    SetValue(instance.GetFloat("value"));
    m_WheelFactor = 1.0f;
    m_ButtonStep = 1.0f;
    instance.Read("mouse_wheel_k", m_WheelFactor);
    instance.Read("button_value", m_ButtonStep);
    CWidget::Load(instance, templates);
}

} // namespace kt::gui
