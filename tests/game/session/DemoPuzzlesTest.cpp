#include "tests/game/session/DemoWindowFixture.h"

#include "game/minigames/Minigame.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/BeltsMinigame.h"
#include "game/minigames/puzzles/EvidenceMinigame.h"
#include "game/profiles/ProfileManager.h"
#include "graphics/TextureManager.h"
#include "graphics/image/ImageLib.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/Blocks.h"
#include "qe/world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

// A demo puzzle, by its close-up, and the skip times its block gives (ms; 0: none, as
// the puzzle reads none).
struct SDemoPuzzle {
    const char* Scene;
    int NormalSkip;
    int HardSkip;
    // No task text: the close-up tells the task itself (the corridor's plaque, the
    // letter over the postbox's dials) and keeps the hint button, which a task text would
    // take away.
    bool NoTask = false;
    // Skipped, it still wants its last step from the player (the key).
    bool KeyAfterSkip = false;
};

const SDemoPuzzle kPuzzles[] = {
    // The first workshop.
    {"corridor_closeup", 0, 0, true},
    {"cash_closeup", 20000, 45000},
    {"chessboard_closeup", 30000, 60000},
    {"control_closeup", 30000, 60000},
    {"circus_closeup", 30000, 60000},
    {"belts_closeup", 20000, 45000},
    {"forces_closeup", 30000, 60000, false, true},
    {"evidence_closeup", 30000, 60000},
    {"front_door_closeup", 30000, 60000},
    {"books_closeup", 30000, 60000},
    // The second.
    {"fountain_closeup", 30000, 60000},
    {"gears_closeup", 30000, 60000},
    {"graveyard_closeup", 30000, 60000},
    {"wagon_closeup", 30000, 60000},
    {"hookahs_closeup", 30000, 60000},
    {"keys_closeup", 15000, 40000},
    {"makeup_closeup", 30000, 60000},
    {"video_closeup", 0, 0},
    {"mosaic_closeup", 30000, 60000},
    {"notes_closeup", 0, 0},
    // The third.
    {"postbox_closeup", 0, 0, true},
    {"tavern_box_closeup", 10000, 30000},
    {"sabers_closeup", 30000, 60000},
    {"prism_closeup", 30000, 60000},
    {"town_hall_closeup", 20000, 45000},
    {"switchboard_closeup", 30000, 60000},
    {"shooting_range_closeup", 30000, 60000},
    {"skeleton_closeup", 30000, 60000},
    {"street_organ_closeup", 30000, 60000},
};

// The first level played by a player of the difficulty, each puzzle opened over the
// first workshop, as a door opens it.
class DemoPuzzlesTest : public test::DemoLevelOneFixture, public ::testing::WithParamInterface<int> {
protected:
    // While charging, frames this long: the panel charges by the game's frame time.
    static constexpr int kStep = 100;

    DemoPuzzlesTest() : DemoLevelOneFixture("kt_demo_puzzles") {}
    int Difficulty() const override { return GetParam(); }
    // The puzzle of the close-up, open on top of the first workshop.
    CMinigame* Open(const char* closeup) { return OpenPuzzle("workshop_a", closeup); }
    // How long the panel was drawn until its button was ready (past the time when it
    // never was).
    int ChargeSkip(const CMinigame& puzzle, int skipMs)
    {
        int charged = 0;
        while (!puzzle.IsSkipReady() && charged <= skipMs + 2 * kStep) {
            Run(kStep, kStep);
            charged += kStep;
        }
        return charged;
    }

