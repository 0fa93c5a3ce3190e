#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/ChessboardMinigame.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ImageObject.h"

namespace game::test {
namespace {

// Part k (1-12) lies loose at (X(k), 500) with its area 40 x 20 around it (part 1's
// turned: 20 x 40 after a quarter turn); its place on the board is (X(k), 200). The
// active area covers 0..1000 x 0..700.
int X(int k)
{
    return 60 + 70 * (k - 1);
}
constexpr int kLooseY = 500;
constexpr int kBoardY = 200;

std::string Image(const std::string& id, const std::string& guid, int x, int y, bool hidden)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " image_id=\"none\" offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\" size=\"40 20\"/>";
}

std::string ChessboardObjects()
{
    std::string in, out, areas, glows;
    for (int k = 1; k <= 12; ++k) {
        const std::string n = std::to_string(k);
        in += Image(n, "gIn" + n, X(k), kBoardY, true) + Image("shadow_" + n, "gSh" + n, X(k), kBoardY + 4, true);
        out += Image(n, "gOut" + n, X(k), kLooseY, false);
        std::string area = Polygon(n, X(k) - 20, kLooseY - 10, 40, 20);
        area.replace(area.find("guid=\"g"), 7, "guid=\"gA");
        areas += area;
        glows += Image(n, "gGl" + n, X(k), kBoardY, true);
    }
    return Group("in", in) + Group("out", out) + Group("out_areas", areas) + Group("glows", glows) +
           Polygon("active_area", 0, 0, 1000, 700);
}

std::string ChessboardArguments(const std::string& turns = "0 0 0 0 0 0 0 0 0 0 0 1")
{
    return Argument("parts_need_rotate", turns) + Argument("skip_waiting_time", "300") +
           Argument("skip_fading_time", "200");
}

class ChessboardTest : public PuzzleFixture<CChessboardMinigame> {
protected:
    CChessboardMinigame& Chessboard(const std::string& arguments = ChessboardArguments())
    {
        return Open("minigame_chessboard", ChessboardObjects(), arguments);
    }
    bool Down(int x, int y) { return m_Play->Host.OnMouseDown({x, y}); }
    bool Up(int x, int y) { return m_Play->Host.OnMouseUp({x, y}); }
    // Pressed and released without a move.
    void Turn(int k)
    {
        Down(X(k), kLooseY);
        EXPECT_TRUE(Up(X(k), kLooseY));
    }
    // Picked up at its middle (by default where it lies at the start), carried and let
    // go at the point.
    void Drag(int k, int x, int y, int fromY = kLooseY)
    {
        Down(X(k), fromY);
        EXPECT_TRUE(Move(x, y - 1));
        EXPECT_TRUE(Up(x, y));
    }
    const CChessboardMinigame::SPart& Part(int k) const { return m_Puzzle->GetPart(k - 1); }
    kt::core::CVector2 AreaSize(int k) const { return Part(k).Area->GetSize(); }
};

TEST_F(ChessboardTest, AClickTurnsTheAreaAndThePictureAndFourComeBack)
{
    Chessboard();
    EXPECT_EQ(m_Puzzle->GetHintTarget(nullptr), Object("in/1"));
    // Four turns come back to a full turn (not above it, so it stays).
    const float angles[] = {1.5707964f, 3.1415928f, 4.712389f, 6.2831855f};
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        Turn(1);
        EXPECT_EQ(Part(1).TurnsMade, turn % 4);
        EXPECT_NEAR(Part(1).Loose->GetAngle(), angles[turn - 1], 1e-5);
        // Turned about the picture's middle: 20 x 40 on odd turns, 40 x 20 on even ones.
        EXPECT_EQ(AreaSize(1).X, turn % 2 ? 20.0f : 40.0f);
        EXPECT_EQ(Part(1).Area->GetPosition().X, X(1));
        EXPECT_EQ(Part(1).Area->GetPosition().Y, kLooseY);
    }
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(4, "click03"));
    EXPECT_FALSE(Hidden("out/1"));
}

