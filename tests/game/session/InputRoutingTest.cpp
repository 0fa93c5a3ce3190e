/*
 * Checks in which order a mouse event is offered to the parts of the play screen, and what the
 * caller is told about it. Each row of a table holds a screen state, one event and the expected
 * trail. CRecorder stands in for the screen: it answers the router's questions from the state and
 * writes down who was offered the event, with a "!" when that part takes it. Send turns the row's
 * event into a call of a routing function, and the test compares the trail and the answer with the
 * row.
 */
#include "game/session/InputRouting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using kt::core::CPoint;

// The play screen's state, what each part answers, and who was offered the event.
struct SState {
    bool Transition = false;
    // Held apart from CutscenePlaying: a move with the mode on and nothing playing is swallowed
    // after the children, while a playing cutscene is offered it.
    bool CutsceneMode = false;
    bool LevelComplete = false;
    bool Busy = false;
    bool CutscenePlaying = false;
    // Null when no tutorial area is set. CRecorder ignores the name it is handed in FocusAreaTakes
    // and answers from InFocusArea.
    const char* FocusArea = nullptr;
    bool InFocusArea = false;
    // Read by IsOnCloseupCloseButton, and separate from the taker "close", which decides what
    // CloseupCloseClick answers.
    bool OnCloseButton = false;
    // The notepad holds every move, and a click the HUD takes shuts it.
    bool NotepadOpen = false;
    // Has an effect just when "hud" is among the Takers too: a click the HUD declines shuts
    // nothing.
    bool ClickShutsNotepad = false;
    // Parts that take what they are offered.
    std::vector<std::string> Takers;
};

class CRecorder final : public IRouteTargets {
public:
    // Keeps a reference, so the state must outlive the recorder. NotepadOpen is copied because a
    // press may change it while the event is still being routed.
    explicit CRecorder(const SState& state) : m_State(state), m_NotepadOpen(state.NotepadOpen) {}

    bool IsTransitionRunning() const override { return m_State.Transition; }
    bool IsCutsceneMode() const override { return m_State.CutsceneMode; }
    bool IsLevelComplete() const override { return m_State.LevelComplete; }
    bool IsScriptBusy() const override { return m_State.Busy; }
    bool IsCutscenePlaying() const override { return m_State.CutscenePlaying; }
    const char* GetTutorialArea() const override { return m_State.FocusArea; }
    // Answers from the live copy, so that asking before and after the HUD's press tells whether
    // the press shut the notepad.
    bool IsPointerHeldByHud() const override { return m_NotepadOpen; }

    bool ChildrenMouseDown(const CPoint&, int, int, bool) override { return Offer("children"); }
    bool ChildrenMouseUp(const CPoint&, int, int, bool) override { return Offer("children"); }
    bool ChildrenDoubleClick(const CPoint&, int, bool) override { return Offer("children"); }
    bool ChildrenMouseMove(const CPoint&, int, bool) override { return Offer("children"); }
    bool CutsceneMouseDown(const CPoint&) override { return Offer("cutscene"); }
    bool CutsceneMouseMove(const CPoint&) override { return Offer("cutscene"); }
    // With Notepad(true, {"hud", "host"}) the press is taken and the flag goes from true to false;
    // the expected trail then goes on after "hud!" with a move, "children menu host!". With
    // Notepad(false, ...) the flag stays true and the trail ends at "hud!".
    bool HudMouseDown(const CPoint&) override
    {
        const bool taken = Offer("hud");
        m_NotepadOpen = m_NotepadOpen && !(taken && m_State.ClickShutsNotepad);
        return taken;
    }
    bool HudMouseMove(const CPoint&) override { return Offer("hud"); }
    bool MenuButtonMouseMove(const CPoint&) override { return Offer("menu"); }
    bool HostMouseDown(const CPoint&) override { return Offer("host"); }
    bool HostMouseUp(const CPoint&) override { return Offer("host"); }
    bool HostMouseMove(const CPoint&) override { return Offer("host"); }
    // A question and not an offer, so it leaves nothing in the trail.
    bool FocusAreaTakes(const char*, const CPoint&) override { return m_State.InFocusArea; }
    bool SceneClick(const CPoint&) override { return Offer("scene"); }
    bool SceneHover(const CPoint&) override { return Offer("scene"); }
    bool IsOnCloseupCloseButton(const CPoint&) override { return m_State.OnCloseButton; }
    bool CloseupCloseClick(const CPoint&) override { return Offer("close"); }
    // This call and the three below take nothing and carry no "!", but they are in the trail
    // because their place in the order is tested too.
    void UpdateCursorAndHighlights(const CPoint&) override { m_Calls.push_back("cursor"); }
    void ReleaseHeldItem() override { m_Calls.push_back("release"); }
    void RefreshHover() override { m_Calls.push_back("refresh"); }
    void HideLine() override { m_Calls.push_back("read"); }

