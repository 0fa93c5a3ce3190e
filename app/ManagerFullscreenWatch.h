#pragma once
#include <optional>

namespace kt::core {

// Full screen made by the window manager itself (its own key, a command sent to it) as the
// game's own mode. The manager carries out each switch the game asks for some time after
// the switch returned: until it shows what was asked, what it shows is that switch on its
// way, never a choice of its own. Once it has shown it, anything else it shows is its own
// doing. A request the manager never carries out leaves its own switches untaken.
class CManagerFullscreenWatch {
public:
    // The game asked the manager for full screen or for a window; asked for what the
    // manager shows already, the switch is carried out.
    void Ask(bool fullscreen);
    // What the manager shows at a look: the mode the game takes when the manager switched
    // by itself, once (it counts as asked from then on).
    std::optional<bool> See(bool fullscreen);

private:
    bool m_Asked = false;
    bool m_Shown = false; // the manager showed what was last asked
};

} // namespace kt::core
