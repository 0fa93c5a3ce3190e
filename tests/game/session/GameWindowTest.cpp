#include "tests/game/hud/HudTestSupport.h"
#include "tests/support/RecordingSoundPort.h"

#include "core/strings/StringTable.h"
#include "core/time/TimeSystem.h"
#include "game/commands/RegisterCommands.h"
#include "game/hud/ReplicaWindow.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/play/FrontEndLinks.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/CursorController.h"
#include "game/session/GameWindow.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/Commands.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Minigame.h"
#include "qe/world/Scene.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;
using WindowPtr = boost::intrusive_ptr<CGameWindow>;

// Two levels of a hall and a street each; "intro" makes a level's scripts busy for
// 500 ms when it starts, "puzzle" opens a mini-game at once, and the hall of the first
// holds the given objects.
std::string FlowQuestXml(bool intro, bool puzzle = false, const std::string& hallObjects = "")
{
    auto scene = [](const char* id, const char* guid, int flags) {
        return std::string("<scene id=\"") + id + "\" guid=\"" + guid + "\" flags=\"" + std::to_string(flags) +
               "\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>";
    };
    std::string scripts;
    if (intro)
        scripts += "<auto_action_block guid=\"bIntro\" id=\"intro\"><commands><sleep time=\"500\"/></commands>"
                   "</auto_action_block>";
    if (puzzle)
        scripts += "<minigame_block guid=\"bPuzzle\" id=\"puzzle\" minigame=\"test_puzzle\"/>";
    auto content = [&](const char* guid, const std::string& blocks, const std::string& objects = "") {
        return std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects + "</objects><scripts>" +
               blocks + "</scripts></scene_content>";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure>"
           "<level id=\"A\">" +
           scene("hall", "sHall", 1) + scene("street", "sStreet", 0) + scene("street_noalpha", "sNoAlpha", 0) +
           scene("desk", "sDesk", 2) +
           "</level><level id=\"B\">" + scene("garden", "sGarden", 1) + "</level></Structure>" +
           content("sHall", scripts, hallObjects) + content("sGarden", intro ? scripts : "") + "</quest>";
}

class CTestPuzzle : public qe::CMinigameBase {
public:
    void Init() override {}
    qe::CSceneObject* GetHintTarget(const char*) override { return nullptr; }
    void Skip() override {}
};

// A mini-game whose part of the save takes all the room the save keeps for the
// mini-games' block (after its count and its block's id).
class CRoomFillingPuzzle : public CMinigame {
public:
    static constexpr uint32_t kWords = (CMinigameHost::kStateSize - 4 - 8) / 4;
    static_assert((CMinigameHost::kStateSize - 4 - 8) % 4 == 0, "filled to the byte");

    void Init() override {}
    qe::CSceneObject* GetHintTarget(const char*) override { return nullptr; }
    void Skip() override {}
    void SaveState(qe::CBinaryWriter& writer) override
    {
        for (uint32_t i = 0; i < kWords; ++i)
            writer.WriteInt32(static_cast<int32_t>(i));
    }
    bool LoadState(qe::CBinaryReader& reader) override
    {
        for (uint32_t i = 0; i < kWords; ++i) {
            if (reader.ReadInt32() != static_cast<int32_t>(i))
                return false;
        }
        return true;
    }
};

// A game window on a quest of the test's own, a current player, and a game clock the
// test drives.
class GameWindowTest : public test::QuestFolderFixture {
protected:
    void SetUp() override
    {
        // The window's cutscene player wants the demo's skip font, whichever test runs first.
        test::EnterDemoData();
        QuestFolderFixture::SetUp();
        m_Save = test::MakeCurrentPlayer(m_Folder.Path());
        m_Backup = m_Save + ".bp";
        kt::core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        kt::core::CTimeSystem::Instance().Update();
        RegisterCommands();
    }
    void TearDown() override
    {
        m_Windows.clear();
        qe::CMinigameFactory::Instance().Unregister("test_puzzle");
        qe::CMinigameFactory::Instance().Unregister("room_filling_puzzle");
        SetFrontEndLinks({});
        kt::core::CTimeSystem::Instance().SetClockSource(nullptr);
        CProfileManager::Destroy();
        QuestFolderFixture::TearDown();
    }

    CGameWindow& NewWindow()
    {
        m_Windows.emplace_back(new CGameWindow());
        return *m_Windows.back();
    }
    // One frame of the game, ms after the last.
    void Frame(CGameWindow& window, double ms)
    {
        m_Now += ms;
        kt::core::CTimeSystem::Instance().Update();
        window.OnUpdate();
    }
    // Frames of 16 ms until the scripts are idle (at most the given number).
    void RunUntilIdle(CGameWindow& window, int frames = 100)
    {
        Frame(window, 16);
        for (int i = 0; i < frames && window.IsScriptBusy(); ++i)
            Frame(window, 16);
        ASSERT_FALSE(window.IsScriptBusy());
    }
    std::string SavedScene() { return ReadDiskFile(m_Save).c_str() + 96 + 8; }
    std::string SavedLevel() { return ReadDiskFile(m_Save).c_str() + 8; }
    std::string Location(CGameWindow& window) { return window.GetLocation()->GetName().GetText(); }
    // Counts the mini-games the quest's blocks open (the game window's host takes them).
    void CountPuzzles()
    {
        qe::CMinigameFactory::Instance().Register("test_puzzle", [this] {
            ++m_Puzzles;
            return new CTestPuzzle();
        });
    }

    double m_Now = 1000.0;
    std::string m_Save;
    std::string m_Backup;
    std::vector<WindowPtr> m_Windows;
    int m_Puzzles = 0;
};

// 300 ms of waiting, 300 ms of fading out, the switch and its save, 300 ms of fading in.
TEST_F(GameWindowTest, ASceneSwitchWaitsFadesSavesAndFadesIn)
{
    LoadQuest(FlowQuestXml(false));
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    ASSERT_EQ(SavedScene(), "hall");
    ASSERT_TRUE(window.GoToScene("street"));
    struct Step {
        double ms;
        int alpha;
        const char* location;
        const char* saved;
    };
    const std::vector<Step> steps = {
        {100, 0, "hall", "hall"},    {100, 0, "hall", "hall"},      {100, 0, "hall", "hall"},
        {150, 127, "hall", "hall"},  {149, 254, "hall", "hall"},    {1, 255, "street", "street"},
        {150, 127, "street", "street"}, {150, 0, "street", "street"},
    };
    double elapsed = 0;
    for (const Step& step : steps) {
        EXPECT_TRUE(window.IsTransitionRunning()) << elapsed;
        Frame(window, step.ms);
        elapsed += step.ms;
        EXPECT_EQ(window.GetFadeAlpha(), step.alpha) << elapsed;
        EXPECT_EQ(Location(window), step.location) << elapsed;
        EXPECT_EQ(SavedScene(), step.saved) << elapsed;
    }
    EXPECT_FALSE(window.IsTransitionRunning());
    // During the transition a press reaches the child widgets only.
    ASSERT_TRUE(window.GoToScene("hall"));
    EXPECT_FALSE(window.OnMouseDown({500, 400}, 0, 0, false));
}

// Play that stays in one place is saved 15 s of idle frames after the last save; frames
// while the scripts are busy do not count.
TEST_F(GameWindowTest, IdlePlayIsSavedFifteenSecondsAfterTheLastSave)
{
    LoadQuest(FlowQuestXml(false, false, "<image id=\"lamp\" guid=\"gLamp\" offset=\"0 0\" size=\"8 8\"/>"));
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    // The idle frames since the scene change's save have counted.
    const int left = window.GetSaveCountdown();
    ASSERT_GT(left, 1000);
    ASSERT_LT(left, CGameWindow::kSaveCountdown);
    window.GetLevel()->FindObjectByPath("hall/lamp")->AddStateFlags(qe::CSceneObject::StateHidden);
    const std::string before = ReadDiskFile(m_Save);
    Frame(window, left - 1000);
    EXPECT_EQ(window.GetSaveCountdown(), 1000);
    window.GetLevel()->GetScripts()->BeginBusy();
    Frame(window, 5000);
    window.GetLevel()->GetScripts()->EndBusy();
    EXPECT_EQ(ReadDiskFile(m_Save), before);
    Frame(window, 999);
    EXPECT_EQ(ReadDiskFile(m_Save), before);
    Frame(window, 1);
    EXPECT_NE(ReadDiskFile(m_Save), before);
    EXPECT_EQ(window.GetSaveCountdown(), CGameWindow::kSaveCountdown);
    CGameWindow& continued = NewWindow();
    ASSERT_EQ(continued.ContinueGame(), CGameWindow::SaveLoaded);
    EXPECT_TRUE(continued.GetLevel()->FindObjectByPath("hall/lamp")->HasStateFlags(qe::CSceneObject::StateHidden));
}

TEST_F(GameWindowTest, ALevelChangeThenAQuitDuringTheBusyIntroLeavesALoadableSave)
{
    LoadQuest(FlowQuestXml(true));
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    window.CompleteLevel();
    Frame(window, 16);
    ASSERT_STREQ(window.GetLevel()->GetName().GetText(), "B");
    EXPECT_FALSE(window.IsLevelComplete());
    ASSERT_TRUE(window.IsScriptBusy());
    // The quit while the intro runs.
    window.WriteSaveFile();
    EXPECT_EQ(SavedLevel(), "B");
    CGameWindow& continued = NewWindow();
    ASSERT_EQ(continued.ContinueGame(), CGameWindow::SaveLoaded);
    EXPECT_STREQ(continued.GetLevel()->GetName().GetText(), "B");
    EXPECT_EQ(NewWindow().ReadSaveFile(m_Backup), CGameWindow::SaveLoaded);
}

TEST_F(GameWindowTest, TheLastLevelEndsTheGameWithoutASave)
{
    LoadQuest(FlowQuestXml(false));
    bool menu = false;
    SetFrontEndLinks({[&menu] {
                          menu = true;
                          return kt::gui::CBaseWindowPtr();
                      },
                      nullptr});
    CGameWindow& window = NewWindow();
    ASSERT_TRUE(window.InitLevel("B", nullptr));
    window.WriteSaveFile();
    ASSERT_TRUE(fs::exists(m_Save));
    ASSERT_TRUE(fs::exists(m_Backup));
    window.CompleteLevel();
    Frame(window, 16);
    EXPECT_FALSE(fs::exists(m_Save));
    EXPECT_FALSE(fs::exists(m_Backup));
    // A quit in the next frame (the window is still the root) writes nothing, nor does
    // returning to the menu with the level complete.
    window.WriteSaveFile();
    EXPECT_FALSE(fs::exists(m_Save));
    window.ReturnToMainMenu();
    EXPECT_FALSE(fs::exists(m_Save));
    EXPECT_TRUE(m_Boxes.empty());
}

// A line said as the level ends (a say just before complete_level) is read before the next
// level takes its place: the level waits, saving nothing new, until a click hides it. A
// line left from before holds nothing up.
TEST_F(GameWindowTest, ALineSaidAsTheLevelEndsIsReadBeforeTheNextLevel)
{
    LoadQuest(FlowQuestXml(false));
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    const std::string saved = ReadDiskFile(m_Save);
    CReplicaWindow& replica = window.GetHud().GetReplicaWindow();
    replica.SayTextRaw(u"Off to the garden.");
    window.CompleteLevel();
    for (int i = 0; i < 20; ++i)
        Frame(window, 1000);
    EXPECT_STREQ(window.GetLevel()->GetName().GetText(), "A");
    EXPECT_TRUE(window.IsLevelComplete());
    EXPECT_TRUE(replica.IsShown());
    window.WriteSaveFile();
    EXPECT_EQ(ReadDiskFile(m_Save), saved);

    window.OnMouseDown({500, 400}, 0, 0, false);
    EXPECT_FALSE(replica.IsShown());
    Frame(window, 16);
    EXPECT_STREQ(window.GetLevel()->GetName().GetText(), "B");
    EXPECT_FALSE(window.IsLevelComplete());

    // In B, a line said a frame before the level ends.
    replica.SayTextRaw(u"A fine garden.");
    Frame(window, 16);
    window.CompleteLevel();
    bool menu = false;
    SetFrontEndLinks({[&menu] {
                          menu = true;
                          return kt::gui::CBaseWindowPtr();
                      },
                      nullptr});
    Frame(window, 16);
    EXPECT_TRUE(menu);
}

// The menu that follows play shows the plain pointer, not the hourglass of the game's
// last busy frame.
TEST_F(GameWindowTest, TheMenuComesBackWithThePlainPointer)
{
    LoadQuest(FlowQuestXml(false));
    SetFrontEndLinks({[] { return kt::gui::CBaseWindowPtr(); }, nullptr});
    CGameWindow& window = NewWindow();
    ASSERT_TRUE(window.InitLevel("B", nullptr));
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHourglass);
    window.ReturnToMainMenu();
    EXPECT_EQ(kt::gui::CCursorManager::Instance().GetCursor(), kt::gui::CCursorManager::CursorPointer);
}

