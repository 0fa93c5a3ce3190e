#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "core/strings/StringTable.h"
#include "game/hud/CursorItem.h"
#include "game/hud/HintButton.h"
#include "game/hud/Inventory.h"
#include "game/hud/ReplicaWindow.h"
#include "game/minigames/puzzles/ForcersMinigame.h"
#include "qe/objects/ClipObject.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace game::test {
namespace {

using Forcers = CForcersMinigame;

// Clips "1".."6" of a group, guids of their own.
std::string Clips(const std::string& group, const std::string& clip = "none")
{
    std::string clips;
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        clips += "<clip id=\"" + n + "\" guid=\"g" + group + n + "\" clip_id=\"" + clip + "\" offset=\"0 0\" size=\"8 8\"/>";
    }
    return Group(group, clips);
}

// Valve k's area: 60 x 60 from (100 k, 100); the key area 100 x 100 from (500, 400).
int ValveX(int k)
{
    return 100 * k + 30;
}
constexpr int kValveY = 130;
constexpr int kKeyX = 550;
constexpr int kKeyY = 450;

std::string ForcersObjects(const std::string& up = "none", const std::string& down = "none")
{
    std::string areas;
    for (int k = 1; k <= 6; ++k) {
        std::string area = Polygon(std::to_string(k), 100 * k, 100, 60, 60);
        area.replace(area.find("guid=\"g"), 7, "guid=\"gArea");
        areas += area;
    }
    return Clips("forcers_up", up) + Clips("forcers_down", down) + Clips("glows") + Clips("valves") + Group("areas", areas) +
           Clip("groove_glow") + Polygon("key_area", 500, 400, 100, 100) + Clip("clip_spanner") +
           Clip("clip_dark_smoke") + Clip("clip_forcers_block");
}

struct STimes {
    std::string Delays = "0 0 0 0 0 0";
    int Moving = 1000;
    int Allowable = 1000;
    int KeyAccess = 512;
};

std::string Arguments(const STimes& times)
{
    return Argument("moving_time", std::to_string(times.Moving)) + Argument("rotating_time", "100") +
           Argument("allowable_delay", std::to_string(times.Allowable)) +
           Argument("key_access_time", std::to_string(times.KeyAccess)) + Argument("moving_delays", times.Delays) +
           Argument("key_object", "hall/key") + Argument("skip_casual_time", "1000") +
           Argument("skip_expert_time", "1000");
}

class ForcersTest : public PuzzleFixture<Forcers> {
protected:
    Forcers& Engine(const STimes& times = STimes())
    {
        return Open("minigame_forces", ForcersObjects(), Arguments(times), Picture("key") + Picture("stone"));
    }
    qe::CSceneObject* HallObject(const char* name) { return Scene("hall")->FindObject(name); }
    // The item taken into the inventory and held (null: the hand emptied).
    void Hold(const char* name)
    {
        if (!name) {
            m_Play->GetCursorItem().Release();
            return;
        }
        qe::CSceneObject* item = HallObject(name);
        if (!m_Play->GetInventory().Contains(item))
            m_Play->GetInventory().AddItem(item, false);
        m_Play->GetCursorItem().TakeObject(item, false);
    }
    // Frames until the groove lights; false when it does not within the limit.
    bool UntilTheGrooveGlows(int limit = 200)
    {
        for (int i = 0; i < limit && !m_Puzzle->IsGrooveGlowing(); ++i)
            Frame();
        return m_Puzzle->IsGrooveGlowing();
    }
    // The demo's start: every forcer up, valve 1 turned, in step after the turn.
    Forcers& InStep()
    {
        Forcers& engine = Engine();
        Frame();
        EXPECT_TRUE(Click(ValveX(1), kValveY));
        Frame(7);
        EXPECT_EQ(engine.GetState(), Forcers::StateInStep);
        return engine;
    }
    // In step: the key held and used while the groove glows solves the engine once.
    void TurnTheKey()
    {
        Hold("key");
        EXPECT_TRUE(UntilTheGrooveGlows());
        EXPECT_TRUE(Click(kKeyX, kKeyY));
        for (int i = 0; i < 200 && CompleteCalls() == 0; ++i)
            Frame();
        ExpectSolvedOnce();
    }
    // Where each forcer clip draws its piston and how far its clock has run, shown or not.
    std::string Pistons()
    {
        std::string pistons;
        for (const char* group : {"forcers_up/", "forcers_down/"}) {
            for (int k = 1; k <= Forcers::kForcerCount; ++k) {
                const std::string path = group + std::to_string(k);
                auto* clip = dynamic_cast<qe::CClipObject*>(Object(path));
                const kt::misc::anim::CClipObject* piston = clip ? clip->GetElements().Current() : nullptr;
                if (!piston)
                    continue;
                pistons += path + (Hidden(path) ? " hidden" : "") + " at " + std::to_string(piston->GetPosition().Y) +
                           " after " + std::to_string(piston->GetTime()) + " ms\n";
            }
        }
        return pistons;
    }
    bool Playing(const char* path)
    {
        auto* clip = dynamic_cast<qe::CClipObject*>(Object(path));
        return clip && clip->IsPlaying();
    }
};

