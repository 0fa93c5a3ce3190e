/*
 * A push button made of four state pictures cut from one image, with an optional label. The
 * pointer handlers move m_State between normal, over, pressed and disabled and report to the
 * parent by event name. What is seen is kept apart from m_State: ShowStatePair picks an upper and
 * a lower picture, the sign of the fade timer's speed says which one to head for, 1 for the upper
 * and -1 for the lower, and OnUpdate blends them. ShowStatePair sets -1, so a caller that wants
 * the upper picture must set 1 after it.
 */
#include "gui/widgets/ButtonWidget.h"

#include "core/decl/TextureAlphaDeclarations.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"
#include "graphics/Image.h"
#include "graphics/PictureHit.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/desktop/CursorManager.h"
#include "gui/widgets/GuiSound.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/layout/WidgetTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kt::gui {
namespace {

constexpr char kStateLetters[4] = {'n', 'o', 'p', 'd'};

// The next multiple of step at or above value.
int RoundUp(int value, int step)
{
    // 13 with step 4 leaves 1 and becomes 16. A negative value leaves a negative rest, so -5
    // becomes -4. A step of 0 must not reach the modulo.
    if (step <= 0)
        return value;
    const int rest = value % step;
    return rest == 0 ? value : value + (rest > 0 ? step - rest : -rest);
}

} // namespace

CButtonWidget::CButtonWidget() : CButtonWidget(nullptr, nullptr, core::CNameString88(), 0, 0) {}

// The added mask bits bring moves and releases to the button even outside its area; without them
// it would not notice the pointer leaving or a press let go elsewhere.
CButtonWidget::CButtonWidget(graphics::CImage* picture, const boost::intrusive_ptr<CLabelWidget>& label,
                             const core::CNameString88& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | EventMouseMove | EventMouseUp | EventPointer3 | EventPointer7), m_Label(label)
{
    m_FadeTimer.Attach(core::CTimeSystem::Instance().CreateTimer());
    m_FadeTimer->SetSpeed(-1.0f);
    CreateStateImages(picture);
    // CreateStateImages has to run first, as it sets the frame size. The larger value wins per
    // axis: a 64 by 20 frame and an 80 by 16 label give 80 by 20.
    core::CVector2 size(static_cast<float>(m_FrameWidth), static_cast<float>(m_FrameHeight));
    if (m_Label) {
        const core::CVector2& labelSize = m_Label->GetSize();
        size = core::CVector2(std::max(size.X, labelSize.X), std::max(size.Y, labelSize.Y));
    }
    SetSize(size.X, size.Y);
    AddChild(m_Label);
    ShowStatePair(StateNormal, StateOver);
    // At rest the normal picture shows, as after loading.
    m_FadeTimer->SetSpeed(1.0f);
}

CButtonWidget::~CButtonWidget() = default;

// Cuts the picture into frames laid side by side and rebuilds the four state images. A null
// picture returns before anything is touched, so earlier images and the frame size remain.
void CButtonWidget::CreateStateImages(graphics::CImage* picture)
{
    if (!picture)
        return;
    for (boost::intrusive_ptr<CImageWidget>& image : m_StateImages) {
        if (image && image->GetParent() == this)
            DetachChild(image.get());
        image.reset();
    }
    const graphics::CTexture* texture = picture->GetTexture();
    const float textureWidth = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
    const float textureHeight = texture ? static_cast<float>(texture->GetHeight()) : 0.0f;
    const graphics::CUvRect uv = picture->GetUVRect();
    // The UV rectangle is a share of the texture: 0.25 to 0.75 of a 256 pixel texture is a 128
    // pixel picture. Without a texture the sizes are 0.
    const int pictureWidth = static_cast<int>((uv.Right - uv.Left) * textureWidth);
    const int pictureHeight = static_cast<int>((uv.Bottom - uv.Top) * textureHeight);
    int count = 0;
    for (char letter : kStateLetters)
        count += std::strchr(m_StatesMask.GetText(), letter) ? 1 : 0;
    // A mask without any state letter holds the one picture.
    const int frameWidth = pictureWidth / std::max(count, 1);
    m_FrameWidth = frameWidth;
    m_FrameHeight = pictureHeight;
    const int left = static_cast<int>(uv.Left * textureWidth);
    const int top = static_cast<int>(uv.Top * textureHeight);
    const core::CVector2& size = GetSize();
    int present = 0;
    // Frames follow the order n, o, p, d, whatever the order of the letters in the mask. With mask
    // "nop" and a picture 192 wide, the frames start 0, 64 and 128 pixels from its left edge, and
    // the disabled state, which has no letter, reuses the first frame.
    for (int state = 0; state < 4; ++state) {
        int x = left;
        if (std::strchr(m_StatesMask.GetText(), kStateLetters[state]))
            x = left + frameWidth * present++;
        boost::intrusive_ptr<CImageWidget> image(new CImageWidget(picture, core::CNameString88(), 0, 0));
        image->GetSprite().SetSourceRect(core::CRect(x, top, frameWidth, pictureHeight));
        image->SetSize(size.X, size.Y);
        image->SetAnchors(AnchorAll);
        image->GetSprite().SetFlags(image->GetSprite().GetFlags() | graphics::CSprite::FlagNineGrid |
                                    graphics::CSprite::FlagWholePixels);
        image->AddFlags(WidgetHidden);
        m_StateImages[state] = image;
    }
    for (int state = 3; state >= 0; --state)
        AddChild(m_StateImages[state]);
}

