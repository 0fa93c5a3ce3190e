#pragma once
#include "gui/desktop/Window.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace kt::gui {
class CButtonWidget;
class CListWidget;
} // namespace kt::gui

namespace game {

struct CProfile;

// The list of players: choose one, create, rename or delete. OK makes the chosen line
// current, saves, and raises "current_profile_changed" on the window below. The editor
// and the removal question it opens raise "profiles_modified" on it; the player they
// were about stays chosen while listed (a renamed one, say), else the current one is.
class CProfilesWindow : public kt::gui::CWindow {
public:
    static boost::intrusive_ptr<CProfilesWindow> Create();

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    void OnShow() override;

    kt::gui::CListWidget* GetList() const { return m_List; }

private:
    CProfilesWindow();
    // The names in list order; the line of the player of that uid selected, else the
    // current player's.
    void Rebuild(const std::string& chosenUid = std::string());
    // "new" off at ten players, "delete" off below two, "rename" off without a line.
    void UpdateButtons();
    // The profile of the selected line; null without one.
    CProfile* SelectedProfile() const;

    kt::gui::CListWidget* m_List = nullptr;
    kt::gui::CButtonWidget* m_New = nullptr;
    kt::gui::CButtonWidget* m_Rename = nullptr;
    kt::gui::CButtonWidget* m_Delete = nullptr;
    kt::gui::CButtonWidget* m_Ok = nullptr;
    // The player the editor or the removal question open over the list is about.
    std::string m_AskedUid;
    bool m_Built = false;
};

} // namespace game