// Every field of the HUD at its limit (twenty items, the notes tab full, an item held
// that was hidden at pick-up) beside a mini-game block that takes all of its room: the
// HUD block is as long as declared, the snapshot fits, and it reads back.
TEST_F(GameWindowTest, TheLongestHudBlockLeavesTheMiniGamesTheirRoom)
{
    std::string images;
    for (int i = 0; i <= CInventory::kCells; ++i) {
        const std::string n = std::to_string(i);
        images += "<image id='i" + n + "' guid='gI" + n + "' offset='0 0' size='10 10'/>";
    }
    std::string quest = FlowQuestXml(false, true, images);
    const std::string testPuzzle = "minigame=\"test_puzzle\"";
    quest.replace(quest.find(testPuzzle), testPuzzle.size(), "minigame=\"room_filling_puzzle\"");
    LoadQuest(quest);
    qe::CMinigameFactory::Instance().Register("room_filling_puzzle", [] { return new CRoomFillingPuzzle(); });
    CGameWindow& window = NewWindow();
    ASSERT_TRUE(window.InitLevel("A", nullptr));
    RunUntilIdle(window);
    ASSERT_EQ(window.GetMinigameHost().GetCreatedCount(), 1u);
    qe::CScene* hall = window.GetLocation();
    auto image = [hall](int i) { return hall->FindObject(("i" + std::to_string(i)).c_str()); };
    for (int i = 0; i < CInventory::kCells; ++i)
        window.GetInventory().AddItem(image(i), false);
    for (int i = 0; i < CNotesNotepadTab::kMaxNotes; ++i)
        window.GetHud().GetNotepad().AddNote("note_key", "notes");
    window.GetCursorItem().TakeObject(image(CInventory::kCells), true);

    qe::CBinaryWriter hud;
    hud.Allocate(CHud::kStateSize + 100);
    window.GetHud().SaveState(hud);
    EXPECT_EQ(hud.GetLength(), CHud::kStateSize);
    ASSERT_TRUE(window.Snapshot());
    window.WriteSaveFile();
    CGameWindow& continued = NewWindow();
    ASSERT_EQ(continued.ReadSaveFile(m_Save), CGameWindow::SaveLoaded);
    EXPECT_EQ(continued.GetInventory().GetCount(), 20u);
    EXPECT_EQ(continued.GetHud().GetNotepad().GetNotes().size(), 90u);
}

