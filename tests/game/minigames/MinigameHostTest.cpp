#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/hog/Hog.h"
#include "game/minigames/puzzles/BeltsMinigame.h"
#include "game/minigames/puzzles/BooksMinigame.h"
#include "game/minigames/puzzles/CashMinigame.h"
#include "game/minigames/puzzles/ChessboardMinigame.h"
#include "game/minigames/puzzles/CircusOfficeMinigame.h"
#include "game/minigames/puzzles/ControlPanelMinigame.h"
#include "game/minigames/puzzles/CorridorMinigame.h"
#include "game/minigames/puzzles/EvidenceMinigame.h"
#include "game/minigames/puzzles/ForcersMinigame.h"
#include "game/minigames/puzzles/FountainMinigame.h"
#include "game/minigames/puzzles/FrontDoorMinigame.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "game/minigames/puzzles/GraveyardDoorMinigame.h"
#include "game/minigames/puzzles/GypsyWagonMinigame.h"
#include "game/minigames/puzzles/HookahsMinigame.h"
#include "game/minigames/puzzles/KeysMinigame.h"
#include "game/minigames/puzzles/MakeupMinigame.h"
#include "game/minigames/puzzles/MinigameVideo.h"
#include "game/minigames/puzzles/MosaicMinigame.h"
#include "game/minigames/puzzles/NotesMinigame.h"
#include "game/minigames/puzzles/PostboxMinigame.h"
#include "game/minigames/puzzles/PrismMinigame.h"
#include "game/minigames/puzzles/SabersMinigame.h"
#include "game/minigames/puzzles/ShootingRangeMinigame.h"
#include "game/minigames/puzzles/SkeletonMinigame.h"
#include "game/minigames/puzzles/StreetOrganMinigame.h"
#include "game/minigames/puzzles/SwitchboardMinigame.h"
#include "game/minigames/puzzles/TavernBoxMinigame.h"
#include "game/minigames/puzzles/TownHallClockMinigame.h"
#include "graphics/Image.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/dump/Guid.h"
#include "qe/scripts/SceneScripts.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace game::test {
namespace {

// Level "L": the location "hall" (start), the location "street", the close-up "box"
// (200 x 100) and the close-up "cover" as large as the screen, with the given scripts.
std::string HostQuest(const std::string& hallScripts, const std::string& boxScripts = "",
                      const std::string& coverScripts = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">"
           "<scene id=\"hall\" guid=\"sHall\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
           "<scene id=\"street\" guid=\"sStreet\" flags=\"0\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
           "<scene id=\"box\" guid=\"sBox\" flags=\"2\" size=\"200 100\" work_area=\"0 0 200 100\"/>"
           "<scene id=\"cover\" guid=\"sCover\" flags=\"2\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
           "</level></Structure>"
           "<scene_content guid=\"sHall\"><objects/><scripts>" +
           hallScripts +
           "</scripts></scene_content>"
           "<scene_content guid=\"sBox\"><objects/><scripts>" +
           boxScripts +
           "</scripts></scene_content>"
           "<scene_content guid=\"sCover\"><objects/><scripts>" +
           coverScripts + "</scripts></scene_content></quest>";
}

std::string Blocks(const char* prefix, int count, const std::string& arguments = "")
{
    std::string blocks;
    for (int i = 0; i < count; ++i)
        blocks += ProbeBlock(prefix + std::to_string(i), arguments);
    return blocks;
}

class MinigameHostTest : public MinigameFixture {
protected:
    CMinigameHost& Host() { return m_Play->Host; }
};

TEST_F(MinigameHostTest, FiveOfOneSceneActiveAndNoLimitOnCreated)
{
    Play(HostQuest(Blocks("m", 6)));
    EXPECT_EQ(Host().GetCreatedCount(), 6u);
    EXPECT_EQ(Host().GetActiveCount(), 5u);
    EXPECT_EQ(Probe(5)->Calls, std::vector<std::string>{}); // taken in, not active

    // One solved: deleted with its block done; the sixth comes in when the scene shows again.
    Probe(0)->Complete();
    Frame();
    EXPECT_EQ(CProbeMinigame::Live().size(), 5u);
    EXPECT_EQ(Host().GetActiveCount(), 4u);
    m_Play->Stack.ShowScene(Scene("hall"));
    EXPECT_EQ(Host().GetActiveCount(), 5u);
    EXPECT_EQ(Probe(4)->Calls.back(), "activate");

    // A sixty-first is taken in like the others (nothing would ever delete it otherwise).
    Play(HostQuest(Blocks("m", 61)));
    EXPECT_EQ(Host().GetCreatedCount(), 61u);
    EXPECT_EQ(Host().GetActiveCount(), 5u);
}

// A skip time the game cannot read gives no Skip, and its line names the mini-game, its
// block, its scene and the file the scripts were read from.
TEST_F(MinigameHostTest, AnUnreadableSkipTimeIsNamedWithItsBlockAndFile)
{
    kt::graphics::test::CLogCapture log;
    Play(HostQuest(ProbeBlock("m", Argument("skip_casual_time", "half a minute"))));
    EXPECT_FALSE(Probe(0)->HasSkipTime());
    EXPECT_TRUE(log.Contains("bad value 'half a minute' for parameter 'skip_casual_time' in mini-game 'probe' "
                             "(block 'm' of scene 'hall' in properties/quest.xml)"))
        << log.Text();
}

TEST_F(MinigameHostTest, ASkippedMinigameTakesNoInputUntilDeleted)
{
    UseDemoData();
    Play(HostQuest(ProbeBlock("m", Argument("skip_casual_time", "100") + Argument("take_clicks", "1"))));
    CProbeMinigame* probe = Probe(0);
    DrawnFrames(8);
    ASSERT_TRUE(probe->IsSkipReady());
    ASSERT_TRUE(Host().OnMouseDown({60, 30}));
    EXPECT_TRUE(probe->IsSkipped());
    // Solved, but its block is done only at the next script update: until then nothing
    // reaches it, and its button stays spent whatever it asks for.
    EXPECT_FALSE(Host().OnMouseDown({500, 300}));
    EXPECT_FALSE(Host().OnMouseMove({510, 310}));
    EXPECT_FALSE(Host().OnMouseUp({510, 310}));
    probe->SetSkipEnabled(true);
    EXPECT_FALSE(probe->IsSkipReady());
    EXPECT_FALSE(Host().OnMouseDown({60, 30}));
    EXPECT_EQ(probe->Calls.back(), "skip");
    EXPECT_EQ(std::count(probe->Calls.begin(), probe->Calls.end(), "skip"), 1);
    Frame();
    EXPECT_TRUE(CProbeMinigame::Live().empty());
}

// Every registered mini-game on a scene without its objects: those that read a skip time
// solve themselves from the press, take no input until deleted and are deleted; the rest
// never offer the button.
TEST_F(MinigameHostTest, EveryMinigameSkippedTakesNoInputTillItsBlockIsDone)
{
    const std::set<std::string> withoutSkip = {"hog", "minigame_corridor", "minigame_notes", "minigame_postbox",
                                               "minigame_talking"};
    // Its skip locks each ring as its clip comes round to one: without the clips it never
    // does (left for its own fix; its skip with the clips is tested with it).
    const std::string ringsNeedTheirClips = "minigame_graveyard_door";
    UseDemoData();
    RegisterMinigames();
    ASSERT_EQ(GetRegisteredMinigameCount(), 30);
    for (int i = 0; i < GetRegisteredMinigameCount(); ++i) {
        const std::string name = GetRegisteredMinigameName(i);
        SCOPED_TRACE(name);
        // On a hall that holds what it binds by name, or it would not open.
        SMinigameNeeds needs;
        ASSERT_TRUE(DescribeMinigameNeeds(name, {}, needs));
        std::string quest =
            HostQuest(ProbeBlock("m", Argument("skip_casual_time", "100") + Argument("skip_expert_time", "100"), name));
        quest.replace(quest.find("<objects/>"), 10, "<objects>" + ScenesHolding(needs, "hall")["hall"] + "</objects>");
        Play(quest);
        // Those without a skip have nothing to solve without their parameters: not opened.
        if (withoutSkip.count(name) != 0 && Host().GetActiveCount() == 0)
            continue;
        ASSERT_EQ(Host().GetActiveCount(), 1u);
        CMinigame* minigame = Host().GetActive(0);
        // With every prop shown at once (what its needs alone give) its tale ends at once.
        if (name == ringsNeedTheirClips || name == "minigame_street_organ")
            continue;
        if (withoutSkip.count(name) != 0) {
            EXPECT_FALSE(minigame->HasSkipTime());
            continue;
        }
        DrawnFrames(8);
        ASSERT_EQ(Host().GetCreatedCount(), 1u) << "solved without its objects";
        ASSERT_TRUE(minigame->IsSkipReady());
        ASSERT_TRUE(Host().OnMouseDown({60, 30}));
        EXPECT_TRUE(minigame->IsSkipped());
        if (name == "minigame_forces") {
            // In step, waiting for the key: the pointer stays the player's.
            EXPECT_TRUE(minigame->TakesInput());
            continue;
        }
        EXPECT_FALSE(minigame->TakesInput());
        int frames = 0;
        for (; frames < 1000 && Host().GetCreatedCount() > 0; ++frames) {
            EXPECT_FALSE(Host().OnMouseDown({500, 300}));
            EXPECT_FALSE(Host().OnMouseMove({520, 320}));
            EXPECT_FALSE(Host().OnMouseUp({520, 320}));
            DrawnFrames(1);
        }
        EXPECT_EQ(Host().GetCreatedCount(), 0u) << "still there " << frames << " frames after the press";
    }
}

TEST_F(MinigameHostTest, ButtonsComeFirstInScreenCoordinates)
{
    // The skip button 120 x 40 at (50, 20); the close button 40 x 40 at the top right.
    UseDemoData();
    Play(HostQuest(ProbeBlock("m", Argument("skip_casual_time", "100") + Argument("prev_scene", "street") +
                                       Argument("take_clicks", "1"))));
    CProbeMinigame* probe = Probe(0);
    ASSERT_EQ(Host().GetActiveCount(), 1u);
    // Opened on the scene shown, it was activated before it read its parameters: its
    // buttons come with its first drawing.
    DrawnFrames(1);
    EXPECT_FLOAT_EQ(probe->GetCloseRect().X, 984.0f);

    // A charging skip button is part of the mini-game.
    EXPECT_TRUE(Host().OnMouseDown({60, 30}));
    EXPECT_EQ(probe->Calls.back(), "down 60,30");
    // Moving over the close button is the host's alone; elsewhere the game sees it.
    EXPECT_TRUE(Host().OnMouseMove({1000, 10}));
    EXPECT_EQ(probe->GetCloseButtonFrame(), 2);
    EXPECT_EQ(probe->Calls.back(), "down 60,30");
    EXPECT_FALSE(Host().OnMouseMove({500, 300}));
    EXPECT_EQ(probe->GetCloseButtonFrame(), 1);
    EXPECT_EQ(probe->Calls.back(), "move 500,300");

    // Charged (100 ms at 16 ms a drawn frame): the press skips and the game never sees it.
    DrawnFrames(7);
    ASSERT_TRUE(probe->IsSkipReady());
    EXPECT_TRUE(Host().OnMouseDown({60, 30}));
    EXPECT_EQ(probe->Calls.back(), "skip");
    EXPECT_EQ(probe->GetSkipPanel().GetState(), CSkipPanel::StatePressed);
    DrawnFrames(1);
    EXPECT_TRUE(CProbeMinigame::Live().empty()); // solved, deleted once its block was done

    // The close button leads to the previous scene before the game sees the press.
    Play(HostQuest(ProbeBlock("m", Argument("prev_scene", "street") + Argument("take_clicks", "1"))));
    probe = Probe(0);
    DrawnFrames(1);
    EXPECT_TRUE(Host().OnMouseDown({1000, 10}));
    EXPECT_EQ(m_Play->GetTopScene(), Scene("street"));
    EXPECT_EQ(probe->Calls, (std::vector<std::string>{"activate", "deactivate"}));
    EXPECT_EQ(Host().GetActiveCount(), 0u);
}

TEST_F(MinigameHostTest, SkipPanelKeepsClearOfTheHudStrip)
{
    // A close-up as large as the screen has no bottom of its own above the HUD's strip, so
    // its skip button takes the top left corner like a location's, and the menu button
    // yields that corner; a smaller close-up has it at its own bottom.
    UseDemoData();
    const std::string block = ProbeBlock("m", Argument("skip_casual_time", "100"));
    struct SCase {
        const char* Scene;
        float ButtonX;
        float ButtonY;
        bool MenuYields;
    };
    const SCase cases[] = {
        {"hall", 50.0f, 20.0f, true},
        {"cover", 50.0f, 20.0f, true},
        {"box", 452.0f, (768.0f + 100.0f) / 2.0f - 40.0f - 6.0f, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Scene);
        const std::string scene = c.Scene;
        Play(HostQuest(scene == "hall" ? block : "", scene == "box" ? block : "", scene == "cover" ? block : ""));
        if (scene != "hall")
            m_Play->Stack.ShowScene(Scene(c.Scene));
        ASSERT_EQ(Host().GetActiveCount(), 1u);
        DrawnFrames(1);
        const kt::core::CRectF& button = Probe(0)->GetSkipPanel().GetButtonRect();
        EXPECT_FLOAT_EQ(button.X, c.ButtonX);
        EXPECT_FLOAT_EQ(button.Y, c.ButtonY);
        EXPECT_FLOAT_EQ(button.Height, 40.0f);
        EXPECT_EQ(Host().HasSkippableMinigameShown(), c.MenuYields);
    }
}

TEST_F(MinigameHostTest, CloseUpPointsReachTheGameInItsScene)
{
    Play(HostQuest("", ProbeBlock("m", Argument("take_clicks", "1"))));
    CProbeMinigame* probe = Probe(0);
    EXPECT_EQ(Host().GetActiveCount(), 0u);
    EXPECT_FALSE(Host().IsActiveOnTopScene());
    m_Play->Stack.ShowScene(Scene("box"));
    ASSERT_EQ(Host().GetActiveCount(), 1u);
    EXPECT_TRUE(Host().IsActiveScene(Scene("box")));
    EXPECT_TRUE(Host().IsActiveOnTopScene());
    // The close-up of 200 x 100 sits at (412, 309).
    EXPECT_TRUE(Host().OnMouseDown({420, 320}));
    EXPECT_EQ(probe->Calls.back(), "down 8,11");
}

TEST_F(MinigameHostTest, CompleteDuringAPressIsDeletedNextFrame)
{
    Play(HostQuest(ProbeBlock("m", Argument("complete_on_press", "1"))));
    EXPECT_FALSE(Host().OnMouseDown({10, 10}));
    EXPECT_TRUE(Probe(0)->IsCompleted());
    Probe(0)->Complete(); // a second report changes nothing
    EXPECT_EQ(m_Play->Level->GetScripts()->GetBusyCount(), 1);
    EXPECT_EQ(Host().GetCreatedCount(), 1u); // the block is done only at its next update
    Frame();
    EXPECT_EQ(Host().GetCreatedCount(), 0u);
    EXPECT_TRUE(CProbeMinigame::Live().empty());
    EXPECT_FALSE(m_Play->Level->IsScriptBusy());
}

TEST_F(MinigameHostTest, ClearAndDeletionDeactivateFirst)
{
    // Whatever an active game published (the HUD's mode, the popup's pointer, a blocked
    // pointer) must go before the game does.
    Play(HostQuest(Blocks("m", 3)));
    m_Play->Stack.ShowScene(Scene("street"));
    m_Play->Stack.ShowScene(Scene("hall"));
    CProbeMinigame::Journal().clear();
    Host().Clear();
    EXPECT_TRUE(CProbeMinigame::Live().empty());
    EXPECT_EQ(CProbeMinigame::Journal(),
              (std::vector<std::string>{"deactivate", "deactivate", "deactivate", "deleted", "deleted", "deleted"}));

    // Done while active: deactivated, then deleted.
    Play(HostQuest(Blocks("m", 1)));
    CProbeMinigame::Journal().clear();
    Probe(0)->Complete();
    Frame();
    EXPECT_EQ(CProbeMinigame::Journal(), (std::vector<std::string>{"deactivate", "deleted"}));

    // The host going with the play screen does the same.
    Play(HostQuest(Blocks("m", 1)));
    CProbeMinigame::Journal().clear();
    m_Play.reset();
    EXPECT_EQ(CProbeMinigame::Journal(), (std::vector<std::string>{"deactivate", "deleted"}));
}

TEST_F(MinigameHostTest, HostBlock)
{
    qe::CBinaryWriter writer;
    writer.Allocate(40000);
    Play(HostQuest(""));
    Host().SaveState(writer);
    ASSERT_EQ(writer.GetLength(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.GetData()), 4), std::string(4, '\0'));

