/*
 * Gives the base window a background picture, a size fitted to its tiles, sounds and effects,
 * dragging, and a tool tip drawn on top. The picture drives the size: AttachBackground takes the
 * window's size from it, and SetSize reads its rect again to find the borders. Tile steps must
 * therefore be set before the picture is attached if the first size is to be rounded. A drag runs
 * from OnMouseDown through OnMouseMove to OnMouseUp, which share m_Dragging and m_DragAnchor.
 */
#include "gui/desktop/Window.h"

#include "graphics/Sprite.h"
#include "gui/desktop/EffectRegistry.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/desktop/ScreenRenderer.h"
#include "gui/widgets/GuiSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kt::gui {
namespace {

// Beyond this a float no longer holds every whole number, and rounding to a tile step
// could never settle.
constexpr float kLargestRoundedExtent = 16777216.0f;

bool IsRoundable(float extent)
{
    return std::fabs(extent) < kLargestRoundedExtent; // false for NaN too
}

// The inner extent raised to the next whole number of steps; unchanged for a free axis.
int64_t RoundToStep(int64_t inner, int32_t step)
{
    // With a step of 32, an inner extent of 96 stays and 100 becomes (3 + 1) * 32 = 128.
    if (step <= 0 || inner % step == 0)
        return inner;
    return (inner / step + 1) * step;
}

} // namespace

CWindow::CWindow() : CBaseWindow(core::CNameString88()) {}

CWindow::CWindow(const graphics::CSprite& background, const core::CNameString88& id) : CBaseWindow(id)
{
    AttachBackground(new CImageWidget(background.GetImage(), core::CNameString88(), 0, 0));
}

CWindow::~CWindow()
{
    m_ShowEffect.clear();
    m_HideEffect.clear();
    m_ToolTipLabel.reset();
    m_ToolTipBackground.reset();
    m_Background.reset();
}

// m_Background is set first because SetSize needs it to work out the borders. SetSize may round
// the window up, so the picture is then given m_Size rather than its own size, and it joins the
// children last.
void CWindow::AttachBackground(const boost::intrusive_ptr<CImageWidget>& picture)
{
    m_Background = picture;
    // The picture is not a child yet: the tile rounding works with its own size.
    const core::CRectF& rect = picture->GetSprite().GetRect();
    SetSize(rect.Width, rect.Height);
    picture->SetSize(m_Size.X, m_Size.Y);
    picture->SetAnchors(AnchorAll);
    graphics::CSprite& sprite = picture->GetSprite();
    sprite.SetFlags(sprite.GetFlags() | graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels);
    AddChild(picture);
}

void CWindow::ShowModal(const CBaseWindowPtr& window)
{
    CBaseWindow::ShowModal(window);
}

void CWindow::CloseModal()
{
    CBaseWindow::CloseModal();
}

bool CWindow::StartEffect(const std::u16string& name)
{
    const CEffectRegistry::Creator create = CEffectRegistry::Instance().Find(name);
    if (!create)
        return false;
    AddModifier(create());
    return true;
}

// The effect's name is cleared even when no such effect is registered, so it is tried once.
void CWindow::OnShow()
{
    CBaseWindow::OnShow();
    PlayGuiSound(m_OpenSound.GetText());
    if (!m_ShowEffect.empty()) {
        StartEffect(m_ShowEffect);
        m_ShowEffect.clear();
    }
}

bool CWindow::OnHide()
{
    PlayGuiSound(m_CloseSound.GetText());
    // Unlike in OnShow, the name is cleared only if the effect started; an unregistered one is
    // looked up again at the next hide.
    if (!m_HideEffect.empty() && StartEffect(m_HideEffect))
        m_HideEffect.clear();
    return true;
}

