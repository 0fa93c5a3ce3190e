// A player who clicks everything: from a new game and from a save at each stage of the
// demo's route, a few hundred clicks drawn by a seed from the top scene's click areas and
// pictures and from the HUD, with the save check at every press and release. No click may
// log an error or a box, or leave a save that does not load back as it was; from
// wherever the clicks left the player, the hint still leads to the level's end; and every
// puzzle skipped or solved on the way is complete, its door marked.
#include "tests/game/session/ClickPlaces.h"
#include "tests/game/session/DemoWindowFixture.h"
#include "tests/game/session/FinishedPuzzles.h"
#include "tests/game/session/HintFollower.h"
#include "tests/game/session/RecordedInput.h"
#include "tests/support/RecordingSoundPort.h"
#include "tests/support/TestLog.h"

#include "core/diag/Log.h"
#include "game/minigames/Minigame.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/SaveCheck.h"
#include "gui/desktop/CursorManager.h"
#include "qe/world/Level.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

using kt::core::CPoint;

// A click: the pointer moves there, is pressed and let go, each a few frames apart, then
// the half second a player takes to the next click (16 ms frames, as the replays run).
constexpr int kPressFrames = 6;
constexpr int kReleaseFrames = 6;
constexpr int kAfterClickFrames = 19;
// A drag: pressed, carried over this many moves of this many frames each, let go.
constexpr int kDragMoves = 4;
constexpr int kDragMoveFrames = 3;
// Of each hundred clicks: this many on the scene's places, then on the HUD's, the rest
// anywhere; and this many of the scene's and the anywhere ones are drags instead.
constexpr int kSceneShare = 60;
constexpr int kHudShare = 30;
constexpr int kDragShare = 10;
// The clicks of an exploration, and the follower's bound for one level (its waits are
// bounded by the charges of the hint and the open puzzle's Skip).
constexpr int kExploreClicks = 150;
constexpr int kFollowerSteps = 120;

// A stage of the demo's route, by the replays' clicks from a new game (the desk's close-up
// opened, its key taken, the close-up left; a workshop's door in the hall's top strip; the
// doorway to the street and the coach into the second level).
struct SStart {
    const char* Name;
    const char* Level;
    const char* Scene;
    std::vector<CPoint> Route;
};

const std::vector<CPoint> kTheKey = {{200, 500}, {512, 359}, {60, 600}};

std::vector<CPoint> After(const std::vector<CPoint>& route, const std::vector<CPoint>& more)
{
    std::vector<CPoint> whole = route;
    whole.insert(whole.end(), more.begin(), more.end());
    return whole;
}

const SStart kStarts[] = {
    {"new_game", "level_01", "hall", {}},
    {"after_the_key", "level_01", "hall", kTheKey},
    {"workshop_a", "level_01", "workshop_a", After(kTheKey, {{70, 55}})},
    {"workshop_b", "level_01", "workshop_b", After(kTheKey, {{190, 55}})},
    {"workshop_c", "level_01", "workshop_c", After(kTheKey, {{310, 55}})},
    {"garden", "level_02", "garden", After(kTheKey, {{710, 420}, {750, 500}})},
};

const SStart& FindStart(const std::string& name)
{
    for (const SStart& start : kStarts)
        if (name == start.Name)
            return start;
    return kStarts[0];
}

