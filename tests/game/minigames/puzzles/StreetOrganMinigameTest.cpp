#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/hud/CursorItem.h"
#include "game/minigames/puzzles/StreetOrganMinigame.h"

#include <iterator>

namespace game::test {
namespace {

// Every click target a 40 x 40 area (the prince at the sword an opaque picture) on a
// row of its own column; the props are pictures, the pairs "_day" and "_night".
struct STarget {
    const char* Name;
    int X, Y;
};
const STarget kTargets[] = {
    {"area_sun", 20, 20},        {"torch_area", 100, 20},   {"fireplace_area", 180, 20}, {"bear_area", 260, 20},
    {"point_1_area", 340, 20},   {"board_area_1", 420, 20}, {"board_area_2", 500, 20},   {"bridge_area", 580, 20},
    {"point_2_area", 660, 20},   {"area_sword", 740, 20},   {"cannon_area", 820, 20},    {"point_4_area", 900, 20},
};
constexpr int kPrinceX = 520;
constexpr int kPrinceY = 400;

std::string StreetOrganObjects()
{
    std::string objects;
    for (const STarget& target : kTargets)
        objects += Polygon(target.Name, target.X, target.Y, 40, 40);
    for (const char* prop : {"bear", "flare", "board_1", "board_2", "bridge_1", "bridge_2", "gate", "cannon", "sword",
                             "witch", "princess", "prince_with_princess", "prince_at_start", "prince_at_bridge",
                             "prince_at_sword_with_sword", "prince_at_tower", "owl"}) {
        objects += Picture(std::string(prop) + "_day") + Picture(std::string(prop) + "_night");
    }
    objects += SolidPicture("prince_at_sword_day", kPrinceX, kPrinceY, 40, 40) +
               SolidPicture("prince_at_sword_night", kPrinceX, kPrinceY, 40, 40);
    for (const char* single : {"torch", "alight_torch", "alight_torch_cursor", "sword_cursor", "point_1", "point_2",
                               "point_4", "day", "night"})
        objects += Picture(single);
    return objects;
}

// What the data hides at the start: the night pictures and the props of later steps.
const char* const kHiddenAtStart[] = {"alight_torch", "point_1", "point_1_area", "point_2", "point_2_area",
                                      "point_4", "point_4_area", "board_1_day", "board_area_1", "board_2_day",
                                      "board_area_2", "bridge_1_day", "bridge_2_day", "prince_at_bridge_day",
                                      "prince_at_sword_day", "prince_at_sword_with_sword_day",
                                      "prince_at_tower_day", "prince_with_princess_day", "night"};

struct SMove {
    const char* Target;
    int Rule;
    const char* HeldAfter;
    int SaidAfter;
    int Frames = 1; // of 16 ms: 19 a 300 ms fade
};
// The story solved by day and by night, a move a line.
const SMove kStory[] = {
    {"torch_area", 2, "torch", 0},
    {"fireplace_area", 3, "", 0},
    {"fireplace_area", 4, "alight_torch_cursor", 0},
    {"bear_area", 5, "", 0, 19},
    {"point_1_area", 7, "", 256, 38},
    {"board_area_1", 8, "board_1_day", 256},
    {"bridge_area", 10, "", 256},
    {"board_area_2", 9, "board_2_day", 256},
    {"bridge_area", 10, "", 256},
    {"point_1_area", 12, "prince_at_bridge_day", 256},
    {"point_2_area", 13, "", 257},
    {"area_sun", 1, "", 259},
    {"area_sword", 15, "sword_cursor", 259},
    {"prince_at_sword", 16, "", 258},
    {"cannon_area", 18, "", 258},
    {"point_2_area", 20, "prince_at_sword_with_sword_night", 258},
    {"point_4_area", 21, "", 258, 56},
};

class StreetOrganTest : public PuzzleFixture<CStreetOrganMinigame> {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        UseDemoData();
    }
    // The story as its data starts it, so that the puzzle reads its pictures at Init.
    CStreetOrganMinigame& Organ(const std::string& arguments = "")
    {
        std::vector<std::string> openings;
        for (const char* name : kHiddenAtStart) {
            openings.push_back("<image id=\"" + std::string(name) + "\"");
            openings.push_back("<area id=\"" + std::string(name) + "\"");
        }
        std::string objects = HiddenByData(StreetOrganObjects(), openings);
        const std::string night = "_night\" guid";
        for (size_t at = objects.find(night); at != std::string::npos; at = objects.find(night, at + 1))
            objects.insert(at + night.size() - 5, " object_flags=\"2\"");
        // Guids keep ten characters: the long names would share theirs, which a save
        // cannot tell apart.
        int next = 0;
        for (size_t at = objects.find("guid=\""); at != std::string::npos; at = objects.find("guid=\"", at + 1)) {
            const size_t value = at + 6;
            objects.replace(value, objects.find('"', value) - value, "o" + std::to_string(++next));
        }
        CStreetOrganMinigame& organ = Open("minigame_street_organ", objects, arguments);
        LoadSolidPictures();
        return organ;
    }
    bool ClickOn(const char* name)
    {
        for (const STarget& target : kTargets) {
            if (std::string(target.Name) == name)
                return Click(target.X + 20, target.Y + 20);
        }
        return Click(kPrinceX, kPrinceY);
    }
    // The story's moves from first up to before last, each checked as it is made.
    void PlayStory(size_t first, size_t last)
    {
        for (size_t i = first; i < last; ++i) {
            const SMove& move = kStory[i];
            SCOPED_TRACE(move.Target);
            EXPECT_TRUE(ClickOn(move.Target));
            EXPECT_EQ(m_Puzzle->GetLastRule(), move.Rule);
            EXPECT_EQ(Held(), move.HeldAfter);
            // A reloaded puzzle has said nothing yet.
            if (first == 0 || m_Puzzle->GetLastSaid() != 0) {
                EXPECT_EQ(m_Puzzle->GetLastSaid(), move.SaidAfter);
            }
            Frame(move.Frames);
            if (move.Rule != 21) {
                EXPECT_FALSE(m_Puzzle->IsBusy());
            }
        }
    }
    std::string Held() const
    {
        const qe::CSceneObject* held = m_Play->GetCursorItem().GetObject();
        return held ? held->GetName().GetText() : "";
    }
};

TEST_F(StreetOrganTest, TheStorySolvedByDayAndNightCompletesOnce)
{
    CStreetOrganMinigame& organ = Organ();
    EXPECT_EQ(organ.GetHintTarget(nullptr), Object("owl_day"));
    PlayStory(0, std::size(kStory));
    EXPECT_FALSE(organ.IsDay());
    EXPECT_TRUE(Hidden("bear_day"));
    EXPECT_TRUE(Hidden("gate_night"));
    EXPECT_TRUE(Hidden("owl_night"));
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"bear_roar", "owl", "sword", "cannon2", "witch_hit"}));
    // The three fades of the end run 900 ms; Complete comes after them.
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    EXPECT_EQ(CompleteCalls(), 1);
    EXPECT_FALSE(Hidden("prince_with_princess_night"));
    EXPECT_EQ(m_Puzzle->GetCloseButtonFrame(), 0);
    ExpectSolvedOnce();
}

