#include "platform/shell/EventPump.h"
#include "platform/shell/KeyState.h"
#include "platform/window/MainWindowPointer.h"
#include "tests/platform/KeyScript.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace kt::platform {
namespace {

// The event queue alone; no window is needed to push and take events.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void PushMove(int x, int y, uint32_t buttons = 0)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = buttons;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void PushButton(uint32_t type, uint8_t button)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.clicks = 1;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void PushText(const char* text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static SDL_Event Key(uint32_t type, SDL_Keycode sym, SDL_Scancode scancode, uint16_t modifiers,
                         uint32_t windowId = 1)
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = windowId;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        return event;
    }
    static void PushType(uint32_t type)
    {
        SDL_Event event{};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // A left button's press or release in the window of that id (0: in none of ours).
    static SDL_Event LeftButton(uint32_t type, uint32_t windowId = 1)
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        return event;
    }
    static SDL_Event Focus(uint8_t what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = 1;
        return event;
    }

    // Each row's event pushed and pumped alone; its messages as (message, wParam of an
    // activation).
    using Messages = std::vector<std::pair<uint32_t, uintptr_t>>;
    struct SPumpRow {
        const char* what;
        SDL_Event event;
        Messages messages;
    };
    template <size_t N> void ExpectMessagesPerRow(const SPumpRow (&rows)[N])
    {
        for (const SPumpRow& row : rows) {
            SDL_Event event = row.event;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            Messages seen;
            for (const WindowMessage& message : Drain())
                seen.emplace_back(message.message, message.message == WM_ACTIVATEAPP ? message.wParam : 0);
            EXPECT_EQ(seen, row.messages) << row.what;
        }
    }

    // Everything the pump hands out, one call each.
    std::vector<WindowMessage> Drain()
    {
        std::vector<WindowMessage> messages;
        WindowMessage message;
        while (m_Pump.Next(message))
            messages.push_back(message);
        return messages;
    }

    EventPump m_Pump;
};

TEST_F(EventPumpTest, MergesConsecutiveMovesIntoTheNewest)
{
    PushMove(1, 1);
    PushMove(2, 2);
    PushMove(3, 3);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushMove(4, 4, SDL_BUTTON_LMASK);
    PushMove(5, 5, SDL_BUTTON_LMASK);

    const std::vector<WindowMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(messages[0].lParam, MakeLParam(3, 3));
    // A press between moves is kept in its place: moves merge only up to it.
    EXPECT_EQ(messages[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(messages[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(messages[2].lParam, MakeLParam(5, 5));
    EXPECT_EQ(messages[2].wParam, MK_LBUTTON);
}

TEST_F(EventPumpTest, HandsOutOneMessagePerCall)
{
    PushText("ab");
    PushType(SDL_QUIT);

    WindowMessage message;
    ASSERT_TRUE(m_Pump.Next(message));
    EXPECT_EQ(message.message, WM_CHAR);
    EXPECT_EQ(message.wParam, uintptr_t('a'));
    // The second character waits in the pump while the close stays in SDL's queue.
    EXPECT_EQ(m_Pump.PendingCount(), 1u);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);

    PushMove(7, 7);
    ASSERT_TRUE(m_Pump.Next(message));
    EXPECT_EQ(message.wParam, uintptr_t('b'));
    ASSERT_TRUE(m_Pump.Next(message));
    EXPECT_EQ(message.message, WM_CLOSE);
    ASSERT_TRUE(m_Pump.Next(message));
    EXPECT_EQ(message.message, WM_MOUSEMOVE);
    EXPECT_FALSE(m_Pump.Next(message));
}

TEST_F(EventPumpTest, PassesOverEventsWithoutMessages)
{
    PushType(SDL_KEYMAPCHANGED);
    PushType(SDL_CLIPBOARDUPDATE);
    PushType(SDL_QUIT);

    WindowMessage message;
    ASSERT_TRUE(m_Pump.Next(message));
    EXPECT_EQ(message.message, WM_CLOSE);
    EXPECT_FALSE(m_Pump.Next(message));
}

TEST_F(EventPumpTest, ButtonStateFollowsPressesAndReleases)
{
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);

    const std::vector<WindowMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].wParam, MK_LBUTTON);
    EXPECT_EQ(messages[1].wParam, MK_LBUTTON | MK_RBUTTON);
    EXPECT_EQ(messages[2].wParam, MK_RBUTTON);
    EXPECT_EQ(messages[3].wParam, 0u);
}