TEST_F(ForcersTest, AValveRestartsTwoForcersInOnePhaseAndTogglesTwoOutOfIt)
{
    STimes times;
    times.Allowable = 0; // every turn ends out of step
    Forcers& engine = Engine(times);
    EXPECT_EQ(engine.GetHintTarget(nullptr), Object("key_area"));
    EXPECT_TRUE(Hidden("forcers_up/1"));
    EXPECT_TRUE(Hidden("groove_glow"));
    Frame(); // no start delays: every forcer moves up, and valves may turn
    EXPECT_EQ(engine.GetState(), Forcers::StateWaiting);
    EXPECT_EQ(m_Play->Sounds.size(), 12u);
    Frame(10);
    struct SStep {
        int Valve;
        int FramesBefore;
        int First, Second;                       // forcer indices
        Forcers::EPhase FirstBefore, SecondBefore; // their phases before the click
        Forcers::EPhase FirstAfter, SecondAfter;
        size_t Sounds; // engine sounds the click plays
    };
    const SStep steps[] = {
        // 1 and 4 both up: both restart from the bottom, without a sound.
        {1, 0, 0, 3, Forcers::PhaseUp, Forcers::PhaseUp, Forcers::PhaseUp, Forcers::PhaseUp, 0},
        // 736 ms on, every forcer but 1 and 4 has gone down: valve 5 (forcers 5 and 1)
        // switches both, 5 up with its sounds and 1 down.
        {5, 46, 4, 0, Forcers::PhaseDown, Forcers::PhaseUp, Forcers::PhaseUp, Forcers::PhaseDown, 2},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.Valve);
        Frame(step.FramesBefore);
        EXPECT_EQ(engine.GetState(), Forcers::StateWaiting);
        EXPECT_EQ(engine.GetForcer(step.First).Phase, step.FirstBefore);
        EXPECT_EQ(engine.GetForcer(step.Second).Phase, step.SecondBefore);
        const size_t sounds = m_Play->Sounds.size();
        EXPECT_TRUE(Click(ValveX(step.Valve), kValveY));
        EXPECT_TRUE(Playing(("valves/" + std::to_string(step.Valve)).c_str()));
        EXPECT_EQ(engine.GetState(), Forcers::StateTurning);
        EXPECT_EQ(engine.GetForcer(step.First).Phase, step.FirstAfter);
        EXPECT_EQ(engine.GetForcer(step.Second).Phase, step.SecondAfter);
        EXPECT_EQ(engine.GetForcer(step.First).Timer, 0);
        EXPECT_EQ(engine.GetForcer(step.Second).Timer, 0);
        EXPECT_EQ(m_Play->Sounds.size() - sounds, step.Sounds);
        EXPECT_FALSE(Click(ValveX(2), kValveY)); // turning: no other valve
        Frame(7); // the turn ends out of step
        EXPECT_EQ(engine.GetState(), Forcers::StateWaiting);
    }
    EXPECT_FALSE(Click(900, 700));
}