// Only the pictures are saved, and they carry the story: a game continued at any point
// shows the time of day it was saved in, opens only the steps still ahead, puts back what
// was carried, and the rest of the story still solves it.
TEST_F(StreetOrganTest, AContinuedStoryGoesOnFromItsPictures)
{
    struct SCut {
        size_t Played;   // moves made before the save
        size_t ResumeAt; // the move the player makes first after it
        bool Day;
    };
    const SCut cuts[] = {
        {1, 0, true},   // the torch carried: its steps start over
        {3, 0, true},   // the burning torch carried
        {4, 4, true},   // the bear chased off
        {5, 5, true},   // the prince at the bridge
        {6, 5, true},   // a board carried
        {7, 7, true},   // one board laid
        {10, 9, true},  // the prince carried over the bridge
        {11, 11, true}, // the prince at the sword by day
        {12, 12, false}, // by night, the owl gone
        {13, 12, false}, // the sword carried
        {15, 15, false}, // the gate down
        {16, 15, false}, // the armed prince carried
    };
    for (const SCut& cut : cuts) {
        SCOPED_TRACE(cut.Played);
        Organ();
        PlayStory(0, cut.Played);
        CStreetOrganMinigame& organ = Reload();
        LoadSolidPictures();
        EXPECT_EQ(organ.IsDay(), cut.Day);
        EXPECT_EQ(Hidden("day"), !cut.Day);
        EXPECT_EQ(Hidden("night"), cut.Day);
        EXPECT_EQ(Held(), "");
        EXPECT_TRUE(Hidden("point_2"));
        EXPECT_TRUE(Hidden("point_4"));
        EXPECT_EQ(Hidden("bear_area"), cut.Played > 3);
        PlayStory(cut.ResumeAt, std::size(kStory));
        Frame();
        EXPECT_FALSE(Hidden("prince_with_princess_night"));
        ExpectSolvedOnce();
        CompleteCalls() = 0;
    }
}

