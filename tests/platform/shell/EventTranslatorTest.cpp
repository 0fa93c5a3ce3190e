/*
 * Checks, without a window or an event queue, how single SDL events become Windows-style messages,
 * key codes and held-button masks. Small builders make zeroed events with just the fields a case
 * needs, and each table row pairs such an event with an input state and the exact messages
 * expected. One loop passes the rows to TranslateEvent, each with a fresh vector, so no row
 * depends on the one before it. Separate tests cover appending to a filled vector, the key
 * mapping, the button mask carried from event to event, and the packing of signed values into
 * message parameters.
 */
#include "platform/shell/EventTranslator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kt::platform {
namespace {

// Has no fields beyond its type, so it also serves as the event that must leave a tracked button
// mask unchanged.
SDL_Event Quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// The maximised and restored rows leave data1 and data2 at 0, so the size they expect can come
// only from the input state: 1024 by 768 packs to 0x03000400. The size-changed row carries 800 and
// 600 itself and expects 0x02580320, the event's size rather than the state's.
SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// The mask holds all buttons down during the move, so the expected button flags come from the
// event, while Shift and Ctrl come from the input state. Coordinates may be negative: x -3 and y
// 700 pack to 0x02BCFFFD, y in the high word.
SDL_Event Motion(int x, int y, uint32_t buttons)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = buttons;
    return event;
}

// An even click count on a press gives the double-click message and an odd one a plain press, so
// clicks 1, 2, 3, 4 alternate between the two.
SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The event is given no modifiers or buttons, so those in the message come from the input state:
// one notch down with Ctrl and left held is 0xFF88 (-120) over 0x0009. A flipped direction negates
// the turn, so 2 becomes -240, or 0xFF10. A turn of 1000 is cut to 273 notches, since 273 * 120 =
// 32760 is the last whole notch that fits a signed 16-bit word.
SDL_Event Wheel(int y, uint32_t direction, int mouseX, int mouseY)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.preciseY = static_cast<float>(y);
    event.wheel.direction = direction;
    event.wheel.mouseX = mouseX;
    event.wheel.mouseY = mouseY;
    return event;
}

