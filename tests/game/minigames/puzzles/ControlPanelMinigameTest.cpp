#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/ControlPanelMinigame.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"

namespace game::test {
namespace {

// Terminal k (1-14) at (X(k), 400), 60 px apart, its area 40 x 40 around it; the green
// plug shows at terminal 1, the lilac one at 14. Levers 1-3 at x 100, 200, 300 (y 100),
// only the first shown.
int X(int k)
{
    return 100 + 60 * (k - 1);
}
constexpr int kTerminalY = 400;

std::string Image(const std::string& id, const std::string& guid, int x, int y, bool hidden)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " image_id=\"none\" offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\" size=\"40 40\"/>";
}

std::string NamedClip(const std::string& id, const std::string& guid)
{
    return "<clip id=\"" + id + "\" guid=\"" + guid + "\" object_flags=\"2\" clip_id=\"none\" offset=\"0 0\" size=\"8 8\"/>";
}

std::string PanelObjects()
{
    std::string green, lilac, terminals, glows, areas, levers, arrows;
    for (int k = 1; k <= 14; ++k) {
        const std::string n = std::to_string(k);
        green += Image(n, "gGr" + n, X(k), kTerminalY, k != 1);
        lilac += Image(n, "gLi" + n, X(k), kTerminalY, k != 14);
        terminals += Image(n, "gTe" + n, X(k), kTerminalY, false);
        glows += Image(n, "gGl" + n, X(k), kTerminalY, false);
        std::string area = Polygon(n, X(k) - 20, kTerminalY - 20, 40, 40);
        area.replace(area.find("guid=\"g"), 7, "guid=\"gA");
        areas += area;
    }
    for (int k = 1; k <= 3; ++k) {
        std::string lever = SolidPicture(std::to_string(k), 100 * k, 100, 60, 60, "gLe" + std::to_string(k));
        if (k > 1)
            lever.insert(lever.find(" image_id"), " object_flags=\"2\"");
        levers += lever;
    }
    for (int k = 1; k <= 5; ++k)
        arrows += NamedClip(std::to_string(k), "gAr" + std::to_string(k));
    return Group("green", green) + Group("lilac", lilac) + Group("terminals", terminals) + Group("glows", glows) +
           Group("areas", areas) + Group("levers", levers) + Group("arrows", arrows) +
           NamedClip("clip_electric_sparks", "gSparks");
}

std::string PanelArguments(const std::string& winning = "5 10")
{
    return Argument("fading_time", "200") + Argument("skip_fading_time", "300") + Argument("win_pos", winning);
}

class ControlPanelTest : public PuzzleFixture<CControlPanelMinigame> {
protected:
    CControlPanelMinigame& Panel(const std::string& arguments = PanelArguments())
    {
        UseDemoData(); // the levers are hit by their opaque pictures
        CControlPanelMinigame& panel = Open("minigame_control_panel", PanelObjects(), arguments);
        LoadSolidPictures();
        return panel;
    }
    bool Lever(int k) { return Click(100 * k, 100); }
    bool Terminal(int k) { return Click(X(k), kTerminalY); }
    // A fade of 200 ms run out.
    void Faded() { Frame(13); }
    bool Shows(const std::string& path) { return !Hidden(path); }
};

TEST_F(ControlPanelTest, TheGaugeCountsFiftyPixelSteps)
{
    const std::pair<float, int> table[] = {{0, 4}, {59, 4}, {60, 3}, {120, 2}, {180, 1}, {250, 0}, {299, 0}, {300, 0}, {900, 0}};
    for (const auto& [distance, arrow] : table)
        EXPECT_EQ(CControlPanelMinigame::ArrowFor(distance), arrow) << distance;
}

TEST_F(ControlPanelTest, TwoStagesSolveOnceAndOccupiedTerminalsAreRefused)
{
    struct SMove {
        bool IsLever;
        int Number;
        bool Taken;  // the click moved something
        int Current; // the plug's terminal after the fade (0-based)
        int Arrow;
        CControlPanelMinigame::EState After;
    };
    const SMove moves[] = {
        {false, 3, false, 0, 0, CControlPanelMinigame::StateLeverReady},  // no stage yet
        {true, 1, true, 0, 0, CControlPanelMinigame::StateChoosing},      // green: 240 px from 5
        {false, 14, false, 0, 0, CControlPanelMinigame::StateChoosing},   // the lilac plug's
        {false, 3, true, 2, 2, CControlPanelMinigame::StateChoosing},     // 120 px
        {false, 5, true, 13, 4, CControlPanelMinigame::StateLeverReady},  // home: the lilac is next
        {false, 6, false, 13, 4, CControlPanelMinigame::StateLeverReady}, // the lever first
        {true, 2, true, 13, 0, CControlPanelMinigame::StateChoosing},     // lilac: 240 px from 10
        {false, 5, false, 13, 0, CControlPanelMinigame::StateChoosing},   // the green plug's
        {false, 10, true, 9, 4, CControlPanelMinigame::StateSolved},
    };
    CControlPanelMinigame& panel = Panel();
    EXPECT_EQ(panel.GetCurrent(), 0);
    EXPECT_EQ(panel.GetHintTarget(nullptr), Object("areas/1"));
    EXPECT_TRUE(Hidden("glows/1"));
    EXPECT_TRUE(Hidden("clip_electric_sparks"));
    for (const SMove& move : moves) {
        SCOPED_TRACE(std::string(move.IsLever ? "lever " : "terminal ") + std::to_string(move.Number));
        EXPECT_EQ(CompleteCalls(), 0);
        const bool handled = move.IsLever ? Lever(move.Number) : Terminal(move.Number);
        EXPECT_EQ(handled, !move.IsLever && move.Taken); // a lever pull is never handled
        if (move.Taken && !move.IsLever) {
            EXPECT_TRUE(Shows(std::string(panel.GetStage() == 1 ? "green/" : "lilac/") + std::to_string(move.Number)));
        }
        Faded();
        EXPECT_EQ(panel.GetCurrent(), move.Current);
        EXPECT_EQ(panel.GetArrow(), move.Arrow);
        EXPECT_EQ(panel.GetState(), move.After);
    }
    // Every plug moved left its terminal dark; the winning green one has no glow.
    EXPECT_TRUE(Hidden("green/1"));
    EXPECT_TRUE(Hidden("green/3"));
    EXPECT_TRUE(Hidden("terminals/3"));
    EXPECT_TRUE(Shows("green/5"));
    EXPECT_TRUE(Hidden("glows/5"));
    EXPECT_TRUE(Hidden("lilac/14"));
    EXPECT_TRUE(Shows("lilac/10"));
    EXPECT_TRUE(Hidden("clip_electric_sparks"));
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"lock_key", "click03", "click03", "lock_key", "click03"}));
    ExpectSolvedOnce();
}