// A game saved during the ending's fades ends when it is continued.
TEST_F(StreetOrganTest, AStorySavedDuringItsEndingCompletesWhenContinued)
{
    Organ();
    PlayStory(0, std::size(kStory) - 1);
    ClickOn("point_4_area");
    Frame(10);
    CStreetOrganMinigame& organ = Reload();
    EXPECT_FALSE(Hidden("prince_with_princess_night"));
    EXPECT_TRUE(Hidden("prince_at_tower_night"));
    EXPECT_TRUE(Hidden("princess_night"));
    EXPECT_EQ(organ.GetCloseButtonFrame(), 0);
    Frame();
    ExpectSolvedOnce();
}

TEST_F(StreetOrganTest, ClicksDuringAFadeAreNotTakenAndMovesAlwaysAre)
{
    CStreetOrganMinigame& organ = Organ();
    for (const char* target : {"torch_area", "fireplace_area", "fireplace_area", "bear_area"})
        ClickOn(target);
    EXPECT_TRUE(organ.IsBusy()); // the bear fades out
    EXPECT_FALSE(ClickOn("point_1_area"));
    EXPECT_TRUE(Move(900, 700));
    Frame(19);
    EXPECT_TRUE(ClickOn("point_1_area"));
    EXPECT_EQ(organ.GetLastRule(), 7);
}

TEST_F(StreetOrganTest, TheSunSwapsEveryPropsPictureAndKeepsItsVisibility)
{
    CStreetOrganMinigame& organ = Organ();
    ClickOn("area_sun");
    EXPECT_FALSE(organ.IsDay());
    for (const char* prop : {"bear", "owl", "witch", "prince_at_start", "gate"}) {
        EXPECT_TRUE(Hidden(std::string(prop) + "_day")) << prop;
        EXPECT_FALSE(Hidden(std::string(prop) + "_night")) << prop;
    }
    EXPECT_TRUE(Hidden("board_1_night")); // hidden by day, hidden by night
    EXPECT_FALSE(Hidden("night"));
    EXPECT_TRUE(Hidden("day"));
    ClickOn("area_sun");
    EXPECT_TRUE(organ.IsDay());
    EXPECT_FALSE(Hidden("bear_day"));
    EXPECT_TRUE(Hidden("bear_night"));
}