struct SStepCase {
    const char* Delays;
    int Moving;
    int Allowable;
    int Frames;        // before valve 2 turns
    bool InStepBefore; // the test's answer then; the engine waits for a turn all the same
    Forcers::EState After;
};

class ForcersStepTest : public ForcersTest, public ::testing::WithParamInterface<SStepCase> {};

TEST_P(ForcersStepTest, OnlyATurnEndingInStepOpensTheKeyWindow)
{
    const SStepCase& c = GetParam();
    STimes times;
    times.Delays = c.Delays;
    times.Moving = c.Moving;
    times.Allowable = c.Allowable;
    Forcers& engine = Engine(times);
    Frame(c.Frames);
    EXPECT_EQ(engine.GetState(), Forcers::StateWaiting);
    EXPECT_EQ(engine.InStep(), c.InStepBefore);
    EXPECT_TRUE(Move(ValveX(2), kValveY)); // lights forcers 2 and 3
    EXPECT_FALSE(Hidden("glows/2"));
    EXPECT_TRUE(Click(ValveX(2), kValveY));
    Frame(7);
    EXPECT_EQ(engine.GetState(), c.After);
    EXPECT_EQ(Hidden("glows/2"), c.After == Forcers::StateInStep); // in step: the glows go out
    EXPECT_EQ(m_Play->Hud.GetMode() == CMinigame::kHudMode, c.After != Forcers::StateInStep);
}

// The sixth forcer starts 48 ms late, in the third frame: 32 ms behind the others.
// Then a forcer down while the others move up is never in step, however close.
INSTANTIATE_TEST_SUITE_P(AllowableDelays, ForcersStepTest,
                         ::testing::Values(SStepCase{"0 0 0 0 0 48", 1000, 32, 3, true, Forcers::StateInStep},
                                           SStepCase{"0 0 0 0 0 48", 1000, 31, 3, false, Forcers::StateWaiting},
                                           SStepCase{"0 0 0 0 0 512", 500, 5000, 33, false, Forcers::StateWaiting}));

TEST_F(ForcersTest, HoverLightsTheValvesForcersAndLeavesSharedOnesLit)
{
    Engine();
    Frame();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    EXPECT_TRUE(Move(ValveX(1), kValveY)); // forcers 1 and 4
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorHand);
    for (const char* lit : {"glows/1", "glows/4"})
        EXPECT_FALSE(Hidden(lit)) << lit;
    EXPECT_TRUE(Hidden("glows/2"));
    EXPECT_TRUE(Move(ValveX(4), kValveY)); // forcers 4 and 5: 1 goes out
    EXPECT_TRUE(Hidden("glows/1"));
    EXPECT_FALSE(Hidden("glows/4"));
    EXPECT_FALSE(Hidden("glows/5"));
    // Back on valve 1: the later valves 4 (forcers 4, 5) and 5 (forcers 5, 1) put out
    // only the glow that valve 1 did not light.
    EXPECT_TRUE(Move(ValveX(1), kValveY));
    EXPECT_FALSE(Hidden("glows/1"));
    EXPECT_FALSE(Hidden("glows/4"));
    EXPECT_TRUE(Hidden("glows/5"));
    EXPECT_FALSE(Move(900, 700));
    for (int k = 1; k <= 6; ++k)
        EXPECT_TRUE(Hidden("glows/" + std::to_string(k))) << k;
}

