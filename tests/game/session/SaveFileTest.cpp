#include "tests/qe/QuestTestSupport.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/game/ShownBoxes.h"
#include "tests/game/play/PlayTestSupport.h"
#include "tests/game/session/ExampleQuestFolder.h"

#include "core/fs/FileSystem.h"
#include "core/io/Checksum.h"
#include "game/play/FrontEndLinks.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "platform/fs/AtomicFile.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/KilledAt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::test::CTempFolder;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;
using WindowPtr = boost::intrusive_ptr<CGameWindow>;

// The example quest as the game's quest, and a current player whose saves go to a
// folder of the test's own.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Save = test::MakeCurrentPlayer(m_Folder.Path());
        m_Backup = m_Save + ".bp";
    }
    static WindowPtr NewWindow() { return WindowPtr(new CGameWindow()); }
    // A window playing the first level, saved once.
    WindowPtr Playing()
    {
        WindowPtr window = NewWindow();
        EXPECT_TRUE(window->InitLevel("level_01", nullptr));
        return window;
    }
    static qe::CSceneObject* Object(CGameWindow& window, const char* path)
    {
        return window.GetLevel()->FindObjectByPath(path);
    }
    // What a read of these bytes as the save answers.
    int ReadAs(const std::string& bytes)
    {
        WriteDiskFile(m_Save, bytes);
        return NewWindow()->ReadSaveFile(m_Save);
    }

    test::CExampleQuestFolder m_Folder{"kt_saves"};
    std::string m_Save;
    std::string m_Backup;
};

constexpr uint32_t kHud = 11054;
// What saves recorded before the HUD's size was declared to hold its longest block.
constexpr uint32_t kEarlierHud = 10970;
constexpr uint32_t kHost = 15844;