    // Joins the trail with single spaces and none in front; an event that reaches nobody gives the
    // empty text.
    std::string Calls() const
    {
        std::string text;
        for (const std::string& call : m_Calls)
            text += (text.empty() ? "" : " ") + call;
        return text;
    }

private:
    // Records the part whether or not it takes the event, so a name missing from the trail was
    // passed over, not asked and declined. With the takers "host" and "scene", a press reads
    // "children hud close host!".
    bool Offer(const char* part)
    {
        bool takes = false;
        for (const std::string& taker : m_State.Takers)
            takes = takes || taker == part;
        m_Calls.push_back(std::string(part) + (takes ? "!" : ""));
        return takes;
    }

    const SState& m_State;
    bool m_NotepadOpen;
    std::vector<std::string> m_Calls;
};

// PassDown is a left press with the last argument of RouteMouseDown set; its row expects the trail
// to stop at the children.
enum class EEvent { Down, RightDown, PassDown, DoubleClick, Up, Move };

struct SCase {
    const char* what;
    EEvent event;
    SState state;
    // Who was offered the event, in order ("!" when it took it), and the answer.
    const char* calls;
    bool consumed;
};

// The point is the same for all events, and CRecorder ignores it: what lies under the pointer
// comes from the state.
bool Send(CRecorder& recorder, EEvent event)
{
    const CPoint point(300, 200);
    switch (event) {
    case EEvent::Down:
        return RouteMouseDown(recorder, point, 0, 0, false);
    case EEvent::RightDown:
        return RouteMouseDown(recorder, point, 1, 0, false);
    case EEvent::PassDown:
        return RouteMouseDown(recorder, point, 0, 0, true);
    case EEvent::DoubleClick:
        return RouteDoubleClick(recorder, point, 0, false);
    case EEvent::Up:
        return RouteMouseUp(recorder, point, 0, 0, false);
    case EEvent::Move:
        return RouteMouseMove(recorder, point, 0, false);
    }
    // Reached by none of the enumerators; it gives the function a value after the switch.
    return false;
}

// The flags keep their defaults: a level in play with nothing in the way of the event.
SState With(std::vector<std::string> takers)
{
    SState state;
    state.Takers = std::move(takers);
    return state;
}

// Used for a move. The host is a taker in that row, yet the expected trail leaves it out:
// "children menu hud scene! cursor".
SState OnCloseButton(std::vector<std::string> takers)
{
    SState state = With(std::move(takers));
    state.OnCloseButton = true;
    return state;
}

SState Notepad(bool shutByTheClick, std::vector<std::string> takers)
{
    SState state = With(std::move(takers));
    state.NotepadOpen = true;
    state.ClickShutsNotepad = shutByTheClick;
    return state;
}

SState Transition()
{
    SState state;
    state.Transition = true;
    return state;
}

SState Busy(std::vector<std::string> takers = {})
{
    SState state = With(std::move(takers));
    state.Busy = true;
    return state;
}

// The scene is a taker inside and outside the area alike, so a trail without "scene" shows that
// the click was kept from it, not that it declined.
SState Focus(bool inside)
{
    SState state = With({"scene"});
    state.FocusArea = "desk_area";
    state.InFocusArea = inside;
    return state;
}

SState Cutscene(bool playing, std::vector<std::string> takers = {})
{
    SState state = With(std::move(takers));
    state.CutsceneMode = true;
    state.CutscenePlaying = playing;
    return state;
}

SState Complete()
{
    SState state;
    state.LevelComplete = true;
    return state;
}