// A scene switch still waiting or fading when the level completes is the old level's:
// the next level starts on its own start scene, with no fade left over.
TEST_F(GameWindowTest, ALevelChangeCancelsASceneSwitchOfTheLevelBefore)
{
    LoadQuest(FlowQuestXml(false));
    for (double waited : {100.0, 400.0}) { // still waiting; fading out
        SCOPED_TRACE(waited);
        CGameWindow& window = NewWindow();
        ASSERT_TRUE(window.InitLevel("A", nullptr));
        RunUntilIdle(window);
        ASSERT_TRUE(window.GoToScene("street"));
        Frame(window, waited);
        ASSERT_TRUE(window.IsTransitionRunning());
        window.CompleteLevel();
        Frame(window, 16);
        EXPECT_FALSE(window.IsTransitionRunning());
        EXPECT_EQ(window.GetFadeAlpha(), 0);
        for (int i = 0; i < 60; ++i)
            Frame(window, 16);
        EXPECT_EQ(Location(window), "garden");
        EXPECT_EQ(SavedScene(), "garden");
        EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front();
    }
}

// The scene-bound sounds of a level stop with it, so the next level can play the same
// sound id again.
TEST_F(GameWindowTest, ALevelChangeStopsTheSceneSoundsOfTheLevelBefore)
{
    kt::test::CRecordingSoundPort port;
    LoadQuest(FlowQuestXml(false));
    CGameWindow& window = NewWindow();
    ASSERT_TRUE(window.InitLevel("A", nullptr));
    window.GetSceneStack().PlaySceneSound("drip", "street");
    const int first = window.GetSceneStack().GetSceneSoundHandle("drip");
    ASSERT_GT(first, 0);
    window.CompleteLevel();
    Frame(window, 16);
    ASSERT_STREQ(window.GetLevel()->GetName().GetText(), "B");
    EXPECT_FALSE(window.GetSceneStack().HasSceneSound("drip"));
    EXPECT_FALSE(port.IsPlaying(first));
    window.GetSceneStack().PlaySceneSound("drip", "");
    const int second = window.GetSceneStack().GetSceneSoundHandle("drip");
    EXPECT_NE(second, first);
    EXPECT_TRUE(port.IsPlaying(second));
    EXPECT_EQ(port.Paused.count(second), 0u);
}