// What an exploration reached, for its summary.
struct SReached {
    std::set<std::string> Scenes;
    std::set<std::string> Puzzles;
    int LevelsEnded = 0;
};

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The demo played by a player at the game window (Normal with the tutorial, unless told
// otherwise), through clicks each kept for the record, with the save check on and the log
// read after every press and release.
class ExplorationFixture : public test::DemoWindowFixture, public test::IPlayerHands {
protected:
    void SetUp() override
    {
        DemoWindowFixture::SetUp();
        m_LogFrom = kt::test::OpenTestLog(m_Folder.Path() / "log.ktlog");
        m_SavePath = test::MakeCurrentPlayer(m_Folder.Path());
        PlayOn(DifficultyNormal);
    }
    // Hard has no tutorial, slower hints and slower Skips.
    static void PlayOn(int difficulty)
    {
        CProfileManager::Instance()->SetDifficulty(difficulty);
        CProfileManager::Instance()->SetTutorialEnabled(difficulty != DifficultyHard);
    }
    void TearDown() override
    {
        StopSaveCheck();
        DemoWindowFixture::TearDown();
        CProfileManager::Destroy();
        kt::core::CLog::Instance().Close();
    }

    // The start's stage reached by its route from a new game and saved, on the difficulty
    // set, the player's save replaced.
    void MakeStartSave(const SStart& start)
    {
        std::filesystem::remove(m_SavePath);
        std::filesystem::remove(m_SavePath + ".bp");
        NewWindow();
        m_Window->StartGame(true);
        RunUntilIdle();
        for (const CPoint& point : start.Route) {
            DemoWindowFixture::Click(point.X, point.Y);
            RunUntilIdle();
            Run(1000);
        }
        RunUntilIdle();
        ASSERT_EQ(Top(), start.Scene) << "the route to " << start.Name;
        m_Window->WriteSaveFile();
    }
    // A window of its own continues the save, as "Play" does.
    void ContinueStartSave(const SStart& start)
    {
        NewWindow();
        m_Window->StartGame(false);
        RunUntilIdle();
        ASSERT_EQ(Top(), start.Scene) << "the save of " << start.Name << " continued";
    }
    // The start's stage: a new game, or the save of its route continued. The route is
    // played here, or, when KT_EXPLORATION_STARTS names a folder, its save is taken from
    // there, where EachRouteReachesItsStageAndItsSaveContinues left it in this run.
    void Begin(const SStart& start)
    {
        if (start.Route.empty()) {
            NewWindow();
            m_Window->StartGame(true);
            RunUntilIdle();
        } else if (const std::string shared = SharedStartsFolder(); !shared.empty()) {
            const std::filesystem::path made = std::filesystem::path(shared) / StartSaveName(start);
            ASSERT_TRUE(std::filesystem::exists(made)) << made << " was not made before this case";
            std::filesystem::copy_file(made, m_SavePath, std::filesystem::copy_options::overwrite_existing);
            ASSERT_NO_FATAL_FAILURE(ContinueStartSave(start));
        } else {
            ASSERT_NO_FATAL_FAILURE(MakeStartSave(start));
            ASSERT_NO_FATAL_FAILURE(ContinueStartSave(start));
        }
        ASSERT_EQ(Top(), start.Scene);
        ASSERT_STREQ(m_Window->GetLevel()->GetName().GetText(), start.Level);
        SkipLogRead();
        m_StartNow = m_Now;
    }
    static std::string SharedStartsFolder()
    {
        const char* folder = std::getenv("KT_EXPLORATION_STARTS");
        return folder ? folder : "";
    }
    static std::string StartSaveName(const SStart& start)
    {
        const int difficulty = CProfileManager::Instance()->GetDifficulty();
        return std::string(start.Name) + (difficulty == DifficultyHard ? "_hard" : "") + ".save";
    }
    void RunUntilIdle()
    {
        Run(16);
        for (int i = 0; i < 600 && m_Window->IsScriptBusy(); ++i)
            Run(16);
    }
    // The save check from here on, under the name the run is told by.
    void CheckSaves(const std::string& name)
    {
        EnableSaveCheck(name);
        ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    }

    // IPlayerHands
    void Click(const CPoint& point, const std::string& what) override
    {
        m_Record->Note(what);
        MoveTo(point);
        Frames(kPressFrames);
        Input("down", point);
        Frames(kReleaseFrames);
        Input("up", point);
        Frames(kAfterClickFrames);
    }
    void MoveTo(const CPoint& point) override { Input("move", point); }
    void Wait(int ms) override { Frames(ms / 16); }
    bool HasFailed() const override { return !m_Failure.empty(); }

    void Drag(const CPoint& from, const CPoint& to, const std::string& what)
    {
        m_Record->Note(what);
        MoveTo(from);
        Frames(kPressFrames);
        Input("down", from);
        for (int i = 1; i <= kDragMoves; ++i) {
            Frames(kDragMoveFrames);
            MoveTo(CPoint(from.X + (to.X - from.X) * i / kDragMoves, from.Y + (to.Y - from.Y) * i / kDragMoves));
        }
        Frames(kReleaseFrames);
        Input("up", to);
        Frames(kAfterClickFrames);
    }

    // The seeded player's clicks.
    void Explore(std::mt19937& random, int clicks, SReached& reached)
    {
        for (int i = 0; i < clicks && !HasFailed(); ++i) {
            if (m_Window->IsLevelComplete())
                return; // the game is over: nothing is left to click
            Note(reached);
            std::vector<test::SClickPlace> places = test::ClickPlaces(*m_Window, random);
            const int roll = static_cast<int>(random() % 100);
            const test::EPlaceKind kind = roll < kSceneShare ? test::EPlaceKind::Scene
                                          : roll < kSceneShare + kHudShare ? test::EPlaceKind::Hud
                                                                            : test::EPlaceKind::Anywhere;
            std::vector<test::SClickPlace> ofKind;
            for (const test::SClickPlace& place : places)
                if (place.Kind == kind)
                    ofKind.push_back(place);
            if (ofKind.empty())
                ofKind = places;
            test::SClickPlace place = ofKind[random() % ofKind.size()];
            if (place.NeedsInventory) {
                m_Record->Note("the pointer at the bottom edge: the inventory");
                MoveTo(place.Point);
                Wait(700);
                const std::vector<test::SClickPlace> cells = test::InventoryPlaces(*m_Window);
                place = cells[random() % cells.size()];
            }
            if (place.Kind != test::EPlaceKind::Hud && static_cast<int>(random() % 100) < kDragShare) {
                const test::SClickPlace& to = places[random() % places.size()];
                Drag(place.Point, to.Point, "drag from " + place.What + " to " + to.What);
            } else {
                Click(place.Point, place.What);
            }
        }
        Note(reached);
    }

    void Note(SReached& reached)
    {
        reached.Scenes.insert(Top());
        if (CMinigame* puzzle = test::OpenPuzzle(*m_Window))
            reached.Puzzles.insert(puzzle->GetMinigameName());
    }

    std::string Record() const { return m_Record ? m_Record->GetText() : std::string(); }
    // What the player is left with: each puzzle skipped or solved since the start is
    // complete.
    void ExpectFinishedPuzzlesComplete(const std::string& name)
    {
        const std::string incomplete = m_Finished.Incomplete();
        EXPECT_TRUE(incomplete.empty()) << name << ": puzzles skipped or solved but left incomplete:\n"
                                        << incomplete << Record();
    }

    kt::test::CTempFolder m_Folder{"kt_exploration"};
    kt::test::CRecordingSoundPort m_Sounds;
    std::unique_ptr<test::CRecordedInput> m_Record;
    std::string m_Failure;
    test::CFinishedPuzzles m_Finished;
    // The current player's save.
    std::string m_SavePath;

private:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Run(16);
            m_Finished.Note(*m_Window);
        }
    }
    void Input(const char* kind, const CPoint& point)
    {
        if (HasFailed())
            return;
        m_Record->Add(static_cast<int>(m_Now - m_StartNow), kind, point);
        if (std::string(kind) == "move") {
            // Where the desktop keeps the pointer for whoever reads it between moves.
            kt::gui::CCursorManager::Instance().SetMousePosition(point);
            m_Window->OnMouseMove(point, 0, false);
        } else if (std::string(kind) == "down") {
            m_Window->OnMouseDown(point, 0, 0, false);
        } else {
            m_Window->OnMouseUp(point, 0, 0, false);
        }
        CheckFaults(kind, point);
    }
    // An error line, a box or a save-check fault since the last input fails the run.
    void CheckFaults(const char* kind, const CPoint& point)
    {
        kt::core::CLog::Instance().Flush();
        std::ifstream log(m_Folder.Path() / "log.ktlog", std::ios::binary);
        log.seekg(static_cast<std::streamoff>(m_LogFrom));
        std::string line;
        std::string faults;
        bool boxText = false;
        while (std::getline(log, line)) {
            m_LogFrom += line.size() + 1;
            const bool error = line.find("][3]: ") != std::string::npos &&
                               line.find(" met a known fault at ") == std::string::npos;
            const bool box = line.find("][message][") != std::string::npos;
            if (error || box || boxText)
                faults += line + "\n";
            boxText = box;
        }
        if (HasSaveCheckFailed() && faults.empty())
            faults = "the save check failed (a fault past the first eight it tells)\n";
        if (!faults.empty() && m_Failure.empty())
            m_Failure = std::string("after the ") + kind + " at (" + std::to_string(point.X) + ", " +
                        std::to_string(point.Y) + "), game time " + std::to_string(static_cast<int>(m_Now - m_StartNow)) +
                        " ms:\n" + faults;
    }
    void SkipLogRead()
    {
        kt::core::CLog::Instance().Flush();
        std::error_code error;
        const auto size = std::filesystem::file_size(m_Folder.Path() / "log.ktlog", error);
        m_LogFrom = error ? 0 : static_cast<size_t>(size);
    }

    size_t m_LogFrom = 0;
    double m_StartNow = 0.0;
};

