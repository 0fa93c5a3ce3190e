/*
 * Plays the switchboard puzzle through clicks at fixed points and checks where the three levers,
 * their glows, the tracks and the lamps end up. The helpers build a three by three board as object
 * text and argument text, and each fixture test opens it through Board. Time runs in frames of 16
 * ms, so 13 frames (208 ms) pass the 200 ms light fade and 19 frames (304 ms) pass the 300 ms
 * move. Clicks and arguments count slots from 1, while the board's own getters count from 0. The
 * blocking rule is also tested by itself, with no board open.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/SwitchboardMinigame.h"

namespace game::test {
namespace {

// Slot k (1-9) in row (k - 1) / 3 and column (k - 1) % 3: its area at
// (100 + 150 column, 100 + 150 row), 60 x 60, its position the area's centre.
int SlotX(int k)
{
    // Slot 6 gives column 2 and row 1, so its centre is (430, 280).
    return 130 + 150 * ((k - 1) % 3);
}
int SlotY(int k)
{
    return 130 + 150 * ((k - 1) / 3);
}

std::string SwitchboardObjects()
{
    std::string areas, tracks;
    for (int k = 1; k <= 9; ++k)
        areas += Polygon(std::to_string(k), SlotX(k) - 30, SlotY(k) - 30, 60, 60);
    // The demo's tracks, some named the other way round.
    for (const char* track : {"36", "65", "58", "14", "45", "69", "25", "47"})
        tracks += Picture(std::string("glow_track_") + track);
    std::string levers, lamps;
    for (const std::string colour : {"red", "blue", "green"}) {
        levers += Picture(colour) + Picture(colour + "_light");
        // A lamp shares its id with the lever of its colour, so the tag is written out here with a
        // guid of its own, and tests tell the two apart by group path.
        lamps += "<image id=\"" + colour + "\" guid=\"lamp_" + colour + "\" image_id=\"none\" size=\"8 8\"/>";
    }
    return Group("areas", areas) + Group("glow", tracks) + Group("leverage", levers) + Group("lamps_light", lamps);
}

// Null picks the demo's links; a caller's array must hold nine strings, entry k - 1 for slot k.
std::string SwitchboardArguments(const char* const available[9] = nullptr)
{
    // The links run down the three columns and along the middle row only. That makes eight links,
    // one for each of the eight tracks in SwitchboardObjects, so a new link here has no glow until
    // a picture is added there.
    static const char* const kDemoAvailable[9] = {"4", "5", "6", "1 5 7", "2 4 6 8", "3 5 9", "4", "5", "6"};
    if (!available)
        available = kDemoAvailable;
    std::string arguments;
    // The nine positions must stay together and in order, because the puzzle finds slot_1_pos and
    // expects the other eight straight after it.
    for (int k = 1; k <= 9; ++k)
        arguments += Argument("slot_" + std::to_string(k) + "_pos", std::to_string(SlotX(k)) + " " + std::to_string(SlotY(k)));
    for (int k = 1; k <= 9; ++k)
        arguments += Argument("slot_" + std::to_string(k) + "_available", available[k - 1]);
    return arguments + Argument("moving_time", "300") + Argument("light_fading_time", "200") +
           Argument("skip_fading_time", "400") + Argument("after_skip_time", "100");
}

class SwitchboardTest : public PuzzleFixture<CSwitchboardMinigame> {
protected:
    CSwitchboardMinigame& Board(const std::string& arguments = SwitchboardArguments())
    {
        return Open("minigame_switchboard", SwitchboardObjects(), arguments);
    }
    // Clicking a slot is expected to return false even when it selects or moves a lever, so the
    // tests read the outcome from the board instead.
    void ClickSlot(int k) { EXPECT_FALSE(Click(SlotX(k), SlotY(k))); }
};

// A move is blocked only by a lever on the slot between its two ends, in either direction: 4 for 1
// to 7, 5 for 4 to 6. A lever elsewhere does not matter, as with 5 held while 1 goes to 4, or 4
// and 6 held while 8 goes to 2.
TEST(SwitchboardBlockingTest, TheMiddleRowBlocksMovesAcrossIt)
{
    struct SCase {
        int From, To;
        std::vector<int> Held; // slots holding a lever besides the one moving
        bool Blocked;
    };
    const SCase cases[] = {
        {1, 7, {4}, true},  {1, 7, {}, false},   {4, 7, {}, false},   {4, 6, {5}, true},
        {6, 4, {5}, true},  {4, 6, {}, false},   {5, 6, {}, false},   {1, 4, {5}, false},
        {2, 8, {5}, true},  {5, 8, {2}, false},  {3, 9, {6}, true},   {6, 9, {3}, false},
        {9, 3, {6}, true},  {8, 2, {4, 6}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " -> " + std::to_string(c.To));
        std::array<bool, 9> holds{};
        // The moving lever still counts as standing on its own slot, as it does in play, and must
        // not block itself.
        holds[static_cast<size_t>(c.From - 1)] = true;
        for (int slot : c.Held)
            holds[static_cast<size_t>(slot - 1)] = true;
        EXPECT_EQ(IsSwitchboardMoveBlocked(c.From, c.To, holds), c.Blocked);
    }
}

TEST_F(SwitchboardTest, TheDemoMovesLightTheThreeLampsOnce)
{
    struct SMove {
        int Slot;
        int Frames;          // of 16 ms after the click
        const char* Colours; // the colour in each slot afterwards: r, b, g or .
    };
    // Green goes 3, 6, 5, 8, then red goes 1, 4, 5, 6, 9, then blue starts from 2. Selecting takes
    // 13 frames and a step 19; a step onto the lever's own lamp slot takes 32, as the lamp's 13
    // frames of fading follow the move. Shorter waits would fail the idle check after each row.
    const SMove moves[] = {
        {3, 13, "rbg......"}, {6, 19, "rb...g..."}, {5, 19, "rb..g...."}, {8, 32, "rb.....g."},
        {1, 13, "rb.....g."}, {4, 19, ".b.r...g."}, {5, 19, ".b..r..g."}, {6, 19, ".b...r.g."},
        {9, 32, ".b.....gr"}, {2, 13, ".b.....gr"}, {5, 19, "....b..gr"}, {4, 19, "...b...gr"},
    };
    CSwitchboardMinigame& board = Board();
    EXPECT_EQ(board.GetHintTarget(nullptr), Object("leverage/red"));
    EXPECT_TRUE(Hidden("leverage/red_light"));
    for (const SMove& move : moves) {
        SCOPED_TRACE(move.Slot);
        ClickSlot(move.Slot);
        Frame(move.Frames);
        std::string colours;
        // Index 0 is the dot for an empty slot, so colour 0 (red) reads character 1, blue
        // character 2 and green character 3.
        for (int i = 0; i < 9; ++i)
            colours += ".rbg"[board.ColourIn(i) == CSwitchboardMinigame::kNoColour ? 0 : board.ColourIn(i) + 1];
        EXPECT_EQ(colours, move.Colours);
        EXPECT_EQ(board.GetPhase(), CSwitchboardMinigame::PhaseIdle);
    }
    // Index 7 is slot 8, where green's lamp is.
    EXPECT_TRUE(board.GetSlot(7).Done);
    EXPECT_FLOAT_EQ(Object("lamps_light/green")->GetOpacity(), 1.0f);
    // The lever lands exactly on its slot although the last frame passed the moving time.
    EXPECT_FLOAT_EQ(Object("leverage/green")->GetPosition().X, static_cast<float>(SlotX(8)));
    EXPECT_FLOAT_EQ(board.GetSlot(7).Position.Y, static_cast<float>(SlotY(8)));
    ClickSlot(7); // blue to its lamp
    // The move is over after 19 frames, but the puzzle completes only when the last lamp has faded
    // in, 13 frames later.
    Frame(19);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(13);
    EXPECT_EQ(CompleteCalls(), 1);
    EXPECT_EQ(board.GetPhase(), CSwitchboardMinigame::PhaseDone);
    ExpectSolvedOnce();
}

TEST_F(SwitchboardTest, SelectionMovesAndTracksFollowTheClicks)
{
    CSwitchboardMinigame& board = Board();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    EXPECT_FALSE(Move(SlotX(4), SlotY(4))); // empty, nothing selected
    ClickSlot(1);
    EXPECT_EQ(board.GetSelected(), 0);
    EXPECT_FALSE(Hidden("leverage/red_light"));
    Frame(13);
    ClickSlot(1); // the selected lever again: nothing
    EXPECT_EQ(board.GetPhase(), CSwitchboardMinigame::PhaseIdle);
    ClickSlot(2); // another lever: the glows cross-fade
    // 80 of 200 ms: the old glow is down to 0.6 while the new one is up to 0.4. The 8 frames that
    // follow bring the fade to 208 ms and hide the old glow.
    Frame(5);
    EXPECT_NEAR(Object("leverage/red_light")->GetOpacity(), 0.6f, 1e-5);
    EXPECT_NEAR(Object("leverage/blue_light")->GetOpacity(), 0.4f, 1e-5);
    Frame(8);
    EXPECT_TRUE(Hidden("leverage/red_light"));
    EXPECT_TRUE(Move(SlotX(5), SlotY(5)));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorHand);
    ClickSlot(5); // 2 -> 5 uses "glow_track_25"
    EXPECT_EQ(board.GetPhase(), CSwitchboardMinigame::PhaseMoving);
    EXPECT_FALSE(Hidden("glow/glow_track_25"));
    EXPECT_EQ(m_Play->Sounds.back(), "minigame_switchboard_click");
    Frame(3); // 48 of the first 100 ms: the track fades in
    EXPECT_NEAR(Object("glow/glow_track_25")->GetOpacity(), 0.48f, 1e-5);
    // The lever slides evenly over the whole 300 ms, so after 48 ms it is 24 of the 150 units
    // down.
    EXPECT_NEAR(Object("leverage/blue")->GetPosition().Y, SlotY(2) + 150.0f * 48.0f / 300.0f, 1e-3);
    Frame(16);
    EXPECT_TRUE(Hidden("glow/glow_track_25"));
    // 5 -> 4 has only "glow_track_45": the track named the other way round.
    ClickSlot(4);
    EXPECT_FALSE(Hidden("glow/glow_track_45"));
}

TEST_F(SwitchboardTest, ABlockedMoveStillShowsTheHandButDoesNothing)
{
    // The demo's links with one change: slot 1 also reaches 7 directly, which jumps over slot 4.
    // No track picture joins 1 and 7, and the move must work without one.
    static const char* const available[9] = {"4 7", "5", "6", "1 5 7", "2 4 6 8", "3 5 9", "4", "5", "6"};
    CSwitchboardMinigame& board = Board(SwitchboardArguments(available));
    const struct {
        int Slot;
        int Frames;
    } blueTo4[] = {{2, 13}, {5, 19}, {4, 19}, {1, 13}};
    for (const auto& move : blueTo4) {
        ClickSlot(move.Slot);
        Frame(move.Frames);
    }
    // These two asserts guard the setup: unless blue stands on 4 and red is selected, the click on
    // 7 would prove nothing about blocking.
    ASSERT_EQ(board.ColourIn(3), 1);
    ASSERT_EQ(board.GetSelected(), 0); // red
    EXPECT_TRUE(Move(SlotX(7), SlotY(7))); // reachable, so the hand, though blue in 4 blocks it
    ClickSlot(7);
    EXPECT_EQ(board.GetPhase(), CSwitchboardMinigame::PhaseIdle);
    EXPECT_EQ(board.ColourIn(0), 0);
    // Blue back to 5: now red passes.
    const struct {
        int Slot;
        int Frames;
    } clear[] = {{4, 13}, {5, 19}, {1, 13}, {7, 19}};
    for (const auto& move : clear) {
        ClickSlot(move.Slot);
        Frame(move.Frames);
    }
    EXPECT_EQ(board.ColourIn(6), 0);
    EXPECT_FALSE(board.GetSlot(6).Done); // the blue lamp's slot: red stays selected
    EXPECT_EQ(board.GetSelected(), 6);
}

TEST_F(SwitchboardTest, SkipFadesTheLeversOntoTheirLampsAndCompletesOnce)
{
    CSwitchboardMinigame& board = Board();
    ClickSlot(1);
    Frame(13);
    ClickSlot(4);
    Frame(3); // skipped in the middle of a move
    board.Skip();
    // 25 frames are exactly the 400 ms of skip_fading_time, so the phase changes on the last of
    // them.
    DrawnFrames(25); // 400 ms, drawn through the top view while the levers fade in
    EXPECT_EQ(board.GetPhase(), CSwitchboardMinigame::PhaseAfterSkip);
    EXPECT_FLOAT_EQ(Object("leverage/red")->GetPosition().X, static_cast<float>(SlotX(9)));
    EXPECT_FLOAT_EQ(Object("leverage/blue")->GetPosition().Y, static_cast<float>(SlotY(7)));
    EXPECT_FLOAT_EQ(Object("lamps_light/blue")->GetOpacity(), 1.0f);
    EXPECT_FALSE(Hidden("leverage/green_light"));
    // 96 ms of the 100 ms wait after the skip; the next frame makes 112 and completes.
    Frame(6);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    EXPECT_EQ(CompleteCalls(), 1);
    board.Skip(); // done: nothing more
    ExpectSolvedOnce();
}

TEST_F(SwitchboardTest, SlotParametersPastTheCountAreNotRead)
{
    static const char* const available[9] = {"4 0 12", "5", "6", "1 5 7", "2 4 6 8", "3 5 9", "4", "5", "6"};
    std::string arguments;
    for (int k = 1; k <= 9; ++k)
        arguments += Argument("slot_" + std::to_string(k) + "_available", available[k - 1]);
    // Numbers that are no slot are faults the quest tool refuses (the same reading): opened
    // only with a skip.
    ExpectKeptClosed("minigame_switchboard", SwitchboardObjects(), arguments,
                     "bad value '0' for parameter 'slot_1_available' (\"4 0 12\"), where it reads a whole number 1 to 9");
    kt::graphics::test::CLogCapture log;
    // The skip times go in front and the two positions at the very end, so that just one parameter
    // follows slot_1_pos, as the expected message says.
    CSwitchboardMinigame& board =
        Board(Argument("skip_casual_time", "1000") + Argument("skip_expert_time", "1000") + arguments +
              Argument("slot_1_pos", "10 20") + Argument("slot_2_pos", "30"));
    EXPECT_TRUE(log.Contains("bad value '12' for parameter 'slot_1_available'"));
    EXPECT_TRUE(log.Contains("bad value '0' for parameter 'slot_1_available'"));
    // The good number 4 survives as index 3, and the two bad ones beside it are dropped.
    EXPECT_EQ(board.GetSlot(0).Reachable, std::vector<int>{3});
    EXPECT_TRUE(log.Contains("'slot_1_pos' needs 8 more parameters after it, 1 are left"));
    EXPECT_TRUE(log.Contains("'slot_2_pos' is no position"));
    EXPECT_FLOAT_EQ(board.GetSlot(0).Position.Y, 20.0f);
}

TEST_F(SwitchboardTest, AMoveHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    Board(SwitchboardArguments() + Argument("skip_casual_time", "1000"));
    ChargeSkip(1000);
    ClickSlot(1);
    Frame(13);
    ClickSlot(4);
    // 48 of the 300 ms, so the lever is still sliding when the skip is tried.
    Frame(3);
    ExpectSkipHeldBackTillTheMoveEnds();
}

// A game saved while a lever slides restarts idle, with every track hidden as the data
// starts it.
TEST_F(SwitchboardTest, AGameSavedDuringAMoveRestartsWithNoTrackLit)
{
    Open("minigame_switchboard", HiddenByData(SwitchboardObjects(), {"<image id=\"glow_track_"}),
         SwitchboardArguments());
    ClickSlot(3);
    Frame(13);
    ClickSlot(6); // 3 -> 6 uses "glow_track_36"
    // 128 ms is past the track's 100 ms fade-in and well short of the move's end. The asserts
    // below make sure the save really catches a lit track.
    Frame(8);
    ASSERT_EQ(m_Puzzle->GetPhase(), CSwitchboardMinigame::PhaseMoving);
    ASSERT_FALSE(Hidden("glow/glow_track_36"));

    CSwitchboardMinigame& board = Reload();
    EXPECT_EQ(board.GetPhase(), CSwitchboardMinigame::PhaseIdle);
    for (const char* track : {"36", "65", "58", "14", "45", "69", "25", "47"})
        EXPECT_TRUE(Hidden(std::string("glow/glow_track_") + track)) << track;
}

} // namespace
} // namespace game::test