TEST_F(ForcersTest, TheGrooveGlowsUpHoldsAndFadesOverTwoWindows)
{
    Forcers& engine = InStep();
    EXPECT_TRUE(UntilTheGrooveGlows());
    // It lights once every forcer is in the last 512 ms of its down move.
    for (int i = 0; i < Forcers::kForcerCount; ++i) {
        EXPECT_EQ(engine.GetForcer(i).Phase, Forcers::PhaseDown);
        EXPECT_GE(engine.GetForcer(i).Timer, 1000 - 512);
    }
    EXPECT_FALSE(Hidden("groove_glow"));
    EXPECT_TRUE(Playing("groove_glow"));
    const struct {
        int Frames; // of 16 ms, counted on
        float Opacity;
        bool Glowing;
    } curve[] = {
        {0, 0.0f, true},
        {8, 0.5f, true},  // K/4: 2 T / K
        {24, 1.0f, true}, // K
        {24, 0.5f, true}, // 7K/4: 1 - 2 (T - 1.5 K) / K
        {7, 0.0625f, true},
        {1, 0.0f, false}, // 2K: out, hidden
    };
    for (const auto& point : curve) {
        Frame(point.Frames);
        SCOPED_TRACE(engine.GetTimer());
        EXPECT_NEAR(Object("groove_glow")->GetOpacity(), point.Opacity, 1e-4f);
        EXPECT_EQ(engine.IsGrooveGlowing(), point.Glowing);
    }
    EXPECT_TRUE(Hidden("groove_glow"));
    EXPECT_EQ(engine.GetTimer(), 0);
    EXPECT_EQ(engine.GetState(), Forcers::StateInStep);
}

TEST_F(ForcersTest, TheKeyWorksOnlyInTheWindowAndOnlyTheKey)
{
    Forcers& engine = InStep();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    struct SClick {
        const char* Held; // null: an empty hand
        int X, Y;
        bool Handled;
        int Says; // the text id said, 0: none
    };
    const auto check = [&](const SClick& c) {
        SCOPED_TRACE(c.Held ? c.Held : "empty");
        Hold(c.Held);
        CReplicaWindow& replica = m_Play->Hud.GetReplicaWindow();
        replica.Hide();
        EXPECT_EQ(Click(c.X, c.Y), c.Handled);
        EXPECT_EQ(replica.IsShown(), c.Says != 0);
        if (c.Says) {
            EXPECT_EQ(std::u16string(replica.GetText().GetText()),
                      kt::core::CStringTable::Instance().GetString(c.Says));
        }
        // A click that is taken leaves what the hand held in it.
        if (c.Handled && c.Held) {
            EXPECT_EQ(m_Play->GetCursorItem().GetObject(), HallObject(c.Held));
        }
        EXPECT_EQ(engine.GetState(), Forcers::StateInStep);
    };
    // Outside the window the key cannot be used: on the key area it stays in hand and the
    // hero says to wait for the glow.
    Hold("key");
    EXPECT_FALSE(Move(kKeyX, kKeyY));
    const SClick dark[] = {
        {"key", kKeyX, kKeyY, true, Forcers::kDarkGrooveText},
        {"key", 900, 600, false, 0},
        {"stone", kKeyX, kKeyY, false, 0},
        {nullptr, kKeyX, kKeyY, false, 0},
    };
    for (const SClick& c : dark)
        check(c);
    ASSERT_FALSE(engine.IsGrooveGlowing());
    Hold("key");
    EXPECT_TRUE(UntilTheGrooveGlows());
    EXPECT_TRUE(Move(kKeyX, kKeyY));
    EXPECT_EQ(cursors.GetCursor(), Forcers::kGearCursor);
    const SClick glowing[] = {
        {"stone", kKeyX, kKeyY, false, 0},
        {"key", 900, 600, false, 0},
        {nullptr, 900, 600, false, 0},
        {nullptr, kKeyX, kKeyY, true, Forcers::kEmptyHandText},
    };
    for (const SClick& c : glowing)
        check(c);
    EXPECT_TRUE(Move(kKeyX, kKeyY));
    EXPECT_EQ(cursors.GetCursor(), Forcers::kItemCursor);
    Hold("stone");
    EXPECT_FALSE(Move(kKeyX, kKeyY));

    Hold("key");
    EXPECT_TRUE(Click(kKeyX, kKeyY));
    EXPECT_EQ(engine.GetState(), Forcers::StateStopping);
    EXPECT_FALSE(m_Play->GetInventory().Contains(HallObject("key")));
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
    EXPECT_TRUE(Hidden("groove_glow"));
    EXPECT_FALSE(Hidden("clip_spanner"));
    EXPECT_FALSE(Hidden("clip_dark_smoke"));
    EXPECT_FALSE(Click(kKeyX, kKeyY));
    // The forcers end their down move and stop once all have moved up 512 ms.
    for (int i = 0; i < 200 && CompleteCalls() == 0; ++i)
        Frame();
    EXPECT_EQ(engine.GetState(), Forcers::StateComplete);
    for (int i = 0; i < Forcers::kForcerCount; ++i) {
        EXPECT_EQ(engine.GetForcer(i).Phase, Forcers::PhaseUp);
        EXPECT_GE(engine.GetForcer(i).Timer, 512);
        EXPECT_TRUE(Hidden("forcers_up/" + std::to_string(i + 1)));
    }
    EXPECT_FALSE(Hidden("clip_forcers_block"));
    ExpectSolvedOnce();
}