    // The puzzle's task shown; when it reads skip times, its button ready after the
    // time of the player's difficulty, and its block done once it is pressed.
    void CheckPuzzle(const SDemoPuzzle& row)
    {
        CMinigame* puzzle = Open(row.Scene);
        ASSERT_NE(puzzle, nullptr);
        const std::u16string* task = puzzle->GetTaskText();
        EXPECT_EQ(task == nullptr, row.NoTask);
        if (task) {
            EXPECT_FALSE(task->empty());
            const std::u16string* caption = m_Window->GetHud().GetInventory().GetCaption();
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(*caption, *task);
        }
        const int skipMs = GetParam() == DifficultyNormal ? row.NormalSkip : row.HardSkip;
        if (skipMs == 0) {
            EXPECT_FALSE(puzzle->HasSkipTime());
            return;
        }
        ASSERT_TRUE(puzzle->HasSkipTime());
        EXPECT_EQ(puzzle->GetSkipPanel().GetSkipTime(), skipMs);
        const int charged = ChargeSkip(*puzzle, skipMs);
        ASSERT_TRUE(puzzle->IsSkipReady()) << "not ready after " << charged << " ms";
        EXPECT_GE(charged, skipMs);
        EXPECT_LE(charged, skipMs + 2 * kStep);

        const qe::scripts::CMinigameBlock* block = puzzle->GetBlock();
        ASSERT_NE(block, nullptr);
        const kt::core::CRectF button = puzzle->GetSkipPanel().GetButtonRect();
        Click(static_cast<int>(button.X + button.Width / 2), static_cast<int>(button.Y + button.Height / 2));
        if (row.KeyAfterSkip) {
            ASSERT_EQ(m_Window->GetMinigameHost().GetActiveCount(), 1u);
            EXPECT_TRUE(puzzle->IsSkipped());
            Run(5000);
            EXPECT_FALSE(block->IsDone());
            return;
        }
        for (int i = 0; i < 1000 && !block->IsDone(); ++i)
            Run(16);
        EXPECT_TRUE(block->IsDone());
        RunUntilIdle();
    }
};

// Every demo puzzle shows its task (but the corridor and the postbox, whose close-ups
// tell it); each one
// that reads skip times charges its skip button for the time of the player's difficulty,
// and a press on it solves the puzzle: its block is done (the forces still want the key).
TEST_P(DemoPuzzlesTest, EachShowsItsTaskAndIsSolvedBySkip)
{
    for (const SDemoPuzzle& row : kPuzzles) {
        SCOPED_TRACE(row.Scene);
        CheckPuzzle(row);
    }
}

// The corridor's close-up tells its task on its plaque, at the top, clear of the hint
// button at the bottom right, which it keeps (a task text would take the HUD's hint away):
// a click on the button reaches the hint, which glows on the corridor's own target.
TEST_P(DemoPuzzlesTest, TheCorridorTakesTheHintsClick)
{
    CMinigame* puzzle = Open("corridor_closeup");
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->GetTaskText(), nullptr);
    CHintButton& hint = m_Window->GetHud().GetHintButton();
    const kt::core::CRect button = hint.GetHitRect();
    Click(button.X + button.Width / 2, button.Y + button.Height / 2);
    Run(100);
    EXPECT_EQ(hint.GetState(), CHintButton::StateApplying);
    ASSERT_NE(hint.GetTargetGlowObject(), nullptr);
    EXPECT_EQ(hint.GetTargetGlowObject(), puzzle->GetHintTarget(nullptr));
}

// The evidence puzzle's task names first what the puzzle takes first, so that a player
// who clicks as it reads gets on: a piece clicked first is not taken; a spot, then the
// piece that belongs to it, are matched.
TEST_P(DemoPuzzlesTest, TheEvidenceTaskNamesFirstWhatThePuzzleTakesFirst)
{
    auto* evidence = dynamic_cast<CEvidenceMinigame*>(Open("evidence_closeup"));
    ASSERT_NE(evidence, nullptr);
    ASSERT_NE(evidence->GetTaskText(), nullptr);
    const std::u16string& task = *evidence->GetTaskText();
    const size_t spot = task.find(u"spot");
    const size_t piece = task.find(u"piece");
    ASSERT_NE(spot, std::u16string::npos);
    ASSERT_NE(piece, std::u16string::npos);
    EXPECT_LT(spot, piece) << "the task names the piece first";

    // Piece 1 lies on the right, spot 1 at the reference picture's top left.
    ClickScene(760, 280);
    EXPECT_EQ(evidence->GetState(), CEvidenceMinigame::StateWaitSpot);
    ClickScene(100, 180);
    EXPECT_EQ(evidence->GetState(), CEvidenceMinigame::StateWaitPiece);
    EXPECT_EQ(evidence->GetChosenSpot(), 0);
    ClickScene(760, 280);
    Run(1000);
    EXPECT_TRUE(evidence->GetItem(0).Found);
}

