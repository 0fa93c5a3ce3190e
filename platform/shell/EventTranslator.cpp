/*
 * Turns one SDL event at a time into Win32-style window messages, appended to the caller's list.
 * TranslateEvent picks the translator by event type, and an event may give no message (a key
 * without a virtual key), one, or several (a text of many characters). Nothing is kept between
 * calls: the held buttons, the modifiers and the window's place and size come in InputState,
 * filled by the caller beforehand. The caller carries the held buttons on with MouseButtonsAfter,
 * once the event is translated, because the button translation applies the event to them itself.
 */
#include "platform/shell/EventTranslator.h"

#include <algorithm>
#include <cstring>

namespace kt::platform {
namespace {

void Push(std::vector<WindowMessage>& messages, uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    WindowMessage message;
    message.message = id;
    message.wParam = wParam;
    message.lParam = lParam;
    messages.push_back(message);
}

// Builds the MK_ bits of a mouse message from SDL's button mask and modifiers. Left and right
// Shift give the same bit, as do left and right Ctrl; Alt and the extra mouse buttons have none.
uint16_t MouseKeyState(uint32_t buttons, uint16_t modifiers)
{
    uint16_t bits = 0;
    if (buttons & SDL_BUTTON_LMASK)
        bits |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        bits |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        bits |= MK_MBUTTON;
    if (modifiers & KMOD_SHIFT)
        bits |= MK_SHIFT;
    if (modifiers & KMOD_CTRL)
        bits |= MK_CONTROL;
    return bits;
}

// Only the size and move events carry their numbers in data1 and data2. Maximized and restored
// take the client size from the state, so the caller must have read it from the window before the
// call.
void TranslateWindowEvent(const SDL_WindowEvent& window, const InputState& state,
                          std::vector<WindowMessage>& messages)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Push(messages, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Push(messages, WM_ACTIVATEAPP, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Push(messages, WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Push(messages, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        Push(messages, WM_SIZE, SIZE_MAXIMIZED, MakeLParam(state.clientWidth, state.clientHeight));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Push(messages, WM_SIZE, SIZE_RESTORED, MakeLParam(state.clientWidth, state.clientHeight));
        break;
    // SIZE_CHANGED comes for every change of size, RESIZED only for outside ones: one message is enough.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Push(messages, WM_SIZE, SIZE_RESTORED, MakeLParam(window.data1, window.data2));
        break;
    case SDL_WINDOWEVENT_MOVED:
        Push(messages, WM_MOVE, 0, MakeLParam(window.data1, window.data2));
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Push(messages, WM_PAINT, 0, 0);
        break;
    // The cursor shape is set again whenever the pointer comes into the client area.
    case SDL_WINDOWEVENT_ENTER:
        Push(messages, WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
        break;
    default:
        break;
    }
}

struct ButtonMessages {
    uint8_t button;
    uint32_t down, up, doubleClick;
};

// A button without a row here, such as a side button, gives no message.
constexpr ButtonMessages kButtonMessages[] = {
    {SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

void TranslateButton(const SDL_Event& event, const InputState& state, std::vector<WindowMessage>& messages)
{
    const SDL_MouseButtonEvent& button = event.button;
    for (const ButtonMessages& ids : kButtonMessages) {
        if (ids.button != button.button)
            continue;
        uint32_t id = ids.up;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // Every second click of a series is a double click; a third starts over with a press.
            id = button.clicks >= 2 && button.clicks % 2 == 0 ? ids.doubleClick : ids.down;
        }
        // The state holds the buttons from before this event, while the message tells them after
        // it: with left held, a press of right gives MK_LBUTTON and MK_RBUTTON, and its release
        // MK_LBUTTON alone.
        const uint32_t buttons = MouseButtonsAfter(event, state.mouseButtons);
        Push(messages, id, MouseKeyState(buttons, state.modifiers), MakeLParam(button.x, button.y));
    }
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel, const InputState& state, std::vector<WindowMessage>& messages)
{
    // A flipped wheel reports the opposite sign, so it is turned back. A purely sideways turn has
    // y at 0 and gives no message.
    int notches = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    if (notches == 0)
        return;
    // The turn travels as a signed 16-bit count of 1/120 notches.
    notches = std::clamp(notches, INT16_MIN / WHEEL_DELTA, INT16_MAX / WHEEL_DELTA);
    // The clamp above allows 273 notches either way: 273 * 120 is 32760, which still fits, while
    // 300 notches would make 36000 and read as a turn the other way in 16 signed bits.
    const uintptr_t wParam = MakeWParam(MouseKeyState(state.mouseButtons, state.modifiers), notches * WHEEL_DELTA);
    // The wheel message carries the pointer in screen coordinates.
    Push(messages, WM_MOUSEWHEEL, wParam, MakeLParam(state.windowX + wheel.mouseX, state.windowY + wheel.mouseY));
}

// Gives a key press or release as a plain or a system key message. Alt and Ctrl are read from the
// event's own modifiers, not from InputState; a key without a virtual key is dropped.
void TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& messages)
{
    const uint16_t vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
    if (vk == 0)
        return;
    const bool down = key.type == SDL_KEYDOWN;
    // The Alt key's own events count as Alt too: on its release the modifiers may no longer hold
    // it.
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    // Alt (or F10) makes a system key, but Ctrl+Alt is an ordinary one: it is AltGr, and
    // the application looks for Ctrl+Alt shortcuts among plain key presses.
    const bool system = !ctrl && (alt || vk == VK_F10);

    // The low bits hold a repeat count of 1, and bits 16 to 23 the low byte of SDL's scancode: the
    // A key, scancode 4, starts as 0x00040001. F10 without Alt is a system key but does not get
    // the Alt bit.
    uint32_t data = 1u | (static_cast<uint32_t>(key.keysym.scancode) & 0xFF) << 16;
    if (system && alt)
        data |= KEYDATA_ALT_DOWN;
    // A release always has both bits, a held key's repeat only the was-down bit, and a fresh press
    // neither.
    if (!down)
        data |= KEYDATA_WAS_DOWN | KEYDATA_RELEASED;
    else if (key.repeat)
        data |= KEYDATA_WAS_DOWN;

    const uint32_t id = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Push(messages, id, vk, static_cast<intptr_t>(data));
    // Alt+Enter asks for the key-menu command with the typed character, once per press
    // (a held key must not flip the screen mode back and forth).
    if (down && system && alt && vk == VK_RETURN && !key.repeat)
        Push(messages, WM_SYSCOMMAND, SC_KEYMENU, '\r');
}

// Decodes one UTF-8 sequence at text[i]; false (and one byte skipped) when it is malformed.
bool DecodeUtf8(const unsigned char* text, size_t size, size_t& i, uint32_t& codePoint)
{
    // The index moves past the lead byte before any check, so the caller's loop advances even on a
    // failure. The bytes after a bad lead are then tried as leads themselves.
    const unsigned char lead = text[i++];
    if (lead < 0x80) {
        codePoint = lead;
        return true;
    }
    int extra;
    // The smallest code point that needs this length; anything below it is an overlong form. The
    // bytes C0 80 would decode to 0, which is under 0x80 and refused.
    uint32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return false;
    }
    // Checked before the loop reads ahead, so a sequence cut off by the end of the text is not
    // read past it.
    if (size - i < static_cast<size_t>(extra))
        return false;
    for (int k = 0; k < extra; ++k) {
        if ((text[i + k] & 0xC0) != 0x80)
            return false;
        codePoint = codePoint << 6 | (text[i + k] & 0x3F);
    }
    // Surrogates are refused here, so those TranslateText sends come only from its own split of a
    // larger code point.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return false;
    i += extra;
    return true;
}

// Sends one WM_CHAR for each UTF-16 unit of the text; malformed bytes are left out and the rest
// still goes through.
void TranslateText(const SDL_TextInputEvent& input, std::vector<WindowMessage>& messages)
{
    const auto* text = reinterpret_cast<const unsigned char*>(input.text);
    // Bounded by the array, so the length is right even with no terminating zero in it.
    const size_t size = strnlen(input.text, sizeof input.text);
    size_t i = 0;
    while (i < size) {
        uint32_t codePoint;
        if (!DecodeUtf8(text, size, i, codePoint))
            continue;
        if (codePoint >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
            // give 0xD83D and whose low ten bits 0x200 give 0xDE00.
            codePoint -= 0x10000;
            Push(messages, WM_CHAR, 0xD800 + (codePoint >> 10), 1);
            Push(messages, WM_CHAR, 0xDC00 + (codePoint & 0x3FF), 1);
        } else {
            Push(messages, WM_CHAR, codePoint, 1);
        }
    }
}

} // namespace

// The order of the checks decides which key wins: a Latin letter by layout, then the digit row by
// place, then named keys, and last a letter by place. Returns 0 for a key with no virtual key.
uint16_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode)
{
    // Letters follow the keyboard layout; a layout without Latin letters reports the
    // key's place on the keyboard, as the virtual keys do.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint16_t>('A' + (key - SDLK_a));
    // The digit row gives digits whatever the layout puts on it.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint16_t>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0)
        return '0';
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<uint16_t>(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<uint16_t>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
    switch (key) {
    // SDL numbers keypad 0 after keypad 9, so it falls outside the range above.
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_SLASH: return VK_OEM_2;
    default: break;
    }
    // A Cyrillic layout reports a code such as 0x444 on the A key, which gives 'A'. The test for
    // 0x80 keeps out ASCII punctuation that a Latin layout puts on a letter's place, as the comma
    // on the M key of a French keyboard.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z && key >= 0x80)
        return static_cast<uint16_t>('A' + (scancode - SDL_SCANCODE_A));
    return 0;
}

// Works out the held buttons after an event as an SDL button mask. A move carries the full mask
// and replaces the old one; a press or release changes only its own bit, and other events leave it
// as it was.
uint32_t MouseButtonsAfter(const SDL_Event& event, uint32_t buttonsBefore)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return event.motion.state;
    case SDL_MOUSEBUTTONDOWN:
        return buttonsBefore | SDL_BUTTON(event.button.button);
    case SDL_MOUSEBUTTONUP:
        return buttonsBefore & ~SDL_BUTTON(event.button.button);
    default:
        return buttonsBefore;
    }
}

// Appends to messages without clearing it, so what the caller put there first stays in front.
// Event types not listed add nothing.
void TranslateEvent(const SDL_Event& event, const InputState& state, std::vector<WindowMessage>& messages)
{
    switch (event.type) {
    case SDL_QUIT:
        Push(messages, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window, state, messages);
        break;
    case SDL_MOUSEMOTION:
        Push(messages, WM_MOUSEMOVE, MouseKeyState(event.motion.state, state.modifiers),
             MakeLParam(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event, state, messages);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel, state, messages);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, messages);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text, messages);
        break;
    default:
        break;
    }
}

} // namespace kt::platform