void CButtonWidget::SetText(const std::u16string& text)
{
    if (m_Label)
        m_Label->SetText(text);
}

std::u16string CButtonWidget::GetText() const
{
    return m_Label ? m_Label->GetText() : std::u16string();
}

void CButtonWidget::SetStateColor(int state, const core::CColor& color)
{
    if (state >= 0 && state < 4)
        m_StateColors[state] = color;
}

void CButtonWidget::SetLabelColor(const core::CColor& color)
{
    if (m_Label)
        m_Label->SetColor(color);
}

void CButtonWidget::SetDisabled(bool disabled)
{
    const int state = disabled ? StateDisabled : StateNormal;
    // Enabling a button that is over or pressed is not caught here: it goes back to normal, and a
    // press under way is dropped without an event.
    if (state == m_State)
        return;
    m_State = state;
    if (!disabled) {
        // At rest, as after loading: the over look waits for the pointer's next move,
        // which may never come while it stays on another button.
        ShowStatePair(StateNormal, StateOver);
        m_FadeTimer->SetSpeed(1.0f);
        return;
    }
    // Equal states make OnUpdate return at once, so no fade can overwrite the disabled picture or
    // the label colour.
    m_UpperState = m_LowerState;
    for (int i = 0; i < 4; ++i) {
        if (m_StateImages[i]) {
            if (i == StateDisabled)
                m_StateImages[i]->ClearFlags(WidgetHidden);
            else
                m_StateImages[i]->AddFlags(WidgetHidden);
        }
    }
    SetLabelColor(m_StateColors[StateDisabled]);
}

void CButtonWidget::ShowStatePair(int upper, int lower)
{
    m_UpperState = upper;
    m_LowerState = lower;
    m_FadeTimer->SetSpeed(-1.0f);
    for (int i = 0; i < 4; ++i) {
        CImageWidget* image = m_StateImages[i].get();
        if (!image)
            continue;
        core::CColor color = image->GetColor();
        // A finished fade can leave the lower picture at alpha 0 and a running one the upper in
        // between, so both start opaque again until the next OnUpdate.
        color.A = 255;
        image->SetColor(color);
        if (i == upper || i == lower)
            image->ClearFlags(WidgetHidden);
        else
            image->AddFlags(WidgetHidden);
    }
    if (upper >= 0 && upper < 4)
        SetLabelColor(m_StateColors[upper]);
}

void CButtonWidget::SendEvent(const char* name)
{
    if (m_Parent)
        m_Parent->OnEvent(name, this);
}

void CButtonWidget::FireEvent()
{
    PlayGuiSound(m_SoundOnPress.GetText());
    SendEvent("pressed");
}

void CButtonWidget::SetSize(float width, float height)
{
    if ((m_TileStepX <= 0 && m_TileStepY <= 0) || !m_StateImages[StateNormal]) {
        CWidget::SetSize(width, height);
        return;
    }
    // The border is that of the frame's nine grid, so it does not grow with the button
    // and one rounding settles the size.
    const int borderX = m_FrameWidth / 3;
    const int borderY = m_FrameHeight / 3;
    // Only the middle is rounded up to whole tiles: a 48 wide frame has borders of 16, so width
    // 100 leaves 68, step 16 makes it 80 and the button becomes 112 wide.
    const int middleX = static_cast<int>(width) - 2 * borderX;
    const int middleY = static_cast<int>(height) - 2 * borderY;
    float roundedWidth = width;
    float roundedHeight = height;
    if (m_TileStepX > 0 && middleX > 0)
        roundedWidth = static_cast<float>(RoundUp(middleX, m_TileStepX) + 2 * borderX);
    if (m_TileStepY > 0 && middleY > 0)
        roundedHeight = static_cast<float>(RoundUp(middleY, m_TileStepY) + 2 * borderY);
    CWidget::SetSize(roundedWidth, roundedHeight);
}

