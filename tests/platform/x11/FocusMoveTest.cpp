#include "platform/x11/FocusMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
constexpr EFocusMove ToPointer = EFocusMove::HandToPointer;
constexpr bool Manager = true;
constexpr bool NoManager = false;

// Who holds the keyboard, where the pointer rests, whether a window manager runs, whether
// the game held the keys last and whether the player clicked on it, against what the game
// does and whether the keys then go to it. Where no manager runs the game never ends with
// the focus on its own window: the server routes each key by the pointer.
TEST(FocusMoveTest, TheGameLeavesTheKeysToThePointerAndTakesThemOnlyByAClick)
{
    const struct {
        EFocusKind focus;
        EPointerOver pointer;
        bool managed;
        bool heldLast;
        bool clicked;
        EFocusMove move;
        bool keysToGame; // after the move
    } cases[] = {
        // A focus on the game's own window (SDL sets one as it shows a window; a manager
        // that ended leaves one) goes to the pointer, wherever the pointer is: over the
        // bare desktop the keys then go nowhere, never to the game.
        {Game, OverGame, NoManager, true, false, ToPointer, true},
        {Game, OverNothing, NoManager, true, false, ToPointer, false},
        {Game, OverOther, NoManager, true, false, ToPointer, false},
        {Game, OverOther, NoManager, true, true, ToPointer, false},
        {Game, OnOtherScreen, NoManager, true, false, ToPointer, false},
        // The pointer hands the keys over: the game touches nothing, over itself, the bare
        // desktop (held last or not), another window or another screen.
        {UnderPointer, OverGame, NoManager, false, false, Stay, true},
        {UnderPointer, OverGame, NoManager, true, true, Stay, true},
        {UnderPointer, OverNothing, NoManager, true, false, Stay, false},
        {UnderPointer, OverNothing, NoManager, false, false, Stay, false},
        {UnderPointer, OverOther, NoManager, true, false, Stay, false},
        {UnderPointer, OverOther, NoManager, false, true, Stay, false},
        {UnderPointer, OnOtherScreen, NoManager, true, false, Stay, false},
        // Nobody holds it: back to the pointer where the game held the keys last, never
        // where another application held them, unless the player clicks on the game.
        {Nobody, OverNothing, NoManager, true, false, ToPointer, false},
        {Nobody, OverGame, NoManager, true, false, ToPointer, true},
        {Nobody, OverOther, NoManager, true, false, ToPointer, false},
        {Nobody, OnOtherScreen, NoManager, true, false, ToPointer, false},
        {Nobody, OverNothing, NoManager, false, false, Stay, false},
        {Nobody, OverGame, NoManager, false, false, Stay, false},
        {Nobody, OverGame, NoManager, false, true, ToPointer, true},
        // The root's focus hands the keys over as the pointer does on the root's screen;
        // beyond it the keys go nowhere, and back to the pointer where the game had them.
        {Root, OverNothing, NoManager, true, false, Stay, false},
        {Root, OverGame, NoManager, false, false, Stay, true},
        {Root, OverGame, NoManager, true, true, Stay, true},
        {Root, OverOther, NoManager, true, false, Stay, false},
        {Root, OnOtherScreen, NoManager, true, false, ToPointer, false},
        {Root, OnOtherScreen, NoManager, false, false, Stay, false},
        // Another window holds it: the game stays out of its way, until a click on the
        // game gives the pointer the keys.
        {OtherWindow, OverGame, NoManager, true, false, Stay, false},
        {OtherWindow, OverNothing, NoManager, true, false, Stay, false},
        {OtherWindow, OverOther, NoManager, false, false, Stay, false},
        {OtherWindow, OverGame, NoManager, false, true, ToPointer, true},
        // A click the pointer has left the game since gives nothing.
        {OtherWindow, OverOther, NoManager, false, true, Stay, false},
        {Nobody, OverNothing, NoManager, false, true, Stay, false},
        // A manager moves the focus itself: the game never does, also on a click.
        {Game, OverOther, Manager, true, false, Stay, true},
        {Game, OverNothing, Manager, true, false, Stay, true},
        {OtherWindow, OverGame, Manager, false, true, Stay, false},
        {Nobody, OverGame, Manager, true, true, Stay, false},
        {UnderPointer, OverGame, Manager, false, false, Stay, true},
        {UnderPointer, OverNothing, Manager, true, false, Stay, false},
    };
    for (const auto& c : cases) {
        const SFocusState state{c.focus, c.pointer};
        const EFocusMove move = DecideFocusMove(state, c.managed, c.heldLast, c.clicked);
        const std::string row = "focus " + std::to_string(static_cast<int>(c.focus)) + ", pointer over " +
                                std::to_string(static_cast<int>(c.pointer)) + ", manager " +
                                std::to_string(c.managed) + ", held last " + std::to_string(c.heldLast) +
                                ", clicked " + std::to_string(c.clicked);
        EXPECT_EQ(move, c.move) << row;
        EXPECT_EQ(KeysGoToGame(AfterMove(state, move)), c.keysToGame) << row;
    }
}

// "Held last" follows the keys: kept while they go to the game, dropped once another
// window gets them, held or from the pointer; a focus nobody holds changes nothing.
TEST(FocusMoveTest, HeldLastIsDroppedOnceAnotherWindowGetsTheKeys)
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
TEST(FocusMoveTest, TheKeysGoToTheGameWhereTheServerSendsThem)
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

// Paths of the pointer where no manager runs, looked at step by step as the main loop
// does: the game never moves the focus on the way, so the keys typed at each step go
// where the pointer is then, whenever the game looks.
TEST(FocusMoveTest, ThePointerMovingOnTakesTheKeysWithItAndTheGameTakesNone)
{
    const struct {
        const char* path;
        bool heldLast;
        std::vector<SFocusState> steps;
    } paths[] = {
        // From the game over the bare desktop onto another window (keys typed there were
        // the game's while it held the focus over the desktop).
        {"game, desktop, other window",
         true,
         {{UnderPointer, OverGame}, {UnderPointer, OverNothing}, {UnderPointer, OverOther}}},
        // From another window onto the game: the game's keys need no move of the focus.
        {"other window, game", false, {{UnderPointer, OverOther}, {UnderPointer, OverGame}}},
        // The game started over the bare desktop takes nothing there.
        {"start over the desktop", true, {{UnderPointer, OverNothing}, {UnderPointer, OverOther}}},
        // A manager ended while the pointer rested on another window (its keys), then the
        // pointer crosses the bare desktop and comes back.
        {"manager ended, other window, desktop, other window",
         true,
         {{UnderPointer, OverOther}, {UnderPointer, OverNothing}, {UnderPointer, OverOther}}},
        // Onto another screen and back over the bare desktop.
        {"other screen, desktop", true, {{UnderPointer, OnOtherScreen}, {UnderPointer, OverNothing}}},
    };
    for (const auto& path : paths) {
        bool held = path.heldLast;
        for (const SFocusState& step : path.steps) {
            NoteKeyHolder(step, held);
            EXPECT_EQ(DecideFocusMove(step, NoManager, held, false), Stay)
                << path.path << ": pointer over " << static_cast<int>(step.Pointer);
        }
    }
}

} // namespace
} // namespace kt::platform
