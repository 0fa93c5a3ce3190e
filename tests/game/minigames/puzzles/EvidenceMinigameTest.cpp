#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/EvidenceMinigame.h"
#include "qe/objects/ImageObject.h"

namespace game::test {
namespace {

// Item k (1-15) in rows of five, 60 px apart: its spot (an area of 40 x 40) on the left
// from (100, 100), its piece (an opaque picture of 40 x 40) on the right from (600, 100).
int Column(int k)
{
    return 60 * ((k - 1) % 5);
}
int Row(int k)
{
    return 100 + 60 * ((k - 1) / 5);
}
int SpotX(int k)
{
    return 100 + Column(k);
}
int PieceX(int k)
{
    return 600 + Column(k);
}

std::string Image(const std::string& id, const std::string& guid, bool hidden)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " image_id=\"none\" offset=\"0 0\" size=\"8 8\"/>";
}

std::string EvidenceObjects()
{
    std::string spotCloseUps, pieceCloseUps, pieces, spots, glows;
    for (int k = 1; k <= 15; ++k) {
        const std::string n = std::to_string(k);
        // The data's own flags are the opposite of the start the puzzle makes.
        spotCloseUps += Image(n, "gSc" + n, false);
        pieceCloseUps += Image(n, "gPc" + n, false);
        glows += Image(n, "gGl" + n, false);
        std::string piece = SolidPicture(n, PieceX(k), Row(k), 40, 40, "gPi" + n);
        piece.insert(piece.find(" image_id"), " object_flags=\"2\"");
        pieces += piece;
        std::string spot = Polygon(n, SpotX(k) - 20, Row(k) - 20, 40, 40);
        spot.replace(spot.find("guid=\"g"), 7, "guid=\"gSp");
        spots += spot;
    }
    return Group("loupe_original", spotCloseUps) + Group("loupe_evidence", pieceCloseUps) + Group("evidence", pieces) +
           Group("areas_original", spots) + Group("glows", glows) + PictureAt("loupe", 900, 600);
}

class EvidenceTest : public PuzzleFixture<CEvidenceMinigame> {
protected:
    CEvidenceMinigame& Evidence(int fadingTime = 200)
    {
        UseDemoData(); // the pieces are hit by their opaque pictures
        CEvidenceMinigame& evidence =
            Open("minigame_evidence", EvidenceObjects(), Argument("fading_time", std::to_string(fadingTime)));
        LoadSolidPictures();
        return evidence;
    }
    bool Spot(int k) { return Click(SpotX(k), Row(k)); }
    bool Piece(int k) { return Click(PieceX(k), Row(k)); }
    float Opacity(const std::string& path)
    {
        auto* image = dynamic_cast<qe::CImageObject*>(Object(path));
        EXPECT_NE(image, nullptr) << path;
        return image ? image->GetOpacity() : -1.0f;
    }
    kt::core::CVector2 Position(const std::string& path) { return Object(path)->GetPosition(); }
    // A fade of 200 ms run out.
    void Faded() { Frame(13); }
    void Match(int k)
    {
        ASSERT_TRUE(Spot(k));
        Faded();
        ASSERT_TRUE(Piece(k));
        Faded();
        Faded();
    }
};

TEST_F(EvidenceTest, AMatchMovesTheLoupeAtHalfTimeAndFadesThePieceAway)
{
    CEvidenceMinigame& evidence = Evidence();
    EXPECT_EQ(evidence.GetHintTarget("any"), Object("loupe"));
    EXPECT_TRUE(Hidden("loupe_original/1"));
    EXPECT_TRUE(Hidden("glows/1"));
    EXPECT_FALSE(Hidden("evidence/1"));
    EXPECT_FALSE(Piece(1)); // no spot chosen yet
    ASSERT_TRUE(Spot(1));
    EXPECT_EQ(evidence.GetState(), CEvidenceMinigame::StateToSpot);
    EXPECT_FALSE(Hidden("glows/1"));
    EXPECT_FALSE(Hidden("loupe_original/1"));
    Frame(1, 50); // a quarter: the loupe fades out where it was, the glow comes up
    EXPECT_FLOAT_EQ(Opacity("glows/1"), 0.5f);
    EXPECT_FLOAT_EQ(Opacity("loupe"), 0.5f);
    EXPECT_EQ(Position("loupe").X, 900.0f);
    Frame(1, 100); // three quarters: over the spot, fading in with its close-up
    EXPECT_FLOAT_EQ(Opacity("loupe"), 0.5f);
    EXPECT_FLOAT_EQ(Opacity("loupe_original/1"), 0.5f);
    EXPECT_FLOAT_EQ(Opacity("glows/1"), 1.0f); // lit whole once past half way, whatever frame stepped over it
    EXPECT_EQ(Position("loupe").X, static_cast<float>(SpotX(1)));
    EXPECT_EQ(Position("loupe").Y, static_cast<float>(Row(1)));
    EXPECT_EQ(Position("loupe_original/1").X, static_cast<float>(SpotX(1)));
    Frame(1, 50);
    EXPECT_EQ(evidence.GetState(), CEvidenceMinigame::StateWaitPiece);
    EXPECT_FLOAT_EQ(Opacity("loupe"), 1.0f);

    ASSERT_TRUE(Piece(1));
    EXPECT_FALSE(Hidden("loupe_evidence/1"));
    Frame(1, 50);
    EXPECT_FLOAT_EQ(Opacity("loupe_original/1"), 0.5f);
    Frame(1, 150);
    EXPECT_EQ(Position("loupe").X, static_cast<float>(PieceX(1)));
    EXPECT_TRUE(Hidden("loupe_original/1"));
    EXPECT_TRUE(evidence.GetItem(0).Found);
    EXPECT_EQ(evidence.GetState(), CEvidenceMinigame::StateMatched);
    Frame(1, 50);
    EXPECT_FLOAT_EQ(Opacity("evidence/1"), 0.75f);
    EXPECT_FLOAT_EQ(Opacity("loupe_evidence/1"), 0.75f);
    Frame(1, 150);
    EXPECT_TRUE(Hidden("evidence/1"));
    EXPECT_TRUE(Hidden("loupe_evidence/1"));
    EXPECT_FALSE(Hidden("glows/1")); // the spot keeps its glow
    EXPECT_EQ(evidence.GetState(), CEvidenceMinigame::StateWaitSpot);
    // A matched spot is chosen no more, and its piece is gone.
    EXPECT_FALSE(Spot(1));
    EXPECT_FALSE(Move(SpotX(1), Row(1)));
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(EvidenceTest, AWrongPieceKeepsTheSpotAndFadesOutWhenTheNextIsClicked)
{
    CEvidenceMinigame& evidence = Evidence();
    ASSERT_TRUE(Spot(3));
    Faded();
    ASSERT_TRUE(Piece(7));
    EXPECT_FALSE(Piece(8)); // during the fade
    Faded();
    EXPECT_EQ(evidence.GetState(), CEvidenceMinigame::StateWaitPiece);
    EXPECT_EQ(evidence.GetChosenSpot(), 2);
    EXPECT_EQ(evidence.GetChosenPiece(), 6);
    EXPECT_FALSE(evidence.GetItem(6).Found);
    EXPECT_TRUE(Hidden("loupe_original/3"));
    EXPECT_FALSE(Hidden("loupe_evidence/7"));
    EXPECT_FALSE(Hidden("evidence/7"));
    // The piece already shown takes no click, and shows no hand.
    EXPECT_FALSE(Piece(7));
    EXPECT_FALSE(Move(PieceX(7), Row(7)));
    EXPECT_EQ(evidence.GetState(), CEvidenceMinigame::StateWaitPiece);
    ASSERT_TRUE(Piece(3));
    Frame(1, 50);
    EXPECT_FLOAT_EQ(Opacity("loupe_evidence/7"), 0.5f);
    Frame(1, 150);
    EXPECT_TRUE(Hidden("loupe_evidence/7"));
    EXPECT_TRUE(evidence.GetItem(2).Found);
    EXPECT_FALSE(evidence.GetItem(6).Found);
}

TEST_F(EvidenceTest, TheHandShowsOverSpotsThenOverPieces)
{
    Evidence();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    EXPECT_FALSE(Move(PieceX(2), Row(2)));
    EXPECT_TRUE(Move(SpotX(2), Row(2)));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorHand);
    Spot(2);
    EXPECT_FALSE(Move(PieceX(2), Row(2))); // the loupe still moving
    Faded();
    EXPECT_FALSE(Move(SpotX(4), Row(4)));
    EXPECT_TRUE(Move(PieceX(4), Row(4)));
    EXPECT_FALSE(Move(500, 500));
}

TEST_F(EvidenceTest, AllFifteenMatchedCompleteOnce)
{
    Evidence();
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(CompleteCalls(), 0);
        Match(k);
    }
    EXPECT_EQ(m_Puzzle->GetState(), CEvidenceMinigame::StateSolved);
    ExpectSolvedOnce();
}