// The belts' task asks for the belt from the glowing pulley to the two pulleys ringed in
// red, the upper one first. Clicked so, they solve it, and the solved picture turns the
// ringed pulleys and no other.
TEST_P(DemoPuzzlesTest, TheBeltsRingedPulleysClickedAsTheTaskSaysSolveIt)
{
    auto* belts = dynamic_cast<CBeltsMinigame*>(Open("belts_closeup"));
    ASSERT_NE(belts, nullptr);
    ASSERT_NE(belts->GetTaskText(), nullptr);
    const std::u16string& task = *belts->GetTaskText();
    EXPECT_NE(task.find(u"glowing pulley"), std::u16string::npos);
    EXPECT_NE(task.find(u"ringed in red"), std::u16string::npos);
    EXPECT_NE(task.find(u"upper one first"), std::u16string::npos);
    const auto hidden = [](const qe::CSceneObject* object) {
        return !object || object->HasStateFlags(qe::CSceneObject::StateHidden);
    };
    int glowing = 0;
    for (int n = 1; n <= CBeltsMinigame::kPulleyCount; ++n) {
        if (!hidden(belts->GetPulley(n).Glow))
            glowing = glowing == 0 ? n : -1;
    }
    ASSERT_GT(glowing, 0) << "not one pulley glows";
    EXPECT_TRUE(belts->GetPulley(glowing).Current);

    // The rings, upper first, each on a pulley.
    std::vector<const qe::CSceneObject*> rings;
    for (const qe::CSceneObject* object : m_Window->GetLevel()->FindScene("belts_closeup")->GetObjects()) {
        if (std::string(object->GetName().GetText()).rfind("ring_", 0) == 0 && !hidden(object))
            rings.push_back(object);
    }
    ASSERT_EQ(rings.size(), 2u);
    std::sort(rings.begin(), rings.end(), [](const qe::CSceneObject* a, const qe::CSceneObject* b) {
        return a->GetPosition().Y < b->GetPosition().Y;
    });
    std::set<int> ringed;
    for (const qe::CSceneObject* ring : rings) {
        for (int n = 1; n <= CBeltsMinigame::kPulleyCount; ++n) {
            const qe::CSceneObject* pulley = belts->GetPulley(n).Image;
            if (pulley && pulley->GetPosition().X == ring->GetPosition().X &&
                pulley->GetPosition().Y == ring->GetPosition().Y)
                ringed.insert(n);
        }
    }
    ASSERT_EQ(ringed.size(), 2u) << "a ring on no pulley";

    const qe::scripts::CMinigameBlock* block = belts->GetBlock();
    ASSERT_NE(block, nullptr);
    ClickScene(static_cast<int>(rings[0]->GetPosition().X), static_cast<int>(rings[0]->GetPosition().Y));
    EXPECT_FALSE(belts->IsPending()) << "the upper ring is not the next pulley";
    // The last click pressed alone: the solved puzzle goes once its pause has run.
    const kt::core::CVector2 last = m_Window->GetSceneStack().GetTopView().SceneToView(rings[1]->GetPosition());
    const kt::core::CPoint at(static_cast<int>(last.X), static_cast<int>(last.Y));
    m_Window->OnMouseMove(at, 0, false);
    m_Window->OnMouseDown(at, 0, 0, false);
    m_Window->OnMouseUp(at, 0, 0, false);
    ASSERT_TRUE(belts->IsSolved());
    std::set<int> turning;
    for (int n = 1; n <= CBeltsMinigame::kPulleyCount; ++n) {
        if (!hidden(belts->GetPulley(n).Clip))
            turning.insert(n);
    }
    EXPECT_EQ(turning, ringed);
    for (int i = 0; i < 200 && !block->IsDone(); ++i)
        Run(16);
    EXPECT_TRUE(block->IsDone());
}

