#pragma once
#include <cstdint>

// The window messages the application and the GUI handle, with the numeric ids and
// parameter packing of the Windows API they were written against, so message tables,
// recorded key data and replays keep their values. Only the values in use are here.
namespace kt::platform {

// One message of the main window (there is only one, so no window handle).
struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    intptr_t result = 0;
};

// Message ids.
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_ENDSESSION = 0x0016;
constexpr uint32_t WM_SETTINGCHANGE = 0x001A;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_DEADCHAR = 0x0103;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_WTSSESSION_CHANGE = 0x02B1;
constexpr uint32_t WM_DWMNCRENDERINGCHANGED = 0x031F;
constexpr uint32_t WM_DWMSENDICONICTHUMBNAIL = 0x0323;

// WM_SIZE kinds (wParam).
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND commands (wParam).
constexpr uintptr_t SC_MINIMIZE = 0xF020;
constexpr uintptr_t SC_KEYMENU = 0xF100;
constexpr uintptr_t SC_RESTORE = 0xF120;
constexpr uintptr_t SC_SCREENSAVE = 0xF140;

// WM_WTSSESSION_CHANGE event (wParam).
constexpr uintptr_t WTS_SESSION_LOCK = 7;

// WM_SETCURSOR hit-test code (low word of lParam).
constexpr uint16_t HTCLIENT = 1;

// Mouse-message key state bits (wParam).
constexpr uint16_t MK_LBUTTON = 0x0001;
constexpr uint16_t MK_RBUTTON = 0x0002;
constexpr uint16_t MK_SHIFT = 0x0004;
constexpr uint16_t MK_CONTROL = 0x0008;
constexpr uint16_t MK_MBUTTON = 0x0010;

// One notch of the mouse wheel.
constexpr int WHEEL_DELTA = 120;

// Virtual keys. Letters and digits are their upper-case ASCII codes ('A'..'Z', '0'..'9').
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12; // Alt
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21; // Page Up
constexpr uint16_t VK_NEXT = 0x22;  // Page Down
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_LWIN = 0x5B; // Super, either side
constexpr uint16_t VK_NUMPAD0 = 0x60; // to VK_NUMPAD9 = 0x69
constexpr uint16_t VK_F1 = 0x70;      // to VK_F12 = 0x7B
constexpr uint16_t VK_F10 = 0x79;
constexpr uint16_t VK_F12 = 0x7B;
constexpr uint16_t VK_OEM_PLUS = 0xBB;  // '='
constexpr uint16_t VK_OEM_MINUS = 0xBD; // '-'
constexpr uint16_t VK_OEM_2 = 0xBF;     // '/'

// Key data (lParam of key and character messages).
constexpr uint32_t KEYDATA_ALT_DOWN = 1u << 29;
constexpr uint32_t KEYDATA_WAS_DOWN = 1u << 30;
constexpr uint32_t KEYDATA_RELEASED = 1u << 31;

// Parameter packing. Both words are taken as 16 bits, as the message parameters carry them.
constexpr intptr_t MakeLParam(int low, int high)
{
    return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                                 static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}

constexpr uintptr_t MakeWParam(int low, int high)
{
    return static_cast<uintptr_t>(static_cast<uint32_t>(MakeLParam(low, high)));
}

constexpr uint16_t LoWord(uintptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HiWord(uintptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }

// Signed client or screen coordinates of a point packed into lParam.
constexpr int GetXLParam(intptr_t lParam) { return static_cast<int16_t>(LoWord(static_cast<uintptr_t>(lParam))); }
constexpr int GetYLParam(intptr_t lParam) { return static_cast<int16_t>(HiWord(static_cast<uintptr_t>(lParam))); }

// WM_MOUSEWHEEL: signed turn in 1/120 notches, and the MK_ bits.
constexpr int GetWheelDelta(uintptr_t wParam) { return static_cast<int16_t>(HiWord(wParam)); }
constexpr uint16_t GetKeyStateWParam(uintptr_t wParam) { return LoWord(wParam); }

} // namespace kt::platform
