/*
 * Drives the window that plays a Flash movie as a game, standing between the movie, the display
 * and the shell. FormCreate must run before FormShow, because it records the desktop size on which
 * the later size decisions rest. Calls from the movie pass through a queue and are carried out one
 * at a time; calls to the movie leave through one method, which drops them once the form is
 * closing. Delayed steps, such as the switch to full screen, wait on timers that run only through
 * Advance. Leaving goes through a close sequence or through one exit method that releases the
 * display first.
 */
#include "wrapper/src/MainForm.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "platform/shell/WindowMessages.h"
#include "wrapper/src/Host.h"
#include "wrapper/src/MovieControl.h"
#include "wrapper/src/Protocol.h"
#include "wrapper/src/TextLines.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace wrapper {
namespace {

using kt::core::CLog;
using kt::core::LogError;
using kt::core::LogInfo;
using kt::core::LogTrace;
using kt::core::LogWarning;

constexpr const char* kChannel = "wrapper";
// The movie control keeps this width whatever the window's size; setupFlashPosition shifts it
// sideways instead of scaling it to the client area.
constexpr int kMovieWidth = 1366;
constexpr int kMovieHeight = 768;
constexpr const char* kResolutionRefused = "Sorry, game does not support your resolution";
constexpr const char* kWindowedRefused =
    "Sorry, windowed mode is not supported with your screen resolution or desktop settings";

} // namespace

TfrmMain::TfrmMain(SStartUp& startUp, TShockwaveFlashEx& movie, IDisplay& display, IFormWindow& window,
                   IShell& shell)
    : Timer1(m_Timers, 100, false), TimerCheckPositions(m_Timers, 1000, false), TimerSetWidth(m_Timers, 10, false),
      TimerDXDrawCheck(m_Timers, 1000, false), TimerSetBorder(m_Timers, 2000, false), Timer2(m_Timers, 1000, true),
      tmrUserActivity(m_Timers, 20000, false), TimerCheckCPU(m_Timers, 5000, false), TimerExit(m_Timers, 5000, false),
      TimerCheckScreen(m_Timers, 500, true),
      m_StartUp(startUp), ShockwaveFlashEx1(movie), m_Display(display), m_Window(window), m_Shell(shell),
      m_Bonus(shell, startUp.programFolder)
{
    // Most timers here serve as single delays: the handler switches its own timer off first, then
    // does its work. Timer2 and TimerCheckScreen start enabled and go on ticking until the timers
    // are stopped.
    Timer1.OnTimer([this] {
        Timer1.SetEnabled(false);
        setFullScreen(true, true);
    });
    TimerCheckPositions.OnTimer([this] {
        TimerCheckPositions.SetEnabled(false);
        CheckPositions();
    });
    // Tells the movie how wide it may draw. A window without a border on a display that lacks a
    // 1366 mode is reported as 1024 whatever its client width; otherwise the real client width is
    // sent.
    TimerSetWidth.OnTimer([this] {
        TimerSetWidth.SetEnabled(false);
        const bool narrow = !m_Window.HasBorder() && !has1366Mode;
        CallFunctionEx("setWidth", narrow ? "1024" : std::to_string(m_Window.ClientWidth()));
    });
    // Second look, one second after setFullScreen(true, true). If the full-screen option still
    // stands, the movie is told so again; if it has been dropped meanwhile, the window is put back
    // and centred.
    TimerDXDrawCheck.OnTimer([this] {
        TimerDXDrawCheck.SetEnabled(false);
        ShockwaveFlashEx1.Left = 0;
        if (m_FullScreenOption) {
            TellScreenMode(true);
        } else {
            setFullScreen(false, false);
            CentreWindow();
        }
    });
    // Later stage of a full-screen switch: two seconds after it the movie is placed again, and
    // TimerCheckPositions, set to 1000 ms by then, runs CheckPositions a further second later.
    TimerSetBorder.OnTimer([this] {
        TimerSetBorder.SetEnabled(false);
        TimerCheckPositions.SetEnabled(true);
        setupFlashPosition();
        m_Window.BringToFront();
    });
    Timer2.OnTimer([this] {
        if (m_Window.IsMinimized() && !gamePaused) {
            CallFunctionEx("externalPause", "\"pause\"");
            gamePaused = true;
        }
    });
    // The screen saver stays inhibited while this runs; nothing to do at each tick.
    tmrUserActivity.OnTimer([] {});
    TimerCheckCPU.OnTimer([this] {
        TimerCheckCPU.SetEnabled(false);
        const unsigned mhz = m_Shell.MeasureCpuMhz();
        CLog::Instance().Print(kChannel, LogInfo, "processor clock: %u MHz", mhz);
        if (mhz < 2000)
            CallFunctionEx("setSlowCPU", "www");
    });
    // Fallback for a movie that does not answer externalExit with its exit command within 5
    // seconds. With a survey link set, exitCleanup ends the process itself, and the EndProcess
    // after it then returns at once.
    TimerExit.OnTimer([this] {
        TimerExit.SetEnabled(false);
        CLog::Instance().Print(kChannel, LogInfo, "the movie did not end in time: leaving");
        exitCleanup();
        EndProcess(0);
    });

    TimerCheckScreen.OnTimer([this] { CheckScreenCovered(); });

    ShockwaveFlashEx1.SetOnFlashCall([this](const std::u16string& request) { OnFlashCall(request); });
}