// The notepad opened over the shooting range takes every move, and the scope hides; shut
// by its close button over the shooting area, it hands the pointer back to the range,
// whose scope stands under it at once, not only at the next move.
TEST_P(DemoPuzzlesTest, TheNotepadShutOverTheRangeShowsTheScopeAtOnce)
{
    CMinigame* range = Open("shooting_range_closeup");
    ASSERT_NE(range, nullptr);
    const qe::CSceneObject* scope = m_Window->GetLevel()->FindObjectByPath("shooting_range_closeup/scope_red");
    ASSERT_NE(scope, nullptr);
    const auto middle = [](const kt::core::CRect& rect) {
        return kt::core::CPoint(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
    };
    CHud& hud = m_Window->GetHud();
    const kt::core::CPoint book = middle(hud.GetNotepadButton().GetRect());
    m_Window->OnMouseMove(book, 0, false);
    m_Window->OnMouseDown(book, 0, 0, false);
    m_Window->OnMouseUp(book, 0, 0, false);
    Run(500);
    ASSERT_EQ(hud.GetMode(), CHud::ModeNotepad);
    const kt::core::CPoint close = middle(hud.GetNotepad().GetCloseRect());
    m_Window->OnMouseMove(close, 0, false);
    EXPECT_FLOAT_EQ(scope->GetOpacity(), 0.0f);

    m_Window->OnMouseDown(close, 0, 0, false);
    ASSERT_EQ(hud.GetMode(), CHud::ModeMinigame);
    const kt::core::CPoint aim = range->ScreenToScene(close);
    EXPECT_FLOAT_EQ(scope->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(scope->GetPosition().X, static_cast<float>(aim.X));
    EXPECT_FLOAT_EQ(scope->GetPosition().Y, static_cast<float>(aim.Y));
}

// The hookahs stand on their shelf from the start, before any part is near them: the
// close-up's backdrop draws each stand and the outlines of the parts it takes, where the
// parts go.
TEST_P(DemoPuzzlesTest, TheHookahsStandsShowFromTheStart)
{
    ASSERT_NE(Open("hookahs_closeup"), nullptr);
    const auto* backdrop = dynamic_cast<const qe::CImageObject*>(m_Window->GetTopScene()->FindObject("hookahs_bg"));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->IsVisible());
    EXPECT_EQ(backdrop->GetImage(), kt::graphics::CTextureManager::Instance().FindImage("demo_workshop_b_hookahs_bg"));
    kt::misc::imagelib::CImageBuffer picture;
    std::string why;
    ASSERT_TRUE(kt::misc::imagelib::LoadImageFile("textures/quest/workshop_b_hookahs_bg.png", picture, &why)) << why;
    const auto at = [&picture](int x, int y) { return picture.GetPixels()[y * picture.GetWidth() + x] & 0xFFFFFFu; };
    for (int hookah = 0; hookah < 5; ++hookah) {
        SCOPED_TRACE(hookah + 1);
        const int x = 152 + 180 * hookah;
        EXPECT_EQ(at(x, 362), 0x7A5E42u);       // the stand
        EXPECT_EQ(at(x, 305), 0x9A9AAAu);       // the outline of its first part
        EXPECT_NE(at(x + 90, 362), at(x, 362)); // the backdrop between two stands
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, DemoPuzzlesTest, ::testing::Values(DifficultyNormal, DifficultyHard),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == DifficultyNormal ? "Normal" : "Hard");
                         });

} // namespace
} // namespace game