TEST_F(ChessboardTest, DropsLockInOnlyCloseWithTheRightTurns)
{
    struct SDrop {
        int Part, DX, DY; // from the part's place on the board
        bool Placed;
    };
    const SDrop drops[] = {
        {1, 30, -30, true}, {2, 31, 0, false}, {3, 0, 31, false}, {4, -30, 30, true},
        {12, 0, 0, false}, // needs one turn
    };
    Chessboard();
    for (const SDrop& drop : drops) {
        SCOPED_TRACE(drop.Part);
        Drag(drop.Part, X(drop.Part) + drop.DX, kBoardY + drop.DY);
        EXPECT_EQ(Part(drop.Part).Placed, drop.Placed);
        EXPECT_EQ(Part(drop.Part).Loose->GetOpacity() == 0.0f, drop.Placed);
        EXPECT_EQ(Hidden("in/" + std::to_string(drop.Part)), !drop.Placed);
        EXPECT_EQ(Hidden("in/shadow_" + std::to_string(drop.Part)), !drop.Placed);
        // Where it was let go, its area with it, the cursor empty again.
        EXPECT_EQ(Part(drop.Part).Loose->GetPosition().X, X(drop.Part) + drop.DX);
        EXPECT_EQ(Part(drop.Part).Area->GetPosition().Y, kBoardY + drop.DY);
        EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
        EXPECT_FALSE(Hidden("out/" + std::to_string(drop.Part)));
    }
    // A placed part takes no more presses; part 12 turned and dropped again locks in.
    Down(X(1) + 30, kBoardY - 30);
    EXPECT_FALSE(Part(1).Press.has_value());
    Down(X(12), kBoardY);
    Up(X(12), kBoardY);
    Drag(12, X(12) + 5, kBoardY, kBoardY);
    EXPECT_TRUE(Part(12).Placed);
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(ChessboardTest, ADropLeavingTheActiveAreaGoesBack)
{
    Chessboard();
    // The area would reach x 1005.
    Drag(5, 985, 300);
    EXPECT_EQ(Part(5).Loose->GetPosition().X, X(5));
    EXPECT_EQ(Part(5).Loose->GetPosition().Y, kLooseY);
    EXPECT_EQ(Part(5).Area->GetPosition().X, X(5));
    EXPECT_FALSE(Part(5).Placed);
}

TEST_F(ChessboardTest, TheGlowFollowsThePointerWhileCarried)
{
    Chessboard();
    Down(X(3), kLooseY);
    EXPECT_TRUE(Move(X(3) + 30, kBoardY + 30));
    EXPECT_FALSE(Hidden("glows/3"));
    EXPECT_EQ(m_Play->GetCursorItem().GetObject(), Object("out/3"));
    EXPECT_TRUE(Hidden("out/3"));
    EXPECT_TRUE(Move(X(3) + 31, kBoardY));
    EXPECT_TRUE(Hidden("glows/3"));
    // Carried away and back to where it was pressed: dropped there, not turned.
    EXPECT_TRUE(Up(X(3), kLooseY));
    EXPECT_EQ(Part(3).TurnsMade, 0);
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
    EXPECT_FALSE(Hidden("out/3"));
}

TEST_F(ChessboardTest, AllTwelveInSolveOnce)
{
    Chessboard();
    Turn(12);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(CompleteCalls(), 0);
        Drag(k, X(k), kBoardY);
    }
    EXPECT_FALSE(m_Puzzle->IsSkipReady());
    ExpectSolvedOnce();
}

TEST_F(ChessboardTest, SkipFadesThePartsInThenCompletesAfterTheWait)
{
    Chessboard();
    Drag(1, X(1), kBoardY);
    m_Puzzle->Skip();
    EXPECT_FALSE(Hidden("in/2"));
    EXPECT_EQ(Part(2).Board->GetOpacity(), 0.0f);
    Frame(7); // 112 ms of the 200 ms fade, opacities set before the frame's time counts
    EXPECT_NEAR(Part(2).Board->GetOpacity(), 96.0f / 200.0f, 1e-4);
    EXPECT_NEAR(Part(2).Loose->GetOpacity(), 1.0f - 96.0f / 200.0f, 1e-4);
    EXPECT_EQ(Part(1).Loose->GetOpacity(), 0.0f);
    Frame(6);
    EXPECT_EQ(m_Puzzle->GetState(), CChessboardMinigame::StateSkipWaiting);
    Frame(18); // 288 ms of the 300 ms wait
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    ExpectSolvedOnce();
}

