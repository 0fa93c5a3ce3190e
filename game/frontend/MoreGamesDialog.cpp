#include "game/frontend/MoreGamesDialog.h"

#include "core/math/Color.h"
#include "game/frontend/FrontendWindow.h"
#include "game/frontend/LoadedPicture.h"
#include "graphics/Renderer.h"
#include "gui/tree/WidgetEvent.h"

namespace game {

using namespace kt;

namespace {

constexpr float kPictureOffset = 20.0f;

} // namespace

CMoreGamesDialog::CMoreGamesDialog(std::shared_ptr<CMoreGamesConfig::CLinkList> links,
                                   std::shared_ptr<CLoadedPicture> picture, const std::string& /*title*/,
                                   const std::string& /*spareTitle*/)
    : m_Picture(std::move(picture)), m_Links(std::move(links))
{
    BuildFromDescription(*this, "more_games_dialog");
    m_CloseButton = FindWidget<gui::CWidget>(*this, "button_close");
}

void CMoreGamesDialog::Render(graphics::CRenderer& renderer)
{
    // Over the window's background, which would hide it; clear of the Close button below.
    CWindow::Render(renderer);
    if (m_Picture && m_Picture->GetImage())
        renderer.DrawImage(m_Picture->GetImage(), kPictureOffset, kPictureOffset, 0, core::CColor());
}

bool CMoreGamesDialog::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    if (CWindow::OnMouseDown(point, button, modifiers, pass))
        return true;
    // A click reaches a modal window twice (hit-tested, then as a subscriber): one
    // link opens once.
    if (pass || !m_Links)
        return false;
    m_Links->Selected = m_Links->Find(static_cast<float>(point.X), static_cast<float>(point.Y));
    if (m_Links->Selected < 0 || m_Links->Links[static_cast<size_t>(m_Links->Selected)].Url.empty())
        return false;
    // The menu closes this dialog while it hears the event.
    const boost::intrusive_ptr<CMoreGamesDialog> self(this);
    RaiseOnParent(*this, "more_games_dialog_open_link");
    return true;
}

void CMoreGamesDialog::OnEvent(const char* name, gui::CWidget* sender)
{
    if (gui::IsEvent(name, "pressed") && m_CloseButton && IsSender(sender, m_CloseButton->GetId().GetText())) {
        const boost::intrusive_ptr<CMoreGamesDialog> self(this);
        RaiseOnParent(*this, "more_games_dialog_destroyed");
    }
}

} // namespace game