// The pointer as the window's own events left it: the newest move, a press's place,
// or where the program itself put it.
TEST_F(EventPumpTest, KeepsThePointerOfTheLastEventTaken)
{
    int x = -1;
    int y = -1;
    PushMove(10, 20);
    PushMove(30, 40);
    Drain();
    ASSERT_TRUE(GetRememberedMainWindowPointer(x, y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 50;
    press.button.y = 60;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    Drain();
    ASSERT_TRUE(GetRememberedMainWindowPointer(x, y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);

    RememberMainWindowPointer(7, 8);
    ASSERT_TRUE(GetRememberedMainWindowPointer(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

// The pointer leaving the window: its last move, which the window system puts on the
// window's edge, is no longer where it is, until it comes back. The move is handed out,
// but the place is gone with it already: the leave may be taken only some passes later,
// and the drawn cursor would wait on the edge until then.
TEST_F(EventPumpTest, ThePointerLeavingTheWindowIsNoLongerKept)
{
    PushMove(1000, 500);
    PushType(SDL_KEYMAPCHANGED);
    PushMove(1023, 500);
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    ASSERT_EQ(SDL_PushEvent(&leave), 1) << SDL_GetError();
    WindowMessage message;
    int x = -1;
    int y = -1;
    ASSERT_TRUE(m_Pump.Next(message));
    ASSERT_TRUE(GetRememberedMainWindowPointer(x, y));
    EXPECT_EQ(x, 1000);
    ASSERT_TRUE(m_Pump.Next(message));
    EXPECT_EQ(message.message, WM_MOUSEMOVE);
    EXPECT_FALSE(GetRememberedMainWindowPointer(x, y));
    Drain();
    EXPECT_FALSE(GetRememberedMainWindowPointer(x, y));
    PushMove(12, 34);
    Drain();
    ASSERT_TRUE(GetRememberedMainWindowPointer(x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
}

// A key the server sent the window while SDL counted no window focused (the pointer gave
// the keys before the game looked): the window is active before the key is handled, so
// that the game takes it. A key SDL took focused, or a release, changes nothing.
TEST_F(EventPumpTest, AKeyThatCameUnfocusedMakesTheWindowActiveFirst)
{
    const auto key = [](uint32_t type, uint32_t windowId) { return Key(type, SDLK_a, SDL_SCANCODE_A, 0, windowId); };
    const struct {
        const char* what;
        SDL_Event event;
        std::vector<uint32_t> messages;
    } cases[] = {
        {"pressed unfocused", key(SDL_KEYDOWN, 0), {WM_ACTIVATEAPP, WM_KEYDOWN}},
        {"pressed focused", key(SDL_KEYDOWN, 1), {WM_KEYDOWN}},
        {"let go unfocused", key(SDL_KEYUP, 0), {WM_KEYUP}},
    };
    for (const auto& c : cases) {
        SDL_Event event = c.event;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        std::vector<uint32_t> ids;
        for (const WindowMessage& message : Drain()) {
            ids.push_back(message.message);
            if (message.message == WM_ACTIVATEAPP) {
                EXPECT_EQ(message.wParam, 1u) << c.what;
            }
        }
        EXPECT_EQ(ids, c.messages) << c.what;
    }
}

// A press the server sent the window while it was not told active (no manager: the
// pointer brought it before the game looked; a manager: its news of the focus comes after
// the press) makes it active before the press is handled. Told active, by the news of the
// focus or by a press, it needs no second telling; the focus lost, the next press tells
// again. A release, or a press in no window of the program's, changes nothing.
TEST_F(EventPumpTest, APressInTheWindowWhileNotToldActiveMakesItActiveFirst)
{
    const SPumpRow rows[] = {
        {"a press in no window", LeftButton(SDL_MOUSEBUTTONDOWN, 0), {{WM_LBUTTONDOWN, 0}}},
        {"a release before any telling", LeftButton(SDL_MOUSEBUTTONUP, 1), {{WM_LBUTTONUP, 0}}},
        {"the first press in the window", LeftButton(SDL_MOUSEBUTTONDOWN, 1), {{WM_ACTIVATEAPP, 1}, {WM_LBUTTONDOWN, 0}}},
        {"the press's release", LeftButton(SDL_MOUSEBUTTONUP, 1), {{WM_LBUTTONUP, 0}}},
        {"a press told active by a press", LeftButton(SDL_MOUSEBUTTONDOWN, 1), {{WM_LBUTTONDOWN, 0}}},
        {"its release", LeftButton(SDL_MOUSEBUTTONUP, 1), {{WM_LBUTTONUP, 0}}},
        {"the focus lost", Focus(SDL_WINDOWEVENT_FOCUS_LOST), {{WM_ACTIVATEAPP, 0}}},
        {"a press after the focus went", LeftButton(SDL_MOUSEBUTTONDOWN, 1), {{WM_ACTIVATEAPP, 1}, {WM_LBUTTONDOWN, 0}}},
        {"its release", LeftButton(SDL_MOUSEBUTTONUP, 1), {{WM_LBUTTONUP, 0}}},
        {"the focus lost again", Focus(SDL_WINDOWEVENT_FOCUS_LOST), {{WM_ACTIVATEAPP, 0}}},
        {"the focus gained", Focus(SDL_WINDOWEVENT_FOCUS_GAINED), {{WM_ACTIVATEAPP, 1}}},
        {"a press told active by the focus", LeftButton(SDL_MOUSEBUTTONDOWN, 1), {{WM_LBUTTONDOWN, 0}}},
    };
    ExpectMessagesPerRow(rows);
}

// The news of a focus lost that comes between a press the window took and its release
// (SDL tells it late, and later still after a box) is told after the release: the click is
// the window's, and the game takes it whole. The focus gained meanwhile cancels it.
TEST_F(EventPumpTest, AFocusLostDuringAClickIsToldAfterItsRelease)
{
    const SPumpRow rows[] = {
        {"a press", LeftButton(SDL_MOUSEBUTTONDOWN), {{WM_ACTIVATEAPP, 1}, {WM_LBUTTONDOWN, 0}}},
        {"the focus lost while it is held", Focus(SDL_WINDOWEVENT_FOCUS_LOST), {}},
        {"its release", LeftButton(SDL_MOUSEBUTTONUP), {{WM_LBUTTONUP, 0}, {WM_ACTIVATEAPP, 0}}},
        {"a press after the focus went", LeftButton(SDL_MOUSEBUTTONDOWN), {{WM_ACTIVATEAPP, 1}, {WM_LBUTTONDOWN, 0}}},
        {"the focus lost while it is held", Focus(SDL_WINDOWEVENT_FOCUS_LOST), {}},
        {"the focus back while it is held", Focus(SDL_WINDOWEVENT_FOCUS_GAINED), {}},
        {"its release", LeftButton(SDL_MOUSEBUTTONUP), {{WM_LBUTTONUP, 0}}},
        {"the focus lost with no button held", Focus(SDL_WINDOWEVENT_FOCUS_LOST), {{WM_ACTIVATEAPP, 0}}},
    };
    ExpectMessagesPerRow(rows);
}

// A chord typed faster than the frames are made is all queued before its key's message is
// handled; SDL's own state then already has the modifier released. The key state reads as
// the key's event left it: the modifier held for the key of the chord, and not for a plain
// key after it.
TEST_F(EventPumpTest, TheKeyStateIsTheOneOfTheMessageTaken)
{
    const struct {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        uint16_t modifier;
        uint16_t virtualKey;
    } cases[] = {
        {"Alt+Return", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, VK_MENU},
        {"right Alt+Return", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, VK_MENU},
        {"Ctrl+Return", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, VK_CONTROL},
        {"Super+Return", SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_LGUI, VK_LWIN},
        {"Super+Return, the right one", SDLK_RGUI, SDL_SCANCODE_RGUI, KMOD_RGUI, VK_LWIN},
        {"Shift+Return", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, VK_SHIFT},
    };
    for (const auto& c : cases) {
        const uint16_t held = c.modifier;
        SDL_Event events[] = {
            Key(SDL_KEYDOWN, c.sym, c.scancode, held),
            Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, held),
            Key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, held),
            Key(SDL_KEYUP, c.sym, c.scancode, 0),
            Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, 0),
        };
        for (SDL_Event& event : events)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        std::vector<bool> atReturn;
        WindowMessage message;
        while (m_Pump.Next(message)) {
            if (message.wParam == VK_RETURN && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN))
                atReturn.push_back(IsModifierKeyHeld(c.virtualKey));
        }
        EXPECT_EQ(atReturn, (std::vector<bool>{true, false})) << c.what;
    }
}

// Alt+Return with Return held on after Alt is let go: the screen mode is asked for once,
// and every message of the Return, and every character of a letter held so, is the
// chord's; the game's key state says so.
TEST_F(EventPumpTest, AKeyHeldPastItsChordStaysTheChordTillItsRelease)
{
    testing::QueueKeys({"+Alt", "+Return", "-Alt", "Return", "Return", "-Return", "+Super", "+b", "-Super", "b", "-b"});
    int screenModeSwitches = 0;
    std::vector<bool> chord;
    WindowMessage message;
    while (m_Pump.Next(message)) {
        if (message.message == WM_SYSCOMMAND && message.wParam == SC_KEYMENU)
            ++screenModeSwitches;
        const bool key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN ||
                         message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
        if ((key && (message.wParam == VK_RETURN || message.wParam == 'B')) || message.message == WM_CHAR)
            chord.push_back(IsChordKeyMessage() && (IsModifierKeyHeld(VK_MENU) || IsModifierKeyHeld(VK_LWIN)));
    }
    EXPECT_EQ(screenModeSwitches, 1);
    // Return: its press, two repeats, its release; b: press, character, repeat, character, release.
    EXPECT_EQ(chord, std::vector<bool>(9, true));
    testing::QueueKeys({"+Return", "-Return"});
    ASSERT_TRUE(m_Pump.Next(message));
    EXPECT_EQ(message.message, static_cast<uint32_t>(WM_KEYDOWN));
    EXPECT_FALSE(IsChordKeyMessage());
}

} // namespace
} // namespace kt::platform
