/*
 * Builds the window around a pair of videos, moves them on at each update and draws them over the
 * window's own widgets. m_VideoOpen is set once, in the constructor, and gates both the update and
 * the drawing, so a failed open leaves a window that still works and closes. Closing is only a
 * flag, set when the "ok" button is pressed.
 */
#include "game/frontend/CreditsWindow.h"

#include "core/diag/MessageBox.h"
#include "core/diag/UnreadableFiles.h"
#include "game/frontend/FrontendWindow.h"
#include "graphics/video/WebMVideo.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/tree/WidgetEvent.h"

namespace game {

using namespace kt;

boost::intrusive_ptr<CCreditsWindow> CCreditsWindow::Create()
{
    return boost::intrusive_ptr<CCreditsWindow>(new CCreditsWindow());
}

CCreditsWindow::CCreditsWindow() : m_Video(std::make_unique<graphics::CWebMTranslucentVideo>())
{
    BuildFromDescription(*this, "credits_window");
    m_VideoOpen = m_Video->Open(kColourVideo, kMaskVideo);
    // A damaged file was told already, once, with why.
    if (!m_VideoOpen && !core::IsFileTold(kColourVideo) && !core::IsFileTold(kMaskVideo))
        core::ShowMessageBoxFormat("Error!", "Can't open the credits videos '%s' and '%s'.", kColourVideo,
                                   kMaskVideo);
    UpdateLayout();
}

CCreditsWindow::~CCreditsWindow()
{
    // Runs even when Open failed, so the video object has to take a Close without a successful
    // Open before it.
    m_Video->Close();
}

void CCreditsWindow::OnShow()
{
    CentreOnScreen(*this);
    CWindow::OnShow();
}

void CCreditsWindow::Render(graphics::CRenderer& renderer)
{
    CWindow::Render(renderer);
    if (m_VideoOpen)
        m_Video->Draw(renderer, 0.0f, 0.0f);
}

void CCreditsWindow::OnUpdate()
{
    CWindow::OnUpdate();
    if (m_VideoOpen)
        m_Video->Update();
}

void CCreditsWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    // Only the template's "ok" when it is a button.
    if (gui::IsEvent(name, "pressed") && IsSender(sender, "ok") && dynamic_cast<gui::CButtonWidget*>(sender))
        CloseWindow(*this);
}

} // namespace game