// A case: a start, a seed and the difficulty.
struct SCase {
    const char* Start;
    unsigned Seed;
    int Difficulty = DifficultyNormal;
};

void PrintTo(const SCase& row, std::ostream* out)
{
    *out << row.Start << " with seed " << row.Seed << (row.Difficulty == DifficultyHard ? " on Hard" : "");
}

class ExplorationTest : public ExplorationFixture, public ::testing::WithParamInterface<SCase> {};

// The seed of a run: the case's own, or KT_EXPLORE_SEED's when the run is played again.
unsigned SeedOf(const SCase& row)
{
    const char* seed = std::getenv("KT_EXPLORE_SEED");
    return seed && *seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : row.Seed;
}

TEST_P(ExplorationTest, ClicksLogNoFaultAndTheHintStillEndsTheLevel)
{
    const SStart& start = FindStart(GetParam().Start);
    const unsigned seed = SeedOf(GetParam());
    PlayOn(GetParam().Difficulty);
    ASSERT_NO_FATAL_FAILURE(Begin(start));
    const std::string name = std::string("exploration from ") + start.Name + " with seed " + std::to_string(seed) +
                             (GetParam().Difficulty == DifficultyHard ? " on Hard" : "");
    m_Record = std::make_unique<test::CRecordedInput>(
        "# " + name + ": played again by KT_EXPLORE_SEED=" + std::to_string(seed) + " " +
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + " (--gtest_filter);\n# its input, in ms of " +
        "game time from the start (the save of " + start.Name + " continued), as ktreplay reads it:");
    CheckSaves(name);
    std::mt19937 random(seed);
    SReached reached;
    const std::string level = start.Level;
    Explore(random, kExploreClicks, reached);
    ASSERT_TRUE(m_Failure.empty()) << name << ": " << m_Failure << Record();
    reached.LevelsEnded = test::HasLevelEnded(*m_Window, level) ? 1 : 0;
    const int clicks = m_Record->GetInputCount();

    m_Record->Note("the clicks are over: the hint follower plays on");
    test::SFollowed followed;
    if (!m_Window->IsLevelComplete())
        followed = test::FollowHintToLevelEnd(*m_Window, *this, kFollowerSteps);
    ASSERT_TRUE(m_Failure.empty()) << name << ", the follower: " << m_Failure << Record();
    EXPECT_TRUE(m_Window->IsLevelComplete() || followed.Ended)
        << name << ": the hint did not lead to the level's end: " << followed.Stuck << "\n"
        << Record();
    ExpectFinishedPuzzlesComplete(name);
    std::printf("%s: %d inputs; scenes: %s; puzzles: %s; levels ended by the clicks: %d; the follower ended the "
                "level in %d clicks; skipped or solved: %s\n",
                name.c_str(), clicks, Joined(reached.Scenes).c_str(), Joined(reached.Puzzles).c_str(),
                reached.LevelsEnded, followed.Steps, m_Finished.Names().c_str());
}

