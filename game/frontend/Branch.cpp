/*
 * Plays a row of logo pictures over its parent widget, one after another. The constructor loads
 * them into a queue whose front is the logo on screen; OnUpdate fades that one by game time, and
 * when its time is up, or on a click, it is popped and ShowNextLogo sets up the next usable
 * picture. An empty queue leads to Finish, after which nothing is drawn and the owner can see the
 * end through IsFinished. The pending flag is separate state for the whole process, which this
 * widget neither reads nor changes.
 */
#include "game/frontend/Branch.h"

#include "core/diag/Log.h"
#include "core/math/Quad.h"
#include "core/time/TimeSystem.h"
#include "game/frontend/LoadedPicture.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/UnreadablePictures.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/desktop/ScreenRenderer.h"

#include <algorithm>

namespace game {

using namespace kt;

namespace {

// Starts true with each run and lives in memory only; it changes through SetSplashPending.
bool g_SplashPending = true;

// A picture must be wider than this: width 2 is passed over, width 3 is shown.
constexpr int kSmallestWidth = 2;

core::CColor White(int alpha)
{
    return core::CColor(alpha, 255, 255, 255);
}

float GameTime()
{
    return static_cast<float>(core::CTimeSystem::Instance().GetTime());
}

} // namespace

bool IsSplashPending()
{
    return g_SplashPending;
}

void SetSplashPending(bool pending)
{
    g_SplashPending = pending;
}

// Loads the pictures up front, so the queue holds only those that could be read, in number order.
// If none could, ShowNextLogo finishes the splash before its first frame.
CBranch::CBranch(const std::string& /*folder*/)
    : CWidget("branch", 0, gui::EventMouseDown), m_Image(new gui::CImageWidget())
{
    AddChild(m_Image);
    for (int i = 1; i <= kLogoCount; ++i) {
        const std::string path = "branch/logo" + std::to_string(i) + ".jpg";
        CLogoStep step;
        step.Picture = std::make_shared<CLoadedPicture>();
        std::string error;
        if (!step.Picture->Load(path, error)) {
            // Logos are optional and one too small to show is passed over, but one that
            // is there and cannot be read is told, as any picture is.
            core::CLog::Instance().Print("game", core::LogTrace, "logo \"%s\" skipped: %s", path.c_str(),
                                         error.c_str());
            // Only an unreadable file is told to the player; other load failures just leave the
            // trace line above.
            if (step.Picture->GetProblem() == CLoadedPicture::EProblem::Unreadable)
                graphics::TellUnreadablePicture(path, error);
            continue;
        }
        step.Duration = kLogoDuration;
        step.Fade = kLogoFade;
        m_Logos.push_back(std::move(step));
    }
    ShowNextLogo();
}

CBranch::~CBranch() = default;

// Expects the caller to have popped the logo that is done. It drops pictures from the front until
// one is wide enough, or finishes when none is left.
void CBranch::ShowNextLogo()
{
    while (!m_Logos.empty()) {
        graphics::CImage* image = m_Logos.front().Picture->GetImage();
        m_Image->SetImage(graphics::CSprite(image));
        // Starts fully transparent, so the new logo does not flash at full brightness before
        // OnUpdate sets its first alpha.
        m_Image->SetColor(White(0));
        if (image && image->GetWidth() > kSmallestWidth)
            break;
        m_Logos.pop_front();
    }
    if (m_Logos.empty()) {
        // The last picture went with its step: nothing may draw it again.
        m_Image->SetImage(graphics::CSprite());
        Finish();
        return;
    }
    const graphics::CImage* image = m_Logos.front().Picture->GetImage();
    const float width = image->GetWidth();
    const float height = image->GetHeight();
    m_Image->SetSize(width, height);
    const core::CPoint screen = gui::GetScreenSize();
    // Centres the picture: 800 wide on a 1024 screen starts at 512 - 400 = 112. A picture larger
    // than the screen gets a negative position and overlaps evenly on both sides.
    m_Image->SetPosition(static_cast<float>(screen.X) / 2.0f - width / 2.0f,
                         static_cast<float>(screen.Y) / 2.0f - height / 2.0f);
    // Each logo counts from its own start, so skipping one early does not shorten the next.
    m_StartTime = GameTime();
}

// May be called repeatedly; a second call changes nothing.
void CBranch::Finish()
{
    m_Image->SetColor(core::CColor(0, 0, 0, 0));
    m_Finished = true;
}

void CBranch::OnUpdate()
{
    CWidget::OnUpdate();
    if (m_Finished)
        return;
    if (m_Logos.empty()) {
        Finish();
        return;
    }
    const CLogoStep& step = m_Logos.front();
    const float t = GameTime() - m_StartTime;
    if (t >= static_cast<float>(step.Duration)) {
        // This destroys the element that step refers to, so step must not be used after this line.
        m_Logos.pop_front();
        ShowNextLogo();
        return;
    }
    // In floating point, truncated at the end: halfway through a fade is 127.
    float alpha = 255.0f;
    const float fade = static_cast<float>(step.Fade);
    // With 4000 and 1000 the fade-out begins at 3000: at 500 alpha is 127, from 1000 to 3000 it is
    // 255, and at 3500 it is 127 again.
    const float fadeOutStart = static_cast<float>(step.Duration - step.Fade);
    if (t < fade)
        alpha = t * 255.0f / fade;
    else if (t > fadeOutStart)
        alpha = 255.0f - (t - fadeOutStart) * 255.0f / fade;
    m_Image->SetColor(White(std::clamp(static_cast<int>(alpha), 0, 255)));
}

void CBranch::Render(graphics::CRenderer& renderer)
{
    if (m_Finished)
        return;
    const core::CVector2& size = GetSize();
    // Drawn before the children, so the black hides what lies beneath the widget and the logo
    // still appears on top.
    renderer.FillQuad(core::CQuad(0.0f, 0.0f, size.X, size.Y), core::CColor(255, 0, 0, 0));
    CWidget::Render(renderer);
}

bool CBranch::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    if (CWidget::OnMouseDown(point, button, modifiers, pass))
        return true;
    // An event with pass set does not skip a logo, but it is still reported as handled below.
    if (!m_Logos.empty() && !pass) {
        m_Logos.pop_front();
        ShowNextLogo();
    }
    if (m_Logos.empty())
        Finish();
    return true;
}

bool CBranch::OnMouseMove(const core::CPoint&, int, bool)
{
    return true;
}

bool CBranch::OnMouseUp(const core::CPoint&, int, int, bool)
{
    return true;
}

bool CBranch::OnDoubleClick(const core::CPoint&, int, bool)
{
    return true;
}

// Takes the parent's size at this moment only; a later change of that size is not followed here.
// With a null parent the last size is kept.
void CBranch::SetParent(gui::CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    SetPosition(0.0f, 0.0f);
    if (parent)
        SetSize(parent->GetSize().X, parent->GetSize().Y);
}

} // namespace game
