// SDL tells no move where the pointer came into the window by a crossing alone, and its
// clicks then carry the place the pointer last moved to in the window. The X server's
// crossing and click events say where the pointer is.
// The test framework before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "platform/x11/ServerPointerPlace.h"

#include <optional>
#include <vector>

namespace kt::platform {
namespace {

constexpr Window kWindow = 0x600006;
constexpr uint32_t kWindowId = 3;

XEvent ServerEvent(int type, int x, int y, Window window = kWindow)
{
    XEvent event{};
    event.type = type;
    event.xany.window = window;
    if (type == EnterNotify || type == LeaveNotify) {
        event.xcrossing.x = x;
        event.xcrossing.y = y;
    } else {
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
    }
    return event;
}

SDL_Event SdlMove(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = kWindowId;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event SdlButton(uint32_t type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = kWindowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// One X event and what SDL made of it, after SDL told a move to 535, 341.
struct SCase {
    const char* Name;
    XEvent Server;
    std::vector<SDL_Event> SdlMade;
    // The move told first, where one is; then where SDL's click lands.
    std::optional<SDL_Point> Move;
    std::optional<SDL_Point> Click;
};

TEST(ServerPointerPlaceTest, WhereThePointerCameInOrClickedIsWhereTheWindowIsTold)
{
    const SCase cases[] = {
        {"came in from a window over it, SDL's move lost", ServerEvent(EnterNotify, 483, 189), {}, SDL_Point{483, 189},
         std::nullopt},
        {"came in where it left", ServerEvent(EnterNotify, 535, 341), {}, std::nullopt, std::nullopt},
        {"clicked where SDL has it not", ServerEvent(ButtonPress, 483, 189),
         {SdlButton(SDL_MOUSEBUTTONDOWN, 535, 341)}, SDL_Point{483, 189}, SDL_Point{483, 189}},
        {"let go where SDL has it not", ServerEvent(ButtonRelease, 10, 20), {SdlButton(SDL_MOUSEBUTTONUP, 535, 341)},
         SDL_Point{10, 20}, SDL_Point{10, 20}},
        {"clicked where it was told", ServerEvent(ButtonPress, 535, 341), {SdlButton(SDL_MOUSEBUTTONDOWN, 535, 341)},
         std::nullopt, SDL_Point{535, 341}},
        {"another window's crossing", ServerEvent(EnterNotify, 1, 2, 0x800001), {}, std::nullopt, std::nullopt},
        {"a move, which SDL tells itself", ServerEvent(MotionNotify, 483, 189), {SdlMove(483, 189)}, std::nullopt,
         std::nullopt},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CServerPointerPlace place(kWindow, kWindowId);
        SDL_Event told = SdlMove(535, 341);
        place.Correct(told);

        const std::optional<SDL_Event> move = place.See(c.Server, SDL_BUTTON_LMASK);
        ASSERT_EQ(move.has_value(), c.Move.has_value());
        if (move) {
            EXPECT_EQ(move->type, SDL_MOUSEMOTION);
            EXPECT_EQ(move->motion.windowID, kWindowId);
            EXPECT_EQ(move->motion.state, SDL_BUTTON_LMASK);
            EXPECT_EQ(move->motion.x, c.Move->x);
            EXPECT_EQ(move->motion.y, c.Move->y);
        }
        for (SDL_Event made : c.SdlMade) {
            place.Correct(made);
            if (made.type == SDL_MOUSEBUTTONDOWN || made.type == SDL_MOUSEBUTTONUP) {
                ASSERT_TRUE(c.Click);
                EXPECT_EQ(made.button.x, c.Click->x);
                EXPECT_EQ(made.button.y, c.Click->y);
            }
        }
    }
}

// The place of a click is its own X event's: a later click that SDL makes without one (no
// X event seen before it) keeps what SDL says, and a place told once is not told again.
TEST(ServerPointerPlaceTest, AClickPlaceServesOnlyTheClickOfItsEvent)
{
    CServerPointerPlace place(kWindow, kWindowId);
    ASSERT_TRUE(place.See(ServerEvent(ButtonPress, 483, 189), 0));
    SDL_Event press = SdlButton(SDL_MOUSEBUTTONDOWN, 535, 341);
    place.Correct(press);
    EXPECT_EQ(press.button.x, 483);

    EXPECT_FALSE(place.See(ServerEvent(KeyPress, 0, 0), 0));
    SDL_Event release = SdlButton(SDL_MOUSEBUTTONUP, 535, 341);
    place.Correct(release);
    EXPECT_EQ(release.button.x, 535) << "a click after an event that was none";
    EXPECT_FALSE(place.See(ServerEvent(EnterNotify, 483, 189), 0)) << "the place was told already";
}

} // namespace
} // namespace kt::platform