TEST_F(ForcersTest, SkipPutsEveryForcerInStepAndLeavesTheKeyToUse)
{
    Forcers& engine = Engine();
    Frame(20);
    Click(ValveX(3), kValveY);
    Frame(3);
    const size_t sounds = m_Play->Sounds.size();
    engine.Skip();
    EXPECT_EQ(engine.GetState(), Forcers::StateInStep);
    EXPECT_TRUE(engine.InStep());
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(engine.GetForcer(k - 1).Phase, Forcers::PhaseUp);
        EXPECT_TRUE(Playing(("valves/" + std::to_string(k)).c_str()));
    }
    EXPECT_EQ(m_Play->Sounds.size() - sounds, 2u);
    TurnTheKey();
}

// Without a skip, a key named by no "scene/object" keeps it closed, for the quest tool's
// reason (the same reading, of the last "key_object" given).
TEST_F(ForcersTest, AKeyNamedByNoPathKeepsItClosed)
{
    const std::string why = "its \"key_object\" names no \"scene/object\" for the key that stops the forcers";
    for (const std::string& arguments : {Argument("key_object", "hall/key") + Argument("key_object", "key"),
                                         Argument("key_object", "hall/"), std::string()}) {
        SCOPED_TRACE(arguments);
        ExpectKeptClosed("minigame_forces", ForcersObjects(), arguments, why);
    }
}

TEST_F(ForcersTest, BadDelaysAndAMissingKeyAreLoggedAndBounded)
{
    kt::graphics::test::CLogCapture log;
    STimes times;
    times.Delays = "0 16 x 32 0 0 5000 9000";
    std::string arguments = Arguments(times);
    arguments.replace(arguments.find("hall/key"), 8, "attic/key");
    Forcers& engine = Open("minigame_forces", ForcersObjects(), arguments);
    EXPECT_TRUE(log.Contains("'moving_delays' holds 8 delays for 6 forcers"));
    EXPECT_TRUE(log.Contains("bad value 'x' for parameter 'moving_delays'"));
    EXPECT_TRUE(log.Contains("'key_object' 'attic/key' names no object"));
    EXPECT_EQ(engine.GetLongestDelay(), 32);
    EXPECT_EQ(engine.GetForcer(2).StartDelay, 0);
    EXPECT_EQ(engine.GetKeyObject(), nullptr);
}

TEST_F(ForcersTest, TimesOfZeroNeitherDivideNorStall)
{
    STimes times;
    times.Moving = 0;
    times.KeyAccess = 0;
    Forcers& engine = Engine(times);
    Frame();
    Click(ValveX(1), kValveY);
    Frame(7);
    ASSERT_EQ(engine.GetState(), Forcers::StateInStep);
    // Every forcer switches each frame; the groove lights with all of them down and goes
    // out, at opacity 0, the frame after.
    int lit = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        lit += engine.IsGrooveGlowing() ? 1 : 0;
        const float opacity = Object("groove_glow")->GetOpacity();
        EXPECT_TRUE(opacity >= 0.0f && opacity <= 1.0f) << opacity;
    }
    EXPECT_EQ(lit, 10);
    EXPECT_EQ(engine.GetState(), Forcers::StateInStep);
}