// Nothing is saved: a game continued in the second stage starts the first again, with
// both plugs, the levers and the gauge as the data starts them.
TEST_F(ControlPanelTest, AContinuedGameStartsAgainFromTheDataPicture)
{
    Panel();
    Lever(1);
    Faded();
    EXPECT_TRUE(Terminal(5)); // the green plug home
    Faded();
    Lever(2);
    Faded();
    ASSERT_EQ(m_Puzzle->GetStage(), 2);

    CControlPanelMinigame& panel = Reload();
    LoadSolidPictures();
    EXPECT_EQ(panel.GetStage(), 0);
    EXPECT_EQ(panel.GetCurrent(), 0);
    EXPECT_EQ(panel.GetState(), CControlPanelMinigame::StateLeverReady);
    EXPECT_TRUE(Shows("green/1"));
    EXPECT_TRUE(Hidden("green/5"));
    EXPECT_TRUE(Hidden("terminals/5"));
    EXPECT_TRUE(Shows("lilac/14"));
    EXPECT_TRUE(Shows("levers/1"));
    for (const char* hidden : {"levers/2", "levers/3", "arrows/1", "arrows/5", "glows/1", "clip_electric_sparks"})
        EXPECT_TRUE(Hidden(hidden)) << hidden;
    Lever(1);
    Faded();
    EXPECT_TRUE(Terminal(5));
    Faded();
    Lever(2);
    Faded();
    EXPECT_TRUE(Terminal(10));
    Faded();
    ExpectSolvedOnce();
}

