#pragma once
// The players as the application's start leaves them.
#include "game/profiles/ProfileManager.h"

#include <string>

namespace game::test {

// A fresh manager on the folder, loaded; a "Player" made when there is none, the one
// the settings name current (else the first), and everything written.
inline CProfileManager& StartPlayers(const std::string& folder)
{
    CProfileManager::Destroy();
    CProfileManager* profiles = CProfileManager::Create(folder);
    profiles->Load();
    if (profiles->GetCount() == 0) {
        CProfile player;
        player.Name.Assign(u"Player");
        profiles->AddProfile(player);
    }
    profiles->SetCurrent(profiles->GetCurrent() ? profiles->GetCurrent() : profiles->GetProfile(0));
    profiles->Save();
    return *profiles;
}

} // namespace game::test