TEST_F(ForcersTest, TheSkipButtonLeavesTheKeyToUse)
{
    Engine();
    ChargeSkip(1000);
    Click(ValveX(3), kValveY);
    Frame(3);
    PressSkipButton();
    EXPECT_TRUE(m_Puzzle->InStep());
    // The HUD is given back without the task's caption: the hero says what is left to do.
    CReplicaWindow& replica = m_Play->Hud.GetReplicaWindow();
    ASSERT_TRUE(replica.IsShown());
    EXPECT_EQ(std::u16string(replica.GetText().GetText()),
              kt::core::CStringTable::Instance().GetString(Forcers::kSkippedText));
    TurnTheKey();
}

// In step, by a valve or by the skip, the HUD is the player's for the key: the close-up
// left and shown again keeps it so, or neither the hint nor the Skip would lead on.
class ForcersShownAgainTest : public ForcersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ForcersShownAgainTest, AnEngineInStepShownAgainLeavesTheHudToThePlayer)
{
    const bool bySkip = GetParam();
    if (bySkip) {
        Engine();
        ChargeSkip(1000);
        PressSkipButton();
    } else {
        InStep();
    }
    ASSERT_EQ(m_Puzzle->GetState(), Forcers::StateInStep);
    ASSERT_NE(m_Play->Hud.GetMode(), CMinigame::kHudMode);
    m_Play->Stack.ShowScene(Scene("hall"));
    m_Play->Stack.ShowScene(Scene("puzzle"));
    ASSERT_EQ(m_Play->Host.GetActiveCount(), 1u);
    EXPECT_NE(m_Play->Hud.GetMode(), CMinigame::kHudMode);
    EXPECT_EQ(m_Play->GetInventory().GetCaption(), nullptr);
    TurnTheKey();
}

INSTANTIATE_TEST_SUITE_P(ByValveOrSkip, ForcersShownAgainTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "skip" : "valve"; });

// What the hint marks in each state of the engine. In step the key is the one thing left
// to do: with the key not in hand, its inventory cell glows beside the key area, so a
// player who follows the hint takes it; with no key taken yet the engine points at nothing
// and the hint looks beyond the close-up for it.
struct SHintCase {
    const char* Name;
    enum EReach { Turning, InStepByValve, InStepBySkip, KeyUsed } Reach;
    const char* Held;     // null: an empty hand
    bool KeyTaken;        // in the inventory (or in hand)
    bool MarksKeyArea;    // else nothing of the engine is marked
    bool MarksKeyCell;
};