TfrmMain::~TfrmMain()
{
    // Both handlers capture this, and the control is only referenced here, not owned: left in
    // place, they would call into a destroyed form.
    ShockwaveFlashEx1.SetOnFlashCall(nullptr);
    ShockwaveFlashEx1.SetOnRightClick(nullptr);
}

void TfrmMain::FormCreate()
{
    const std::vector<SModeSize> modes = m_Display.GetModes();
    // Either dimension counts, so a display that offers 768x1366 has a 1366 mode too.
    has1366Mode = std::any_of(modes.begin(), modes.end(),
                              [](const SModeSize& mode) { return mode.Width == 1366 || mode.Height == 1366; });
    const SModeSize desktop = m_Display.GetDesktopSize();
    // The desktop size is read once, here. Later decisions use these saved numbers, so switching
    // the display mode does not change them.
    savedDisplayWidth = static_cast<uint16_t>(desktop.Width);
    savedDisplayHeight = static_cast<uint16_t>(desktop.Height);
    windowedWidth = 1366;
    windowedHeight = 768;
    fullScreenWidth = 1366;
    fullScreenHeight = 768;
    if (savedDisplayWidth < 1366) {
        fullScreenWidth = 1024;
        fullScreenHeight = 768;
    }
    canSendEscape = true;
    closable = closeCalled = closing = isFullScreen = fullScreenUsing = initialized = gamePaused = false;
    m_Window.SetBorder(true);
    CLog::Instance().Print(kChannel, LogInfo, "display %dx%d, %s a 1366 mode", desktop.Width, desktop.Height,
                           has1366Mode ? "with" : "without");

    // Checked before the movie is loaded and before a save folder is prepared, so a damaged
    // configuration leaves no trace on the disk from the steps below.
    if (!m_StartUp.iniProblem.empty()) {
        RefuseConfiguration();
        return;
    }

    const std::string movie = m_StartUp.programFolder + "/data";
    // Stays empty as long as the movie can be played. It is filled when the file is missing, when
    // it cannot be read, or by SetMovie when the control does not take it.
    std::string why;
    const std::string problem = FindReadProblem(movie);
    if (problem == kMissing)
        why = "there is no movie file " + movie;
    else if (!problem.empty())
        why = "the movie file " + movie + " " + problem;
    else
        ShockwaveFlashEx1.SetMovie(movie, why);
    if (!why.empty()) {
        // Never a part of a movie, and nothing else to show: the program ends once it has
        // said so, before any window or display mode, and says it failed.
        CLog::Instance().Print(kChannel, LogError, "the movie is not played: %s; the wrapper ends", why.c_str());
        // From here on a close request is granted at once instead of first asking a movie that was
        // never loaded.
        closable = true;
        ShowBox("The game cannot be played: " + why + ".");
        EndProcess(1);
        return;
    }

    std::string base;
    if (!m_Shell.GetUserDataFolder(base))
        CLog::Instance().Print(kChannel, LogError, "no folder for the user's data");
    if (m_StartUp.sharedSaveFolder)
        CLog::Instance().Print(kChannel, LogInfo,
                               "sharedDir=1: saves stay in the user's own folder (nothing is shared with others)");
    // Only a folder outside the data folder stops the start. After another failure the game goes
    // on, and a read or save that then fails brings up the box of TellSaveProblem.
    if (!m_SaveFolder.Prepare(base, m_StartUp.saveDirName) && !m_SaveFolder.Outside().empty()) {
        RefuseSaveFolder(CSaveFolder::DataFolder(base));
        return;
    }
    // The order counts: SendStartUpCalls builds the movie's path from applicationPath and reads
    // the players, so the path and the default players must be there first.
    applicationPath = m_SaveFolder.Path();
    m_SaveFolder.WriteDefaultPlayers();

    SendStartUpCalls();
    ShockwaveFlashEx1.SetOnRightClick([this] { CallFunctionEx("rightclick", "\"rightclick\""); });
}