// A cutscene that a block of the old level waited on cannot end in the new one: the
// level change ends the mode, and the new level is drawn and takes clicks.
TEST_F(GameWindowTest, ALevelChangeEndsTheCutsceneMode)
{
    LoadQuest(FlowQuestXml(false));
    CGameWindow& window = NewWindow();
    ASSERT_TRUE(window.InitLevel("A", nullptr));
    window.SetCutsceneMode(true);
    window.CompleteLevel();
    Frame(window, 16);
    ASSERT_STREQ(window.GetLevel()->GetName().GetText(), "B");
    EXPECT_FALSE(window.IsCutsceneMode());
}

// A quest without levels, or a next level that cannot start, says so and goes back to
// the menu; the window never plays a level it does not have.
TEST_F(GameWindowTest, ALevelThatCannotStartGoesBackToTheMenu)
{
    LoadQuest("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"A\">"
              "<scene id=\"hall\" guid=\"sHall\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
              "</level><level id=\"B\"><scene id=\"closeup\" guid=\"sC\" flags=\"2\" size=\"100 100\" "
              "work_area=\"0 0 100 100\"/></level></Structure></quest>");
    int menus = 0;
    SetFrontEndLinks({[&menus] {
                          ++menus;
                          return kt::gui::CBaseWindowPtr();
                      },
                      nullptr});
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    const std::string saved = ReadDiskFile(m_Save);
    // Level B has no start scene.
    window.CompleteLevel();
    Frame(window, 16);
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"Error: Error while initializing the next level."}));
    EXPECT_EQ(menus, 1);
    EXPECT_STREQ(window.GetLevel()->GetName().GetText(), "A");
    // The completed level is not saved again on the way out.
    EXPECT_EQ(ReadDiskFile(m_Save), saved);

    qe::CQuestStructure::Instance().Clear();
    m_Boxes.clear();
    CGameWindow& empty = NewWindow();
    empty.StartGame(true);
    Frame(empty, 16);
    EXPECT_EQ(empty.GetLevel(), nullptr);
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"Error: Error while initializing the next level."}));
    EXPECT_EQ(menus, 2);
}

