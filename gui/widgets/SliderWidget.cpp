/*
 * Maps a value from 0 to 1 onto the horizontal travel of a thumb between the left and right
 * insets, and maps the pointer back. UpdateThumb does the first and SetFromPointer the second, so
 * both must use the same travel. Pressing the thumb sets a dragging flag that moves and the
 * release depend on, while pressing the track sets the value at once. Pointer changes go through
 * SetValue with notification on.
 */
#include "gui/widgets/SliderWidget.h"

#include "core/settings/SettingsGroup.h"
#include "graphics/TextureManager.h"
#include "gui/widgets/GuiSound.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/layout/WidgetTemplate.h"

#include <algorithm>

namespace kt::gui {
namespace {

core::CVector2 SpriteSize(const CImageWidget* image)
{
    return image ? core::CVector2(image->GetSprite().GetSize()) : core::CVector2();
}

bool Contains(float x, float y, float w, float h, const core::CPoint& p)
{
    const auto px = static_cast<float>(p.X);
    const auto py = static_cast<float>(p.Y);
    // The right and bottom edges are outside: from 0 with width 10, 9 is a hit and 10 is not.
    return px >= x && py >= y && px < x + w && py < y + h;
}

} // namespace

CSliderWidget::CSliderWidget() : CSliderWidget(nullptr, nullptr, core::CNameString88(), 0, 0) {}

CSliderWidget::CSliderWidget(graphics::CImage* track, graphics::CImage* thumb, const core::CNameString88& id,
                             uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | EventMouseMove | EventMouseUp)
{
    Arrange(track, thumb);
}

void CSliderWidget::Arrange(graphics::CImage* track, graphics::CImage* thumb)
{
    for (CWidget* old : {static_cast<CWidget*>(m_Track.get()), static_cast<CWidget*>(m_Thumb.get())}) {
        if (old && old->GetParent() == this)
            DetachChild(old);
    }
    m_Track = new CImageWidget(track, core::CNameString88(), 0, 0);
    m_Thumb = new CImageWidget(thumb, core::CNameString88(), 0, 0);
    m_Track->SetAnchors(AnchorAll);
    const core::CVector2 trackSize = SpriteSize(m_Track.get());
    // Both parts must exist by now, because SetSize ignores the height given and takes the taller
    // of the two pictures. The centring below uses that result: a track 10 high in a slider 20
    // high sits at 5.
    SetSize(trackSize.X, trackSize.Y);
    const float height = GetSize().Y;
    m_Thumb->SetPosition(0.0f, (height - m_Thumb->GetSize().Y) / 2.0f);
    m_Thumb->SetAnchors(AnchorLeft | AnchorTop);
    graphics::CSprite& thumbSprite = m_Thumb->GetSprite();
    thumbSprite.SetFlags(thumbSprite.GetFlags() | graphics::CSprite::FlagWholePixels);
    graphics::CSprite& trackSprite = m_Track->GetSprite();
    trackSprite.SetFlags(trackSprite.GetFlags() | graphics::CSprite::FlagNineGrid |
                         graphics::CSprite::FlagWholePixels);
    m_Track->SetPosition(0.0f, (height - m_Track->GetSize().Y) / 2.0f);
    AddChild(m_Track);
    AddChild(m_Thumb);
    UpdateThumb();
}

void CSliderWidget::SetValue(float value, bool notify)
{
    // std::clamp would let NaN through, and the thumb's position would become NaN with it.
    if (!(value == value))
        value = 0.0f;
    m_Value = std::clamp(value, 0.0f, 1.0f);
    UpdateThumb();
    if (notify)
        FireEvent();
}

void CSliderWidget::FireEvent()
{
    if (m_Parent)
        m_Parent->OnEvent("value_changed", this);
}

void CSliderWidget::UpdateThumb()
{
    if (!m_Thumb)
        return;
    const CInsets& insets = GetInsets();
    // Width 120, insets of 5 and a thumb of 10 leave a travel of 100, so value 0.25 puts the thumb
    // at 30.
    const float run = GetSize().X - insets.Left - insets.Right - m_Thumb->GetSize().X;
    m_Thumb->SetPosition(insets.Left + run * m_Value, m_Thumb->GetPosition().Y);
}

void CSliderWidget::SetFromPointer(int x)
{
    const CInsets& insets = GetInsets();
    const float thumbWidth = m_Thumb ? m_Thumb->GetSize().X : 0.0f;
    const float run = GetSize().X - insets.Left - insets.Right - thumbWidth;
    // Half the thumb is taken off so that its centre lands under the pointer: in a 120 wide slider
    // with insets of 5 and a thumb of 10, x 60 gives 50 / 100 = 0.5. The inner max keeps the
    // clamp's bounds in order when the slider is too narrow, and the next line then yields 0
    // instead of dividing.
    const float offset = std::clamp(static_cast<float>(x) - insets.Left - thumbWidth / 2.0f, 0.0f, std::max(run, 0.0f));
    SetValue(run <= 0.0f ? 0.0f : offset / run, true);
}

void CSliderWidget::SetSize(float width, float height)
{
    // The height argument is ignored; the pictures fix the height.
    CWidget::SetSize(width, GetPreferredSize().Y);
    UpdateThumb();
}

core::CVector2 CSliderWidget::GetPreferredSize() const
{
    const core::CVector2 track = SpriteSize(m_Track.get());
    const core::CVector2 thumb = SpriteSize(m_Thumb.get());
    return {track.X, std::max(track.Y, thumb.Y)};
}

bool CSliderWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    // The base result is dropped here and in the move and release handlers; the slider answers
    // from its own hit test and flag.
    CWidget::OnMouseDown(point, button, modifiers, pass);
    const core::CVector2& at = m_Thumb->GetPosition();
    const core::CVector2& size = m_Thumb->GetSize();
    if (Contains(at.X, at.Y, size.X, size.Y, point)) {
        // The value stays put on this press; the first move then centres the thumb on the pointer.
        m_Dragging = true;
    } else if (Contains(0.0f, m_Track->GetPosition().Y, GetSize().X, m_Track->GetSize().Y, point)) {
        SetFromPointer(point.X);
    } else {
        return false;
    }
    PlayGuiSound(m_Sound.GetText());
    return true;
}

bool CSliderWidget::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    if (!m_Dragging)
        return false;
    // No hit test during a drag, so the pointer may leave the slider and the value stops at 0 or
    // 1.
    SetFromPointer(point.X);
    return true;
}

bool CSliderWidget::OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass)
{
    CWidget::OnMouseUp(point, button, modifiers, pass);
    if (!m_Dragging)
        return false;
    // The release sets and reports the value once more, even if the pointer has not moved.
    SetFromPointer(point.X);
    PlayGuiSound(m_Sound.GetText());
    m_Dragging = false;
    return true;
}

void CSliderWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "slider_template");
    look->ReadName("sound", m_Sound);
    const core::CSettingsGroupPtr insets = FindPart(*look, "insets");
    // Set before Arrange and SetValue, which place the thumb by these insets.
    SetInsets(insets->GetFloat("left"), insets->GetFloat("right"), insets->GetFloat("top"), insets->GetFloat("bottom"));
    graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
    Arrange(textures.FindImage(look->GetValue("slider_image").GetText()),
            textures.FindImage(look->GetValue("thumb_image").GetText()));
    SetValue(instance.GetFloat("value"), true);
    UpdateThumb();
    CWidget::Load(instance, templates);
}

} // namespace kt::gui