// The value and its line number are looked up again in the configuration, so that the log and the
// box name exactly what the player has to mend.
void TfrmMain::RefuseSaveFolder(const std::string& dataFolder)
{
    // Another folder would hand the movie saves that are not its own, or strand its
    // saves where the mended configuration no longer looks: the game does not start.
    const std::string& ini = m_StartUp.iniFileName;
    const std::string value = m_StartUp.iniValues.Value("SaveDir");
    const std::string& why = m_SaveFolder.Outside();
    CLog::Instance().Print(kChannel, LogError,
                           "%s line %zu: SaveDir=%s names a save folder outside the data folder %s (%s): the wrapper "
                           "does not start",
                           ini.c_str(), m_StartUp.iniValues.LineOf("SaveDir"), value.c_str(), dataFolder.c_str(),
                           why.c_str());
    ShowBox("The configuration file " + ini + " names a save folder outside " + dataFolder + " (SaveDir=" + value +
            ": " + why + "). The game does not start, so that no save is written there.");
    EndProcess(1);
}

void TfrmMain::RefuseConfiguration()
{
    // Its keys lost, the game would keep its saves in another folder than the one the
    // player's progress lies in, which would look lost: it does not start.
    ShowBox("The configuration file " + m_StartUp.iniFileName + " " + m_StartUp.iniProblem +
            ". The game does not start, so that it does not look for your saves in another folder: mend the file "
            "(Name=Value lines such as SaveDir=...) or put it back as it came with the game.");
    EndProcess(1);
}

void TfrmMain::SendStartUpCalls()
{
    // The folder as a file address: "file://" and the absolute path.
    std::string path = applicationPath;
    // Both branches end in three slashes: "/a/b" brings the third one itself, while "C:\a", turned
    // into "C:/a", gets it from the longer prefix.
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string address = (!path.empty() && path[0] == '/') ? "file://" + path : "file:///" + path;
    CallFunctionEx("setAppPath", EscapeArgument(address));
    CallFunctionEx("useCheats", m_StartUp.cheatsEnabled ? "true" : "false");
    std::string text;
    // The first failed read ends the sequence: when the options cannot be read, neither setOptions
    // nor setPlayers is sent, and the movie has only the path and the cheats flag.
    if (!m_SaveFolder.ReadOptions(text)) {
        TellSaveProblem();
        return;
    }
    CallFunctionEx("setOptions", text);
    if (!m_SaveFolder.ReadPlayers(text)) {
        TellSaveProblem();
        return;
    }
    CallFunctionEx("setPlayers", text);
}

// A call made while Problem() is empty does not set the flag, so a real problem that comes later
// still gets its box.
void TfrmMain::TellSaveProblem()
{
    // Every later save meets the same: one box is enough.
    if (m_SaveProblemTold || m_SaveFolder.Problem().empty())
        return;
    m_SaveProblemTold = true;
    ShowBox("The game's progress cannot be kept: " + m_SaveFolder.Problem() + ".");
}

void TfrmMain::ShowBox(const std::string& text)
{
    // The box takes the keyboard while it waits, which is no other program taking the
    // front: the movie is paused for it once, and the window is not minimised for it.
    const bool wasActive = m_Active.value_or(false);
    if (wasActive) {
        CallFunctionEx("externalPause", "\"pause\"");
        // Set by hand so that losing the keyboard to the box is no news to OnActivate(false),
        // which would minimise a full-screen window. It also makes the OnActivate(true) after the
        // box a change that takes effect.
        m_Active = false;
    }
    m_Shell.ShowMessage(text);
    if (wasActive)
        OnActivate(true);
}

