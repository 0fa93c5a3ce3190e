#pragma once
#include <X11/Xlib.h>

#include <atomic>
#include <thread>

namespace kt::platform {

// Where no window manager runs, the game holds a keyboard focus it took over the bare
// desktop until the pointer rests on another window (see FocusTakeBack.h). The main loop
// looks once a pass, and keys typed in another window before its next look would reach
// the game: a thread on a display connection of its own hears the pointer leave the bare
// desktop or the game's window, and hands the focus to the pointer there at once.
class CFocusHandBack {
public:
    // Watches the game's window on the display of that name; idle where it cannot be opened.
    CFocusHandBack(const char* displayName, Window game);
    ~CFocusHandBack();
    CFocusHandBack(const CFocusHandBack&) = delete;
    CFocusHandBack& operator=(const CFocusHandBack&) = delete;

    // Armed while the game holds the focus where no manager runs; armed anew, it looks at
    // once, for a pointer that moved on before.
    void Arm(bool armed);

private:
    void Run();
    void Wake();
    void HandBackIfElsewhere();

    Display* m_Display = nullptr;
    Window m_Game = None;
    int m_Wake[2] = {-1, -1};
    std::atomic<bool> m_Armed{false};
    std::atomic<bool> m_Stopping{false};
    std::thread m_Thread;
};

} // namespace kt::platform
