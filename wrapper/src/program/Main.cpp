// The program entry of `wrapper`: the switches and the configuration beside the program,
// the player check, the main window with its form, and the loop that hands the form
// its window events, its timers and the movie's calls.
#include "core/diag/CrashHandler.h"
#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "platform/fs/UserFolders.h"
#include "platform/process/OpenLink.h"
#include "platform/shell/EventPump.h"
#include "platform/shell/KeyState.h"
#include "platform/window/BoxInputPause.h"
#include "platform/window/DisplayModeSwitch.h"
#include "platform/window/Window.h"
#include "wrapper/src/MainForm.h"
#include "wrapper/src/MovieControl.h"
#include "wrapper/src/PlatformHost.h"
#include "wrapper/src/SaveFolder.h"
#include "wrapper/src/StandInMovie.h"
#include "wrapper/src/StartUp.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kt::platform;

// The stand-in player runs the movie file as a script (tests and the demo).
constexpr const char* kStandInSwitch = "--stand-in";
constexpr const char* kApplicationTitle = "Cinder Bell Keep";
// A link is opened just before the program ends; an opener that fails does so at
// once, while one still running after its hand-over time has handed the link to a
// browser that stays in front, so it is left to run.
constexpr std::chrono::milliseconds kLastOpenerWait = kt::platform::kOpenerHandOverTime;

void OpenLog(const wrapper::SStartUp& startUp)
{
    std::string base;
    if (!GetUserDataFolder(base))
        return;
    // A save folder name that leads out of the data folder is refused by the form; its
    // log stays in the data folder.
    std::string outside;
    std::string folder = wrapper::CSaveFolder::DataFolder(base);
    if (!wrapper::CSaveFolder::LeavesDataFolder(base, startUp.saveDirName, outside))
        folder += "/" + startUp.saveDirName;
    if (CreateUserFolder(folder))
        kt::core::CLog::Instance().Open(kt::core::Utf8ToWide(folder + "/log.ktlog"));
}

void HandleMessage(const WindowMessage& message, wrapper::TfrmMain& form)
{
    switch (message.message) {
    case WM_CLOSE:
        form.RequestClose();
        break;
    case WM_ACTIVATEAPP:
        form.OnActivate(message.wParam != 0);
        break;
    case WM_SIZE:
        if (message.wParam == SIZE_MINIMIZED)
            form.OnMinimize();
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        form.OnKeyDown(static_cast<uint16_t>(message.wParam), IsChordKeyMessage());
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        form.OnKeyUp(static_cast<uint16_t>(message.wParam),
                     (static_cast<uint32_t>(message.lParam) & KEYDATA_ALT_DOWN) != 0);
        break;
    // The movie counts clicks itself: the second press of a double click is a press.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        form.OnLeftButtonDown(GetXLParam(message.lParam), GetYLParam(message.lParam));
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        form.OnRightButtonDown(GetXLParam(message.lParam), GetYLParam(message.lParam));
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> parameters;
    bool standIn = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == kStandInSwitch)
            standIn = true;
        else
            parameters.push_back(argv[i]);
    }
    kt::diag::InstallCrashHandler();

    wrapper::SStartUp startUp;
    wrapper::ReadSwitches(parameters, startUp);
    std::string programFolder;
    if (!GetProgramFolder(programFolder))
        programFolder = ".";
    wrapper::ReadConfiguration(programFolder, startUp);

    wrapper::CPlatformShell shell;
    shell.Caption = startUp.gameTitle.empty() ? kApplicationTitle : startUp.gameTitle;
    std::unique_ptr<wrapper::TShockwaveFlashEx> movie;
    if (standIn)
        movie = std::make_unique<wrapper::CStandInMovie>();
    else
        movie = std::make_unique<wrapper::CNoFlashPlayer>();
    if (wrapper::NeedsFlashWarning(*movie)) {
        wrapper::ShowFlashWarning(startUp, shell);
        shell.ReportFailedLinks(kLastOpenerWait);
        return 1;
    }

    OpenLog(startUp);
    kt::core::CLog& log = kt::core::CLog::Instance();
    log.Print("wrapper", kt::core::LogInfo, "wrapper started%s", standIn ? " with the stand-in player" : "");

    int status = 0;
    {
        CWindow window;
        std::string error;
        // The form minimises the window itself when another program takes the front.
        LeaveMinimisingToProgram();
        // Unshown until the form has a movie to show and a display it accepts.
        if (!window.Create(startUp.gameTitle, 1024, 768, false, error, std::nullopt, false)) {
            log.Print("wrapper", kt::core::LogError, "cannot open the window: %s", error.c_str());
            std::fprintf(stderr, "wrapper: cannot open the window: %s\n", error.c_str());
            log.Flush();
            return 1;
        }
        wrapper::CPlatformDisplay display(window);
        wrapper::CPlatformWindow formWindow(window);
        wrapper::CPlatformCanvas canvas;
        wrapper::TfrmMain form(startUp, *movie, display, formWindow, shell);
        // The movie as it stands, drawn again where the window is exposed while a box waits.
        const auto paint = [&] {
            movie->Paint(canvas);
            canvas.Show(window);
        };
        SetRepaintWhileBoxWaits(paint);
        form.FormCreate();
        form.FormShow();

        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        EventPump pump;
        while (!form.Finished()) {
            WindowMessage message;
            while (!form.Finished() && pump.Next(message))
                HandleMessage(message, form);
            const auto now = static_cast<uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
            if (!form.Finished())
                movie->Advance(now);
            form.Advance(now);
            formWindow.KeepPlace();
            shell.ReportFailedLinks();
            if (form.Finished())
                break;
            paint();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        SetRepaintWhileBoxWaits(nullptr);
        display.Finalize();
        if (shell.ExitRequested())
            status = shell.ExitCode();
    }
    shell.ReportFailedLinks(kLastOpenerWait);
    log.Print("wrapper", kt::core::LogInfo, "wrapper ended with code %d", status);
    log.Flush();
    return status;
}
