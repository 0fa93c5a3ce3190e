#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the main form needs of the system around it. The program gives it the real
// window, display and desktop; tests give it fakes that record what was asked.
namespace wrapper {

struct SModeSize {
    int Width = 0;
    int Height = 0;
};

// The display and its mode (in place of the full-screen drawing surface).
class IDisplay {
public:
    virtual ~IDisplay() = default;
    // The desktop's size when the program started.
    virtual SModeSize GetDesktopSize() = 0;
    virtual std::vector<SModeSize> GetModes() = 0;
    virtual int GetDotsPerInch() = 0;
    // The height that an always-visible panel takes from the screen, 0 without one.
    virtual int GetTaskbarHeight() = 0;
    // Switches the display to the mode with the window covering it; true on success.
    virtual bool Initialize(int width, int height, int bitCount) = 0;
    // Gives the display its mode back (nothing when none was changed).
    virtual void Finalize() = 0;
    virtual bool Initialized() = 0;
};

// The main form's window.
class IFormWindow {
public:
    virtual ~IFormWindow() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual int ClientWidth() = 0;
    virtual int ClientHeight() = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual int Left() = 0;
    virtual int Top() = 0;
    // The outer size, frame included.
    virtual int OuterWidth() = 0;
    virtual int OuterHeight() = 0;
    virtual void SetPosition(int left, int top) = 0;
    // A single frame with a caption, or none.
    virtual void SetBorder(bool single) = 0;
    virtual bool HasBorder() = 0;
    virtual void SetTopmost(bool topmost) = 0;
    virtual void BringToFront() = 0;
    virtual void SendToBack() = 0;
    virtual void Minimize() = 0;
    virtual bool IsMinimized() = 0;
    // Whether the window covers its display (client area at its corner, its size, no
    // frame); nothing while it does not show (minimised, on another desktop).
    virtual std::optional<bool> CoversScreen() = 0;
    // The normal state after minimised.
    virtual void Restore() = 0;
    virtual void Hide() = 0;
    // The window is made unshown; this shows it at the size and place it has by then.
    virtual void Show() = 0;
    virtual void StorePlacement() = 0;
    virtual void RestorePlacement() = 0;
};

// The desktop and the process.
class IShell {
public:
    virtual ~IShell() = default;
    // A box that waits for its answer. It takes the keyboard from the window and gives it
    // back: the window hears nothing of that, as no other program took the front.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question with "Ok" and "Cancel", shown as ShowMessage's box; true for "Ok".
    virtual bool AskOkCancel(const std::string& text) = 0;
    // Hands a link to the web browser; false (logged) when it is refused or fails.
    virtual bool OpenLink(const std::string& link) = 0;
    // The desktop picture, laid out as named ("stretched"...); false when not set.
    virtual bool SetWallpaper(const std::string& path, const std::string& layout) = 0;
    virtual bool GetDocumentsFolder(std::string& folder) = 0;
    virtual bool GetUserDataFolder(std::string& folder) = 0;
    // Keeps the screen saver and display blanking off while true.
    virtual void InhibitScreenSaver(bool inhibit) = 0;
    // MHz; blocks for about half a second in the real shell.
    virtual unsigned MeasureCpuMhz() = 0;
    // The process is to end with this code; the caller stops at once.
    virtual void ExitProcess(int code) = 0;
};

} // namespace wrapper
