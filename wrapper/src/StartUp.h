#pragma once
#include "wrapper/src/IniValues.h"

#include <string>
#include <vector>

namespace wrapper {

class IShell;
class TShockwaveFlashEx;

// The process-wide state read before the main form exists: the switches and the
// configuration file beside the program.
struct SStartUp {
    bool cheatsEnabled = false;
    bool autoFullScreen = true;
    std::string programFolder;
    std::string iniFileName;
    bool iniExists = false;
    CIniValues iniValues;
    // What is wrong with a configuration file that is there but cannot be taken whole ("is
    // a folder", "cannot be read: ...", "is empty ...", "holds no Name=Value line ...");
    // empty when it was read or is missing. The form then refuses to start.
    std::string iniProblem;
    std::string saveDirName;
    bool sharedSaveFolder = false;
    std::string gameTitle;
    std::string flashWarningText;
    std::string flashLink;
};

// "useCheats" first turns the cheats on; "noCheckFS" first or second keeps the wrapper
// from going full screen by itself. Compared exactly.
void ReadSwitches(const std::vector<std::string>& parameters, SStartUp& startUp);
// "CONFIG/application.ini" beside the program; a missing file leaves every key empty.
// One that is there but cannot be read, or holds no Name=Value line, leaves them empty
// too, with iniProblem set and logged; a sharedDir that is neither 0 nor 1 is named.
// '\' in SaveDir parts folders, as '/' does.
void ReadConfiguration(const std::string& programFolder, SStartUp& startUp);

// A link written without a scheme that starts like a host name ("www.example.org/page")
// as the web address "http://" + link; any other link as it is.
std::string WebAddressOfLink(const std::string& link);
// The player must exist and be of major version 10 or later.
bool NeedsFlashWarning(const TShockwaveFlashEx& control);
// The warning: its text and link ('\' read as '/') from the configuration file; "Ok"
// opens the link when there is one (an http or https one only). The caller then ends
// the process with exit code 1: the game cannot be played.
void ShowFlashWarning(SStartUp& startUp, IShell& shell);

} // namespace wrapper
