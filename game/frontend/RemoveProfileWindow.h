#pragma once
#include "gui/desktop/Window.h"

#include <boost/intrusive_ptr.hpp>

namespace game {

struct CProfile;

// "Delete this player?": Yes deletes the player with its files and raises
// "profiles_modified" on the window below (a player that cannot be deleted leaves the
// list as it was); No closes. Return is Yes, Escape No.
class CRemoveProfileWindow : public kt::gui::CWindow {
public:
    static boost::intrusive_ptr<CRemoveProfileWindow> Create(CProfile* profile);

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    // Spaces are swallowed.
    bool OnChar(char16_t character, int modifiers, int keyData, bool pass) override;
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override;
    void OnShow() override;

private:
    explicit CRemoveProfileWindow(CProfile* profile);
    void Remove();

    CProfile* m_Profile;
};

} // namespace game