TEST_F(StreetOrganTest, ACarryIsPutBackByAnyOtherClick)
{
    CStreetOrganMinigame& organ = Organ();
    ClickOn("torch_area");
    EXPECT_EQ(Held(), "torch");
    EXPECT_TRUE(Hidden("flare_day"));
    EXPECT_TRUE(Hidden("torch_area"));
    ClickOn("area_sun"); // carrying: the sun does not turn, the carry ends
    EXPECT_EQ(organ.GetLastRule(), 22);
    EXPECT_TRUE(organ.IsDay());
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(Hidden("flare_day"));
    EXPECT_FALSE(Hidden("torch_area"));
    // With nothing carried and the bear there, a click elsewhere gives the hint.
    Click(700, 700);
    EXPECT_EQ(organ.GetLastRule(), 6);
    EXPECT_EQ(organ.GetLastSaid(), 255);
}

TEST_F(StreetOrganTest, CarryingThePrinceByNightSendsTheOwlAway)
{
    CStreetOrganMinigame& organ = Organ();
    for (const char* target : {"torch_area", "fireplace_area", "fireplace_area", "bear_area"})
        ClickOn(target);
    Frame(19);
    ClickOn("point_1_area");
    Frame(38);
    for (const char* target : {"board_area_1", "bridge_area", "board_area_2", "bridge_area"})
        ClickOn(target);
    ClickOn("area_sun"); // night before the carry
    ClickOn("point_1_area");
    EXPECT_FALSE(Hidden("point_2"));
    ClickOn("point_2_area");
    EXPECT_EQ(organ.GetLastRule(), 13);
    EXPECT_TRUE(Hidden("owl_night"));
    EXPECT_EQ(organ.GetLastSaid(), 259);
    EXPECT_TRUE(Hidden("point_2"));
}

// The story keeps the inventory strip down, but while the HUD shows the puzzle's task the
// strip is the task's panel: it stays up with the task, also while a hero line is said.
TEST_F(StreetOrganTest, TheTaskPanelStaysUpWhileTheStoryKeepsTheStripDown)
{
    CStreetOrganMinigame& organ = Organ();
    CInventory& strip = m_Play->GetInventory();
    ASSERT_EQ(m_Play->Hud.GetMode(), CMinigame::kHudMode);
    ClickOn("bear_area");
    EXPECT_TRUE(m_Play->Hud.GetReplicaWindow().IsShown());
    Frame(40);
    EXPECT_TRUE(strip.GetShowState() == CInventory::Shown || strip.GetShowState() == CInventory::Showing);

    // Given back, the HUD's strip goes down with the story.
    organ.ReleaseHud();
    Frame();
    EXPECT_TRUE(strip.GetShowState() == CInventory::Hiding || strip.GetShowState() == CInventory::Hidden);
}

TEST_F(StreetOrganTest, SkipPutsTheCarryBackAndCompletesOnce)
{
    CStreetOrganMinigame& organ = Organ();
    ClickOn("torch_area");
    organ.Skip();
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(Hidden("flare_day"));
    EXPECT_EQ(CompleteCalls(), 1);
    organ.Skip();
    ExpectSolvedOnce();
}

TEST_F(StreetOrganTest, SkipWithACarryPutsItBackAndTakesNoInput)
{
    Organ(Argument("skip_casual_time", "1000"));
    ClickOn("torch_area"); // under the skip button: carried before it is ready
    ChargeSkip(1000);
    ExpectSkipTakesNoInput();
    EXPECT_EQ(Held(), "");
}

TEST_F(StreetOrganTest, SkipWhileTheBearFadesOutEndsTheFade)
{
    Organ(Argument("skip_casual_time", "1000"));
    for (const char* target : {"torch_area", "fireplace_area", "fireplace_area"})
        ClickOn(target);
    ChargeSkip(1000);
    ClickOn("bear_area");
    Frame(5);
    ExpectSkipTakesNoInput();
    EXPECT_TRUE(Hidden("bear_day"));
}

} // namespace
} // namespace game::test