core::CVector2 CButtonWidget::GetPreferredSize() const
{
    core::CVector2 size = m_Label ? m_Label->GetPreferredSize() : core::CVector2();
    if (m_StateImages[StateNormal]) {
        size.X = std::max(size.X, static_cast<float>(m_FrameWidth));
        size.Y = std::max(size.Y, static_cast<float>(m_FrameHeight));
    }
    return size;
}

bool CButtonWidget::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    if (m_State == StateDisabled)
        return false;
    if (pass && !HitTest(point)) {
        // A held button stays pressed outside, so coming back before the release still fires. The
        // fade below then heads for the over picture, the upper one of the pressed pair.
        if (m_State != StatePressed) {
            if (m_State == StateOver)
                SendEvent("lost_over");
            m_State = StateNormal;
        }
        m_FadeTimer->SetSpeed(1.0f);
        return false;
    }
    if (m_CursorSwitching)
        CCursorManager::Instance().SetCursor(CCursorManager::CursorHand);
    m_FadeTimer->SetSpeed(-1.0f);
    // The move can come in both passes and again with each step, so the sound and "overed" go out
    // only on entering.
    if (m_State != StateOver && m_State != StatePressed) {
        PlayGuiSound(m_SoundOnOver.GetText());
        m_State = StateOver;
        SendEvent("overed");
    }
    return true;
}

bool CButtonWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    CWidget::OnMouseDown(point, button, modifiers, pass);
    // The second pass may reach a button away from the point, so a press counts in the first pass
    // alone. Any button number presses.
    if (m_State == StateDisabled || pass)
        return false;
    m_State = StatePressed;
    ShowStatePair(StateOver, StatePressed);
    return true;
}

bool CButtonWidget::OnDoubleClick(const core::CPoint& point, int modifiers, bool pass)
{
    // Counts as another press, so the release after it fires once more.
    return OnMouseDown(point, 0, modifiers, pass);
}

bool CButtonWidget::OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass)
{
    CWidget::OnMouseUp(point, button, modifiers, pass);
    const bool inside = HitTest(point);
    if (m_State == StateDisabled) {
        // Once per release: the release reaches the button in both passes.
        if (inside && !pass)
            PlayGuiSound(m_SoundOnDisabledPress.GetText());
        return false;
    }
    // If the first pass has handled the release, the state is no longer pressed, and the second
    // pass cannot fire again.
    const bool wasPressed = m_State == StatePressed;
    if (wasPressed) {
        ShowStatePair(StateNormal, StateOver);
        // Released outside, the button looks as it is: normal.
        if (!inside)
            m_FadeTimer->SetSpeed(1.0f);
    }
    // Set before FireEvent, so a "pressed" handler that disables the button is not overwritten
    // afterwards.
    m_State = inside ? StateOver : StateNormal;
    if (wasPressed && inside)
        FireEvent();
    return !pass;
}

bool CButtonWidget::HitTest(const core::CPoint& point) const
{
    if (!CWidget::HitTest(point))
        return false;
    if (!m_UseAlpha)
        return true;
    // The normal picture decides in each state, so the clickable shape does not change with the
    // look.
    const CImageWidget* normal = m_StateImages[StateNormal].get();
    graphics::CImage* image = normal ? normal->GetSprite().GetImage() : nullptr;
    if (!image) {
        // Without a picture only the masks can say.
        const core::CTextureAlphaDeclarations& masks = core::CTextureAlphaDeclarations::Instance();
        return masks.IsLoaded() && masks.HitTest(m_ImageName.GetText(), point.X, point.Y);
    }
    // A picture that cannot be read takes the click on the whole button.
    return graphics::HitsPicture(*image, m_ImageName.GetText(), point.X, point.Y,
                                 normal->GetSprite().GetCurrentFrame());
}

