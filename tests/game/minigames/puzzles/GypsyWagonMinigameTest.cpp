/*
 * Drives a puzzle of six triangles in a ring, where neighbours share a corner card and a click
 * turns one triangle's three cards on by one slot. The helpers write the scene as markup and the
 * card lists and timings as arguments; Open hands both to the puzzle, and a test then clicks,
 * advances time with Frame and reads back states, slots and card positions. The timings are
 * multiples of 20 ms, so 20 ms frames end exactly on phase boundaries. A shared card is named in
 * two lists, so a layout must change both together.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/GypsyWagonMinigame.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <cmath>
#include <map>

namespace game::test {
namespace {

// The order matters: cards 0 to 5 are the corners two triangles share, in ring order from
// clubs/queen round to jack/clubs, while 6 to 11 belong to one triangle each. Tests compare these
// indices with Index and TargetCard, and the skip test splits the array at 6.
const char* const kCards[12] = {
    "queen_of_clubs",    "queen_of_spades",  "king_of_spades",   "king_of_hearts", "jack_of_hearts", "jack_of_clubs",
    "queen_of_diamonds", "king_of_diamonds", "jack_of_diamonds", "ace_of_hearts",  "ace_of_spades",  "ace_of_clubs",
};
// Ring order: each entry shares a corner with the next, and jack with clubs. The index is also
// what GetTriangle and ClickTriangle take.
const char* const kTriangles[6] = {"clubs", "queen", "spades", "king", "hearts", "jack"};

// Triangle i's corners: (100 + 150 i, 100), (200 + 150 i, 100), (150 + 150 i, 200); card i
// lies at (50 + 70 i, 400).
kt::core::CVector2 CardPlace(int card) { return {50.0f + 70.0f * static_cast<float>(card), 400.0f}; }

// The upright form makes the first edge vertical, from (x, y) to (x, y + 100), which is the case
// where a slope would divide by zero.
std::string Triangle(const std::string& id, int x, int y, bool upright = false)
{
    auto point = [](int px, int py) { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    const std::string corners = upright ? point(x, y) + point(x, y + 100) + point(x + 100, y + 50)
                                        : point(x, y) + point(x + 100, y) + point(x + 50, y + 100);
    return "<area id=\"" + id + "\" guid=\"g" + id + "\">" + corners + "</area>";
}

// Cards start in a row, each at its own X, so a test can tell by X alone whose place a card has
// taken. Only the clubs area can be upright.
std::string WagonObjects(bool upright = false)
{
    std::string cards;
    for (int i = 0; i < 12; ++i)
        cards += PictureAt(kCards[i], static_cast<int>(CardPlace(i).X), static_cast<int>(CardPlace(i).Y));
    std::string areas;
    for (int i = 0; i < 6; ++i)
        areas += Triangle(std::string("area_") + kTriangles[i], 100 + 150 * i, 100, upright && i == 0);
    return Group("cards", cards) + Group("areas", areas);
}

// The solved ring: every shared corner holds the card of the triangles meeting there.
std::map<std::string, std::string> SolvedCards()
{
    return {{"clubs", "ace_of_clubs queen_of_clubs jack_of_clubs"},
            {"queen", "queen_of_clubs queen_of_diamonds queen_of_spades"},
            {"spades", "queen_of_spades ace_of_spades king_of_spades"},
            {"king", "king_of_hearts king_of_spades king_of_diamonds"},
            {"hearts", "jack_of_hearts king_of_hearts ace_of_hearts"},
            {"jack", "jack_of_diamonds jack_of_clubs jack_of_hearts"}};
}

// The demo's layout: the clubs triangle one turn short of the solution.
std::map<std::string, std::string> DemoCards()
{
    // Turning clubs moves slot 0 to 1, 1 to 2 and 2 to 0, so queen, jack, ace becomes ace, queen,
    // jack, the solved order. Clubs' slot 1 is also queen's slot 0 and its slot 2 is jack's slot
    // 1, so those two lists name the displaced cards as well.
    std::map<std::string, std::string> cards = SolvedCards();
    cards["clubs"] = "queen_of_clubs jack_of_clubs ace_of_clubs";
    cards["queen"] = "jack_of_clubs queen_of_diamonds queen_of_spades";
    cards["jack"] = "jack_of_diamonds ace_of_clubs jack_of_hearts";
    return cards;
}

// The map needs an entry for each name in kTriangles, since at() throws on a missing key. One turn
// takes 100 + 200 + 100 = 400 ms.
std::string WagonArguments(const std::map<std::string, std::string>& cards)
{
    std::string arguments = Argument("cards_moving_time", "100") + Argument("cards_rotating_time", "200") +
                            Argument("skip_fading_time", "100") + Argument("after_skip_time", "300") +
                            Argument("skip_casual_time", "1000");
    for (const char* triangle : kTriangles)
        arguments += Argument(std::string(triangle) + "_cards", cards.at(triangle));
    return arguments;
}

class GypsyWagonTest : public PuzzleFixture<CGypsyWagonMinigame> {
protected:
    CGypsyWagonMinigame& Wagon(const std::map<std::string, std::string>& cards = DemoCards(), bool upright = false)
    {
        return Open("minigame_gypsy_wagon", WagonObjects(upright), WagonArguments(cards));
    }
    // At y = 120 a downward triangle is 80 wide around its middle, so the point lies well inside.
    // It misses the upright form, which at x = 150 only starts at y = 125.
    bool ClickTriangle(int i) { return Click(150 + 150 * i, 120); }
    kt::core::CVector2 At(const char* card) { return Object(std::string("cards/") + card)->GetPosition(); }
    // One whole turn: sliding out, swinging and sliding in.
    void RunTurn() { Frame(20, 20); }
};

TEST_F(GypsyWagonTest, TheDemoTurnSolvesOnce)
{
    CGypsyWagonMinigame& wagon = Wagon();
    EXPECT_EQ(wagon.GetHintTarget(nullptr), Object("cards/queen_of_clubs"));
    // Card 5, the jack of clubs, stands in clubs' slot 1, the corner shared with queen, where the
    // solved ring has the queen of clubs.
    EXPECT_EQ(wagon.GetTriangle(0).TargetCard, 5);
    EXPECT_FALSE(ClickTriangle(0)); // the scene sees the click too
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateSlideOut);
    EXPECT_FALSE(ClickTriangle(1)); // nothing while one turns
    Frame(5, 20);
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateSwing);
    Frame(5, 20); // half the swing: 60 degrees on
    // A whole swing is a third of a circle, 2.0943952 radians, and 100 of its 200 ms have passed.
    EXPECT_NEAR(Object("cards/queen_of_clubs")->GetAngle(), 2.0943952f / 2, 1e-4f);
    Frame(5, 20);
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateSlideIn);
    Frame(5, 20);
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateSolved);
    // Each card slid into the next slot: queen of clubs where the jack of clubs was.
    EXPECT_FLOAT_EQ(At("queen_of_clubs").X, CardPlace(5).X);
    EXPECT_FLOAT_EQ(At("jack_of_clubs").X, CardPlace(11).X);
    EXPECT_FLOAT_EQ(At("ace_of_clubs").X, CardPlace(0).X);
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"minigame_mosaic_puzzle"});
    EXPECT_FALSE(ClickTriangle(2));
    ExpectSolvedOnce();
}

TEST_F(GypsyWagonTest, ATurnMovesTheCardsBothNeighboursShare)
{
    CGypsyWagonMinigame& wagon = Wagon(SolvedCards());
    // The layout starts solved, yet the click is still taken and the turn leaves the puzzle
    // unsolved and idle.
    ClickTriangle(1); // queen: queen of clubs to slot 1, queen of diamonds to 2, queen of spades to 0
    RunTurn();
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateIdle);
    const CGypsyWagonMinigame::STriangle& queen = wagon.GetTriangle(1);
    // The list 0, 6, 1 has become 1, 0, 6: the card from the last slot wraps round to the first.
    EXPECT_EQ(queen.Cards[0]->Index, 1);
    EXPECT_EQ(queen.Cards[1]->Index, 0);
    EXPECT_EQ(queen.Cards[2]->Index, 6);
    EXPECT_EQ(queen.TargetCard, 6);
    EXPECT_EQ(queen.PrevSharedCard, 1);
    // Clubs' target corner and spades' shared corner are queen's slots 0 and 2.
    EXPECT_EQ(wagon.GetTriangle(0).TargetCard, 1);
    EXPECT_EQ(wagon.GetTriangle(0).Cards[1]->Index, 1);
    EXPECT_EQ(wagon.GetTriangle(2).PrevSharedCard, 6);
    EXPECT_EQ(wagon.GetTriangle(2).Cards[0]->Index, 6);
    EXPECT_EQ(CompleteCalls(), 0);
    // Two more turns bring it round: solved again.
    for (int i = 0; i < 2; ++i) {
        // The slots go from 1, 0, 6 to 6, 1, 0 and then back to 0, 6, 1, the order they started
        // in.
        ClickTriangle(1);
        RunTurn();
    }
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateSolved);
    ExpectSolvedOnce();
}

TEST_F(GypsyWagonTest, SkipShowsTheSixCornerCardsOnly)
{
    CGypsyWagonMinigame& wagon = Wagon();
    wagon.Skip();
    // 100 ms ends the fade out, with the cards invisible; the next 100 ms fade in only the shared
    // corner cards.
    Frame(5, 20);
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateSkipFadeIn);
    EXPECT_FLOAT_EQ(Object("cards/ace_of_clubs")->GetOpacity(), 0.0f);
    Frame(5, 20);
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateSkipPause);
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(Object(std::string("cards/") + kCards[i])->GetOpacity(), i < 6 ? 1.0f : 0.0f) << kCards[i];
    // The queen of clubs stands where clubs' target card stood at the start.
    EXPECT_FLOAT_EQ(At("queen_of_clubs").X, CardPlace(5).X);
    EXPECT_FALSE(ClickTriangle(3));
    // The pause lasts 300 ms, or 15 frames: after 14 nothing is reported, and the 15th completes
    // the puzzle.
    Frame(14, 20);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(1, 20);
    ExpectSolvedOnce();
}

TEST_F(GypsyWagonTest, AnUprightEdgeGivesFiniteTurningPoints)
{
    CGypsyWagonMinigame& wagon = Wagon(SolvedCards(), true);
    const CGypsyWagonMinigame::STriangle& clubs = wagon.GetTriangle(0);
    for (size_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(std::isfinite(clubs.InnerTurn[s].X) && std::isfinite(clubs.InnerTurn[s].Y));
        EXPECT_TRUE(std::isfinite(clubs.OuterTurn[s].X) && std::isfinite(clubs.OuterTurn[s].Y));
    }
    // Corner 1 (100, 200) dropped onto the upright line through slot 0 (card 11).
    EXPECT_FLOAT_EQ(clubs.OuterTurn[0].X, CardPlace(11).X);
    EXPECT_FLOAT_EQ(clubs.OuterTurn[0].Y, 100.0f);
    // ClickTriangle(0) would land outside the upright shape, so this clicks near its vertical
    // edge, where at x = 120 it spans y 110 to 190.
    Click(120, 150);
    RunTurn();
    for (const char* card : {"queen_of_clubs", "jack_of_clubs", "ace_of_clubs"})
        EXPECT_TRUE(std::isfinite(At(card).X) && std::isfinite(At(card).Y)) << card;
    // The ace of clubs went from slot 0 to slot 1, where the queen of clubs, card 0, had been.
    EXPECT_FLOAT_EQ(At("ace_of_clubs").X, CardPlace(0).X);
}

TEST_F(GypsyWagonTest, ShortCardListsAndThinAreasAreLogged)
{
    // The capture has to exist before Open, because the messages checked below come from opening
    // the puzzle.
    kt::graphics::test::CLogCapture log;
    std::map<std::string, std::string> cards = SolvedCards();
    // Two faults in one list: an unknown name, which leaves slot 1 empty, and a missing third
    // name, which leaves slot 2 empty.
    cards["king"] = "king_of_hearts joker";
    std::string objects = WagonObjects();
    const std::string thin = "<area id=\"area_hearts\" guid=\"garea_hearts\"><point offset=\"700 100\"/>"
                             "<point offset=\"800 100\"/></area>";
    const size_t at = objects.find("<area id=\"area_hearts\"");
    // Cuts from the opening tag through the closing one; 7 is the length of "</area>".
    objects.replace(at, objects.find("</area>", at) + 7 - at, thin);
    CGypsyWagonMinigame& wagon = Open("minigame_gypsy_wagon", objects, WagonArguments(cards));
    EXPECT_TRUE(log.Contains("king_cards names 2 cards for 3 slots"));
    EXPECT_TRUE(log.Contains("area 'area_hearts' has 2 points"));
    EXPECT_EQ(wagon.GetTriangle(3).Cards[2], nullptr);
    EXPECT_EQ(wagon.GetTriangle(3).Cards[1], nullptr); // "joker" names no card
    ClickTriangle(4); // the thin area takes no clicks
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateIdle);
    ClickTriangle(3); // a triangle with empty slots turns what it has
    RunTurn();
    EXPECT_EQ(wagon.GetState(), CGypsyWagonMinigame::StateIdle);
    // The king of hearts, card 3, moved from slot 0 into the slot that was empty.
    EXPECT_EQ(wagon.GetTriangle(3).Cards[1]->Index, 3);
}

TEST_F(GypsyWagonTest, ATurnHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    Wagon(SolvedCards());
    ChargeSkip(1000);
    ClickTriangle(1);
    // 60 ms into the 100 ms slide out, so the turn is still running when the helper tries the
    // skip.
    Frame(3, 20);
    ExpectSkipHeldBackTillTheMoveEnds();
}

} // namespace
} // namespace game::test
