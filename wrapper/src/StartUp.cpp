#include "wrapper/src/StartUp.h"

#include "core/diag/Log.h"
#include "wrapper/src/Host.h"
#include "wrapper/src/MovieControl.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace wrapper {

void ReadSwitches(const std::vector<std::string>& parameters, SStartUp& startUp)
{
    startUp.cheatsEnabled = !parameters.empty() && parameters[0] == "useCheats";
    startUp.autoFullScreen = !((parameters.size() > 0 && parameters[0] == "noCheckFS") ||
                               (parameters.size() > 1 && parameters[1] == "noCheckFS"));
}

void ReadConfiguration(const std::string& programFolder, SStartUp& startUp)
{
    startUp.programFolder = programFolder;
    startUp.iniFileName = programFolder + "/CONFIG/application.ini";
    std::error_code error;
    startUp.iniExists = std::filesystem::is_regular_file(startUp.iniFileName, error);
    if (startUp.iniExists)
        startUp.iniValues.LoadFile(startUp.iniFileName);
    const std::string saveDir = startUp.iniValues.Value("SaveDir");
    if (!saveDir.empty())
        startUp.saveDirName = saveDir;
    startUp.sharedSaveFolder = startUp.iniValues.Value("sharedDir") == "1";
    const std::string title = startUp.iniValues.Value("title");
    if (!title.empty())
        startUp.gameTitle = title;
}

bool NeedsFlashWarning(const TShockwaveFlashEx& control)
{
    return !control.IsPlayerAvailable() || (control.GetPlayerVersion() >> 24) < 10;
}

void ShowFlashWarning(SStartUp& startUp, IShell& shell)
{
    if (startUp.iniExists) {
        startUp.flashWarningText = startUp.iniValues.Value("FlashWarning");
        startUp.flashLink = startUp.iniValues.Value("FlashLink");
        std::replace(startUp.flashLink.begin(), startUp.flashLink.end(), '\\', '/');
    }
    kt::core::CLog::Instance().Print("wrapper", kt::core::LogWarning, "no movie player of version 10 or later");
    const bool ok = shell.AskOkCancel(startUp.flashWarningText);
    // An empty link opens nothing (the browser would start on an empty page).
    if (ok && !startUp.flashLink.empty())
        shell.OpenLink(startUp.flashLink);
}

} // namespace wrapper
