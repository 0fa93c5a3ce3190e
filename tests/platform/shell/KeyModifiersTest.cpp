// The modifiers a key event stands for: a key pressed as a chord stays one until it is
// released, whatever its repeats carry; AltGr is no Alt where the X server says the right
// Alt is AltGr.
#include "platform/shell/KeyModifiers.h"
#include "tests/platform/KeyScript.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt::platform {
namespace {

// What each event stands for: "Return chord", "b plain", "text chord", "AltGr" for the
// AltGr key's own press told as SDL tells Mode_switch; the modifiers' own events left out.
std::vector<std::string> Meanings(const std::vector<std::string>& steps, bool rightAltIsAltGr)
{
    testing::CEventQueue queue;
    testing::QueueKeys(steps);
    CKeyModifiers keys;
    std::vector<std::string> meanings;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const uint16_t modifiers = keys.Take(event, 0, [rightAltIsAltGr] { return rightAltIsAltGr; });
        const std::string kind = (modifiers & kChordModifiers) ? " chord" : " plain";
        if (event.type == SDL_TEXTINPUT) {
            meanings.push_back("text" + kind);
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_MODE) {
            if (!event.key.repeat)
                meanings.push_back("AltGr");
        } else if (event.type == SDL_KEYDOWN && !(event.key.keysym.scancode >= SDL_SCANCODE_LCTRL &&
                                                   event.key.keysym.scancode <= SDL_SCANCODE_RGUI)) {
            meanings.push_back(SDL_GetKeyName(event.key.keysym.sym) + kind);
        }
    }
    return meanings;
}

TEST(KeyModifiersTest, AKeyIsAChordFromItsPressToItsRelease)
{
    using Meaning = std::vector<std::string>;
    const struct {
        const char* Name;
        std::vector<std::string> Steps;
        bool RightAltIsAltGr;
        Meaning Expected;
    } cases[] = {
        {"Ctrl+Return held past Ctrl, then Return alone",
         {"+Ctrl", "+Return", "-Ctrl", "Return", "Return", "-Return", "+Return", "-Return"}, false,
         {"Return chord", "Return chord", "Return chord", "Return plain"}},
        {"Alt+Return held past Alt", {"+Alt", "+Return", "-Alt", "Return", "-Return"}, false,
         {"Return chord", "Return chord"}},
        {"Super+Escape held past Super", {"+Super", "+Escape", "-Super", "Escape", "-Escape"}, false,
         {"Escape chord", "Escape chord"}},
        {"Ctrl+Escape, Ctrl let go last", {"+Ctrl", "+Escape", "Escape", "-Escape", "-Ctrl"}, false,
         {"Escape chord", "Escape chord"}},
        {"Alt+b held past Alt types nothing, b alone then does",
         {"+Alt", "+b", "-Alt", "b", "-b", "+b", "-b"}, false,
         {"B chord", "text chord", "B chord", "text chord", "B plain", "text plain"}},
        {"Shift+Return held past Shift", {"+Shift", "+Return", "-Shift", "Return", "-Return"}, false,
         {"Return plain", "Return plain"}},
        {"a chord's key pressed again after its release", {"+Ctrl", "+Return", "-Return", "-Ctrl", "+Return", "-Return"},
         false, {"Return chord", "Return plain"}},
        {"AltGr+Return where X says AltGr", {"+AltGr", "+Return", "Return", "-Return", "-AltGr"}, true,
         {"AltGr", "Return plain", "Return plain"}},
        {"AltGr+q where X says AltGr types", {"+AltGr", "+q", "-q", "-AltGr"}, true, {"AltGr", "Q plain", "text plain"}},
        {"right Alt+Return where X says Alt_R", {"+AltGr", "+Return", "-AltGr", "Return", "-Return"}, false,
         {"Return chord", "Return chord"}},
        {"Ctrl+AltGr+Return where X says AltGr", {"+Ctrl", "+AltGr", "+Return", "-Return", "-AltGr", "-Ctrl"}, true,
         {"AltGr", "Return chord"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Meanings(c.Steps, c.RightAltIsAltGr), c.Expected) << c.Name;
}

} // namespace
} // namespace kt::platform
