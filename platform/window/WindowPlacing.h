#pragma once
#include "platform/window/ManagerAnswer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowFrame.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// A framed window's place, asked of the window manager once and its answer taken (see
// ManagerAnswer.h): the frame it draws, the corner last asked, and the one correction a
// placing may make. The game and the wrapper place their windows through it; each decides
// where (centred in the work area) and what a frame of another size means for its window.
namespace kt::platform {

class CWindowPlacing {
public:
    // The work area a place asked for keeps to; the log's words for what was learnt and done.
    using WorkArea = std::function<SScreenArea()>;
    using Trace = std::function<void(const std::string&)>;

    CWindowPlacing(WorkArea workArea, Trace trace) : m_WorkArea(std::move(workArea)), m_Trace(std::move(trace)) {}

    // The frame drawn around the window while windowed, as told, asked or seen; all 0 while
    // unknown (none yet, or no manager).
    const SWindowBorders& Frame() const { return m_Frame; }
    bool FrameKnown() const { return !m_Frame.IsNone(); }
    bool FrameAsked() const { return m_FrameAsked; }
    // Asks the manager for the frame it would draw around the window (null: none could be
    // made to ask with), once till ForgetManager.
    void AskFrame(const CWindow* window, bool resizable);
    // The frame the manager tells for the window, where none was seen drawn yet.
    void LearnToldFrame(const CWindow& window);
    // A manager started, or none runs now: what was learnt of the one before goes (one that
    // starts is asked for its frame again).
    void ForgetManager(bool started, bool runs);

    // A window about to be made or shown at that client size, its frame's outer corner at
    // x, y: where to ask for it.
    CWindow::SFramePlace BeginShowing(int width, int height, int x, int y);
    // The client size asked of the manager.
    void AskSize(int width, int height) { m_AskedClient = {width, height}; }
    // Puts the frame's outer corner at x, y of the desktop, asking the manager for the place
    // it takes so; its answer is looked at from the next pass.
    void PlaceFrameAt(CWindow& window, int x, int y);
    // A placing begins: its answer is looked at from the next pass, with a correction left
    // to it where moveLeft.
    void Begin(bool moveLeft);
    // The place or size is about to be asked of the manager (mark: of the requests, 0 for a
    // window made anew): a look that differs from what was asked waits for its answer.
    void OweAnswer(unsigned long mark);
    bool Placing() const { return m_FrameToConfirm; }

    // Once a pass while a placing waits, the window shown in a window under a manager: takes
    // the manager's answer once it has settled, and corrects its place at most once. True
    // where the frame drawn is another than the window was sized and placed with: the
    // caller sizes it again for that frame and places it again.
    bool Confirm(CWindow& window, const SScreenArea& screen);
    // Once in a while once placed: another frame drawn than the one last judged (its
    // settings read late, another theme) is a new answer, with a correction of its own.
    void WatchDrawnFrame(const CWindow& window);

private:
    struct SCorner {
        int X = 0, Y = 0;
    };
    // Where to ask for the frame for the manager to put it at corner (see m_PlaceShift).
    SCorner AskedCorner(const SCorner& corner) const;
    // Keeps the frame drawn; true where the window is to be sized again for it.
    bool TakeFrame(const SWindowBorders& frame, bool refit);
    // A window seen on the root with no border, having been in a frame: a manager that
    // ended let it go, and none has taken it on since.
    bool LetGoByManager(const std::optional<SDrawnFrame>& drawn) const;
    // The manager answered what was last asked, or a manager that never answers was given
    // long enough.
    bool ManagerAnswered(const CWindow& window);
    void Tell(const char* format, ...) const;

    WorkArea m_WorkArea;
    Trace m_Trace;
    SWindowBorders m_Frame;
    // The manager was asked for its frame (since it was last seen to start).
    bool m_FrameAsked = false;
    // Placed with m_Frame, which the frame the manager draws is still to confirm.
    bool m_FrameToConfirm = false;
    // Where the frame's outer corner was last put.
    SCorner m_FrameCorner;
    // How far the manager puts a frame from the place asked for it; asked that much the
    // other way.
    SCorner m_PlaceShift;
    // The window was last seen in a frame window of the manager's.
    bool m_WindowInFrame = false;
    SCorner m_AskedClient;
    // This placing may still be placed again once (see ManagerAnswer.h).
    bool m_MoveLeft = true;
    // The place of this placing was asked once more, the frame having stood off it by its
    // own widths (see ManagerAnswer.h).
    bool m_AskedAgain = false;
    // The manager's answer at the last look of this placing.
    std::optional<SPlacementLook> m_LastLook;
    // The place and size last asked of the manager, while its answer is owed: the mark of
    // the requests and when they were made.
    bool m_AnswerOwed = false;
    unsigned long m_AnswerMark = 0;
    std::chrono::steady_clock::time_point m_AnswerAskedAt;
    // The frame of the answer last taken.
    SWindowBorders m_JudgedFrame;
};

} // namespace kt::platform
