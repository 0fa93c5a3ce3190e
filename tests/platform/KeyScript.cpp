/*
 * Turns short key steps into SDL keyboard and text events and pushes them into SDL's queue.
 * QueueKeys looks each step up by name, keeps the modifiers held so far and stamps them on every
 * event. A CEventQueue must be alive meanwhile, since it starts the event subsystem and empties
 * the queue at both ends of its life.
 */
#include "tests/platform/KeyScript.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace kt::platform::testing {
namespace {

struct SNamedKey {
    const char* Name;
    SDL_Keycode Sym;
    SDL_Scancode Scancode;
    uint16_t Modifier;
};

const SNamedKey kKeys[] = {
    {"Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL},   {"Alt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT},
    {"AltGr", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT},     {"Super", SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_LGUI},
    {"Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN, 0},
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0},
};

SNamedKey KeyNamed(const std::string& name)
{
    for (const SNamedKey& key : kKeys)
        if (name == key.Name)
            return key;
    // SDL's letter keycodes are their ASCII values and its letter scancodes run in order, so "c"
    // gives SDL_SCANCODE_A + 2.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return {"letter", static_cast<SDL_Keycode>(name[0]),
                static_cast<SDL_Scancode>(SDL_SCANCODE_A + (name[0] - 'a')), 0};
    ADD_FAILURE() << "no key named " << name;
    return {"none", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0};
}

void Push(SDL_Event event)
{
    // A fatal assertion leaves only this function; QueueKeys goes on with the next event.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

} // namespace

CEventQueue::CEventQueue()
{
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

CEventQueue::~CEventQueue()
{
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void QueueKeys(const std::vector<std::string>& steps)
{
    // Starts empty on each call, so modifiers do not carry over between scripts.
    uint16_t held = 0;
    for (const std::string& step : steps) {
        const bool press = step[0] == '+';
        const bool release = step[0] == '-';
        const SNamedKey key = KeyNamed(press || release ? step.substr(1) : step);
        // SDL's state moves with a modifier's own event.
        if (press)
            held |= key.Modifier;
        if (release)
            held &= static_cast<uint16_t>(~key.Modifier);
        SDL_Event event{};
        event.type = release ? SDL_KEYUP : SDL_KEYDOWN;
        event.key.windowID = 1;
        event.key.state = release ? SDL_RELEASED : SDL_PRESSED;
        event.key.repeat = !press && !release;
        event.key.keysym.sym = key.Sym;
        event.key.keysym.scancode = key.Scancode;
        // After "+Ctrl", "+a", "-Ctrl", "a", the press of a carries KMOD_LCTRL and its repeat
        // carries 0.
        event.key.keysym.mod = held;
        Push(event);
        // Named keys have codes outside a to z and type nothing.
        if (!release && key.Sym >= 'a' && key.Sym <= 'z') {
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.windowID = 1;
            text.text.text[0] = static_cast<char>(key.Sym);
            Push(text);
        }
    }
}

} // namespace kt::platform::testing