// The modifiers travel in the event itself; the key rows leave those of the input state at 0.
// Alt+X down is thus 0x201B0001: bit 29 for Alt, SDL's scan code 0x1B, count 1. Its release adds
// bits 30 and 31, giving 0xE01B0001. The Alt key sets bit 29 even with no modifier given, F10 is a
// system key without that bit, and Ctrl with Alt gives a plain key message.
SDL_Event Key(uint32_t type, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE, uint8_t repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copying one byte less than the buffer keeps the last zero of the cleared event, so the text
    // stays terminated even if it is cut.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

// The state as it stands before the event: a left press with no buttons here still expects
// MK_LBUTTON, and a left release with left and right here expects only MK_RBUTTON. The window sits
// away from the screen's origin so that client and screen coordinates cannot be confused: a wheel
// turn at (10, 20) must report (110, 70), which is 0x0046006E.
InputState State(uint16_t modifiers = 0, uint32_t buttons = 0)
{
    InputState state;
    state.windowX = 100;
    state.windowY = 50;
    state.clientWidth = 1024;
    state.clientHeight = 768;
    state.modifiers = modifiers;
    state.mouseButtons = buttons;
    return state;
}

// Key data with bit 31 set, such as 0xC0040001, is a positive number in a 64-bit lParam, so a
// sign-extended value would not match.
struct Expected {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// An empty message list is an expectation too: the event must produce nothing.
struct Case {
    const char* name;
    SDL_Event event;
    InputState state;
    std::vector<Expected> messages;
};

// One left and one right key, so the row using it shows that either side counts as plain Shift or
// Ctrl.
constexpr uint16_t kShiftCtrl = KMOD_LSHIFT | KMOD_RCTRL;

// Alt+Enter adds the SC_KEYMENU command only on the first press; its repeat and release give the
// key message alone. Some text literals are split, as in "\xFF" "b", because a hex escape would
// otherwise take the following b, c or d as another digit.
const Case kCases[] = {
    // Window and application.
    {"quit", Quit(), State(), {{WM_CLOSE, 0, 0}}},
    {"close", Window(SDL_WINDOWEVENT_CLOSE), State(), {{WM_CLOSE, 0, 0}}},
    {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), State(), {{WM_ACTIVATEAPP, 1, 0}}},
    {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), State(), {{WM_ACTIVATEAPP, 0, 0}}},
    {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), State(), {{WM_SIZE, SIZE_MINIMIZED, 0}}},
    {"maximised", Window(SDL_WINDOWEVENT_MAXIMIZED), State(), {{WM_SIZE, SIZE_MAXIMIZED, 0x03000400}}},
    {"restored", Window(SDL_WINDOWEVENT_RESTORED), State(), {{WM_SIZE, SIZE_RESTORED, 0x03000400}}},
    {"size changed", Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), State(), {{WM_SIZE, SIZE_RESTORED, 0x02580320}}},
    {"resized (size changed comes too)", Window(SDL_WINDOWEVENT_RESIZED, 800, 600), State(), {}},
    {"moved off the left edge", Window(SDL_WINDOWEVENT_MOVED, -5, 10), State(), {{WM_MOVE, 0, 0x000AFFFB}}},
    {"exposed", Window(SDL_WINDOWEVENT_EXPOSED), State(), {{WM_PAINT, 0, 0}}},
    {"pointer enters", Window(SDL_WINDOWEVENT_ENTER), State(), {{WM_SETCURSOR, 0, 0x02000001}}},
    {"shown", Window(SDL_WINDOWEVENT_SHOWN), State(), {}},

    // Pointer.
    {"move with buttons and keys", Motion(-3, 700, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK), State(kShiftCtrl),
     {{WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL, 0x02BCFFFD}}},
    {"move, middle held", Motion(1, 2, SDL_BUTTON_MMASK), State(), {{WM_MOUSEMOVE, MK_MBUTTON, 0x00020001}}},
    {"left press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20), State(),
     {{WM_LBUTTONDOWN, MK_LBUTTON, 0x0014000A}}},
    {"left second click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 10, 20), State(),
     {{WM_LBUTTONDBLCLK, MK_LBUTTON, 0x0014000A}}},
    {"left third click starts over", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 10, 20), State(),
     {{WM_LBUTTONDOWN, MK_LBUTTON, 0x0014000A}}},
    {"left fourth click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, 10, 20), State(),
     {{WM_LBUTTONDBLCLK, MK_LBUTTON, 0x0014000A}}},
    {"left release, right still held", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 10, 20),
     State(0, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK), {{WM_LBUTTONUP, MK_RBUTTON, 0x0014000A}}},
    {"right press with shift", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 0, 0), State(KMOD_RSHIFT),
     {{WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, 0}}},
    {"right double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 0, 0), State(),
     {{WM_RBUTTONDBLCLK, MK_RBUTTON, 0}}},
    {"right release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 0, 0), State(0, SDL_BUTTON_RMASK),
     {{WM_RBUTTONUP, 0, 0}}},
    {"middle press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 0, 0), State(), {{WM_MBUTTONDOWN, MK_MBUTTON, 0}}},
    {"middle double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2, 0, 0), State(),
     {{WM_MBUTTONDBLCLK, MK_MBUTTON, 0}}},
    {"middle release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 0, 0), State(0, SDL_BUTTON_MMASK),
     {{WM_MBUTTONUP, 0, 0}}},
    {"side button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 0, 0), State(), {}},

    // Wheel: 1/120 notches in the high word, the pointer in screen coordinates.
    {"wheel up", Wheel(1, SDL_MOUSEWHEEL_NORMAL, 10, 20), State(), {{WM_MOUSEWHEEL, 0x00780000, 0x0046006E}}},
    {"wheel down with ctrl and left held", Wheel(-1, SDL_MOUSEWHEEL_NORMAL, 0, 0), State(KMOD_LCTRL, SDL_BUTTON_LMASK),
     {{WM_MOUSEWHEEL, 0xFF880009, 0x00320064}}},
    {"flipped wheel", Wheel(2, SDL_MOUSEWHEEL_FLIPPED, 0, 0), State(), {{WM_MOUSEWHEEL, 0xFF100000, 0x00320064}}},
    {"huge turn stays in 16 bits", Wheel(1000, SDL_MOUSEWHEEL_NORMAL, 0, 0), State(),
     {{WM_MOUSEWHEEL, MakeWParam(0, 273 * 120), 0x00320064}}},
    {"sideways only", Wheel(0, SDL_MOUSEWHEEL_NORMAL, 0, 0), State(), {}},

    // Keys: key data = repeat count 1, scan code << 16, bit 29 Alt, bit 30 was down, bit 31 released.
    {"letter down", Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), State(), {{WM_KEYDOWN, 'A', 0x00040001}}},
    {"letter repeat", Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, 1), State(), {{WM_KEYDOWN, 'A', 0x40040001}}},
    {"letter up", Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A), State(), {{WM_KEYUP, 'A', 0xC0040001}}},
    {"alt+letter", Key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT), State(), {{WM_SYSKEYDOWN, 'X', 0x201B0001}}},
    {"alt+letter up", Key(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X, KMOD_LALT), State(), {{WM_SYSKEYUP, 'X', 0xE01B0001}}},
    {"alt alone", Key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT), State(), {{WM_SYSKEYDOWN, VK_MENU, 0x20E20001}}},
    {"alt released", Key(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT), State(), {{WM_SYSKEYUP, VK_MENU, 0xE0E20001}}},
    {"F10 alone", Key(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10), State(), {{WM_SYSKEYDOWN, VK_F10, 0x00430001}}},
    {"ctrl+alt+P is a plain key", Key(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, KMOD_LCTRL | KMOD_LALT), State(),
     {{WM_KEYDOWN, 'P', 0x00130001}}},
    {"ctrl+F1", Key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL), State(), {{WM_KEYDOWN, VK_F1, 0x003A0001}}},
    {"enter", Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN), State(), {{WM_KEYDOWN, VK_RETURN, 0x00280001}}},
    {"alt+enter", Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), State(),
     {{WM_SYSKEYDOWN, VK_RETURN, 0x20280001}, {WM_SYSCOMMAND, SC_KEYMENU, 13}}},
    {"alt+keypad enter", Key(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT), State(),
     {{WM_SYSKEYDOWN, VK_RETURN, 0x20580001}, {WM_SYSCOMMAND, SC_KEYMENU, 13}}},
    {"alt+enter held down", Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 1), State(),
     {{WM_SYSKEYDOWN, VK_RETURN, 0x60280001}}},
    {"alt+enter released", Key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), State(),
     {{WM_SYSKEYUP, VK_RETURN, 0xE0280001}}},
    {"key without a virtual key", Key(SDL_KEYDOWN, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK), State(), {}},

    // Typed text: one character message per UTF-16 unit.
    {"text", Text("a\xC3\xA9\xE2\x82\xAC"), State(), {{WM_CHAR, 'a', 1}, {WM_CHAR, 0xE9, 1}, {WM_CHAR, 0x20AC, 1}}},
    {"text beyond the BMP", Text("\xF0\x9F\x98\x80"), State(), {{WM_CHAR, 0xD83D, 1}, {WM_CHAR, 0xDE00, 1}}},
    {"malformed bytes are dropped", Text("\xFF" "b\xC0\xAF" "c\xE2\x82"), State(), {{WM_CHAR, 'b', 1}, {WM_CHAR, 'c', 1}}},
    {"encoded surrogate is dropped", Text("\xED\xA0\x80" "d"), State(), {{WM_CHAR, 'd', 1}}},
};