// Stores the size, then calls itself with a larger one if the centre is not a whole number of
// steps. For a 96-wide picture and a step of 32, width 200 has borders of 64 and a centre of 136,
// raised to 160, so the width becomes 224. The second pass finds 160 exact and stops.
void CWindow::SetSize(float width, float height)
{
    CBaseWindow::SetSize(width, height);
    if ((m_TileStepX == 0 && m_TileStepY == 0) || !m_Background)
        return;
    const core::CRectF& picture = m_Background->GetSprite().GetRect();
    // Also keeps the casts below defined, since NaN or a huge float has no int64_t value.
    if (!IsRoundable(m_Size.X) || !IsRoundable(m_Size.Y) || !IsRoundable(picture.Width) ||
        !IsRoundable(picture.Height))
        return;
    // Each border is a third of the picture, rounded down: a width of 100 gives 33 a side, 66 in
    // all.
    const int64_t borderX = 2 * (static_cast<int64_t>(picture.Width) / 3);
    const int64_t borderY = 2 * (static_cast<int64_t>(picture.Height) / 3);
    const int64_t innerX = static_cast<int64_t>(m_Size.X) - borderX;
    const int64_t innerY = static_cast<int64_t>(m_Size.Y) - borderY;
    const int64_t roundedX = RoundToStep(innerX, m_TileStepX);
    const int64_t roundedY = RoundToStep(innerY, m_TileStepY);
    if (roundedX != innerX || roundedY != innerY)
        SetSize(static_cast<float>(roundedX + borderX), static_cast<float>(roundedY + borderY));
}

core::CVector2 CWindow::GetPreferredSize() const
{
    if (!m_Background)
        return {};
    const core::CRectF& rect = m_Background->GetSprite().GetRect();
    return {std::trunc(rect.Width), std::trunc(rect.Height)};
}

// The base class goes first, and a press it takes starts no drag. Otherwise a drag can start only
// when pass is false and the point, measured from the window's corner, lies inside it; the right
// and bottom edges are excluded.
bool CWindow::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    if (CBaseWindow::OnMouseDown(point, button, modifiers, pass))
        return true;
    if (pass)
        return false;
    const core::CVector2& size = GetSize();
    m_Dragging = m_Moveable && point.X >= 0 && static_cast<float>(point.X) < size.X && point.Y >= 0 &&
                 static_cast<float>(point.Y) < size.Y;
    m_DragAnchor = core::CVector2(point);
    return m_Dragging;
}

bool CWindow::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    if (!m_Dragging)
        return CBaseWindow::OnMouseMove(point, modifiers, pass);
    // The point is relative to the window, so the anchor stays fixed while the window follows.
    // Grabbed at x 10 and moved to 15, the window shifts by 5 and the pointer is over 10 again.
    const core::CVector2 delta = core::CVector2(point) - m_DragAnchor;
    const core::CVector2 global = GetGlobalPosition(true);
    const core::CPoint screen = GetScreenSize();
    const core::CVector2& size = GetSize();
    // A window larger than the screen may move between the two ends the other way round.
    const auto clampAxis = [](float value, float low, float high) {
        // std::clamp is undefined when low exceeds high. On a 1024-wide screen a 300-wide window
        // ranges over 0 to 724; a 1200-wide one gets 0 and -176, swapped to -176 to 0.
        if (low > high)
            std::swap(low, high);
        return std::clamp(value, low, high);
    };
    const core::CVector2 target(clampAxis(global.X + delta.X, 0.0f, static_cast<float>(screen.X) - size.X),
                                clampAxis(global.Y + delta.Y, 0.0f, static_cast<float>(screen.Y) - size.Y));
    // Clamping is done on the global position, but only the difference is added to m_Position, so
    // the two need not share an origin.
    const core::CVector2 position = m_Position + (target - global);
    SetPosition(position.X, position.Y);
    return true;
}

bool CWindow::OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass)
{
    // Any button's release ends the drag, before the base class sees it.
    m_Dragging = false;
    return CBaseWindow::OnMouseUp(point, button, modifiers, pass);
}

void CWindow::Render(graphics::CRenderer& renderer)
{
    CBaseWindow::Render(renderer);
    // The local pointers keep the label and its frame alive while they draw, even if the members
    // are reset meanwhile. A hidden label hides the frame too, and the frame goes first so that
    // the text lies on it.
    const boost::intrusive_ptr<CLabelWidget> label = m_ToolTipLabel;
    if (!label || (label->GetFlags() & WidgetHidden))
        return;
    if (const boost::intrusive_ptr<CImageWidget> frame = m_ToolTipBackground)
        frame->RenderWidget(renderer);
    label->RenderWidget(renderer);
}

} // namespace kt::gui
