// The program entry of `adventure`: the version switch, the crash handler, one running
// program per user, the program's folder as the current folder, and the life of the
// game application.
#include "app/InstanceFolder.h"
#include "core/diag/CrashHandler.h"
#include "core/text/Utf.h"
#include "core/text/WholeNumber.h"
#include "game/frontend/PreviewArguments.h"
#include "game/session/SaveCheck.h"
#include "game/shell/GameApplication.h"
#include "game/shell/VersionText.h"
#include "platform/dialog/MessageBox.h"
#include "platform/fs/DiskPath.h"
#include "platform/fs/UserFolders.h"
#include "platform/shell/InstanceNotify.h"
#include "platform/shell/SingleInstance.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kInstanceName = "TestIfWeAlreadyCreateEventToTextSecondRunTessarine";

// The lock stands for a named event of the session: taken once, held until the process
// ends. False only when another process holds it; a lock that cannot be made at all
// lets the program run. A second start asks the running game to come to the front
// before it leaves, as the shell's own check would have.
bool IsFirstInstance()
{
    std::string folder;
    std::string error;
    if (!kt::core::GetInstanceFolder(folder, error))
        return true;
    static auto* lock = new kt::platform::InstanceLock();
    if (lock->Acquire(folder, kInstanceName, error) !=
        kt::platform::InstanceLock::Result::HeldElsewhere)
        return true;
    kt::platform::BroadcastNotify(folder, "Notify");
    // No log here: opening it would empty the running game's.
    std::fprintf(stderr, "adventure: not started: the game runs already (a process holds %s/%s.lock); it was asked "
                 "to come to the front\n",
                 folder.c_str(), kt::platform::MakeSafeFileName(kInstanceName).c_str());
    return false;
}

// The value after an option ("--replay <file>"), made absolute from the folder the
// program was started in; empty when the option is not given.
std::string AbsolutePath(const char* argument)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(argument, error);
    return error ? std::string(argument) : path.string();
}

std::string OptionPath(int argc, char** argv, const char* option)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == option)
            return AbsolutePath(argv[i + 1]);
    return {};
}

// Each "--replay-frame-at <ms> <file>": the frame the replay's records up to that time end on.
void AddReplayFramesAt(int argc, char** argv, game::CGameApplication& application)
{
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::string(argv[i]) != "--replay-frame-at")
            continue;
        const kt::core::SWholeNumber time = kt::core::ParseWholeNumber(argv[i + 1], 0, INT32_MAX);
        if (!time.IsWhole()) {
            std::fprintf(stderr, "adventure: --replay-frame-at takes a time in ms, not \"%s\"\n", argv[i + 1]);
            continue;
        }
        application.AddReplayFrameAt(static_cast<int32_t>(time.Value), kt::core::Utf8ToWide(AbsolutePath(argv[i + 2])));
    }
}

bool HasOption(int argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == option)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (game::AsksForVersion(argc, argv)) {
        const std::string text = kt::core::WideToUtf8(game::BuildVersionText());
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        // The banner is on standard output already: the box only where one can be shown.
        kt::platform::ShowMessageBoxOnScreen("Version", text);
        return 0;
    }

    game::SetPreviewArguments(argc, argv);
    kt::diag::InstallCrashHandler();
    if (!IsFirstInstance())
        return 0;
    // Test runs: "--replay <file>" plays recorded input on a fixed frame clock,
    // "--replay-frame <file>" keeps the last frame as a picture ("--replay-frame-at <ms>
    // <file>": also the frame the records up to that time end on), and "--check-saves"
    // loads the game as saved at every press and release of the replay beside it
    // ("--check-saves-known <file>": the faults it meets that are not yet mended);
    // "--replay-raster-kept-only" leaves every frame not kept out of the back buffer and
    // the window, though the game draws each in full.
    const std::string replay = OptionPath(argc, argv, "--replay");
    const std::string replayFrame = OptionPath(argc, argv, "--replay-frame");
    if (!replay.empty() && HasOption(argc, argv, "--check-saves")) {
        game::EnableSaveCheck(replay);
        const std::string known = OptionPath(argc, argv, "--check-saves-known");
        if (!known.empty())
            game::ExpectSaveCheckFaults(known);
    }
    std::string programFolder;
    if (kt::platform::GetProgramFolder(programFolder))
        kt::platform::SetWorkingDirectory(programFolder);

    int status = 0;
    {
        game::CGameApplication application;
        if (!replay.empty())
        {
            application.SetReplayRun(kt::core::Utf8ToWide(replay), kt::core::Utf8ToWide(replayFrame));
            AddReplayFramesAt(argc, argv, application);
            application.SetReplayRasterKeptOnly(HasOption(argc, argv, "--replay-raster-kept-only"));
        }
        if (application.Init()) {
            application.Run();
        } else {
            status = 1;
            if (!application.GetDataFolder().empty())
                std::fprintf(stderr, "adventure: start-up failed; the log says why: %s/log.ktlog\n",
                             kt::core::WideToUtf8(application.GetDataFolder()).c_str());
        }
        application.Shutdown();
    }
    if (game::HasSaveCheckFailed())
        status = 1;
    return status;
}