TEST_F(ChessboardTest, LoadedTurnsTurnTheAreaAndThePicture)
{
    Chessboard(ChessboardArguments("0 0 0 0 0 0 0 0 0 0 0 3"));
    Turn(12);
    Turn(12);
    Turn(12);
    Turn(2);
    qe::CBinaryWriter writer;
    writer.Allocate(64);
    m_Puzzle->SaveState(writer);
    ASSERT_EQ(writer.GetLength(), 48u);
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());

    // A new game of the same data takes the turns: picture, area and count agree, so the
    // part locks in without a further turn.
    Chessboard(ChessboardArguments("0 0 0 0 0 0 0 0 0 0 0 3"));
    qe::CBinaryReader reader(saved.data(), static_cast<uint32_t>(saved.size()));
    ASSERT_TRUE(m_Puzzle->LoadState(reader));
    EXPECT_EQ(Part(12).TurnsMade, 3);
    EXPECT_NEAR(Part(12).Loose->GetAngle(), 4.712389f, 1e-5);
    EXPECT_EQ(AreaSize(12).X, 20.0f);
    EXPECT_EQ(Part(2).TurnsMade, 1);
    EXPECT_EQ(AreaSize(2).Y, 40.0f);
    Drag(12, X(12), kBoardY);
    EXPECT_TRUE(Part(12).Placed);
}

TEST_F(ChessboardTest, LoadRefusesTurnsOutsideAQuarterCircle)
{
    for (int32_t bad : {4, -1}) {
        SCOPED_TRACE(bad);
        Chessboard();
        qe::CBinaryWriter writer;
        writer.Allocate(64);
        for (int i = 0; i < 12; ++i)
            writer.WriteInt32(i == 6 ? bad : 1);
        qe::CBinaryReader reader(writer.GetData(), writer.GetLength());
        EXPECT_FALSE(m_Puzzle->LoadState(reader));
        EXPECT_EQ(Part(1).TurnsMade, 0); // nothing taken from a refused block
    }
    // Too short.
    Chessboard();
    const uint8_t few[8] = {};
    qe::CBinaryReader reader(few, sizeof(few));
    EXPECT_FALSE(m_Puzzle->LoadState(reader));
}

TEST_F(ChessboardTest, ABoardPictureShownAtLoadMeansThePartIsIn)
{
    Chessboard();
    ShowObject(Object("in/4"));
    std::vector<uint8_t> zeros(48, 0);
    qe::CBinaryReader reader(zeros.data(), 48);
    ASSERT_TRUE(m_Puzzle->LoadState(reader));
    EXPECT_TRUE(Part(4).Placed);
    EXPECT_EQ(Part(4).Loose->GetOpacity(), 0.0f);
    EXPECT_FALSE(Part(5).Placed);
}

// A game saved during the skip's fade shows every part in: continued, the puzzle ends
// without a second skip, each part's shadow as the skip leaves it (only a part put in by
// hand casts one).
TEST_F(ChessboardTest, AGameSavedDuringTheSkipFadeEndsWhenContinued)
{
    Chessboard();
    Drag(3, X(3), kBoardY);
    ASSERT_TRUE(Part(3).Placed);
    m_Puzzle->Skip();
    Frame(5); // 80 of the 200 ms fade

    Reload();
    for (int k = 1; k <= 12; ++k) {
        EXPECT_TRUE(Part(k).Placed) << k;
        EXPECT_EQ(Part(k).Loose->GetOpacity(), 0.0f) << k;
        EXPECT_EQ(Hidden("in/shadow_" + std::to_string(k)), k != 3) << k;
    }
    Frame(17); // the skip's wait of 300 ms
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(3);
    ExpectSolvedOnce();
}

TEST_F(ChessboardTest, SkipWithAPartCarriedLetsGoAndTakesNoInput)
{
    Chessboard(ChessboardArguments() + Argument("skip_casual_time", "1000"));
    ChargeSkip(1000);
    Down(X(2), kLooseY);
    Move(X(2) + 20, kBoardY);
    ExpectSkipTakesNoInput();
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
}

// A game saved with a part on the pointer (the glow lit by it) loads: the part lies where
// it was picked up, nothing is lit, and it can be carried in as before.
TEST_F(ChessboardTest, AGameSavedWithAPartCarriedLoadsWithThePartBackAndNoGlow)
{
    Chessboard();
    Down(X(3), kLooseY);
    ASSERT_TRUE(Move(X(3), kBoardY - 1));
    ASSERT_TRUE(Hidden("out/3"));
    ASSERT_FALSE(Hidden("glows/3"));

    Reload();
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
    EXPECT_FALSE(Hidden("out/3"));
    for (int k = 1; k <= 12; ++k)
        EXPECT_TRUE(Hidden("glows/" + std::to_string(k))) << k;
    Drag(3, X(3), kBoardY);
    EXPECT_TRUE(Part(3).Placed);
}

} // namespace
} // namespace game::test
