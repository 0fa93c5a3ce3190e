#pragma once
#include "wrapper/src/BonusExport.h"
#include "wrapper/src/FormTimers.h"
#include "wrapper/src/SaveFolder.h"
#include "wrapper/src/StartUp.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace wrapper {

class IDisplay;
class IFormWindow;
class IShell;
class TShockwaveFlashEx;
struct SMovieCommand;

// One call of the movie, kept until it has been carried out.
struct TFlashRequest {
    std::u16string request;
};

// The main form's logic: start-up, the movie's requests, full screen and windowed play,
// activation, keys and the close sequence. Its fields keep their names.
class TfrmMain {
public:
    TfrmMain(SStartUp& startUp, TShockwaveFlashEx& movie, IDisplay& display, IFormWindow& window, IShell& shell);
    ~TfrmMain();
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    void FormCreate();
    // Every showing; the first one also places the window and may refuse the display.
    void FormShow();

    // Window events.
    void OnActivate(bool active);
    void OnMinimize();
    // chord: the key was pressed with Ctrl, Alt or Super held (its repeats too).
    void OnKeyDown(uint16_t virtualKey, bool chord);
    void OnKeyUp(uint16_t virtualKey, bool altHeld);
    // A button in the client area: the movie's own event inside it, else nothing.
    void OnLeftButtonDown(int x, int y);
    void OnRightButtonDown(int x, int y);
    // The close box, Alt+F4, a termination request.
    void RequestClose();

    // Runs the timers due by this time (ms).
    void Advance(uint32_t nowMs);
    CFormTimers& Timers() { return m_Timers; }

    // The form has closed, or the process was told to end.
    bool Finished() const { return m_Closed || m_Ended; }
    bool Ended() const { return m_Ended; }

    // The movie's call (the control's OnFlashCall).
    void OnFlashCall(const std::u16string& request);
    // Sends one call to the movie unless the form is closing; failures are swallowed.
    void CallFunctionEx(const std::string& name, const std::string& argument);

    void setupFlashPosition();
    void setFullScreen(bool on, bool checkLater);
    bool isWideScreen() const { return savedDisplayWidth >= 1366; }
    bool isShortScreen() const { return savedDisplayHeight <= 800; }

    // Process-wide state.
    bool has1366Mode = false;
    std::string surveyURL;

    // Fields of the form.
    uint16_t savedDisplayWidth = 0, savedDisplayHeight = 0;
    int windowedWidth = 1366, windowedHeight = 768;
    int fullScreenWidth = 1366, fullScreenHeight = 768;
    int pixelsPer_Inch = 96;
    std::string applicationPath;
    bool closable = false;
    bool closeCalled = false, closing = false;
    bool canSendEscape = true;
    bool isFullScreen = false;
    bool fullScreenUsing = false;
    bool initialized = false;
    bool gamePaused = false;
    int savedLeft = 0, savedTop = 0;
    std::deque<TFlashRequest> requests;

    CFormTimers m_Timers;
    CFormTimer Timer1, TimerCheckPositions, TimerSetWidth, TimerDXDrawCheck, TimerSetBorder;
    CFormTimer Timer2, tmrUserActivity, TimerCheckCPU, TimerExit;
    CFormTimer TimerCheckScreen;

private:
    void SendStartUpCalls();
    // A box of the form's own: the movie waits for the answer, and the window comes back as
    // it was, in front with the keyboard.
    void ShowBox(const std::string& text);
    // Tells the player, once a run, that saves are not kept and why.
    void TellSaveProblem();
    // Says that the configured save folder lies outside the data folder, and ends.
    void RefuseSaveFolder(const std::string& dataFolder);
    // Says that the configuration file is there but damaged, naming it and what is wrong,
    // and ends.
    void RefuseConfiguration();
    void ProcessRequests();
    // Tells the movie whose call is being carried out whether it was done.
    void AnswerCaller(bool done);
    void CarryOut(const SMovieCommand& command);
    void OnFullscreenCommand(const std::string& param);
    // Tells the movie whether it plays full screen or in a window (it shows the one it
    // is told, and offers the other).
    void TellScreenMode(bool fullScreen);
    void SetUserActivity(bool enabled);
    void CheckPositions();
    // Full screen is what the screen shows: a window shown again after it was hidden (another
    // desktop and back) asks its mode again; one that does not cover the screen is played
    // as a window, and the movie hears so.
    void CheckScreenCovered();
    void CentreWindow();
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void exitCleanup();
    void EndProcess(int code);
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    SStartUp& m_StartUp;
    TShockwaveFlashEx& ShockwaveFlashEx1;
    IDisplay& m_Display;
    IFormWindow& m_Window;
    IShell& m_Shell;
    CSaveFolder m_SaveFolder;
    CBonusExport m_Bonus;
    bool m_MovieAlive = true;
    // The display mode was asked for with the full-screen option (the drawing surface's flag).
    bool m_FullScreenOption = false;
    bool m_Processing = false;
    bool m_CallerWaits = false;
    bool m_Closed = false;
    bool m_Ended = false;
    bool m_SaveProblemTold = false;
    // In front, as the last news of the activation left it; unknown before the first.
    std::optional<bool> m_Active;
    // Since full screen was last asked: the window was seen covering the screen, hidden
    // since, and how many checks in a row have seen it shown without covering it.
    bool m_SeenCovering = false;
    bool m_HiddenSinceCovering = false;
    // Full screen was asked again since it last covered the screen.
    bool m_AskedAgain = false;
    int m_UncoveredChecks = 0;
};

} // namespace wrapper