void TfrmMain::FormShow()
{
    // FormCreate may already have ended the process with a refusal; showing the form after that
    // must do nothing.
    if (m_Ended)
        return;
    m_Window.SetTopmost(true);
    m_Window.BringToFront();
    TimerCheckCPU.SetEnabled(true);
    if (initialized)
        return;

    pixelsPer_Inch = m_Display.GetDotsPerInch();
    ShockwaveFlashEx1.Width = kMovieWidth;
    ShockwaveFlashEx1.SetScaleMode(3);
    m_Window.SetCaption(m_StartUp.gameTitle);

    const double scale = pixelsPer_Inch / 96.0;
    const int width = savedDisplayWidth, height = savedDisplayHeight;
    // The pixels are multiplied by the scale before they are compared. At 96 dots per inch
    // 1280x720 is refused, as 720 is below 768; at 120 the height counts as 900 and passes. A
    // portrait display is refused at any scale.
    if (width * scale <= 800 || height * scale < 768 || width < height) {
        CLog::Instance().Print(kChannel, LogWarning, "display %dx%d at %d dots per inch refused", width, height,
                               pixelsPer_Inch);
        // The flag falls together with the control, so that neither the box below nor a mouse
        // click reaches a movie that is gone.
        ShockwaveFlashEx1.Destroy();
        m_MovieAlive = false;
        ShowBox(kResolutionRefused);
        EndProcess(1);
        return;
    }

    initialized = true;
    m_Window.SetBorder(true);
    m_Window.SetTopmost(false);
    isFullScreen = false;
    fullScreenUsing = false;
    if (savedDisplayWidth < 1366) {
        m_Window.SetClientSize(1024, 768);
    } else {
        m_Window.SetClientSize(windowedWidth, windowedHeight);
        setupFlashPosition();
    }
    const int taskbar = m_Display.GetTaskbarHeight();
    // With a taskbar of 40 the height limit is 840: a 1366x768 desktop starts in full screen, a
    // 1920x1080 one in a window. Without autoFullScreen the start is windowed on both.
    if (m_StartUp.autoFullScreen && (width <= 1024 || height <= 800 + taskbar))
        isFullScreen = true;
    // The movie learns the mode it starts in, a window too.
    TellScreenMode(isFullScreen);
    if (isFullScreen) {
        m_Window.SetPosition(0, 0);
        // Only the movie has been told so far. The display itself is switched by Timer1 100 ms
        // later, after the window has been shown.
        Timer1.SetEnabled(true);
    }
    ShockwaveFlashEx1.Height = kMovieHeight;
    // The first check after the start comes sooner, at half a second; CheckPositions puts the
    // interval back to 1000.
    TimerCheckPositions.SetInterval(500);
    TimerCheckPositions.SetEnabled(true);
    setupFlashPosition();
    SetClientHeight(768);
    // Shown once its size and place are known: a display refused never sees a window.
    m_Window.Show();
}

void TfrmMain::SetClientWidth(int width)
{
    m_Window.SetClientSize(width, m_Window.ClientHeight());
}

void TfrmMain::SetClientHeight(int height)
{
    m_Window.SetClientSize(m_Window.ClientWidth(), height);
}

void TfrmMain::TellScreenMode(bool fullScreen)
{
    CallFunctionEx("checkFullScreen", fullScreen ? "true" : "false");
}

// The single way to the movie. Failures end here, as a log line at most, so that timers, window
// events and the close sequence go on when the movie does not respond.
void TfrmMain::CallFunctionEx(const std::string& name, const std::string& argument)
{
    // FormClose sets closing, and a refused display clears m_MovieAlive: past either point the
    // control must not be called.
    if (closing || !m_MovieAlive || m_Ended)
        return;
    try {
        if (!ShockwaveFlashEx1.CallFunction(kt::core::Utf8ToWide(BuildInvoke(name, argument))))
            CLog::Instance().Print(kChannel, LogTrace, "call %s did not reach the movie", name.c_str());
    } catch (const std::exception& error) {
        CLog::Instance().Print(kChannel, LogWarning, "call %s failed: %s", name.c_str(), error.what());
    }
}

void TfrmMain::OnFlashCall(const std::u16string& request)
{
    // Carrying out one command can call the movie, which may raise another call before the first
    // has returned. That call is only queued here, and the loop already running picks it up.
    requests.push_back(TFlashRequest{request});
    // A call that arrives while one is being carried out waits for it, in order.
    if (!m_Processing)
        ProcessRequests();
}

void TfrmMain::ProcessRequests()
{
    m_Processing = true;
    // The first request is the call being raised; the callers of the ones queued behind
    // it have returned already, with no answer.
    bool callerWaits = true;
    // Ending the process stops the loop even with requests left, so nothing queued behind the
    // command that ended it is still carried out.
    while (!requests.empty() && !m_Ended) {
        const TFlashRequest request = requests.front();
        requests.pop_front();
        m_CallerWaits = callerWaits;
        // Cleared before parsing: if the first request is dropped as malformed, the next one must
        // not answer in its place.
        callerWaits = false;
        const std::string text = kt::core::WideToUtf8(request.request);
        SMovieCommand command;
        std::string why;
        if (!ParseMovieRequest(text, command, why)) {
            CLog::Instance().Print(kChannel, LogWarning, "movie request dropped (%s): %.200s", why.c_str(), text.c_str());
            continue;
        }
        // An exception that left this loop would leave m_Processing set, and every later call of
        // the movie would be queued without being carried out.
        try {
            CarryOut(command);
        } catch (const std::exception& error) {
            CLog::Instance().Print(kChannel, LogWarning, "command %s failed: %s", command.Name.c_str(), error.what());
        }
    }
    m_CallerWaits = false;
    m_Processing = false;
}

