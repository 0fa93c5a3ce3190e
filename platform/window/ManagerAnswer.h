#pragma once
#include "platform/window/Screen.h"
#include "platform/window/WindowPlacement.h"

#include <cstdint>
#include <optional>

// What the game does with the place and size a window manager gave the window it asked
// for: it asks once, takes the answer once the manager has given it, sizes the window
// again for each frame drawn that settles, and corrects its place at most once, from a
// frame that has settled. Reading a frame the manager is still changing, or correcting a
// correction, left windows off centre (fvwm3) or shrank them to nothing (notion, which
// sizes windows itself).
namespace kt::platform {

// How long a manager is given to carry out a request (a place, a size, a switch to full
// screen) before what it shows is taken as its answer.
constexpr uint32_t kManagerAnswerMs = 5000;

// What was asked of the manager for one placing.
struct SPlacementAsked {
    // The client area's size.
    int Width = 0, Height = 0;
    // The frame's outer top left corner on the screen.
    int CornerX = 0, CornerY = 0;
    // The frame it was asked with (the one the manager told, or was seen to draw).
    SWindowBorders Frame;
    SScreenArea Screen;
    // Placed again where the manager put the frame off the place asked: once a placing, a
    // place corrected is never corrected again.
    bool MoveLeft = true;
    // The same place asked once more, the frame having stood off it by its own widths.
    bool AskedAgain = false;
};

// The window as the manager shows it at one look.
struct SPlacementLook {
    // The client area on the screen.
    SScreenArea Client;
    // The frame's outer rectangle on the screen, and its widths.
    SScreenArea Outer;
    SWindowBorders Frame;

    bool operator==(const SPlacementLook& other) const;
    bool operator!=(const SPlacementLook& other) const { return !(*this == other); }
};

enum class EManagerAnswer {
    // Not settled yet: looked at again at the next pass.
    Wait,
    // Taken as it is, frame, place and size.
    Take,
    // Sized by the manager itself: taken, and what lies around the window is the
    // manager's own, no frame to fit a window to.
    Sized,
    // The frame drawn is another than asked with: sized again for it and centred (a
    // window sized by the manager never is).
    Refit,
    // The frame stands elsewhere than asked, off by its own widths, at the first answer:
    // the same place asked once more. A manager may still be carrying out a request made
    // before (fvwm3 puts a window back from full screen first with its frame where the
    // client area was), and a frame that stands there on its way looks the same as one a
    // manager put there by its rule.
    AskAgain,
    // The same again, once asked again: the place asked taken as another corner's (i3
    // takes it as the client area's, its title bar above), asked that much the other way.
    Move,
    // The frame stands elsewhere than asked, off by less than its frame but by none of
    // its widths: placed by the manager itself; asked once more at the place wanted.
    PlaceAgain,
};

// The answer of one look: read, then read again once the server has handled every
// request so far (`again`), and the look of the pass before (`before`, none at the first).
// A look is settled only where all three agree, and, unless it shows what was asked, once
// the manager has answered the requests of this placing (`answered`): until then it shows
// the window as it was before them.
EManagerAnswer JudgeManagerAnswer(const SPlacementAsked& asked, const SPlacementLook& look,
                                  const SPlacementLook& again, const std::optional<SPlacementLook>& before,
                                  bool answered = true);

} // namespace kt::platform
