#include "wrapper/src/StartUp.h"

#include "core/diag/Log.h"
#include "core/text/Printable.h"
#include "wrapper/src/Host.h"
#include "wrapper/src/MovieControl.h"
#include "wrapper/src/TextLines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace wrapper {
namespace {

using kt::core::CLog;
using kt::core::LogError;
using kt::core::LogInfo;

constexpr const char* kChannel = "wrapper";
constexpr const char* kEveryKeyEmpty =
    "every key is taken as empty (the saves go to Pelbrook/SAVE in the user's data folder, and the window has no title)";

// What a file of no Name=Value line holds instead, if anything.
std::string DescribeNoNameValueLine(const CIniValues& values)
{
    const size_t line = values.FirstLineNamingNothing();
    if (line == 0)
        return "is empty (no Name=Value line)";
    return "holds no Name=Value line: line " + std::to_string(line) + " is \"" +
           kt::core::PrintableText(values.Line(line)) + "\", which names nothing";
}

} // namespace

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
    const char* file = startUp.iniFileName.c_str();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(startUp.iniFileName, error);
    startUp.iniExists = std::filesystem::is_regular_file(status);
    CLog& log = CLog::Instance();
    if (!std::filesystem::exists(status))
        log.Print(kChannel, LogInfo, "no configuration file %s: %s", file, kEveryKeyEmpty);
    else if (std::filesystem::is_directory(status))
        startUp.iniProblem = "is a folder";
    else if (!startUp.iniExists || !startUp.iniValues.LoadFile(startUp.iniFileName))
        startUp.iniProblem = FindReadProblem(startUp.iniFileName);
    else if (startUp.iniValues.Empty())
        startUp.iniProblem = DescribeNoNameValueLine(startUp.iniValues);
    // A file that is there held the game's keys: taken as empty, its saves would be looked
    // for in another folder.
    if (!startUp.iniProblem.empty())
        log.Print(kChannel, LogError, "the configuration file %s %s: the wrapper does not start", file,
                  startUp.iniProblem.c_str());

    // The file is written for a system whose folders part at '\'.
    std::string saveDir = startUp.iniValues.Value("SaveDir");
    std::replace(saveDir.begin(), saveDir.end(), '\\', '/');
    if (!saveDir.empty())
        startUp.saveDirName = saveDir;
    const std::string shared = startUp.iniValues.Value("sharedDir");
    startUp.sharedSaveFolder = shared == "1";
    if (!shared.empty() && shared != "0" && shared != "1")
        log.Print(kChannel, LogError, "%s line %zu: sharedDir=%s is neither 0 nor 1: taken as 0 (not shared)", file,
                  startUp.iniValues.LineOf("sharedDir"), shared.c_str());
    const std::string title = startUp.iniValues.Value("title");
    if (!title.empty())
        startUp.gameTitle = title;
}

std::string WebAddressOfLink(const std::string& link)
{
    // The host name: letters, digits, '-' and '.', with at least one dot, starting with a
    // letter or digit; then the end, a path, a query, a fragment or a port.
    const size_t hostEnd = link.find_first_of("/?#:");
    const std::string host = link.substr(0, hostEnd);
    const auto isHostCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    };
    if (host.empty() || !std::isalnum(static_cast<unsigned char>(host[0])) ||
        host.find('.') == std::string::npos || !std::all_of(host.begin(), host.end(), isHostCharacter))
        return link;
    if (hostEnd != std::string::npos && link[hostEnd] == ':') {
        const size_t portEnd = link.find_first_of("/?#", hostEnd);
        const std::string port = link.substr(hostEnd + 1, portEnd == std::string::npos ? portEnd : portEnd - hostEnd - 1);
        const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
        if (port.empty() || !std::all_of(port.begin(), port.end(), isDigit))
            return link; // "name.tld:..." with no port is a scheme of its own
    }
    return "http://" + link;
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
        shell.OpenLink(WebAddressOfLink(startUp.flashLink));
}

} // namespace wrapper