void TfrmMain::AnswerCaller(bool done)
{
    if (m_CallerWaits)
        ShockwaveFlashEx1.SetReturnValue(done ? u"<true/>" : u"<false/>");
}

void TfrmMain::CarryOut(const SMovieCommand& command)
{
    const std::string& name = command.Name;
    CLog::Instance().Print(kChannel, LogTrace, "movie command %s", name.c_str());
    if (name == "save_bonus") {
        m_Bonus.saveBonus(command.Attribute("tab"), command.Attribute("page"));
    } else if (name == "set_wallpaper") {
        m_Bonus.setBonusWallpaper(command.Attribute("page"), savedDisplayWidth, savedDisplayHeight);
    } else if (name == "data") {
        // An empty payload never reaches StoreData. It is answered with false and logged, but
        // brings up no box, since the save folder is not at fault.
        const bool kept = !command.Payload.empty() && m_SaveFolder.StoreData(command.Payload);
        // The movie may show what became of its save; one that ignores the answer loses nothing.
        AnswerCaller(kept);
        if (command.Payload.empty())
            CLog::Instance().Print(kChannel, LogWarning, "data command outside its envelope dropped");
        else if (!kept)
            TellSaveProblem();
    } else if (name == "delete") {
        m_SaveFolder.Delete(command.Attribute("fileName"));
    } else if (name == "beforeLoad") {
        // The width is sent 10 ms later by the timer, not from inside the call the movie is still
        // making.
        TimerSetWidth.SetEnabled(true);
    } else if (name == "exit") {
        // Must be set before RequestClose: with it FormCloseQuery grants the close at once, and
        // without it the movie would be asked to exit once more.
        closable = true;
        m_Window.Hide();
        RequestClose();
    } else if (name == "setSurveyURL") {
        // Only remembered here; exitCleanup opens it when the game is left.
        surveyURL = command.Attribute("param");
    } else if (name == "fullscreen") {
        OnFullscreenCommand(command.Attribute("param"));
    }
    // stopPlay, playSound, speech, music and anything else: no effect.
}

// Places the movie for the present client width, so it has to run again after each change of that
// width.
void TfrmMain::setupFlashPosition()
{
    if (savedDisplayWidth < 1366)
        m_Window.SetClientSize(1024, 768);
    if (savedDisplayWidth == 800) {
        m_Window.SetClientSize(800, 600);
        ShockwaveFlashEx1.Height = 600;
        ShockwaveFlashEx1.Left = 0;
        return;
    }
    const int client = m_Window.ClientWidth();
    // Centres the movie by half the difference, which may be negative. A client of 1920 puts a
    // 1366 movie at 277; a client of 1024 puts it at -171, cutting the same strip off both sides.
    ShockwaveFlashEx1.Left = client == ShockwaveFlashEx1.Width ? 0 : (client - ShockwaveFlashEx1.Width) / 2;
    ShockwaveFlashEx1.Height = kMovieHeight;
}

// Each step builds on the one before: the client size decides the movie's offset, and the window's
// outer size decides where its centre lies. The movie hears the resulting width 10 ms later.
void TfrmMain::CheckPositions()
{
    if (savedDisplayWidth <= 1024) {
        if (savedDisplayWidth == 800)
            m_Window.SetClientSize(800, 600);
        else
            m_Window.SetClientSize(1024, 768);
    }
    setupFlashPosition();
    CentreWindow();
    TimerSetWidth.SetEnabled(true);
    ShockwaveFlashEx1.FocusClick();
    TimerCheckPositions.SetInterval(1000);
}

void TfrmMain::CentreWindow()
{
    // As the game's window: centred in the part of the screen the taskbar leaves, frame
    // and all; a window taller or wider than that keeps its title bar on the screen.
    const int workHeight = savedDisplayHeight - m_Display.GetTaskbarHeight();
    m_Window.SetPosition(std::max(0, (savedDisplayWidth - m_Window.OuterWidth()) / 2),
                         std::max(0, (workHeight - m_Window.OuterHeight()) / 2));
}

