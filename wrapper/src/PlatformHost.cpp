/*
 * Carries the main form's requests for display, window, shell and drawing to the platform layer,
 * translating sizes, coordinates and failures on the way. Window positions name the outer corner
 * of the frame, so reading one goes through Frame(), and setting one goes through m_Placing. Size
 * and position requests are ignored while the window holds a display mode, so the mode has to be
 * left before a stored placement can come back. Drawing is collected first and reaches the window
 * in Show; late link failures and the exit request also wait until the owner asks for them.
 */
#include "wrapper/src/PlatformHost.h"

#include "core/diag/Log.h"
#include "platform/desktop/Wallpaper.h"
#include "platform/dialog/MessageBox.h"
#include "platform/fs/UserFolders.h"
#include "platform/process/OpenLink.h"
#include "platform/shell/FocusNews.h"
#include "platform/thread/ProcessorSpeed.h"
#include "platform/window/ClientFill.h"
#include "platform/window/DisplayModeSwitch.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"

namespace wrapper {
namespace {

using kt::core::CLog;
using kt::core::LogInfo;
using kt::core::LogTrace;
using kt::core::LogWarning;
namespace platform = kt::platform;

constexpr const char* kChannel = "wrapper";

} // namespace

SModeSize CPlatformDisplay::GetDesktopSize()
{
    platform::SDisplaySize size;
    if (!platform::GetDesktopSize(size))
        return {};
    return {size.Width, size.Height};
}

std::vector<SModeSize> CPlatformDisplay::GetModes()
{
    std::vector<SModeSize> modes;
    for (const platform::SDisplaySize& mode : platform::EnumerateDisplayModes())
        modes.push_back({mode.Width, mode.Height});
    return modes;
}

// The height the work area leaves free, for example 1080 - 1040 = 40. An unknown work area, or one
// as tall as the desktop (a panel at the side), gives 0.
int CPlatformDisplay::GetTaskbarHeight()
{
    platform::SScreenArea area;
    const SModeSize desktop = GetDesktopSize();
    if (!platform::GetWorkArea(area) || area.Height <= 0 || area.Height >= desktop.Height)
        return 0;
    return desktop.Height - area.Height;
}

// bitCount only reaches the log; the mode is chosen by width and height. The result is kept
// because Finalize leaves a mode only if one was entered here.
bool CPlatformDisplay::Initialize(int width, int height, int bitCount)
{
    m_Initialized = platform::EnterDisplayMode(m_Window, width, height);
    CLog::Instance().Print(kChannel, m_Initialized ? LogInfo : LogWarning, "display mode %dx%dx%d %s", width, height,
                           bitCount, m_Initialized ? "set" : "not available");
    return m_Initialized;
}

// Clearing the flag makes a second call do nothing.
void CPlatformDisplay::Finalize()
{
    if (!m_Initialized)
        return;
    platform::LeaveDisplayMode(m_Window);
    m_Initialized = false;
    CLog::Instance().Print(kChannel, LogInfo, "display mode restored");
}

CPlatformWindow::CPlatformWindow(platform::CWindow& window)
    : m_Window(window),
      m_Placing(
          [] {
              // With no work area to be had, the whole desktop stands in for it, from 0, 0. If
              // that is unknown as well, the area keeps its initial values.
              platform::SScreenArea area;
              platform::SDisplaySize desktop;
              if (!platform::GetWorkArea(area) && platform::GetDesktopSize(desktop))
                  area = {0, 0, desktop.Width, desktop.Height};
              return area;
          },
          [](const std::string& line) { CLog::Instance().Print(kChannel, LogTrace, "%s", line.c_str()); })
{
}

// A frame already seen on screen wins over the borders the window manager reports; Left, Top and
// the outer sizes all rely on this one choice.
platform::SWindowBorders CPlatformWindow::Frame()
{
    return m_Placing.FrameKnown() ? m_Placing.Frame() : platform::GetWindowBorders(m_Window);
}

void CPlatformWindow::SetCaption(const std::string& caption)
{
    platform::SetWindowTitle(m_Window, caption);
}

int CPlatformWindow::ClientWidth()
{
    int width, height;
    m_Window.GetClientSize(width, height);
    return width;
}

int CPlatformWindow::ClientHeight()
{
    int width, height;
    m_Window.GetClientSize(width, height);
    return height;
}

void CPlatformWindow::SetClientSize(int width, int height)
{
    // The size of a window that holds the display is the mode's.
    if (platform::IsInDisplayMode(m_Window))
        return;
    m_Window.SetClientSize(width, height);
    // The placing has to know the size too, since it works out where the frame goes.
    m_Placing.AskSize(width, height);
}

int CPlatformWindow::Left()
{
    int x, y;
    platform::GetWindowPosition(m_Window, x, y);
    // The platform gives the client area's corner, the form wants the frame's: a client at 108
    // with a left border of 8 gives 100.
    return x - Frame().Left;
}

int CPlatformWindow::Top()
{
    int x, y;
    platform::GetWindowPosition(m_Window, x, y);
    return y - Frame().Top;
}

int CPlatformWindow::OuterWidth()
{
    const platform::SWindowBorders frame = Frame();
    // Both side borders count: a client width of 800 with borders of 8 gives 816.
    return ClientWidth() + frame.Left + frame.Right;
}

int CPlatformWindow::OuterHeight()
{
    const platform::SWindowBorders frame = Frame();
    return ClientHeight() + frame.Top + frame.Bottom;
}

void CPlatformWindow::SetPosition(int left, int top)
{
    if (platform::IsInDisplayMode(m_Window))
        return;
    // Positions name the frame's corner.
    if (!m_Placing.FrameKnown())
        m_Placing.LearnToldFrame(m_Window);
    // The size is handed over again before placing, so that the placing works with the client size
    // the window has now.
    m_Placing.AskSize(ClientWidth(), ClientHeight());
    // Remembered for KeepPlace, which shifts this corner if the drawn frame turns out to have
    // another size.
    m_AskedLeft = left;
    m_AskedTop = top;
    m_Placing.PlaceFrameAt(m_Window, left, top);
}

// Corrects the last SetPosition once the real frame is known. It has nothing to do when no placing
// is under way, when the window holds a display mode or when it has no border.
void CPlatformWindow::KeepPlace()
{
    if (!m_Placing.Placing() || platform::IsInDisplayMode(m_Window) || !platform::IsBordered(m_Window))
        return;
    // A copy taken before Confirm, because the frame is read again afterwards and the two are
    // compared.
    const platform::SWindowBorders placedWith = m_Placing.Frame();
    platform::SDisplaySize desktop;
    platform::GetDesktopSize(desktop);
    if (!m_Placing.Confirm(m_Window, platform::SScreenArea{0, 0, desktop.Width, desktop.Height}))
        return;
    const platform::SWindowBorders& drawn = m_Placing.Frame();
    // Half the difference in border size keeps the middle in place. Placed at 100 without borders
    // and drawn with 8 on each side, the frame goes to 100 + (0 - 16) / 2 = 92; for a client 800
    // wide the middle stays at 500. SetPosition records the shifted corner as the one asked for.
    SetPosition(m_AskedLeft + (placedWith.Left + placedWith.Right - drawn.Left - drawn.Right) / 2,
                m_AskedTop + (placedWith.Top + placedWith.Bottom - drawn.Top - drawn.Bottom) / 2);
}

void CPlatformWindow::SetBorder(bool single)
{
    platform::SetBordered(m_Window, single);
}

bool CPlatformWindow::HasBorder()
{
    return platform::IsBordered(m_Window);
}

void CPlatformWindow::SetTopmost(bool topmost)
{
    platform::SetAlwaysOnTop(m_Window, topmost);
}

void CPlatformWindow::BringToFront()
{
    platform::RaiseWindow(m_Window);
}

void CPlatformWindow::Minimize()
{
    platform::MinimizeWindow(m_Window);
}

bool CPlatformWindow::IsMinimized()
{
    return platform::IsWindowMinimized(m_Window);
}

std::optional<bool> CPlatformWindow::CoversScreen()
{
    return m_Window.CoversDisplay();
}

void CPlatformWindow::Restore()
{
    if (platform::IsWindowMinimized(m_Window))
        platform::RestoreWindow(m_Window);
}

void CPlatformWindow::Hide()
{
    platform::HideWindow(m_Window);
}

void CPlatformWindow::Show()
{
    // The place asked for so far: a window manager frames it there.
    int width, height, x, y;
    m_Window.GetClientSize(width, height);
    platform::GetWindowPosition(m_Window, x, y);
    m_Window.Show(width, height, {x, y});
}

// Left and Top give the frame's corner, the same point SetPosition takes, so storing and restoring
// do not shift the window by its borders.
void CPlatformWindow::StorePlacement()
{
    m_StoredLeft = Left();
    m_StoredTop = Top();
    m_Stored = true;
}

// Does nothing before the first StorePlacement. The stored place is kept, so it can be restored
// more than once.
void CPlatformWindow::RestorePlacement()
{
    if (m_Stored)
        SetPosition(m_StoredLeft, m_StoredTop);
}

void CPlatformShell::ShowMessage(const std::string& text)
{
    CLog::Instance().Print(kChannel, LogInfo, "message: %s", text.c_str());
    platform::ShowMessageBox(Caption, text);
    platform::DropFocusNews();
}

bool CPlatformShell::AskOkCancel(const std::string& text)
{
    // The answer is held so that the focus news can be dropped after the dialog has returned and
    // before the caller goes on.
    const bool ok = platform::AskOkCancel(Caption, text);
    platform::DropFocusNews();
    return ok;
}

// True means only that the opener was started. One that fails later is kept in m_StartedLinks and
// told by ReportFailedLinks, so that method has to be called regularly.
bool CPlatformShell::OpenLink(const std::string& link)
{
    std::string error;
    std::shared_ptr<platform::CWatchedProgram> opener = platform::OpenWebLink(link, error);
    if (!opener) {
        TellLinkNotOpened(link, error);
        return false;
    }
    CLog::Instance().Print(kChannel, LogInfo, "link opened: %s", link.c_str());
    m_StartedLinks.Watch(link, std::move(opener));
    return true;
}

void CPlatformShell::ReportFailedLinks(std::chrono::milliseconds wait)
{
    if (m_StartedLinks.IsEmpty())
        return;
    // A wait of zero skips the waiting and takes only the failures already known, so a frame is
    // not held up by openers still running.
    if (wait.count() > 0)
        m_StartedLinks.WaitForAll(wait);
    for (const platform::CLinkOpeners::SFailure& failure : m_StartedLinks.TakeFailures())
        TellLinkNotOpened(failure.Address, failure.Reason);
}

void CPlatformShell::TellLinkNotOpened(const std::string& link, const std::string& error)
{
    CLog::Instance().Print(kChannel, LogWarning, "link not opened: %s", error.c_str());
    // The player clicked for it: a link that goes nowhere says so.
    ShowMessage(platform::LinkNotOpenedMessage(link, error));
}

// A failure is logged and returned but shows no message box, unlike a link that does not open.
bool CPlatformShell::SetWallpaper(const std::string& path, const std::string& layout)
{
    std::string error;
    if (platform::SetDesktopPicture(path, layout, error))
        return true;
    CLog::Instance().Print(kChannel, LogWarning, "wallpaper not set: %s", error.c_str());
    return false;
}

bool CPlatformShell::GetDocumentsFolder(std::string& folder)
{
    return platform::GetDocumentsFolder(folder);
}

bool CPlatformShell::GetUserDataFolder(std::string& folder)
{
    return platform::GetUserDataFolder(folder);
}

void CPlatformShell::InhibitScreenSaver(bool inhibit)
{
    platform::SetScreenSaverEnabled(!inhibit);
}

unsigned CPlatformShell::MeasureCpuMhz()
{
    return platform::MeasureProcessorMhz();
}

// Only records the request and returns, so code after the call still runs. The owner has to look
// at ExitRequested and end the program with ExitCode; a later call replaces the code.
void CPlatformShell::ExitProcess(int code)
{
    m_ExitRequested = true;
    m_ExitCode = code;
}

void CPlatformCanvas::FillRect(int x, int y, int width, int height, uint32_t argb)
{
    // The colour shares an int array with the coordinates. Show casts it back to the same bits:
    // 0xFF000000 is held as -16777216 here.
    m_Rects.push_back({x, y, width, height, static_cast<int>(argb)});
}

void CPlatformCanvas::DrawPicture(int x, int y, const SMoviePicture& picture)
{
    // Only the address is kept, so the picture must stay alive and unchanged until Show has run.
    m_Pictures.push_back({x, y, &picture});
}

// Ends one paint: rectangles first, then pictures over them in the order they were drawn, then the
// buffer swap that makes both visible. Both lists are emptied, so the next paint starts from
// nothing and no picture pointer outlives this one.
void CPlatformCanvas::Show(platform::CWindow& window)
{
    std::vector<platform::SFilledRect> rects;
    for (const auto& rect : m_Rects)
        rects.push_back({rect[0], rect[1], rect[2], rect[3], static_cast<uint32_t>(rect[4])});
    m_Rects.clear();
    platform::FillClientRects(window, 0xFF000000u, rects.data(), rects.size());
    for (const SPlacedPicture& placed : m_Pictures)
        platform::DrawClientPicture(window, placed.X, placed.Y, placed.Picture->Width, placed.Picture->Height,
                                    placed.Picture->Argb.data());
    m_Pictures.clear();
    window.SwapBuffers();
}

} // namespace wrapper
