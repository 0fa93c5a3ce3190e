#pragma once
#include "core/fs/FileSystem.h"
#include "core/settings/SettingsGroup.h"

#include <string>

namespace kt::gui {
class CBaseWidget;
}

namespace game {

// What the first window needs from the game's data, read before it is built.
struct SFirstWindowData {
    const kt::core::CSettingsGroup* Settings = nullptr; // holds "GUI" and "GUITemplates"
    const char* WindowId = "";
    const char* GuiFile = "";       // where the window descriptions come from
    const char* TemplatesFile = ""; // where the templates come from
    bool GuiRead = false;
    bool TemplatesRead = false;
    // Why a file was not read: the file read (a language copy, when that was it) and
    // what is wrong with it.
    kt::core::SUnreadFile GuiUnread;
    kt::core::SUnreadFile TemplatesUnread;
    // What each file left open when it was read in part (its path, the element and its
    // line); empty for a whole file.
    std::string GuiDamage;
    std::string TemplatesDamage;
    // Why the texture declarations its pictures come from could not be loaded, starting
    // with the file's path from the program's folder; empty when they were.
    std::string TextureProblem;
};

// Whether the first window can be built from the data: both GUI files read whole, the
// texture declarations loaded, its description found and every template it names
// held. Empty when it can; otherwise what to tell the player, naming the file and what
// is wrong in it.
std::string FindFirstWindowProblem(const SFirstWindowData& data);

// The same for the window once built: a size and place that a screen can show.
std::string FindBuiltWindowProblem(const kt::gui::CBaseWidget& window, const SFirstWindowData& data);

// A text starting with a data file's name as the file system tells it, with the file as
// the player finds it: from the program's folder ("<folder>/properties/gui.xml", or
// "properties/gui.xml in <folder>/game.pack").
std::string DataFilePath(const char* path);
// The same for the file a read of file gives now (a language copy, an entry of a pack).
std::string DataFileRead(const char* file);

} // namespace game
