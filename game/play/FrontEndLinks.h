#pragma once
#include "gui/desktop/BaseWindow.h"

#include <functional>

namespace game {

// The front-end windows that play leads to. The front end lies above play, so the
// program links them in at start-up; play never names their classes.
struct SFrontEndLinks {
    // The main menu, made when play returns to it.
    std::function<kt::gui::CBaseWindowPtr()> MainMenu;
    // Told that the save and its copy are unusable; answers with the event
    // "corrupt_dlg_ok" to its owner.
    std::function<kt::gui::CBaseWindowPtr()> CorruptProfileDialog;
};

void SetFrontEndLinks(SFrontEndLinks links);
const SFrontEndLinks& GetFrontEndLinks();

// Makes a yes/no dialog with a text of the string table; its answer calls the function.
using YesNoDialogMaker = std::function<kt::gui::CBaseWindowPtr(int textId, std::function<void(bool yes)> answer)>;
void SetYesNoDialogMaker(YesNoDialogMaker maker);
const YesNoDialogMaker& GetYesNoDialogMaker();

} // namespace game