void CButtonWidget::OnUpdate()
{
    if (m_UpperState == m_LowerState || m_UpperState < 0 || m_UpperState > 3 || m_LowerState < 0 ||
        m_LowerState > 3)
        return;
    CImageWidget* upper = m_StateImages[m_UpperState].get();
    CImageWidget* lower = m_StateImages[m_LowerState].get();
    if (!upper || !lower)
        return;
    const core::CColor& upperColor = m_StateColors[m_UpperState];
    const core::CColor& lowerColor = m_StateColors[m_LowerState];
    int alpha = 0;
    if (m_ImageFadeTime <= 0.0f) {
        const bool forwards = m_FadeTimer->GetSpeed() >= 0.0f;
        alpha = forwards ? 255 : 0;
        SetLabelColor(forwards ? upperColor : lowerColor);
    } else {
        const int fade = static_cast<int>(m_ImageFadeTime);
        const int elapsed = std::clamp(m_FadeTimer->GetElapsed(), 0, fade);
        // Writing the clamped time back stops the timer at the ends; otherwise a reversed fade
        // would first have to undo the overshoot.
        m_FadeTimer->SetElapsed(elapsed);
        const float f = fade > 0 ? static_cast<float>(elapsed) / m_ImageFadeTime : 1.0f;
        // With fade time 200 and 50 elapsed, f is 0.25 and alpha 63; a label channel that is 200
        // for the upper state and 100 for the lower becomes 125.
        alpha = static_cast<int>(f * 255.0f);
        const auto mix = [f](int a, int b) { return static_cast<int>(static_cast<float>(a) + (b - a) * (1.0f - f)); };
        SetLabelColor(core::CColor(mix(upperColor.A, lowerColor.A), mix(upperColor.R, lowerColor.R),
                                   mix(upperColor.G, lowerColor.G), mix(upperColor.B, lowerColor.B)));
    }
    core::CColor color = upper->GetColor();
    color.A = static_cast<int16_t>(alpha);
    upper->SetColor(color);
    color = lower->GetColor();
    // The lower picture stays opaque during the fade and goes to 0 only when the upper is at 255,
    // so the button does not turn see-through half way.
    color.A = static_cast<int16_t>(alpha == 255 ? 0 : 255);
    lower->SetColor(color);
}

void CButtonWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "button_template");
    // The tile steps and the states mask must be read before CreateStateImages and SetSize use
    // them.
    look->Read("tile_step_x", m_TileStepX);
    look->Read("tile_step_y", m_TileStepY);
    look->Read("image_fade_time", m_ImageFadeTime);
    look->ReadName("sound_on_press", m_SoundOnPress);
    look->ReadName("sound_on_over", m_SoundOnOver);
    look->ReadName("sound_on_disabled_press", m_SoundOnDisabledPress);
    if (look->HasAttribute("states_mask"))
        look->ReadName("states_mask", m_StatesMask);

    look->ReadName("image", m_ImageName);
    CreateStateImages(graphics::CTextureManager::Instance().FindImage(m_ImageName.GetText()));

    if (look->GetValue("label_template").GetText()[0] != '\0') {
        if (m_Label && m_Label->GetParent() == this)
            DetachChild(m_Label.get());
        m_Label = new CLabelWidget();
        m_Label->Load(*look, templates);
        m_Label->SetAnchors(AnchorAll);
        m_Label->SetText(core::AnsiToWide(instance.GetValue("text").GetText()));
        m_Label->AdjustSize(true);
    }
    const core::CVector2 preferred = GetPreferredSize();
    SetSize(preferred.X, preferred.Y);
    if (m_Label) {
        // Read again, because SetSize may have rounded the preferred size up to whole tiles.
        const core::CVector2& size = GetSize();
        m_Label->SetPosition(0.0f, 0.0f);
        m_Label->SetSize(size.X, size.Y);
        AddChild(m_Label);
    }
    look->ReadColor("color_normal", m_StateColors[StateNormal]);
    look->ReadColor("color_over", m_StateColors[StateOver]);
    look->ReadColor("color_pressed", m_StateColors[StatePressed]);
    look->ReadColor("color_disabled", m_StateColors[StateDisabled]);
    ShowStatePair(StateNormal, StateOver);
    m_FadeTimer->SetSpeed(1.0f);
    // Comes after the pair is shown, which would otherwise uncover the normal picture again.
    SetDisabled(instance.GetBool("disabled"));
    look->Read("use_alpha", m_UseAlpha);
    // Read second, so the instance's own value wins over the template's.
    instance.Read("use_alpha", m_UseAlpha);
    instance.Read("enable_cursor_switching", m_CursorSwitching);
    CWidget::Load(instance, templates);
}

} // namespace kt::gui