    Play(HostQuest(Blocks("m", 2)));
    Probe(0)->StateWords = 2;
    Probe(1)->StateWords = 1;
    writer.ClearLength();
    Host().SaveState(writer);
    ASSERT_EQ(writer.GetLength(), 4u + (8 + 8) + (8 + 4));
    EXPECT_EQ(qe::CBinaryReader(writer.GetData() + 4, 8).ReadInt64(), static_cast<int64_t>(qe::PackGuid("m0")));
    const auto load = [&](uint32_t length) {
        qe::CBinaryReader reader(writer.GetData(), length);
        return Host().LoadState(reader);
    };
    EXPECT_TRUE(load(writer.GetLength()));
    EXPECT_FALSE(load(writer.GetLength() - 1)); // cut short
    // Another count, an unknown guid, or a game refusing its state: refused.
    std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());
    const auto loadBytes = [&](std::vector<uint8_t> bytes) {
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Host().LoadState(reader);
    };
    std::vector<uint8_t> bytes = saved;
    bytes[0] = 3;
    EXPECT_FALSE(loadBytes(bytes));
    bytes = saved;
    bytes[4] ^= 1;
    EXPECT_FALSE(loadBytes(bytes));
    bytes = saved;
    bytes[12] = 9;
    EXPECT_FALSE(loadBytes(bytes));

    // A block taken before the scripts opened m0 (a level's first save) holds m1 only:
    // m0 stays as it started. A block naming m1 twice is some other state.
    const size_t m1 = 4 + 8 + 8;
    std::vector<uint8_t> onlyM1 = {1, 0, 0, 0};
    onlyM1.insert(onlyM1.end(), saved.begin() + m1, saved.end());
    const int loadsOfM0 = Probe(0)->Loads;
    EXPECT_TRUE(loadBytes(onlyM1));
    EXPECT_EQ(Probe(0)->Loads, loadsOfM0);
    std::vector<uint8_t> m1Twice = onlyM1;
    m1Twice[0] = 2;
    m1Twice.insert(m1Twice.end(), saved.begin() + m1, saved.end());
    EXPECT_FALSE(loadBytes(m1Twice));
    EXPECT_TRUE(loadBytes({0, 0, 0, 0}));

    // More than the 15844 bytes the file keeps for the block: the writer refuses.
    Probe(1)->StateWords = 4000;
    writer.ClearLength();
    Host().SaveState(writer);
    EXPECT_TRUE(writer.HasFailed());
}

