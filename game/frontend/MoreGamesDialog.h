#pragma once
#include "game/frontend/MoreGamesConfig.h"
#include "gui/desktop/Window.h"

#include <memory>
#include <string>

namespace game {

class CLoadedPicture;

// The more-games picture with its clickable areas and a close button. A click on an
// area with a link raises "more_games_dialog_open_link" on the menu (which closes the
// dialog and opens the link); the close button raises "more_games_dialog_destroyed".
class CMoreGamesDialog : public kt::gui::CWindow {
public:
    // The titles are kept for the description's sake; the dialog shows neither.
    CMoreGamesDialog(std::shared_ptr<CMoreGamesConfig::CLinkList> links, std::shared_ptr<CLoadedPicture> picture,
                     const std::string& title, const std::string& spareTitle);

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    bool OnMouseDown(const kt::core::CPoint& point, int button, int modifiers, bool pass) override;
    // The picture at 20,20, then the window and its children.
    void Render(kt::graphics::CRenderer& renderer) override;

private:
    kt::gui::CWidget* m_CloseButton = nullptr;
    std::shared_ptr<CLoadedPicture> m_Picture;
    std::shared_ptr<CMoreGamesConfig::CLinkList> m_Links;
};

} // namespace game
