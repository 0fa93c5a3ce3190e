#pragma once
#include "platform/window/ManagerAnswer.h"

#include <cstdint>
#include <optional>

namespace kt::core {

// Full screen is what the screen shows: the window covering it, whoever made it so (the
// game's own switch, or the window manager's: its own key, a command sent to it). A
// manager carries out each switch some time after it was asked: until the screen shows
// what was asked, what it shows is that switch on its way; a switch the screen has not
// shown within kAnswerMs of the first look at it (the window shown, however long the
// game took to get there) the manager refused, and the game takes what the screen shows.
// Once the screen showed what was asked, anything else it shows is the manager's own
// doing. A manager's state turning to full screen or back (its own key) is a request of
// its own, which the game takes and which the screen then shows or refuses the same way.
class CManagerFullscreenWatch {
public:
    // How long a manager is given to carry out a switch.
    static constexpr uint32_t kAnswerMs = platform::kManagerAnswerMs;

    // The game asked the manager for full screen or for a window.
    void Ask(bool fullscreen);
    // One look at that tick: whether the window covers the screen, and whether the
    // manager's state says full screen (nothing where it says nothing). The mode the game
    // takes, once, where the manager switched by itself or refused the switch asked.
    std::optional<bool> See(bool covers, std::optional<bool> stated, uint32_t now);
    // The mode last taken was a switch refused.
    bool Refused() const { return m_Refused; }

private:
    std::optional<bool> Take(bool fullscreen, bool shown, bool managersOwn = false);

    bool m_Asked = false;
    bool m_Shown = false; // the screen showed what was last asked
    bool m_ManagersOwn = false; // what was last asked was the manager's own switch
    std::optional<uint32_t> m_FirstLook; // at what was last asked
    bool m_Refused = false;
    std::optional<bool> m_Stated; // the manager's state at the last look
};

} // namespace kt::core