std::vector<SCase> Cases()
{
    std::vector<SCase> cases;
    for (const SStart& start : kStarts)
        for (unsigned seed : {1u, 2u, 3u})
            cases.push_back({start.Name, seed});
    // No tutorial, and the hint and the Skips charging twice as long or more.
    cases.push_back({"workshop_a", 1, DifficultyHard});
    return cases;
}

// Each start with three seeds, and one on Hard, in the suite: a failure prints its seed
// and its input, and KT_EXPLORE_SEED plays the case again with any other seed.
INSTANTIATE_TEST_SUITE_P(Starts, ExplorationTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SCase>& info) {
                             return std::string(info.param.Start) + "_seed_" + std::to_string(info.param.Seed) +
                                    (info.param.Difficulty == DifficultyHard ? "_hard" : "");
                         });

// Each start's route from a new game reaches its stage, and its save continues there, on
// each difficulty a case plays it. With KT_EXPLORATION_STARTS naming a folder (CTest does,
// and runs this case before the cases that continue them), the saves are left there, so a
// route is played once a run, not once a case.
TEST_F(ExplorationFixture, EachRouteReachesItsStageAndItsSaveContinues)
{
    const std::string shared = SharedStartsFolder();
    if (!shared.empty()) {
        std::filesystem::remove_all(shared);
        std::filesystem::create_directories(shared);
    }
    std::set<std::string> made;
    for (const SCase& row : Cases()) {
        const SStart& start = FindStart(row.Start);
        PlayOn(row.Difficulty);
        if (start.Route.empty() || !made.insert(StartSaveName(start)).second)
            continue;
        ASSERT_NO_FATAL_FAILURE(MakeStartSave(start));
        if (!shared.empty())
            std::filesystem::copy_file(m_SavePath, std::filesystem::path(shared) / StartSaveName(start));
        ASSERT_NO_FATAL_FAILURE(ContinueStartSave(start));
        ASSERT_STREQ(m_Window->GetLevel()->GetName().GetText(), start.Level);
    }
}

// The follower alone, from a new game: the hint leads through both levels to the end.
TEST_F(ExplorationFixture, TheHintAloneEndsBothLevelsFromANewGame)
{
    ASSERT_NO_FATAL_FAILURE(Begin(kStarts[0]));
    m_Record = std::make_unique<test::CRecordedInput>("# the hint follower from a new game, in ms of game time:");
    CheckSaves("the hint follower from a new game");
    for (const char* level : {"level_01", "level_02"}) {
        ASSERT_STREQ(m_Window->GetLevel()->GetName().GetText(), level);
        const test::SFollowed followed = test::FollowHintToLevelEnd(*m_Window, *this, kFollowerSteps);
        ASSERT_TRUE(m_Failure.empty()) << level << ": " << m_Failure << Record();
        ASSERT_TRUE(followed.Ended) << level << ": " << followed.Stuck << "\n" << Record();
        std::printf("the hint follower ended %s in %d clicks\n", level, followed.Steps);
        RunUntilIdle();
    }
    EXPECT_TRUE(m_Window->IsLevelComplete());
    ExpectFinishedPuzzlesComplete("the hint follower from a new game");
    std::printf("skipped or solved: %s\n", m_Finished.Names().c_str());
}

} // namespace
} // namespace game
