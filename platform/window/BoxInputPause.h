#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

// A box shown by another process waits while the program's own window holds nothing of
// the pointer or the keyboard. A press that raises a box leaves the window with the
// pointer captured (the release comes only after the box), and the display server then
// gives every click, the box's too, to the program. Input made in the window while a box
// waited was made to answer the box, and is dropped rather than played afterwards.
namespace kt::platform {

class CKeptWindowPicture;

class CBoxInputPause {
public:
    // Lets go of the capture, the confinement and the grabs of the window whose OpenGL
    // context is current on this thread (nothing where there is none), after telling
    // the watchers.
    CBoxInputPause();
    // Drops the pointer and key events that came meanwhile, but the release of a button
    // held when the box came (the window took its press), tells the window where the
    // pointer is now, leaves the keyboard to the pointer again where no window manager
    // does, and puts back what it let go of.
    ~CBoxInputPause();
    CBoxInputPause(const CBoxInputPause&) = delete;
    // The X window of the window it let go of, for the box to name as its owner, or on a
    // thread with no window of its own (the sound's errors) the main window's (see
    // OfferAsBoxOwner); 0 where there is none, it is not shown, or it is not on an X display.
    unsigned long OwnerX11Window() const;
    // The same window also while it is not shown: the box takes the keyboard whenever that
    // window gets it, shown meanwhile and activated from outside (a taskbar) too.
    unsigned long ProgramX11Window() const;
    // The connection the window's events come by while the box waits (-1 for none), and
    // what to do when it has something: the window drawn again where it was exposed
    // (without a compositor nobody keeps its picture while a menu or a window lay over
    // it), by the program where it draws meanwhile (SetRepaintWhileBoxWaits), else with
    // the picture it showed when the box came; every other event stays for after.
    int EventsFd() const;
    void TakeEventsWhileWaiting();
    CBoxInputPause& operator=(const CBoxInputPause&) = delete;

private:
    // Whether the window is drawn again while the box waits.
    bool Repaints() const;

    void* m_Window = nullptr; // SDL_Window
    std::unique_ptr<CKeptWindowPicture> m_KeptPicture;
    uint32_t m_HeldButtons = 0; // SDL's button mask when the box came
    bool m_HadFocus = false;
    bool m_HadAutoCapture = false;
    std::string m_AutoCapture;
    bool m_MouseGrab = false;
    bool m_KeyboardGrab = false;
    bool m_Confined = false;
    int m_Confinement[4] = {};
};

// Whoever keeps the state of the buttons held in the window (the GUI's count of them) is
// told before a box takes the pointer: the release of a button held then never comes.
// Called on the window's thread; one watcher per owner.
void WatchBoxInputPause(const void* owner, std::function<void()> letGo);
void UnwatchBoxInputPause(const void* owner);

// The main window, once made and till it goes, owns the boxes raised on other threads, so
// that they too stay above it, full screen or not. Called on the window's thread.
void OfferAsBoxOwner(SDL_Window* window);
// How the program draws its window again while a box waits; called on the window's thread
// when the window was exposed meanwhile. Empty for none.
void SetRepaintWhileBoxWaits(std::function<void()> repaint);
void WithdrawAsBoxOwner(SDL_Window* window);

} // namespace kt::platform