// Unusable save and copy: the files are kept aside and a new game starts, with or
// without the dialog that tells the player.
TEST_F(GameWindowTest, AnUnusableSaveIsKeptAsideAndANewGameStarts)
{
    LoadQuest(FlowQuestXml(false));
    WriteDiskFile(m_Save, std::string(300, 'x'));
    WriteDiskFile(m_Backup, std::string(200, 'y'));
    kt::gui::CBaseWindowPtr dialog(new kt::gui::CBaseWindow());
    SetFrontEndLinks({nullptr, [&dialog] { return dialog; }});
    CGameWindow& window = NewWindow();
    window.StartGame(false);
    EXPECT_EQ(window.GetModalWindow(), dialog);
    EXPECT_FALSE(window.IsGameStarted());
    window.OnEvent("corrupt_dlg_ok", nullptr);
    EXPECT_TRUE(window.IsGameStarted());
    EXPECT_EQ(ReadDiskFile(m_Save + ".corrupt"), std::string(300, 'x'));
    EXPECT_EQ(ReadDiskFile(m_Save + ".corrupt.bp"), std::string(200, 'y'));
    EXPECT_EQ(SavedLevel(), "A");
    EXPECT_FALSE(fs::exists(m_Backup));

    // Without a dialog to show, the same at once.
    WriteDiskFile(m_Save, std::string(10, 'z'));
    fs::remove(m_Backup);
    SetFrontEndLinks({});
    CGameWindow& alone = NewWindow();
    alone.StartGame(false);
    EXPECT_TRUE(alone.IsGameStarted());
    // What an earlier start set aside is not replaced.
    EXPECT_EQ(ReadDiskFile(m_Save + ".corrupt"), std::string(300, 'x'));
    EXPECT_EQ(ReadDiskFile(m_Save + ".corrupt.2"), std::string(10, 'z'));
    EXPECT_EQ(NewWindow().ContinueGame(), CGameWindow::SaveLoaded);
}

// A save is checked whole before its level's scripts start: a rejected one opens no
// mini-game.
TEST_F(GameWindowTest, ARejectedSaveStartsNoScripts)
{
    LoadQuest(FlowQuestXml(false, true));
    CountPuzzles();
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    ASSERT_EQ(m_Puzzles, 1);
    std::string bytes = ReadDiskFile(m_Save);
    const size_t checksum = 204 + window.GetLevel()->GetStateSize() + 414 + 4;
    bytes[checksum] ^= 1;
    WriteDiskFile(m_Save, bytes);
    EXPECT_EQ(NewWindow().ReadSaveFile(m_Save), CGameWindow::SaveUnusable);
    EXPECT_EQ(m_Puzzles, 1);
    bytes[checksum] ^= 1;
    WriteDiskFile(m_Save, bytes);
    EXPECT_EQ(NewWindow().ReadSaveFile(m_Save), CGameWindow::SaveLoaded);
    EXPECT_EQ(m_Puzzles, 2);
}

// Without "debug" in game.xml (no application here: level 0), F1 and Space are not the
// game window's.
TEST_F(GameWindowTest, DebugKeysNeedTheDebugLevel)
{
    LoadQuest(FlowQuestXml(false));
    // A video that cannot be opened still plays until the next update.
    WriteDiskFile(m_Folder / "properties/cutscenes.xml",
                  "<?xml version=\"1.0\"?>\n<cutscenes><cutscene id='intro'><video path='video/none.webm'/></cutscene></cutscenes>");
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    window.PlayCutscene("intro");
    EXPECT_FALSE(window.OnKeyDown(CGameWindow::kKeyF1, 0, 0, false));
    EXPECT_FALSE(window.OnKeyDown(CGameWindow::kKeySpace, 0, 0, false));
    EXPECT_FALSE(window.AreBlockMarkersShown());
    EXPECT_TRUE(window.IsCutscenePlaying());
}

TEST_F(GameWindowTest, SceneFlowCommands)
{
    LoadQuest(FlowQuestXml(false));
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    qe::CScene* hall = window.GetLocation();
    auto run = [&](const char* name, std::vector<std::pair<std::string, std::string>> arguments) {
        std::unique_ptr<qe::scripts::CCommandBase> command(
            test::MakeNamedCommand(name, arguments, hall, window.AsOwnerContext()));
        ASSERT_TRUE(command);
        EXPECT_TRUE(command->IsFinished()) << name;
    };
    // A location fades; one named "..._noalpha" and a close-up show at once.
    run("open_scene", {{"scene", "street"}});
    EXPECT_TRUE(window.IsTransitionRunning());
    EXPECT_EQ(Location(window), "hall");
    for (int i = 0; i < 10; ++i)
        Frame(window, 100);
    EXPECT_EQ(Location(window), "street");
    run("open_scene", {{"scene", "street_noalpha"}});
    EXPECT_FALSE(window.IsTransitionRunning());
    EXPECT_EQ(Location(window), "street_noalpha");
    run("open_scene", {{"scene", "desk"}});
    EXPECT_STREQ(window.GetTopScene()->GetName().GetText(), "desk");
    run("close_miniscene", {{"scene", "desk"}});
    EXPECT_STREQ(window.GetTopScene()->GetName().GetText(), "street_noalpha");
    // An unknown scene is reported, and the command still finishes.
    run("open_scene", {{"scene", "cellar"}});
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"Error: Scene not found: 'cellar'."}));
    run("open_scene", {});
    run("complete_level", {});
    EXPECT_TRUE(window.IsLevelComplete());
}

} // namespace
} // namespace game

