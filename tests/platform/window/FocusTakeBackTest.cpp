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
        // The pointer hands the keys over: to the game where it rests on it.
        {UnderPointer, OverGame, false, false, Stay},
        {UnderPointer, OverGame, true, true, Stay},
        {UnderPointer, OverOther, true, false, Stay},
        {UnderPointer, OverOther, false, true, Stay},
        // Over the bare desktop the game keeps what it held last, and only that.
        {UnderPointer, OverNothing, true, false, Take},
        {UnderPointer, OverNothing, false, false, Stay},
        // Nobody holds it: back to the game that held it last, the pointer's way unless
        // the pointer rests on the bare desktop; never where another application held it.
        {Nobody, OverNothing, true, false, Take},
        {Nobody, OverGame, true, false, ToPointer},
        {Nobody, OverOther, true, false, ToPointer},
        {Nobody, OverNothing, false, false, Stay},
        {Nobody, OverGame, false, false, Stay},
        {Root, OverNothing, true, false, Take},
        {Root, OverGame, false, false, Stay},
        // Another window holds it: the game stays out of its way.
        {OtherWindow, OverGame, true, false, Stay},
        {OtherWindow, OverNothing, true, false, Stay},
        {OtherWindow, OverOther, false, false, Stay},
        // A click on the game gives it the keys, the pointer's way.
        {OtherWindow, OverGame, false, true, ToPointer},
        {Nobody, OverGame, false, true, ToPointer},
        {Root, OverGame, false, true, ToPointer},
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
        {Root, OverGame, false, false},
    };
    for (const auto& c : cases) {
        bool held = c.before;
        NoteKeyHolder(SFocusState{c.focus, c.pointer}, held);
        EXPECT_EQ(held, c.after) << "focus " << static_cast<int>(c.focus) << ", pointer over "
                                 << static_cast<int>(c.pointer) << ", before " << c.before;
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