// The timer's enabled state is the record of what the shell was last asked, so repeated calls with
// the same value ask nothing. Switching the timer elsewhere would put the two out of step.
void TfrmMain::SetUserActivity(bool enabled)
{
    if (enabled != tmrUserActivity.Enabled())
        m_Shell.InhibitScreenSaver(enabled);
    tmrUserActivity.SetEnabled(enabled);
}

void TfrmMain::CheckScreenCovered()
{
    // Nothing is watched in a window: setFullScreen sets this option when it switches and clears
    // it on the way back.
    if (!m_FullScreenOption)
        return;
    const std::optional<bool> covers = m_Window.CoversScreen();
    if (!covers) {
        // Hidden (another desktop): the window system gives the desktop its mode back.
        if (m_SeenCovering && !m_HiddenSinceCovering)
            CLog::Instance().Print(kChannel, LogInfo, "the window is hidden");
        // A window hidden before it was ever seen covering the screen is not marked, so the mode
        // is not asked again for it when it shows.
        m_HiddenSinceCovering = m_SeenCovering;
        return;
    }
    // Asked again once: a window system may hide the window itself to switch it.
    if (m_HiddenSinceCovering && !m_AskedAgain) {
        m_HiddenSinceCovering = false;
        m_AskedAgain = true;
        m_UncoveredChecks = 0;
        CLog::Instance().Print(kChannel, LogInfo, "the window shows again: full screen asked again");
        m_Display.Finalize();
        // If the mode is refused this time, control falls through to the end of the method, and
        // the game goes on in a window.
        if (m_Display.Initialize(fullScreenWidth, fullScreenHeight, 32))
            return;
    } else if (*covers) {
        // Told once a switch: what hides the window later is heard of only from here on.
        if (!m_SeenCovering)
            CLog::Instance().Print(kChannel, LogInfo, "the window covers the screen");
        m_SeenCovering = true;
        m_HiddenSinceCovering = m_AskedAgain = false;
        m_UncoveredChecks = 0;
        return;
    } else if (!m_SeenCovering || ++m_UncoveredChecks < 2) {
        // Before it first covers, the switch is still under way; a window asked full
        // screen again covers the screen once the manager has carried it out.
        return;
    }
    CLog::Instance().Print(kChannel, LogInfo, "the window does not cover the screen: playing in a window");
    setFullScreen(false, false);
    CentreWindow();
}