namespace game {
namespace {

// The demo's quest begun as a new game, and played by clicks at screen points.
class DemoPlayTest : public GameWindowTest {
protected:
    CGameWindow& StartDemo()
    {
        LoadQuest(ReadDiskFile(std::string(kt::test::DemoDir()) + "/properties/quest.xml"));
        CGameWindow& window = NewWindow();
        window.StartGame(true);
        RunUntilIdle(window);
        return window;
    }
    // The pointer moved to the point, pressed and let go there; then frames until idle.
    void Click(CGameWindow& window, int x, int y)
    {
        window.OnMouseMove({x, y}, 0, false);
        window.OnMouseDown({x, y}, 0, 0, false);
        window.OnMouseUp({x, y}, 0, 0, false);
        RunUntilIdle(window);
    }
    // From the hall: the desk's close-up opened, its key taken, the close-up left.
    void TakeTheKey(CGameWindow& window)
    {
        Click(window, 200, 500);
        ASSERT_EQ(Top(window), "desk_closeup");
        Click(window, 512, 359);
        ASSERT_TRUE(Key(window).HasStateFlags(qe::CSceneObject::StateHidden));
        Click(window, 60, 600); // beside the close-up, above the notepad button
        ASSERT_EQ(Top(window), "hall");
    }
    qe::CSceneObject& Key(CGameWindow& window) { return *window.GetLevel()->FindObjectByPath("desk_closeup/key"); }
    std::string Top(CGameWindow& window) { return window.GetTopScene()->GetName().GetText(); }
};

// The demo's first level ends by doors and plain clicks: the desk's close-up and its
// key, the doorway to the street through the fades, and the coach.
TEST_F(DemoPlayTest, TheDemosFirstLevelByPlainClicks)
{
    CGameWindow& window = StartDemo();
    TakeTheKey(window);
    Click(window, 710, 420);
    for (int i = 0; i < 60; ++i)
        Frame(window, 16);
    ASSERT_EQ(Top(window), "street");
    Click(window, 750, 500);
    Frame(window, 16);
    ASSERT_STREQ(window.GetLevel()->GetName().GetText(), "level_02");
    EXPECT_EQ(Top(window), "garden");
}

// The hint leads to the next thing a player can do and see: the desk, whose close-up
// holds the key; with the key taken, the exit door and the key in the inventory, press
// after press. Never the bell, which rings as often as it is clicked and leads nowhere.
TEST_F(DemoPlayTest, TheHallsHintLeadsToTheDeskThenToTheExitDoorWithTheKey)
{
    CGameWindow& window = StartDemo();
    CHintButton& hint = window.GetHud().GetHintButton();
    const auto press = [&]() -> std::string {
        // A hint that costs a recharge can be asked again once it is over.
        for (int i = 0; i < 200 && hint.GetState() != CHintButton::StateReady; ++i)
            Frame(window, 100);
        // What a press on the ready button does (the play screen here has no size to lay
        // the button out on).
        hint.SetState(CHintButton::StateApplying);
        RunUntilIdle(window);
        const qe::CSceneObject* target = hint.GetTargetGlowObject();
        return target ? target->GetName().GetText() : "nothing";
    };
    EXPECT_EQ(press(), "desk_area");
    EXPECT_EQ(hint.GetInventoryGlowObject(), nullptr);
    TakeTheKey(window);
    for (int time = 0; time < 3; ++time) {
        EXPECT_EQ(press(), "exit_door") << time;
        EXPECT_EQ(hint.GetInventoryGlowObject(), &Key(window)) << time;
    }
}

// The second level's notepad opens on the garden's own page, written on arrival; the
// first level's pages, which tell of the desk and the coach, lie behind it.
TEST_F(DemoPlayTest, TheSecondLevelsNotepadOpensOnItsOwnPage)
{
    CGameWindow& window = StartDemo();
    TakeTheKey(window);
    CNotepad& notepad = window.GetHud().GetNotepad();
    ASSERT_EQ(notepad.GetNotes().size(), 2u);
    window.CompleteLevel();
    RunUntilIdle(window);
    ASSERT_STREQ(window.GetLevel()->GetName().GetText(), "level_02");
    std::vector<std::string> notes;
    for (const kt::core::CNameString88& note : notepad.GetNotes())
        notes.push_back(note.GetText());
    EXPECT_EQ(notes, (std::vector<std::string>{"note_key", "note_coach", "note_gate"}));
    EXPECT_EQ(notepad.GetNotesTab().GetShownNote(), 2);
    EXPECT_TRUE(window.GetHud().GetNotepadButton().IsUnread());
}

// While the tutorial lets only the desk take a click, only the desk offers one: the plain
// pointer over the doors, the bell and the doorway, which refuse the click, and the
// close-up's cursor over the desk. Once the desk has been opened the doors offer
// themselves again.
TEST_F(DemoPlayTest, DuringTheTutorialTheCursorOffersOnlyTheDesk)
{
    CProfileManager::Instance()->SetTutorialEnabled(true);
    // The pointer rests on the first workshop's door while the intro plays.
    kt::gui::CCursorManager::Instance().SetMousePosition({70, 130});
    CGameWindow& window = StartDemo();
    ASSERT_TRUE(window.GetHud().IsTutorialShown());
    const int pointer = kt::gui::CCursorManager::CursorPointer;
    EXPECT_EQ(kt::gui::CCursorManager::Instance().GetCursor(), pointer) << "once the intro is over";
    const auto cursorAt = [&](int x, int y) {
        window.OnMouseMove({x, y}, 0, false);
        return kt::gui::CCursorManager::Instance().GetCursor();
    };
    struct Place {
        const char* name;
        int x, y;
    };
    const Place refused[] = {{"workshop", 70, 130}, {"workshop b", 190, 130}, {"workshop c", 310, 130},
                             {"bell", 590, 130},    {"street", 710, 420}};
    for (const Place& place : refused) {
        EXPECT_EQ(cursorAt(place.x, place.y), pointer) << place.name;
        Click(window, place.x, place.y);
        EXPECT_EQ(Top(window), "hall") << place.name;
        EXPECT_EQ(kt::gui::CCursorManager::Instance().GetCursor(), pointer) << place.name << " after the click";
    }
    EXPECT_EQ(cursorAt(200, 500), CCursorController::CursorCloseup);
    Click(window, 200, 500);
    ASSERT_EQ(Top(window), "desk_closeup");
    Click(window, 60, 600);
    ASSERT_EQ(Top(window), "hall");
    ASSERT_FALSE(window.GetHud().IsTutorialShown());
    EXPECT_NE(cursorAt(70, 130), pointer);
    EXPECT_EQ(cursorAt(590, 130), kt::gui::CCursorManager::CursorHand);
}

// Every puzzle of the demo, opened over its workshop as a player opens it: the panel shows
// a task text of the puzzle's own (none of the front end's texts), a first click in the
// puzzle says nothing of the front end's either, and a click on the middle of the close
// button the close-up draws closes it, whatever the puzzle does with clicks.
TEST_F(GameWindowTest, EveryDemoPuzzleShowsItsOwnTaskAndClosesByItsCloseButton)
{
    LoadQuest(ReadDiskFile(std::string(kt::test::DemoDir()) + "/properties/quest.xml"));
    RegisterMinigames();
    // What the front end's windows show: every "$id" of the demo's window descriptions.
    std::set<std::u16string> frontEnd;
    const std::string gui = ReadDiskFile(std::string(kt::test::DemoDir()) + "/properties/gui.xml");
    for (size_t at = gui.find("text=\"$"); at != std::string::npos; at = gui.find("text=\"$", at + 1))
        frontEnd.insert(kt::core::CStringTable::Instance().GetString(std::atoi(gui.c_str() + at + 7)));
    ASSERT_GT(frontEnd.size(), 20u);

    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    CMinigameHost& host = window.GetMinigameHost();
    // The puzzles' scenes: a puzzle that ends by itself is deleted with its block.
    std::vector<qe::CScene*> puzzles;
    for (size_t i = 0; i < host.GetCreatedCount(); ++i) {
        qe::CScene* scene = host.GetCreated(i)->GetScene();
        if (scene && scene->HasFlags(qe::SceneFlagCloseup))
            puzzles.push_back(scene);
    }
    ASSERT_EQ(puzzles.size(), 29u);
    const auto click = [&](int x, int y) {
        window.OnMouseMove({x, y}, 0, false);
        window.OnMouseDown({x, y}, 0, 0, false);
        window.OnMouseUp({x, y}, 0, 0, false);
        Frame(window, 16);
    };
    const auto top = [&] { return std::string(window.GetTopScene()->GetName().GetText()); };
    for (qe::CScene* puzzle : puzzles) {
        const std::string name = puzzle->GetName().GetText();
        // Over a location, as its workshop's door opens it.
        qe::CScene* workshop = window.GetLevel()->FindScene("workshop_a");
        ASSERT_NE(workshop, nullptr);
        const auto open = [&] {
            window.GetHud().HideTutorial();
            window.GetSceneStack().ShowScene(workshop);
            window.GetSceneStack().ShowScene(puzzle);
            Frame(window, 16);
            return top() == name;
        };
        ASSERT_TRUE(open()) << name;
        ASSERT_EQ(host.GetActiveCount(), 1u) << name;
        if (const std::u16string* task = host.GetActive(0)->GetTaskText()) {
            EXPECT_FALSE(task->empty()) << name;
            EXPECT_EQ(frontEnd.count(*task), 0u) << name << " shows a front-end text as its task";
            const std::u16string* caption = window.GetHud().GetInventory().GetCaption();
            ASSERT_NE(caption, nullptr) << name;
            EXPECT_EQ(*caption, *task) << name;
        }
        const kt::core::CRect close = window.GetSceneStack().GetTopMiniscene().GetCloseRect();
        ASSERT_GT(close.Width, 0) << name;
        click(close.X + close.Width / 2, close.Y + close.Height / 2);
        RunUntilIdle(window);
        EXPECT_EQ(top(), workshop->GetName().GetText()) << name << " did not close by its close button";

        // What a first click in the middle makes it say belongs to the puzzle.
        ASSERT_TRUE(open()) << name;
        window.GetHud().GetReplicaWindow().Hide();
        click(512, 400);
        const std::u16string said = window.GetHud().GetReplicaWindow().GetText().GetText();
        EXPECT_EQ(frontEnd.count(said), 0u) << name << " says a front-end text";
    }
}

// A level's first save is written before its scripts first run, so before they open
// the level's mini-games (level_02 opens its search at once); reading it starts the
// scripts, which open them again, and they start afresh.
TEST_F(GameWindowTest, EveryDemoLevelsFirstSaveLoadsBack)
{
    LoadQuest(ReadDiskFile(std::string(kt::test::DemoDir()) + "/properties/quest.xml"));
    RegisterMinigames();
    const qe::CQuestStructure& quest = qe::CQuestStructure::Instance();
    ASSERT_GE(quest.GetLevelCount(), 2u);
    for (uint32_t i = 0; i < quest.GetLevelCount(); ++i) {
        const std::string level = quest.GetLevelRecord(i)->Name.GetText();
        fs::remove(m_Save);
        CGameWindow& begun = NewWindow();
        ASSERT_TRUE(begun.InitLevel(level.c_str(), nullptr)) << level;
        const std::string scene = Location(begun);
        const std::string firstSave = ReadDiskFile(m_Save);
        ASSERT_EQ(SavedLevel(), level);
        // What the scripts open on the way in (the next idle frame saves again).
        RunUntilIdle(begun);
        const size_t opened = begun.GetMinigameHost().GetCreatedCount();
        m_Windows.clear();

        WriteDiskFile(m_Save, firstSave);
        CGameWindow& continued = NewWindow();
        ASSERT_EQ(continued.ReadSaveFile(m_Save), CGameWindow::SaveLoaded) << level;
        EXPECT_STREQ(continued.GetLevel()->GetName().GetText(), level.c_str());
        EXPECT_EQ(Location(continued), scene) << level;
        RunUntilIdle(continued);
        EXPECT_EQ(continued.GetMinigameHost().GetCreatedCount(), opened) << level;
        m_Windows.clear();
    }
}

// The quest engine's play_sound and stop_sound reach the sound port; stop_sound by type.
TEST_F(GameWindowTest, PlayAndStopSoundGoThroughTheSoundPort)
{
    kt::test::CRecordingSoundPort port;
    CGameWindow& window = NewWindow();
    EXPECT_TRUE(window.PlaySound("wind"));
    EXPECT_TRUE(window.PlaySound("wind"));
    port.Undeclared.insert("birds");
    EXPECT_FALSE(window.PlaySound("birds"));
    window.StopSound("wind");
    EXPECT_EQ(port.Calls, (std::vector<std::string>{"Play wind", "Play wind", "StopType wind fade 0"}));
    EXPECT_TRUE(port.Live.empty());

    port.Available = false; // no device: nothing is asked
    window.StopSound("wind");
    EXPECT_EQ(port.Calls.size(), 3u);
}

// The level's ambient sounds start with each level, new or not, and follow the location
// and the close-up over it; a scene that does not list a sound silences it.
TEST_F(GameWindowTest, AmbientSoundsStartWithEachLevelAndFollowTheScenes)
{
    kt::test::CRecordingSoundPort port;
    LoadQuest(FlowQuestXml(false));
    WriteDiskFile(m_Folder / "properties/background_sounds.xml",
                  "<?xml version=\"1.0\"?>\n<background_sounds>"
                  "<level id='A'><sound id='wind' start_delay='0' min_delay='0' max_delay='0' play_from_start='true'>"
                  "<scene id='hall' vol='0.5'/><scene id='desk' vol='1'/></sound></level>"
                  "<level id='B'><sound id='birds' start_delay='0' min_delay='0' max_delay='0' play_from_start='true'>"
                  "<scene id='garden' vol='0.25'/></sound></level></background_sounds>");
    CGameWindow& window = NewWindow();
    window.StartGame(true);
    RunUntilIdle(window);
    EXPECT_EQ(port.Names.front(), "wind");
    EXPECT_EQ(port.Volumes[1], 50.0f);
    ASSERT_TRUE(window.GetSceneStack().OpenMiniscene("desk"));
    EXPECT_EQ(port.Volumes[1], 100.0f);
    ASSERT_TRUE(window.GetSceneStack().CloseMiniscene("desk"));
    EXPECT_EQ(port.Volumes[1], 50.0f);
    ASSERT_TRUE(window.GetSceneStack().OpenMiniscene("street"));
    EXPECT_FALSE(port.IsPlaying(1));
    window.CompleteLevel();
    RunUntilIdle(window);
    EXPECT_EQ(Location(window), "garden");
    ASSERT_EQ(port.Names.back(), "birds");
    EXPECT_EQ(port.Volumes[port.Starts.back().Handle], 25.0f);
}

} // namespace
} // namespace game