void PrintTo(const SHintCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ForcersHintTest : public ForcersTest, public ::testing::WithParamInterface<SHintCase> {
protected:
    void Reach(SHintCase::EReach reach)
    {
        switch (reach) {
        case SHintCase::Turning:
            Engine();
            Frame();
            break;
        case SHintCase::InStepByValve:
            InStep();
            break;
        case SHintCase::InStepBySkip:
            Engine();
            ChargeSkip(1000);
            PressSkipButton();
            break;
        case SHintCase::KeyUsed:
            InStep();
            Hold("key");
            ASSERT_TRUE(UntilTheGrooveGlows());
            ASSERT_TRUE(Click(kKeyX, kKeyY));
            ASSERT_EQ(m_Puzzle->GetState(), Forcers::StateStopping);
            break;
        }
    }
};

TEST_P(ForcersHintTest, TheHintMarksWhatLeadsOn)
{
    const SHintCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Reach(c.Reach));
    // The key after another item, so that its cell is not the first.
    m_Play->GetInventory().AddItem(HallObject("stone"), false);
    if (c.KeyTaken)
        m_Play->GetInventory().AddItem(HallObject("key"), false);
    Hold(c.Held);
    m_Play->Hud.SetPlayServices(*m_Play);
    CHintButton& hint = m_Play->Hud.GetHintButton();
    hint.SetState(CHintButton::StateApplying);
    EXPECT_EQ(hint.GetTargetGlowObject(), c.MarksKeyArea ? Object("key_area") : nullptr);
    EXPECT_EQ(hint.GetInventoryGlowObject(), c.MarksKeyCell ? HallObject("key") : nullptr);
    if (c.MarksKeyCell) {
        EXPECT_EQ(hint.GetHintedCell(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ForcersHintTest,
    ::testing::Values(SHintCase{"turning_empty_hand", SHintCase::Turning, nullptr, true, true, false},
                      SHintCase{"valve_empty_hand", SHintCase::InStepByValve, nullptr, true, true, true},
                      SHintCase{"valve_other_item_held", SHintCase::InStepByValve, "stone", true, true, true},
                      SHintCase{"valve_key_held", SHintCase::InStepByValve, "key", true, true, false},
                      SHintCase{"valve_key_not_taken", SHintCase::InStepByValve, nullptr, false, false, false},
                      SHintCase{"skip_empty_hand", SHintCase::InStepBySkip, nullptr, true, true, true},
                      SHintCase{"skip_key_held", SHintCase::InStepBySkip, "key", true, true, false},
                      SHintCase{"key_used", SHintCase::KeyUsed, nullptr, false, true, false}),
    [](const ::testing::TestParamInfo<SHintCase>& info) { return std::string(info.param.Name); });

// The key leaves the inventory when used, and nothing of the engine is saved: a game
// saved while the forcers stop restarts the engine with the key given back, so that it
// can be solved again.
TEST_F(ForcersTest, AGameSavedAfterTheKeyWasUsedGivesItBackToSolveTheRestartedEngine)
{
    InStep();
    HallObject("key")->AddStateFlags(qe::CSceneObject::StateHidden); // taken from its scene
    Hold("key");
    ASSERT_TRUE(UntilTheGrooveGlows());
    ASSERT_TRUE(Click(kKeyX, kKeyY));
    ASSERT_EQ(m_Puzzle->GetState(), Forcers::StateStopping);
    ASSERT_FALSE(m_Play->GetInventory().Contains(HallObject("key")));

    Forcers& engine = Reload();
    EXPECT_EQ(engine.GetState(), Forcers::StateStarting);
    EXPECT_TRUE(m_Play->GetInventory().Contains(HallObject("key")));
    Frame();
    ASSERT_TRUE(Click(ValveX(1), kValveY));
    Frame(7);
    ASSERT_EQ(engine.GetState(), Forcers::StateInStep);
    TurnTheKey();
}

// A key still lying in its scene was never taken: a continued engine gives none.
TEST_F(ForcersTest, AContinuedEngineGivesNoKeyThatWasNeverTaken)
{
    Engine();
    Frame();
    Reload();
    EXPECT_FALSE(m_Play->GetInventory().Contains(HallObject("key")));
    EXPECT_EQ(m_Play->GetInventory().GetCount(), 0u);
}

// The demo's pistons: a restarted engine, after a Continue in the middle of a move, moves
// as a freshly opened one, frame by frame from its door on, the close-up's clips advanced
// as the game window advances them. A clip not yet played is on no clock either: one that
// ran from the load would stand out of step with a fresh one's, which runs from its door.
TEST_F(ForcersTest, ARestartedEngineMovesAsAFreshlyOpenedOne)
{
    UseDemoData();
    STimes times;
    times.Moving = 2000; // the demo's
    times.KeyAccess = 1000;
    Open("minigame_forces", ForcersObjects("demo_forcer_up", "demo_forcer_down"), Arguments(times),
         Picture("key") + Picture("stone"));
    // A whole up and down move and the next up move begun, a valve turned on the way.
    constexpr int kFrames = 300;
    const auto play = [this] {
        std::vector<std::string> pistons;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (frame == 31)
                Click(ValveX(1), kValveY);
            m_Now += 16;
            kt::core::CTimeSystem::Instance().Update();
            m_Play->Level->UpdateScripts();
            m_Play->Stack.Update();
            m_Play->Host.Update();
            pistons.push_back(Pistons());
        }
        return pistons;
    };
    const std::vector<std::string> fresh = play();
    Frame(40); // into the middle of a move
    Reload();
    const std::vector<std::string> restarted = play();
    for (int frame = 0; frame < kFrames; ++frame)
        ASSERT_EQ(restarted[static_cast<size_t>(frame)], fresh[static_cast<size_t>(frame)]) << "frame " << frame;
}

} // namespace
} // namespace game::test
