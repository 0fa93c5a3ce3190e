#pragma once
#include "game/frontend/MoreGamesFile.h"
#include "game/frontend/WebLink.h"
#include "platform/process/LinkOpeners.h"

#include <memory>
#include <string>
#include <vector>

namespace kt::gui {
class CBaseWindow;
class CWidget;
} // namespace kt::gui

namespace game {

class CLoadedPicture;

// The further games the main menu can offer: when "omg.xml" beside the program
// describes a picture and links, the menu's "more_games_button" shows and opens the
// dialog; a link clicked there opens in the browser (web addresses only). Loaded anew
// with each menu.
class CMoreGamesConfig {
public:
    static constexpr const char* kFileName = "omg.xml";

    // The clickable areas and their links, shared with the dialog showing them.
    struct CLinkList {
        std::vector<CMoreGamesLink> Links;
        int Selected = -1;

        // The first area (in list order) holding the point; -1 for none.
        int Find(float x, float y) const;
    };

    CMoreGamesConfig();
    ~CMoreGamesConfig();
    CMoreGamesConfig(const CMoreGamesConfig&) = delete;
    CMoreGamesConfig& operator=(const CMoreGamesConfig&) = delete;

    // Finds the menu's button (a direct child), loads the file and shows the button, or
    // hides it when the file is missing or unusable (logged). False without the button or
    // a usable file.
    bool AttachToMenu(kt::gui::CBaseWindow* menu);
    // The dialog, modal over the menu.
    void OpenDialog();
    // The selected area's link, when there is one.
    void OpenSelectedLink();
    // Once a frame: tells the player of each link whose opener started and then failed.
    void ReportFailedLinks();

    bool IsEnabled() const { return m_Enabled; }
    const CLinkList& GetLinkList() const { return *m_Links; }
    const std::string& GetSelectedUrl() const { return m_SelectedUrl; }
    // Tests record instead of starting the browser.
    void SetLinkOpener(LinkOpener opener) { m_Opener = std::move(opener); }
    // The started openers not yet ended; tests wait here for them.
    const kt::platform::CLinkOpeners& GetStartedOpeners() const { return m_Started; }

private:
    bool Load();

    kt::gui::CBaseWindow* m_Menu = nullptr;
    std::string m_ButtonTitle;
    std::string m_ImagePath;
    std::string m_DialogTitle;
    std::string m_SpareTitle;
    bool m_Enabled = false;
    std::string m_SelectedUrl;
    std::shared_ptr<CLoadedPicture> m_Picture;
    std::shared_ptr<CLinkList> m_Links;
    LinkOpener m_Opener;
    kt::platform::CLinkOpeners m_Started;
};

} // namespace game