TEST(EventTranslator, TranslatesEventsIntoMessages)
{
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        std::vector<WindowMessage> messages;
        TranslateEvent(test.event, test.state, messages);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same
        // number; the rows after a failing one are then not run.
        ASSERT_EQ(messages.size(), test.messages.size());
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].message, test.messages[i].message) << "message " << i;
            EXPECT_EQ(messages[i].wParam, test.messages[i].wParam) << "message " << i;
            EXPECT_EQ(messages[i].lParam, test.messages[i].lParam) << "message " << i;
            EXPECT_EQ(messages[i].result, 0);
        }
    }
}

TEST(EventTranslator, AppendsToEarlierMessages)
{
    // Starts with one message already there: two characters must bring the count to 3 with 'y'
    // last. A translator that cleared the vector first would leave 2.
    std::vector<WindowMessage> messages(1);
    TranslateEvent(Text("xy"), State(), messages);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].wParam, uintptr_t('y'));
}

// Letters follow the layout's symbol, and the key's place decides when the symbol is no Latin
// letter or digit, as with 0x444 on the A key. Left and right modifiers share one code, and a key
// with no counterpart gives 0.
TEST(EventTranslator, MapsKeysToVirtualKeys)
{
    struct KeyCase {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        uint16_t vk;
    };
    const KeyCase cases[] = {
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_q, SDL_SCANCODE_A, 'Q'},                 // the layout decides for letters
        {0x444, SDL_SCANCODE_A, 'A'},                  // a Cyrillic layout: the key's place
        {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},         // a French digit row
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
        {SDLK_END, SDL_SCANCODE_END, VK_END},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, VK_INSERT},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F5, SDL_SCANCODE_F5, 0x74},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, VK_OEM_2},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, 0x67},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
        {SDLK_F13, SDL_SCANCODE_F13, 0},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0},
    };
    for (const KeyCase& test : cases)
        EXPECT_EQ(VirtualKeyFromSdl(test.sym, test.scancode), test.vk) << "SDL key " << test.sym;
}