// Switches both ways. The way in picks a mode, tries it and then its fallbacks, and strips the
// border; the way out restores the saved place and frame. Both end in the same sizing steps, after
// which TimerCheckPositions puts things right once more.
void TfrmMain::setFullScreen(bool on, bool checkLater)
{
    // A new switch starts the watch of CheckScreenCovered afresh; what was seen of the previous
    // mode must not count against this one.
    m_SeenCovering = m_HiddenSinceCovering = m_AskedAgain = false;
    m_UncoveredChecks = 0;
    if (on) {
        fullScreenUsing = true;
        SetUserActivity(true);
        m_Display.Finalize();
        // Taken before the window is moved to the corner and resized, as the way back to a window
        // relies on this place.
        m_Window.StorePlacement();
        savedLeft = m_Window.Left();
        savedTop = m_Window.Top();

        if (savedDisplayWidth == 1680 && savedDisplayHeight == 1050) {
            fullScreenWidth = 1366;
            fullScreenHeight = 768;
        } else if (isWideScreen()) {
            fullScreenWidth = windowedWidth;
            fullScreenHeight = windowedHeight;
        } else {
            fullScreenWidth = 1024;
            fullScreenHeight = 768;
        }
        // Overrides the choice above: a 1920x1080 desktop asks for 1366x768 only if the display
        // lists a 1366 mode, else for 1024x768.
        if (fullScreenWidth == 1366 && !has1366Mode) {
            fullScreenWidth = 1024;
            fullScreenHeight = 768;
        }
        try {
            m_FullScreenOption = true;
            if (m_Display.Initialized()) {
                TellScreenMode(true);
            } else {
                m_Window.SetPosition(0, 0);
                bool switched = m_Display.Initialize(fullScreenWidth, fullScreenHeight, 32);
                static constexpr SModeSize kFallbacks[] = {{1360, 768}, {1024, 768}};
                // A fallback's size is written only after the attempt before it has failed, so on
                // success fullScreenWidth and fullScreenHeight hold the mode that was really set.
                for (const SModeSize& fallback : kFallbacks) {
                    if (switched)
                        break;
                    fullScreenWidth = fallback.Width;
                    fullScreenHeight = fallback.Height;
                    switched = m_Display.Initialize(fullScreenWidth, fullScreenHeight, 32);
                }
                if (!switched) {
                    // Portrait displays too: a failed switch is never played as full screen.
                    CLog::Instance().Print(kChannel, LogWarning,
                                           "no full-screen mode could be set (display %dx%d): staying windowed",
                                           savedDisplayWidth, savedDisplayHeight);
                    // The nested call undoes the flags set above, restores the window and tells
                    // the movie. Returning at once keeps the borderless, topmost steps below from
                    // being applied to it.
                    setFullScreen(false, true);
                    return;
                }
                CLog::Instance().Print(kChannel, LogInfo, "full screen at %dx%d", fullScreenWidth, fullScreenHeight);
                // The window now covers the display.
                m_Window.SetClientSize(fullScreenWidth, fullScreenHeight);
            }
        } catch (const std::exception& error) {
            CLog::Instance().Print(kChannel, LogWarning, "full-screen switch failed: %s", error.what());
        }

        m_Window.SetBorder(false);
        SetClientHeight(768);
        CheckPositions();
        SetClientHeight(768);
        if (!has1366Mode)
            TimerSetWidth.SetEnabled(true);
        ShockwaveFlashEx1.Height = kMovieHeight;
        ShockwaveFlashEx1.Left = 0;
        ShockwaveFlashEx1.Top = 0;
        m_Window.SetTopmost(true);
        if (checkLater)
            TimerDXDrawCheck.SetEnabled(true);
        m_Window.BringToFront();
        TimerSetBorder.SetEnabled(true);
        m_Window.SetBorder(false);
    } else {
        m_Display.Finalize();
        fullScreenUsing = false;
        m_FullScreenOption = false;
        m_Window.SetBorder(true);
        m_Window.SetTopmost(false);
        m_Window.SetPosition(savedLeft, savedTop);
        windowedHeight = 768;
        // On desktops at least 1366 by 768 the window takes the width last used in full screen:
        // after the 1360x768 fallback it comes back 1360 wide.
        windowedWidth = (savedDisplayWidth < 1366 || savedDisplayHeight < 768) ? 1024 : fullScreenWidth;
        m_Window.SetClientSize(windowedWidth, windowedHeight);
        m_Window.RestorePlacement();
        SetUserActivity(false);
        m_Window.RestorePlacement();
        // Every way back to a window ends here: the movie hears of it, whoever asked.
        TellScreenMode(false);
    }

    SetClientHeight(768);
    setupFlashPosition();
    if (savedDisplayWidth < 1366)
        SetClientWidth(1024);
    TimerCheckPositions.SetInterval(1000);
    // Only the top is changed here. The centring follows from the caller or from CheckPositions,
    // which TimerCheckPositions runs later.
    m_Window.SetPosition(m_Window.Left(), 0);
    if (!on)
        TimerCheckPositions.SetEnabled(true);
}

// Works as a toggle on fullScreenUsing. Going to full screen is left to Timer1, so that the switch
// does not happen inside the movie's own call; going back to a window happens at once.
void TfrmMain::OnFullscreenCommand(const std::string& param)
{
    if (!fullScreenUsing) {
        fullScreenUsing = true;
        Timer1.SetEnabled(true);
        return;
    }
    if (savedDisplayWidth < 1366) {
        windowedWidth = 1024;
        windowedHeight = 768;
    }
    // On a 1920x1080 desktop with a 1366x768 window all three tests hold and the window is
    // allowed. A 1366x768 desktop fails them, as 1366 is not wider than 1366, and gets a window
    // only when autoFullScreen is off.
    const bool allowed = (savedDisplayWidth > windowedWidth && savedDisplayHeight >= windowedHeight && !isShortScreen()) ||
                         !m_StartUp.autoFullScreen;
    if (allowed) {
        fullScreenUsing = false;
        setFullScreen(false, true);
        CentreWindow();
    } else if (param == "true") {
        // The movie is first told that full screen stays, so that its display is right behind the
        // box. With any other param a refusal passes silently.
        TellScreenMode(true);
        ShowBox(kWindowedRefused);
    }
}