TEST_F(EvidenceTest, SkipFadesTheRestOverOneFadeThenCompletes)
{
    Evidence();
    Match(1);
    m_Puzzle->Skip();
    EXPECT_FALSE(Spot(2));
    EXPECT_FALSE(Hidden("glows/2"));
    Frame(1, 100);
    EXPECT_FLOAT_EQ(Opacity("glows/2"), 0.5f);
    EXPECT_FLOAT_EQ(Opacity("evidence/2"), 0.5f);
    EXPECT_FLOAT_EQ(Opacity("loupe_original/15"), 0.5f);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(1, 100);
    EXPECT_FLOAT_EQ(Opacity("glows/15"), 1.0f);
    m_Puzzle->Skip(); // once skipped, no second start
    ExpectSolvedOnce();
}

// A fade time of 0 (or none) ends every fade in its first frame at its end values: the
// glow too, which only its first half would light.
TEST_F(EvidenceTest, AFadeTimeOfZeroEndsEachFadeInOneFrame)
{
    CEvidenceMinigame& evidence = Evidence(0);
    ASSERT_TRUE(Spot(1));
    Frame();
    EXPECT_EQ(evidence.GetState(), CEvidenceMinigame::StateWaitPiece);
    EXPECT_EQ(Opacity("glows/1"), 1.0f);
    EXPECT_EQ(Opacity("loupe"), 1.0f);
    EXPECT_EQ(Opacity("loupe_original/1"), 1.0f);
    EXPECT_EQ(Position("loupe").X, static_cast<float>(SpotX(1)));
    ASSERT_TRUE(Piece(1));
    Frame(2);
    EXPECT_EQ(evidence.GetState(), CEvidenceMinigame::StateWaitSpot);
    EXPECT_TRUE(Hidden("evidence/1"));
}

TEST_F(EvidenceTest, AMatchHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    UseDemoData();
    Open("minigame_evidence", EvidenceObjects(), Argument("fading_time", "200") + Argument("skip_casual_time", "1000"));
    LoadSolidPictures();
    ChargeSkip(1000);
    ASSERT_TRUE(Spot(1));
    Faded();
    ASSERT_TRUE(Piece(1));
    Frame(5);
    ExpectSkipHeldBackTillTheMoveEnds();
}

} // namespace
} // namespace game::test