uint32_t U32At(const std::string& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
void Put32(std::string& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}
size_t CountOf(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}
void PutName(std::string& bytes, size_t at, const char* text)
{
    const kt::core::CNameString88 name(text);
    std::memcpy(&bytes[at], &name, sizeof name);
}

TEST_F(SaveFileTest, LayoutOfAFirstSave)
{
    WindowPtr window = Playing();
    const uint32_t level = window->GetLevel()->GetStateSize();
    EXPECT_EQ(window->GetSaveSize(), 208 + level + kHud + kHost);
    const std::string saved = ReadDiskFile(m_Save);
    ASSERT_EQ(saved.size(), window->GetSaveSize());
    // The first save of a level has nothing to keep as its copy.
    EXPECT_FALSE(fs::exists(m_Backup));
    EXPECT_EQ((fs::status(m_Save).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_STREQ(saved.c_str() + 8, "level_01");
    EXPECT_STREQ(saved.c_str() + 96 + 8, "hall");
    EXPECT_EQ(U32At(saved, 192), level);
    EXPECT_EQ(U32At(saved, 196), kHud);
    EXPECT_EQ(U32At(saved, 200), kHost);
    // The empty HUD block (414 bytes) and host block (a count of 0), then the checksum
    // of everything before it; zeros after.
    const size_t checksum = 204 + level + 414 + 4;
    EXPECT_EQ(U32At(saved, checksum), kt::core::Crc32(saved.data(), checksum));
    EXPECT_EQ(saved.find_first_not_of('\0', checksum + 4), std::string::npos);
}

// A save is written with its player's profile and the settings naming that player, so
// a start after a crash offers it.
TEST_F(SaveFileTest, ASaveIsWrittenWithItsPlayer)
{
    const std::string uid = CProfileManager::Instance()->GetCurrent()->Uid;
    const fs::path saves = fs::path(m_Save).parent_path();
    ASSERT_FALSE(fs::exists(saves / (uid + ".prf")));
    WindowPtr window = Playing();
    CProfileManager::Destroy();
    CProfileManager* restarted = CProfileManager::Create(saves.string());
    restarted->Load();
    ASSERT_NE(restarted->GetCurrent(), nullptr);
    EXPECT_EQ(std::string(restarted->GetCurrent()->Uid), uid);
    EXPECT_EQ(std::u16string(restarted->GetCurrent()->Name.GetText()), u"Ann");
    EXPECT_EQ(NewWindow()->ContinueGame(), CGameWindow::SaveLoaded);
}

TEST_F(SaveFileTest, EachWriteKeepsThePreviousSaveAsItsCopy)
{
    WindowPtr window = Playing();
    const std::string first = ReadDiskFile(m_Save);
    Object(*window, "hall/desk_area_light")->SetStateFlags(0);
    window->WriteSaveFile();
    EXPECT_EQ(ReadDiskFile(m_Backup), first);
    EXPECT_NE(ReadDiskFile(m_Save), first);
    EXPECT_EQ(window->GetSaveCountdown(), CGameWindow::kSaveCountdown);

    WindowPtr continued = NewWindow();
    ASSERT_EQ(continued->ContinueGame(), CGameWindow::SaveLoaded);
    EXPECT_EQ(Object(*continued, "hall/desk_area_light")->GetStateFlags(), 0);
    EXPECT_STREQ(continued->GetLocation()->GetName().GetText(), "hall");
    // Loading shows the scene, which asks for a save on the next idle frame.
    EXPECT_EQ(continued->GetSaveCountdown(), 0);
    EXPECT_FALSE(continued->IsSnapshotTaken());
}

// A new level's buffer holds no snapshot until one of that level is taken, so the
// level change of a completed level saves the new level, not zeros.
TEST_F(SaveFileTest, ANewLevelSavesItselfNotAnEmptyBuffer)
{
    WindowPtr window = Playing();
    const std::string first = ReadDiskFile(m_Save);
    window->CompleteLevel();
    ASSERT_TRUE(window->InitLevel("level_02", nullptr));
    EXPECT_EQ(ReadDiskFile(m_Backup), first);
    WindowPtr continued = NewWindow();
    ASSERT_EQ(continued->ContinueGame(), CGameWindow::SaveLoaded);
    EXPECT_STREQ(continued->GetLevel()->GetName().GetText(), "level_02");

    // A level that refuses every snapshot writes nothing at all.
    window->CompleteLevel();
    WindowPtr stuck = NewWindow();
    fs::remove(m_Save);
    fs::remove(m_Backup);
    stuck->CompleteLevel();
    EXPECT_TRUE(stuck->InitLevel("level_01", nullptr));
    stuck->CompleteLevel();
    fs::remove(m_Save);
    stuck->WriteSaveFile();
    // The snapshot taken at the level's start is the one written.
    ASSERT_TRUE(fs::exists(m_Save));
    EXPECT_EQ(NewWindow()->ReadSaveFile(m_Save), CGameWindow::SaveLoaded);
}

TEST_F(SaveFileTest, AStateThatOutgrowsItsBlockKeepsTheLastSnapshot)
{
    WindowPtr window = Playing();
    const std::string first = ReadDiskFile(m_Save);
    // One more object in the hall than the level declared room for.
    qe::CScene* hall = window->GetLevel()->FindScene("hall");
    hall->AddObject(hall->CreateObjectCopy("candle"));
    hall->Update();
    EXPECT_FALSE(window->Snapshot());
    window->WriteSaveFile();
    EXPECT_EQ(ReadDiskFile(m_Save), first);
    EXPECT_EQ(NewWindow()->ReadSaveFile(m_Save), CGameWindow::SaveLoaded);
}

// The reader's checks, each on a save that is otherwise good; a damage aimed past the
// checksum check seals the file again, so the check it aims at is the one that refuses.
TEST_F(SaveFileTest, DamagedSaves)
{
    WindowPtr window = Playing();
    const std::string good = ReadDiskFile(m_Save);
    const uint32_t level = window->GetLevel()->GetStateSize();
    const size_t hud = 204 + level;
    const size_t bookmarks = hud + 13;
    const size_t notes = hud + 14 + 96 + 96;
    const size_t checksum = hud + 414 + 4; // after the empty HUD and host blocks
    const auto sealed = [checksum](std::function<void(std::string&)> damage) {
        return [checksum, damage](std::string& b) {
            damage(b);
            Put32(b, checksum, kt::core::Crc32(b.data(), checksum));
        };
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        int result;
        const char* reason; // the log's reason for a refusal
    };
    const std::vector<Case> cases = {
        {"as written", [](std::string&) {}, CGameWindow::SaveLoaded, ""},
        {"one byte longer", [](std::string& b) { b.push_back('\0'); }, CGameWindow::SaveUnusable,
         "its size is not that of its blocks"},
        {"one byte shorter", [](std::string& b) { b.pop_back(); }, CGameWindow::SaveUnusable,
         "its size is not that of its blocks"},
        // A file that is there is the player's save, even an empty one: never "no save".
        {"empty", [](std::string& b) { b.clear(); }, CGameWindow::SaveUnusable, "it cannot be read: it is empty"},
        {"only a header", [](std::string& b) { b.resize(100); }, CGameWindow::SaveUnusable, "no room for its header"},
        {"another HUD size",
         [](std::string& b) {
             Put32(b, 196, kHud + 1);
             Put32(b, 200, kHost - 1);
         },
         CGameWindow::SaveUnusable, "it was made for another HUD or mini-game host"},
        {"the HUD size of earlier saves",
         [&](std::string& b) {
             Put32(b, 196, kEarlierHud);
             b.resize(b.size() - (kHud - kEarlierHud));
             Put32(b, checksum, kt::core::Crc32(b.data(), checksum));
         },
         CGameWindow::SaveLoaded, ""},
        {"another host size",
         [](std::string& b) {
             Put32(b, 200, kHost + 1);
             b.push_back('\0');
         },
         CGameWindow::SaveUnusable, "it was made for another HUD or mini-game host"},
        {"a level block size the level lacks",
         [checksum](std::string& b) {
             Put32(b, 192, U32At(b, 192) + 1);
             b.insert(b.begin() + long(checksum) - 418, '\0'); // the HUD block moves on by one
             Put32(b, checksum + 1, kt::core::Crc32(b.data(), checksum + 1));
         },
         CGameWindow::SaveUnusable, "its level block is not the size of the level's state"},
        {"sizes that wrap around", [](std::string& b) { Put32(b, 192, 0xFFFFFFFFu); }, CGameWindow::SaveUnusable,
         "its size is not that of its blocks"},
        // Whole, of a level this quest lacks: not damage (the quest changed, not the save).
        {"an unknown level", sealed([](std::string& b) { PutName(b, 0, "level_99"); }), CGameWindow::SaveOfOtherQuest,
         ""},
        {"an unknown scene", sealed([](std::string& b) { PutName(b, 96, "cellar"); }), CGameWindow::SaveUnusable,
         "its scene is not in the level"},
        {"a damaged name record", [](std::string& b) { Put32(b, 0, 0xFFFF); }, CGameWindow::SaveUnusable,
         "a damaged level or scene id"},
        {"a flipped state bit", [&](std::string& b) { b[204 + 80 + 8] ^= 4; }, CGameWindow::SaveUnusable,
         "its checksum does not match"},
        {"a flipped filler byte", [](std::string& b) { b[b.size() - 1] ^= 1; }, CGameWindow::SaveLoaded, ""},
        {"21 items", sealed([&](std::string& b) { Put32(b, hud, 21); }), CGameWindow::SaveUnusable,
         "its HUD block is damaged"},
        {"2^31 items", sealed([&](std::string& b) { Put32(b, hud, 0x80000000u); }), CGameWindow::SaveUnusable,
         "its HUD block is damaged"},
        {"20 items past the file", sealed([&](std::string& b) { Put32(b, hud, 20); }), CGameWindow::SaveUnusable,
         "its HUD block is damaged"},
        {"4 bookmarks", sealed([&](std::string& b) { b[bookmarks] = 4; }), CGameWindow::SaveUnusable,
         "its HUD block is damaged"},
        {"91 notes", sealed([&](std::string& b) { Put32(b, notes, 91); }), CGameWindow::SaveUnusable,
         "its HUD block is damaged"},
        {"90 notes past the block", sealed([&](std::string& b) { Put32(b, notes, 90); }), CGameWindow::SaveUnusable,
         "its HUD block is damaged"},
        {"a mini-game that is not there", sealed([&](std::string& b) { Put32(b, hud + 414, 1); }),
         CGameWindow::SaveUnusable, "its mini-game block is damaged"},
    };
    kt::graphics::test::CLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        const size_t refusalsBefore = CountOf(log.Text(), "is unusable: ");
        EXPECT_EQ(ReadAs(bytes), c.result);
        const std::string text = log.Text();
        const bool refused = c.result == CGameWindow::SaveUnusable;
        EXPECT_EQ(CountOf(text, "is unusable: "), refusalsBefore + (refused ? 1 : 0));
        if (refused) {
            const std::string last = text.substr(text.rfind("is unusable: "));
            EXPECT_EQ(last.substr(0, last.find_first_of("\r\n")), std::string("is unusable: ") + c.reason);
        }
    }
    EXPECT_EQ(NewWindow()->ReadSaveFile((m_Folder / "nothing.save").string()), CGameWindow::SaveMissing);
}

// Continuing: the save, else its copy, which then becomes the save again.
TEST_F(SaveFileTest, ContinuingFallsBackOnTheCopy)
{
    WindowPtr window = Playing();
    const std::string good = ReadDiskFile(m_Save);
    std::string bad = good;
    bad[300] ^= 1;
    const std::string none = "<none>";
    struct Case {
        std::string save, backup;
        int result;
        bool restored;
    };
    const std::vector<Case> cases = {
        {good, none, CGameWindow::SaveLoaded, false},     {bad, good, CGameWindow::SaveLoaded, true},
        {none, good, CGameWindow::SaveLoaded, true},      {"", good, CGameWindow::SaveLoaded, true},
        {bad, none, CGameWindow::SaveUnusable, false},    {bad, bad, CGameWindow::SaveUnusable, false},
        {none, bad, CGameWindow::SaveUnusable, false},    {none, none, CGameWindow::SaveMissing, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        fs::remove(m_Save);
        fs::remove(m_Backup);
        if (c.save != none)
            WriteDiskFile(m_Save, c.save);
        if (c.backup != none)
            WriteDiskFile(m_Backup, c.backup);
        EXPECT_EQ(NewWindow()->ContinueGame(), c.result) << i;
        if (c.restored) {
            EXPECT_EQ(ReadDiskFile(m_Save), good) << i;
        }
    }
    CProfileManager::Instance()->SetCurrent(nullptr);
    EXPECT_EQ(NewWindow()->ContinueGame(), CGameWindow::SaveMissing);
}

// An episode's pack whose quest holds only its own level: a player's save in a level of
// the game's quest is whole, and is neither read as damaged, nor replaced by its copy,
// nor moved. The player is told which quest lacks the level and goes back to the menu;
// with the pack taken away the save plays on.
TEST_F(SaveFileTest, ASaveOfALevelTheQuestLacksIsKeptUntouched)
{
    const std::string quest = "properties/quest.xml";
    const std::string episodeQuest = "<?xml version=\"1.0\"?>\n<quest><Structure><level id=\"ep_level\">"
                                     "<scene id=\"ep_hall\" guid=\"gep\" flags=\"1\"/></level></Structure></quest>\n";
    struct SPacksGone {
        ~SPacksGone()
        {
            SetFrontEndLinks({});
            kt::core::CFileSystem::Destroy();
        }
    } packsGone;
    kt::core::testing::WritePack(m_Folder / "game.pack", {{quest, qe::test::ExampleQuestXml()}});
    kt::core::testing::WritePack(m_Folder / "episode34.pack", {{quest, episodeQuest}});
    const auto playQuestOfPacks = [](bool withEpisode) {
        kt::core::CFileSystem::Destroy();
        if (withEpisode)
            kt::core::CFileSystem::Instance().AddPack("episode34.pack");
        qe::CQuestStructure::Instance().Load();
        qe::scripts::CScriptStore::Instance().Load();
    };
    playQuestOfPacks(false);
    WindowPtr window = Playing();
    Object(*window, "hall/exit_door")->SetStateFlags(4);
    window->WriteSaveFile();
    window.reset();
    const std::string good = ReadDiskFile(m_Save);
    std::string bad = good;
    bad[300] ^= 1;
    const std::string copy = ReadDiskFile(m_Backup);
    const fs::path saves = fs::path(m_Save).parent_path();
    const auto names = [&saves] {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(saves))
            found.insert(entry.path().filename().string());
        return found;
    };
    const std::set<std::string> before = names();

    playQuestOfPacks(true);
    ASSERT_EQ(qe::CQuestStructure::Instance().GetSourceName(), "properties/quest.xml in episode34.pack");
    bool menu = false;
    bool corruptDialog = false;
    SetFrontEndLinks({[&menu] {
                          menu = true;
                          return kt::gui::CBaseWindowPtr(new kt::gui::CBaseWindow());
                      },
                      [&corruptDialog] {
                          corruptDialog = true;
                          return kt::gui::CBaseWindowPtr(new kt::gui::CBaseWindow());
                      }});
    struct Case {
        const char* what;
        const std::string& save;
        const std::string& backup;
        const std::string& told; // the file the box names
    };
    const Case cases[] = {
        {"the save", good, copy, m_Save},
        // The copy is of the level too: the damaged save beside it waits with it.
        {"a damaged save's copy", bad, copy, m_Backup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDiskFile(m_Save, c.save);
        WriteDiskFile(m_Backup, c.backup);
        menu = corruptDialog = false;
        test::CShownBoxes boxes;
        WindowPtr continued = NewWindow();
        continued->StartGame(false);
        EXPECT_EQ(continued->GetLevel(), nullptr);
        EXPECT_TRUE(menu);
        EXPECT_FALSE(corruptDialog);
        // Told once (the other boxes name what this folder's HUD lacks).
        EXPECT_EQ(boxes.Naming(saves.string()), std::vector<std::string>{
                                   "Error: The saved game '" + c.told +
                                   "' is in the level level_01, which the quest played, properties/quest.xml in "
                                   "episode34.pack, lacks (properties/quest.xml in game.pack holds it). The save is "
                                   "kept as it is, and play goes on from it once the game plays a quest that holds "
                                   "its level again: take away the pack that lacks it, or put back the one it was "
                                   "played with. A new player can start a new game meanwhile."});
        // Byte for byte, under their own names, nothing set aside.
        EXPECT_EQ(ReadDiskFile(m_Save), c.save);
        EXPECT_EQ(ReadDiskFile(m_Backup), c.backup);
        EXPECT_EQ(names(), before);
    }
    // A save damaged with its copy still goes the way of damage.
    WriteDiskFile(m_Save, bad);
    WriteDiskFile(m_Backup, bad);
    EXPECT_EQ(NewWindow()->ContinueGame(), CGameWindow::SaveUnusable);

    WriteDiskFile(m_Save, good);
    WriteDiskFile(m_Backup, copy);
    playQuestOfPacks(false);
    WindowPtr back = NewWindow();
    ASSERT_EQ(back->ContinueGame(), CGameWindow::SaveLoaded);
    EXPECT_EQ(Object(*back, "hall/exit_door")->GetStateFlags(), 4);
    EXPECT_EQ(ReadDiskFile(m_Backup), copy);
}

// A write killed at any of its file operations leaves a save that continues, with the
// old state or the new one.
TEST_F(SaveFileTest, AKilledWriteLeavesTheOldOrTheNewSave)
{
    WindowPtr window = Playing();
    Object(*window, "hall/exit_door")->SetStateFlags(1);
    window->WriteSaveFile();
    const std::string older = ReadDiskFile(m_Backup);
    const std::string old = ReadDiskFile(m_Save);
    Object(*window, "hall/exit_door")->SetStateFlags(4);
    int killed = 0;
    for (int operation = 1;; ++operation) {
        WriteDiskFile(m_Save, old);
        WriteDiskFile(m_Backup, older);
        const bool wasKilled = kt::test::KilledAt(operation, [&window] { window->WriteSaveFile(); });
        WindowPtr continued = NewWindow();
        ASSERT_EQ(continued->ContinueGame(), CGameWindow::SaveLoaded) << "killed at operation " << operation;
        const uint16_t state = Object(*continued, "hall/exit_door")->GetStateFlags();
        EXPECT_TRUE(state == 1 || state == 4) << operation;
        if (!wasKilled) {
            EXPECT_EQ(state, 4);
            break;
        }
        ++killed;
        // Temporary files of the killed write stay behind; they are never read.
        for (const auto& entry : fs::directory_iterator(fs::path(m_Save).parent_path())) {
            if (entry.path().string().find(".tmp-") != std::string::npos)
                fs::remove(entry.path());
        }
    }
    // Creating, writing, flushing and closing the new file, linking and renaming the copy,
    // renaming the new file, and flushing the folder.
    EXPECT_GE(killed, 8);
}

} // namespace
} // namespace game