// The caller carries the mask from call to call: left, then left and right, then right alone once
// left is released.
TEST(EventTranslator, TracksMouseButtons)
{
    uint32_t buttons = 0;
    buttons = MouseButtonsAfter(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 0, 0), buttons);
    buttons = MouseButtonsAfter(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 0, 0), buttons);
    EXPECT_EQ(buttons, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
    buttons = MouseButtonsAfter(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 0, 0), buttons);
    EXPECT_EQ(buttons, SDL_BUTTON_RMASK);
    // A move tells the whole state, whatever was tracked before.
    EXPECT_EQ(MouseButtonsAfter(Motion(0, 0, SDL_BUTTON_MMASK), buttons), SDL_BUTTON_MMASK);
    // An event that is not about the mouse returns the mask it was given.
    EXPECT_EQ(MouseButtonsAfter(Quit(), buttons), buttons);
}

TEST(WindowMessages, PacksSignedPointsAndWheelTurns)
{
    // Packs to 0x8000FFFF, y in the high word. The getters must extend the sign of each 16-bit
    // half to give back -32768 and -1.
    const intptr_t point = MakeLParam(-1, -32768);
    EXPECT_EQ(GetXLParam(point), -1);
    EXPECT_EQ(GetYLParam(point), -32768);
    EXPECT_GE(point, 0); // packed as an unsigned 32-bit value, as the key data is
    // The turn and the key flags share one value, 0xFF100004, and reading either half must not
    // disturb the other: the negative turn above must not spill into the flags.
    const uintptr_t wheel = MakeWParam(MK_SHIFT, -240);
    EXPECT_EQ(GetWheelDelta(wheel), -240);
    EXPECT_EQ(GetKeyStateWParam(wheel), MK_SHIFT);
    EXPECT_EQ(LoWord(0x12345678), 0x5678);
    EXPECT_EQ(HiWord(0x12345678), 0x1234);
}

} // namespace
} // namespace kt::platform