template <typename T>
bool Is(qe::CMinigameBase* minigame)
{
    return dynamic_cast<T*>(minigame) != nullptr;
}

TEST(MinigameRegistrationTest, ThirtyNamesEachCreateTheirClass)
{
    struct SCase {
        const char* Name;
        bool (*Check)(qe::CMinigameBase*);
    };
    const SCase cases[] = {
        {"hog", &Is<CHog>},
        {"minigame_front_door", &Is<CFrontDoorMinigame>},
        {"minigame_switchboard", &Is<CSwitchboardMinigame>},
        {"minigame_notes", &Is<CNotesMinigame>},
        {"minigame_makeup", &Is<CMakeupMinigame>},
        {"minigame_postbox", &Is<CPostboxMinigame>},
        {"minigame_mosaic", &Is<CMosaicMinigame>},
        {"minigame_circus_office", &Is<CCircusOfficeMinigame>},
        {"minigame_corridor", &Is<CCorridorMinigame>},
        {"minigame_shooting_range", &Is<CShootingRangeMinigame>},
        {"minigame_talking", &Is<CMinigameVideo>},
        {"minigame_gypsy_wagon", &Is<CGypsyWagonMinigame>},
        {"minigame_sabers", &Is<CSabersMinigame>},
        {"minigame_street_organ", &Is<CStreetOrganMinigame>},
        {"minigame_books", &Is<CBooksMinigame>},
        {"minigame_chessboard", &Is<CChessboardMinigame>},
        {"minigame_gears", &Is<CGearsMinigame>},
        {"minigame_hookahs", &Is<CHookahsMinigame>},
        {"minigame_graveyard_door", &Is<CGraveyardDoorMinigame>},
        {"minigame_belts", &Is<CBeltsMinigame>},
        {"minigame_skeleton", &Is<CSkeletonMinigame>},
        {"minigame_keys", &Is<CKeysMinigame>},
        {"minigame_cash", &Is<CCashMinigame>},
        {"minigame_fountain", &Is<CFountainMinigame>},
        {"minigame_town_hall", &Is<CTownHallClockMinigame>},
        {"minigame_tavern_box", &Is<CTavernBoxMinigame>},
        {"minigame_evidence", &Is<CEvidenceMinigame>},
        {"minigame_forces", &Is<CForcersMinigame>},
        {"minigame_prism", &Is<CPrismMinigame>},
        {"minigame_control_panel", &Is<CControlPanelMinigame>},
    };
    RegisterMinigames();
    ASSERT_EQ(GetRegisteredMinigameCount(), 30);
    qe::CMinigameFactory& factory = qe::CMinigameFactory::Instance();
    for (int i = 0; i < 30; ++i) {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        EXPECT_STREQ(GetRegisteredMinigameName(i), c.Name); // in the registration order
        std::unique_ptr<qe::CMinigameBase> made(factory.Create(nullptr, c.Name));
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(c.Check(made.get()));
    }
}

} // namespace
} // namespace game::test