TEST_F(ControlPanelTest, SkipShowsBothPlugsHomeFromEveryStage)
{
    for (int stage : {0, 1, 2}) {
        SCOPED_TRACE(stage);
        CControlPanelMinigame& panel = Panel();
        if (stage >= 1)
            Lever(1);
        if (stage == 2) {
            Faded();
            Terminal(5);
            Faded();
            Lever(2);
            Faded();
        }
        CompleteCalls() = 0;
        panel.Skip();
        EXPECT_TRUE(Shows("lilac/10"));
        EXPECT_TRUE(Shows("green/5"));
        EXPECT_EQ(dynamic_cast<qe::CImageObject*>(Object("lilac/10"))->GetOpacity(), 0.0f);
        Frame(18); // 288 ms of 300
        EXPECT_EQ(CompleteCalls(), 0);
        EXPECT_EQ(panel.GetState(), CControlPanelMinigame::StateSkipping);
        Frame();
        EXPECT_EQ(dynamic_cast<qe::CImageObject*>(Object("lilac/10"))->GetOpacity(), 1.0f);
        // The plug that never moved fades out at its first terminal.
        if (stage < 2) {
            EXPECT_EQ(dynamic_cast<qe::CImageObject*>(Object("green/1"))->GetOpacity(), 0.0f);
        }
        EXPECT_EQ(dynamic_cast<qe::CImageObject*>(Object("lilac/14"))->GetOpacity(), 0.0f);
        ExpectSolvedOnce();
    }
}

TEST_F(ControlPanelTest, SkipInTheMiddleOfAMoveEndsTheMoveFirst)
{
    // Clicks in order: a lever by its negative number, a terminal by its number; the
    // last one's fade is a third run when the skip is pressed.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"the first lever moving", {-1}},
        {"the green plug on its way to 3", {-1, 3}},
        {"the green plug on its way home", {-1, 5}},
        {"the second lever moving", {-1, 5, -2}},
        {"the lilac plug on its way to 7", {-1, 5, -2, 7}},
        {"the lilac plug on its way home", {-1, 5, -2, 10}},
    };
    for (const auto& [name, clicks] : cases) {
        SCOPED_TRACE(name);
        Panel(PanelArguments() + Argument("skip_casual_time", "500"));
        ChargeSkip(500);
        for (size_t i = 0; i < clicks.size(); ++i) {
            if (clicks[i] < 0)
                Lever(-clicks[i]);
            else
                Terminal(clicks[i]);
            if (i + 1 < clicks.size())
                Faded();
        }
        Frame(4);
        ExpectSkipTakesNoInput();
        EXPECT_TRUE(Shows("green/5"));
        EXPECT_FLOAT_EQ(Object("green/5")->GetOpacity(), 1.0f);
        EXPECT_TRUE(Shows("lilac/10"));
        EXPECT_FLOAT_EQ(Object("lilac/10")->GetOpacity(), 1.0f);
    }
}

TEST_F(ControlPanelTest, WinningTerminalsOutsideThePanelAreRefused)
{
    for (const char* winning : {"0 10", "5 15", "5", "5 10 12", "five ten"}) {
        SCOPED_TRACE(winning);
        // Nothing to solve: opened only with a skip.
        CControlPanelMinigame& panel = Panel(PanelArguments(winning) + Argument("skip_casual_time", "500") +
                                             Argument("skip_expert_time", "500"));
        EXPECT_EQ(panel.GetWinning(0), -1);
        EXPECT_EQ(panel.GetWinning(1), -1);
        // The plug still moves, and never wins; the skip still solves.
        Lever(1);
        Faded();
        EXPECT_TRUE(Terminal(5));
        Faded();
        EXPECT_EQ(panel.GetState(), CControlPanelMinigame::StateChoosing);
        CompleteCalls() = 0;
        panel.Skip();
        Frame(20);
        ExpectSolvedOnce();
    }
}

TEST_F(ControlPanelTest, HandOverTheLeverAndFreeTerminalsOnly)
{
    Panel();
    EXPECT_TRUE(Move(100, 100));
    EXPECT_FALSE(Move(X(5), kTerminalY)); // no stage yet
    Lever(1);
    EXPECT_FALSE(Move(X(5), kTerminalY)); // the lever still moving
    Faded();
    EXPECT_FALSE(Move(100, 100));
    EXPECT_TRUE(Move(X(5), kTerminalY));
    EXPECT_FALSE(Move(X(14), kTerminalY)); // the lilac plug's
    EXPECT_FALSE(Move(X(1), kTerminalY));  // where the green plug is
}

} // namespace
} // namespace game::test
