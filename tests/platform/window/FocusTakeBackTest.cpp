#include "platform/window/FocusTakeBack.h"

#include <gtest/gtest.h>

namespace kt::platform {
namespace {

constexpr EFocusKind Game = EFocusKind::Game;
constexpr EFocusKind UnderPointer = EFocusKind::UnderPointer;
constexpr EFocusKind Nobody = EFocusKind::Nobody;
constexpr EFocusKind Root = EFocusKind::Root;
constexpr EFocusKind OtherWindow = EFocusKind::OtherWindow;
constexpr EPointerOver OverGame = EPointerOver::Game;
constexpr EPointerOver OverNothing = EPointerOver::Nothing;
constexpr EPointerOver OverOther = EPointerOver::Other;
constexpr EPointerOver OnOtherScreen = EPointerOver::OtherScreen;
constexpr EFocusMove Stay = EFocusMove::Stay;
constexpr EFocusMove Take = EFocusMove::TakeFocus;
constexpr EFocusMove ToPointer = EFocusMove::HandToPointer;

// Where no window manager runs: who holds the keyboard, where the pointer rests, whether
// the game held the keys last and whether the player clicked on it, against what the game
// does. The keys are never taken from another window, nor kept from the pointer's window.
TEST(FocusTakeBackTest, TheFocusIsTakenByAClickOrWhereTheGameStillHoldsIt)
{
    const struct {
        EFocusKind focus;
        EPointerOver pointer;
        bool heldLast;
        bool clicked;
        EFocusMove move;
    } cases[] = {
        // The game holds it: kept over the bare desktop and over itself (full screen); the
        // pointer on another window takes the keys there.
        {Game, OverGame, true, false, Stay},
        {Game, OverNothing, true, false, Stay},
        {Game, OverOther, true, false, ToPointer},
        {Game, OverOther, true, true, ToPointer},
        {Game, OnOtherScreen, true, false, ToPointer},
        // The pointer hands the keys over: to the game where it rests on it.
        {UnderPointer, OverGame, false, false, Stay},
        {UnderPointer, OverGame, true, true, Stay},
        {UnderPointer, OverOther, true, false, Stay},
        {UnderPointer, OverOther, false, true, Stay},
        // Over the bare desktop the game keeps what it held last, and only that; the
        // pointer on another screen is no bare desktop of this one.
        {UnderPointer, OverNothing, true, false, Take},
        {UnderPointer, OverNothing, false, false, Stay},
        {UnderPointer, OnOtherScreen, true, false, Stay},
        {UnderPointer, OnOtherScreen, false, false, Stay},
        // Nobody holds it: back to the game that held it last, the pointer's way unless
        // the pointer rests on the bare desktop; never where another application held it.
        {Nobody, OverNothing, true, false, Take},
        {Nobody, OverGame, true, false, ToPointer},
        {Nobody, OverOther, true, false, ToPointer},
        {Nobody, OverNothing, false, false, Stay},
        {Nobody, OverGame, false, false, Stay},
        {Nobody, OnOtherScreen, true, false, ToPointer},
        // The root's focus hands the keys over as the pointer does, on the root's screen:
        // the game on the game, another window on it; over the bare desktop they go to
        // nobody, and beyond the screen to the root, so the game takes them back there.
        {Root, OverNothing, true, false, Take},
        {Root, OverGame, false, false, Stay},
        {Root, OverGame, true, true, Stay},
        {Root, OverOther, true, false, Stay},
        {Root, OnOtherScreen, true, false, ToPointer},
        {Root, OnOtherScreen, false, false, Stay},
        // Another window holds it: the game stays out of its way.
        {OtherWindow, OverGame, true, false, Stay},
        {OtherWindow, OverNothing, true, false, Stay},
        {OtherWindow, OverOther, false, false, Stay},
        // A click on the game gives it the keys, the pointer's way.
        {OtherWindow, OverGame, false, true, ToPointer},
        {Nobody, OverGame, false, true, ToPointer},
        // A click the pointer has left the game since gives nothing.
        {OtherWindow, OverOther, false, true, Stay},
        {Nobody, OverNothing, false, true, Stay},
    };
    for (const auto& c : cases) {
        const SFocusState state{c.focus, c.pointer};
        EXPECT_EQ(DecideFocusMove(state, c.heldLast, c.clicked), c.move)
            << "focus " << static_cast<int>(c.focus) << ", pointer over " << static_cast<int>(c.pointer)
            << ", held last " << c.heldLast << ", clicked " << c.clicked;
    }
}

// "Held last" follows the keys: kept while they go to the game, dropped once another
// window gets them, held or from the pointer; a focus nobody holds changes nothing.
TEST(FocusTakeBackTest, HeldLastIsDroppedOnceAnotherWindowGetsTheKeys)
{
    const struct {
        EFocusKind focus;
        EPointerOver pointer;
        bool before;
        bool after;
    } cases[] = {
        {Game, OverOther, false, true},
        {UnderPointer, OverGame, false, true},
        {UnderPointer, OverOther, true, false},
        {OtherWindow, OverGame, true, false},
        {UnderPointer, OverNothing, true, true},
        {UnderPointer, OverNothing, false, false},
        {Nobody, OverOther, true, true},
        {Root, OverGame, false, true},
        {Root, OverOther, true, false},
        {UnderPointer, OnOtherScreen, true, false},
        // The root's focus sends nothing beyond its screen.
        {Root, OnOtherScreen, true, true},
    };
    for (const auto& c : cases) {
        bool held = c.before;
        NoteKeyHolder(SFocusState{c.focus, c.pointer}, held);
        EXPECT_EQ(held, c.after) << "focus " << static_cast<int>(c.focus) << ", pointer over "
                                 << static_cast<int>(c.pointer) << ", before " << c.before;
    }
}

// Where the display server sends the keys, as the game counts them: the game is active
// exactly there.
TEST(FocusTakeBackTest, TheKeysGoToTheGameWhereTheServerSendsThem)
{
    const struct {
        EFocusKind focus;
        EPointerOver pointer;
        bool toGame;
    } cases[] = {
        {Game, OverOther, true},
        {Game, OnOtherScreen, true},
        {UnderPointer, OverGame, true},
        {UnderPointer, OverNothing, false},
        {UnderPointer, OnOtherScreen, false},
        // A focus fallen back to the root (its holder gone, RevertToParent) sends the keys
        // to the window under the pointer.
        {Root, OverGame, true},
        {Root, OverOther, false},
        {Root, OverNothing, false},
        {Nobody, OverGame, false},
        {OtherWindow, OverGame, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeysGoToGame(SFocusState{c.focus, c.pointer}), c.toGame)
            << "focus " << static_cast<int>(c.focus) << ", pointer over " << static_cast<int>(c.pointer);
    }
}

// The game holding the keys, the pointer moves on to another screen: the game gives them
// to the pointer there, and takes nothing on the way back over the bare desktop.
TEST(FocusTakeBackTest, ThePointerOnAnotherScreenTakesTheKeysThere)
{
    bool held = true;
    SFocusState state{Game, OnOtherScreen};
    NoteKeyHolder(state, held);
    ASSERT_EQ(DecideFocusMove(state, held, false), ToPointer);
    state = AfterMove(state, ToPointer);
    const SFocusState path[] = {state, {UnderPointer, OverNothing}, {UnderPointer, OnOtherScreen}};
    for (const SFocusState& step : path) {
        NoteKeyHolder(step, held);
        EXPECT_EQ(DecideFocusMove(step, held, false), Stay) << "pointer over " << static_cast<int>(step.Pointer);
    }
}

// The manager ends while the pointer rests on another window (its keys), then crosses the
// bare desktop and comes back: the game takes nothing on the way.
TEST(FocusTakeBackTest, ThePointerCrossingTheDesktopTakesNoKeysFromTheWindowThatHadThem)
{
    bool held = true; // the game was focused under the manager
    const SFocusState path[] = {{UnderPointer, OverOther}, {UnderPointer, OverNothing}, {UnderPointer, OverOther}};
    for (const SFocusState& state : path) {
        NoteKeyHolder(state, held);
        EXPECT_EQ(DecideFocusMove(state, held, false), Stay) << "pointer over " << static_cast<int>(state.Pointer);
    }
}

} // namespace
} // namespace kt::platform