void TfrmMain::OnActivate(bool active)
{
    // News of the state the form is in already changes nothing.
    if (m_Ended || m_Active == active)
        return;
    // Stored before the window is touched, so activation news raised by the calls below for this
    // same state is ignored.
    m_Active = active;
    if (active) {
        SetClientHeight(768);
        ShockwaveFlashEx1.Top = 0;
        CallFunctionEx("externalUnPause", "\"unpause\"");
        m_Window.Restore();
        m_Window.BringToFront();
        m_Window.SetTopmost(true);
        ShockwaveFlashEx1.Top = 0;
        if (fullScreenUsing)
            SetUserActivity(true);
    } else {
        CallFunctionEx("externalPause", "\"pause\"");
        // Only a full-screen window is minimised, as it would otherwise stay over the program that
        // took the front; a normal window just goes behind.
        if (fullScreenUsing)
            m_Window.Minimize();
        m_Window.SetTopmost(false);
        m_Window.SendToBack();
        SetUserActivity(false);
    }
}

void TfrmMain::OnMinimize()
{
    CallFunctionEx("externalPause", "\"pause\"");
}

// Sends one Escape for each press: the first key-down clears canSendEscape, so the repeats of a
// held key are dropped until OnKeyUp sets it again.
void TfrmMain::OnKeyDown(uint16_t virtualKey, bool chord)
{
    if (virtualKey == kt::platform::VK_ESCAPE && canSendEscape) {
        // A chord is no Escape: held on, the key stays none until it is let go.
        if (!chord)
            CallFunctionEx("externalEscape", "\"escape\"");
        canSendEscape = false;
    }
}

void TfrmMain::OnKeyUp(uint16_t virtualKey, bool altHeld)
{
    if (virtualKey == kt::platform::VK_ESCAPE)
        canSendEscape = true;
    else if (virtualKey == kt::platform::VK_RETURN && altHeld)
        CallFunctionEx("externalEscape", "fs");
}

void TfrmMain::OnLeftButtonDown(int x, int y)
{
    // The flag is tested first, because a destroyed control must not be asked for its bounds.
    if (m_MovieAlive && ShockwaveFlashEx1.Contains(x, y))
        ShockwaveFlashEx1.LeftButtonDown(x, y);
}

void TfrmMain::OnRightButtonDown(int x, int y)
{
    if (m_MovieAlive && ShockwaveFlashEx1.Contains(x, y))
        ShockwaveFlashEx1.RightClick();
}

// Usually takes two passes. The first asks the movie to exit and leaves the window open; the
// movie's exit command then sets closable and comes back here to close. If it never comes,
// TimerExit ends the process.
void TfrmMain::RequestClose()
{
    if (Finished())
        return;
    bool canClose = false;
    try {
        FormCloseQuery(canClose);
    } catch (const std::exception& error) {
        CLog::Instance().Print(kChannel, LogWarning, "close request failed: %s", error.what());
        // A close request that fails must not leave the player with a window that cannot be
        // closed, so the close is granted anyway.
        closeCalled = true;
        canClose = true;
        m_Window.Hide();
    }
    if (canClose)
        FormClose();
}

void TfrmMain::FormCloseQuery(bool& canClose)
{
    canClose = closable;
    if (!closeCalled && !closable) {
        closeCalled = true;
        CallFunctionEx("externalExit", "\"exit\"");
    }
    // Started even when the close is granted; FormClose then stops all timers before this one can
    // fire.
    TimerExit.SetEnabled(true);
}

void TfrmMain::FormClose()
{
    // Set first, so that nothing in the steps below can still call the movie.
    closing = true;
    exitCleanup();
    m_Display.Finalize();
    m_Closed = true;
    m_Timers.Stop();
}

// Without a survey link this does nothing, and the caller finishes the leaving itself. With one,
// the process ends here with code 0, whether or not the link could be opened.
void TfrmMain::exitCleanup()
{
    if (surveyURL.empty())
        return;
    // The mode goes back before anything else is started.
    m_Display.Finalize();
    if (!m_Shell.OpenLink(surveyURL))
        CLog::Instance().Print(kChannel, LogWarning, "survey link not opened: %s", surveyURL.c_str());
    EndProcess(0);
}

// The first call decides the exit code, 1 for the refusals and 0 for a normal end; later calls
// return at once. The flag is set before ExitProcess, so events arriving meanwhile already find
// the form finished.
void TfrmMain::EndProcess(int code)
{
    if (m_Ended)
        return;
    m_Display.Finalize();
    m_Ended = true;
    m_Timers.Stop();
    m_Shell.ExitProcess(code);
}

void TfrmMain::Advance(uint32_t nowMs)
{
    // Once the form has closed or ended, no timer may act on the movie or the window any more.
    if (!Finished())
        m_Timers.Advance(nowMs);
}

} // namespace wrapper