TEST(InputRoutingTest, WhoGetsTheEvent)
{
    // The trails are complete: one offer too many, or one in another place, fails the row. In them
    // "release" is the held item let go and "refresh" the hover worked out again.
    const std::vector<SCase> cases = {
        // Presses.
        {"a press nobody takes lets the held item go", EEvent::Down, With({}),
         "children hud close host scene release hud release", false},
        {"the children first", EEvent::Down, With({"children", "hud"}), "children!", true},
        {"the HUD before the mini-games", EEvent::Down, With({"hud", "host"}), "children hud!", true},
        {"the mini-games before the scene", EEvent::Down, With({"host", "scene"}), "children hud close host!", true},
        {"a close-up's close button before the mini-games", EEvent::Down, With({"close", "host"}),
         "children hud close! refresh", true},
        {"a scene click refreshes the hover", EEvent::Down, With({"scene"}), "children hud close host scene! refresh",
         true},
        {"the notepad shut by a click hands the pointer back as a move", EEvent::Down,
         Notepad(true, {"hud", "host"}), "children hud! children menu host!", true},
        {"a click in the open notepad", EEvent::Down, Notepad(false, {"hud", "host"}), "children hud!", true},
        {"busy scripts: the notepad shut hands the pointer back too", EEvent::Down,
         [] {
             // Notepad() and Busy() each start from a fresh state, so the mix of the two is built
             // here. The move that hands the pointer back meets the busy rule as well: its part of
             // the trail is "children hud!", with no "menu".
             SState state = Notepad(true, {"hud"});
             state.Busy = true;
             return state;
         }(),
         "children hud! children hud!", true},
        {"the right button stops at the children", EEvent::RightDown, With({"hud", "scene"}), "children", false},
        {"the broadcast pass stops at the children", EEvent::PassDown, With({"hud"}), "children", false},
        {"a transition leaves the children only", EEvent::Down, Transition(), "children", false},
        {"busy scripts: the HUD's second look only", EEvent::Down, Busy({"hud"}), "children hud!", true},
        {"busy scripts: a miss still lets go", EEvent::Down, Busy(), "children hud release", false},
        {"a focus area click reaches the scene and the host", EEvent::Down, Focus(true),
         "children hud scene! host refresh", true},
        {"a click outside the focus area reaches the HUD only", EEvent::Down, Focus(false),
         "children hud hud release", false},
        {"a playing cutscene takes the click", EEvent::Down, Cutscene(true, {"cutscene"}), "children cutscene!",
         true},
        {"cutscene mode swallows the rest", EEvent::Down, Cutscene(true), "children cutscene", true},
        {"a completed level swallows clicks, each reading the last line", EEvent::Down, Complete(), "children read",
         true},
        // Double clicks: one more left click, ignored in a transition.
        {"a double click is a click", EEvent::DoubleClick, With({"scene"}), "children hud close host scene! refresh",
         true},
        {"a double click in a transition reaches nobody", EEvent::DoubleClick, Transition(), "", false},
        // Releases.
        {"a release goes to the mini-games", EEvent::Up, With({"host"}), "children host!", true},
        {"a release in a transition reaches nobody", EEvent::Up, Transition(), "", false},
        {"a release during a cutscene is swallowed", EEvent::Up, Cutscene(false), "children", true},
        {"a release while busy goes nowhere", EEvent::Up, Busy({"host"}), "children", false},
        // Moves.
        {"a move in a transition reaches nobody", EEvent::Move, Transition(), "", false},
        {"a move over nothing", EEvent::Move, With({}), "children menu host hud scene cursor hud", false},
        {"a move over the scene", EEvent::Move, With({"scene"}), "children menu host hud scene! cursor", true},
        {"a move over a mini-game", EEvent::Move, With({"host", "scene"}), "children menu host!", true},
        {"the menu button before the mini-games", EEvent::Move, With({"menu", "host"}), "children menu!", true},
        {"a close-up's close button is not the mini-games'", EEvent::Move, OnCloseButton({"host", "scene"}),
         "children menu hud scene! cursor", true},
        {"a move while busy: the HUD only", EEvent::Move, Busy({"hud"}), "children hud!", true},
        {"a move during a cutscene", EEvent::Move, Cutscene(true, {"cutscene"}), "children cutscene!", true},
        {"a move in cutscene mode is swallowed", EEvent::Move, Cutscene(false), "children", true},
        {"a move on a completed level", EEvent::Move, Complete(), "children", false},
    };
    // Each row gets a new recorder, because the trail and the notepad flag would otherwise carry
    // over from the row before.
    for (const SCase& c : cases) {
        CRecorder recorder(c.state);
        // The event goes first, since Calls() reads what it left behind. Neither check ends the
        // loop, and c.what names the row that failed.
        EXPECT_EQ(Send(recorder, c.event), c.consumed) << c.what;
        EXPECT_EQ(recorder.Calls(), c.calls) << c.what;
    }
}

} // namespace
} // namespace game
