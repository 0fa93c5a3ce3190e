// A player with a save in the second level loses or damages the profile, starts again
// and presses Play, as a new user would: whatever is shown is answered, the save goes
// on (or is kept aside under a name that replaces nothing) and play goes on past two
// saves, which replace both the save and its copy.
#include "core/text/Utf.h"
#include "game/frontend/ChooseDifficultyWindow.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/play/FrontEndLinks.h"
#include "game/session/GameWindow.h"
#include "gui/widgets/LabelWidget.h"
#include "platform/fs/FileMapping.h"
#include "qe/dump/QuestSource.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
#include "tests/game/ShownBoxes.h"
#include "tests/game/frontend/FrontendTestSupport.h"
#include "tests/game/profiles/PlayersAtStart.h"
#include "tests/qe/QuestTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;

const char* const kUid = "pppppppp";

class PlayKeepsTheSaveTest : public testing::FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        WriteDiskFile(Folder->Path() + "/properties/quest.xml", qe::test::ExampleQuestXml());
        qe::CQuestStructure::Instance().BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
    }
    void TearDown() override
    {
        kt::platform::ClearUnreadableForTests();
        FrontendTest::TearDown();
        qe::CQuestStructure::Instance().Clear();
        qe::scripts::CScriptStore::Instance().Clear();
    }

    std::string Saves(const std::string& name = "") const { return SavesFolder() + "/" + name; }

    // Ann, on normal, has played into the garden of the second level: a save and its copy.
    void MakeLevelTwoSave()
    {
        fs::remove_all(Saves());
        CProfileManager::Destroy();
        CProfileManager* profiles = CProfileManager::Create(SavesFolder());
        WriteDiskFile(Saves(std::string(kUid) + ".prf"),
                      std::string("<?xml version=\"1.0\"?>\n<Profile name=\"Ann\" uid=\"") + kUid +
                          "\" difficulty=\"1\"/>\n");
        profiles->Load();
        profiles->SetCurrent(profiles->GetProfile(0));
        {
            const boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
            ASSERT_TRUE(window->InitLevel("level_02", nullptr));
            window->WriteSaveFile();
        }
        profiles->Save();
        CProfileManager::Destroy();
        ASSERT_TRUE(fs::is_regular_file(Saves(std::string(kUid) + ".save.bp")));
    }

    // A start as the application makes it, Play, OK where the difficulty is asked, two
    // saves of play and the quit's. Who plays which level.
    std::string StartAndPlay()
    {
        CProfileManager* profiles = &test::StartPlayers(SavesFolder());
        const boost::intrusive_ptr<CMainMenuWindow> menu(new CMainMenuWindow());
        SetRoot(menu);
        Click(Widget(*menu, "play_button"));
        if (const kt::gui::CBaseWindowPtr asked = menu->GetModalWindow()) {
            if (!dynamic_cast<CChooseDifficultyWindow*>(asked.get()))
                return "asked something else";
            // Where the difficulty is asked, the player reads that the save goes on.
            const auto* note = dynamic_cast<kt::gui::CLabelWidget*>(asked->FindChild("save_goes_on", false).get());
            if (!note || note->GetText() != u"Your saved game goes on.")
                return "asked as for a new game";
            Click(Widget(*asked, "ok"));
        }
        Step();
        Step();
        CGameWindow* game = CGameWindow::Instance();
        if (!game || !game->GetLevel())
            return "no game";
        for (int save = 0; save < 2; ++save) {
            Step();
            game->Snapshot();
            game->WriteSaveFile();
        }
        const std::string level = game->GetLevel()->GetName().GetText();
        profiles->Save();
        const CProfile* current = profiles->GetCurrent();
        return kt::core::WideToUtf8(std::u16string(current->Name.GetText())) + " (" + current->Uid + ", difficulty " +
               std::to_string(current->Settings.Difficulty) + ") plays " + level;
    }

    // The names in the folder, a folder marked with "/".
    std::string Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Saves()))
            names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        std::sort(names.begin(), names.end());
        std::string listing;
        for (const std::string& name : names)
            listing += (listing.empty() ? "" : " ") + name;
        return listing;
    }

    test::CShownBoxes m_Shown;
};

std::string Expand(std::string text, const std::string& saves)
{
    const std::string uid = kUid;
    const std::vector<std::pair<std::string, std::string>> names = {
        {"S/", saves}, {"A.", uid + "."}, {"(A,", "(" + uid + ","}};
    for (const auto& [from, to] : names) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// "A" is Ann's uid, "S/" the saves folder.
TEST_F(PlayKeepsTheSaveTest, EveryLostOrDamagedProfileBesideALevelTwoSave)
{
    const std::string lost = "Error: The saved game 'S/A.save' had lost its player. It is kept, and its player is back "
                             "as 'Player': choose another name in the player list if you like.";
    const auto kept = [](const std::string& why) {
        return "Error: Can't load profile 'S/A.prf': it " + why + ". It is kept as 'S/A.prf.bad'.";
    };
    struct SRow {
        const char* form;
        std::vector<std::string> boxes; // what the player sees
        std::string plays;
        std::string files;
    };
    const std::string remade = "Player (A, difficulty 1) plays level_02";
    const std::string keptFiles = "A.prf A.prf.bad A.save A.save.bp settings.xml";
    const std::vector<SRow> table = {
        {"whole", {}, "Ann (A, difficulty 1) plays level_02", "A.prf A.save A.save.bp settings.xml"},
        {"cut in half", {kept("is cut short"), lost}, remade, keptFiles},
        {"empty", {kept("cannot be read: it is empty"), lost}, remade, keptFiles},
        {"a folder",
         {kept("cannot be read: it is a folder"), lost},
         remade,
         "A.prf A.prf.bad/ A.save A.save.bp settings.xml"},
        {"unreadable", {kept("cannot be read: Permission denied"), lost}, remade, keptFiles},
        {"missing", {lost}, remade, "A.prf A.save A.save.bp settings.xml"},
        {"difficulty 0", {}, "Ann (A, difficulty 1) plays level_02", "A.prf A.save A.save.bp settings.xml"},
        {"difficulty not a number", {}, "Ann (A, difficulty 1) plays level_02", "A.prf A.save A.save.bp settings.xml"},
        {"name missing", {kept("holds no name"), lost}, remade, keptFiles},
        {"name misspelt", {kept("holds no name"), lost}, remade, keptFiles},
        {"name empty", {kept("holds no name"), lost}, remade, keptFiles},
        {"another root element", {kept("holds no <Profile> but <Profilf>"), lost}, remade, keptFiles},
        // The settings file, which then holds a <Profile>, is kept aside too.
        {"swapped with settings.xml",
         {kept("holds no <Profile> but <GameSettings>"), lost},
         remade,
         "A.prf A.prf.bad A.save A.save.bp settings.xml settings.xml.bad"},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.form);
        MakeLevelTwoSave();
        const std::string profile = Saves(std::string(kUid) + ".prf");
        std::string bytes = ReadDiskFile(profile);
        const std::string form = row.form;
        const auto replace = [&bytes](const std::string& from, const std::string& to) {
            bytes.replace(bytes.find(from), from.size(), to);
        };
        if (form == "cut in half") {
            bytes.resize(bytes.size() / 2);
        } else if (form == "empty") {
            bytes.clear();
        } else if (form == "difficulty 0") {
            replace("difficulty=\"1\"", "difficulty=\"0\"");
        } else if (form == "difficulty not a number") {
            replace("difficulty=\"1\"", "difficulty=\"l\"");
        } else if (form == "name missing") {
            replace("name=\"Ann\" ", "");
        } else if (form == "name empty") {
            replace("name=\"Ann\"", "name=\"\"");
        } else if (form == "name misspelt") {
            replace("name=", "nane=");
        } else if (form == "another root element") {
            replace("<Profile ", "<Profilf ");
        } else if (form == "swapped with settings.xml") {
            bytes = ReadDiskFile(Saves("settings.xml"));
            WriteDiskFile(Saves("settings.xml"), ReadDiskFile(profile));
        }
        if (form == "a folder" || form == "missing") {
            fs::remove(profile);
            if (form == "a folder")
                fs::create_directories(profile + "/inside");
        } else if (form == "unreadable") {
            ::chmod(profile.c_str(), 0);
            // Root reads a file of mode 000 all the same: its open fails as another user's.
            if (::geteuid() == 0)
                kt::platform::MakeUnreadableForTests(profile);
        } else if (form != "whole") {
            WriteDiskFile(profile, bytes);
        }
        m_Shown.Shown.clear();
        EXPECT_EQ(StartAndPlay(), Expand(row.plays, Saves()));
        kt::platform::ClearUnreadableForTests();
        std::vector<std::string> boxes;
        for (const std::string& box : row.boxes)
            boxes.push_back(Expand(box, Saves()));
        EXPECT_EQ(m_Shown.Naming(Saves()), boxes);
        EXPECT_EQ(Listing(), Expand(row.files, Saves()));
        // The level-two game went on: its copy is the save the first of the two replaced.
        EXPECT_NE(ReadDiskFile(Saves(std::string(kUid) + ".save.bp")).find("level_02"), std::string::npos);
        SetRoot(kt::gui::CBaseWindowPtr(new kt::gui::CBaseWindow()));
        Step();
    }
}

// The game's own quest data damaged beside a sound level-two save: the start says what
// is damaged, Play says the game cannot start and the menu is back, and the save is
// neither blamed, read aside nor changed. Once the data is mended, the save goes on.
TEST_F(PlayKeepsTheSaveTest, DamagedQuestDataIsRefusedAndTheSaveIsKept)
{
    const std::string quest = qe::test::ExampleQuestXml();
    const std::vector<uint8_t> scriptImage = qe::test::BuildScripts(quest);
    const std::vector<uint8_t> questImage = qe::test::BuildQuest(quest);
    const std::string scripts(scriptImage.begin(), scriptImage.end());
    std::string overwritten = scripts;
    for (size_t i = 12; i < 412; ++i)
        overwritten[i] = char(0x5A ^ i);
    const std::string cannotStart = "Error: Error while initializing the next level.";
    struct SRow {
        const char* Form;
        const char* File; // under properties/
        std::string Bytes;
        std::string Told; // the start of the box the damaged file gives
    };
    const std::vector<SRow> table = {
        {"script dump cut in half", "quest_script.bindump", scripts.substr(0, scripts.size() / 2),
         "Error: properties/quest_script.bindump is refused: "},
        {"script dump overwritten", "quest_script.bindump", overwritten,
         "Error: properties/quest_script.bindump is refused: "},
        {"script dump empty", "quest_script.bindump", "",
         "Error: properties/quest_script.bindump is empty"},
        {"quest dump cut in half", "quest.bindump",
         std::string(questImage.begin(), questImage.begin() + long(questImage.size() / 2)),
         "Error: properties/quest.bindump is refused: "},
        {"quest xml cut in half", "quest.xml", quest.substr(0, quest.size() / 2),
         "Error: properties/quest.xml ends inside "},
    };
    const std::string save = Saves(std::string(kUid) + ".save");
    // Without a dialog to ask, a save the game blames is moved aside.
    SetFrontEndLinks({[] { return kt::gui::CBaseWindowPtr(new CMainMenuWindow()); }, nullptr});
    for (const SRow& row : table) {
        SCOPED_TRACE(row.Form);
        MakeLevelTwoSave();
        const std::string saved = ReadDiskFile(save);
        const std::string copy = ReadDiskFile(save + ".bp");
        const std::string files = Listing();
        WriteDiskFile(Folder->Path() + "/properties/" + row.File, row.Bytes);
        m_Shown.Shown.clear();
        // As the game starts: the quest, then its scripts.
        qe::CQuestXmlSource xml;
        qe::CQuestStructure::Instance().Load(xml);
        qe::scripts::CScriptStore::Instance().Load(xml);
        EXPECT_EQ(StartAndPlay(), "no game");
        // The boxes about the quest, the start and the save (the test's GUI lacks pictures
        // and fonts the game window asks for).
        std::vector<std::string> told;
        for (const std::string& box : m_Shown.Shown) {
            for (const char* about : {"bindump", "quest.xml", "initializing", "save", "Save"}) {
                if (box.find(about) != std::string::npos) {
                    told.push_back(box);
                    break;
                }
            }
        }
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].substr(0, row.Told.size()), row.Told);
        EXPECT_EQ(told[1], cannotStart);
        EXPECT_TRUE(m_Shown.Naming(Saves()).empty());
        EXPECT_NE(dynamic_cast<CMainMenuWindow*>(Top().get()), nullptr);
        EXPECT_TRUE(ReadDiskFile(save) == saved);
        EXPECT_TRUE(ReadDiskFile(save + ".bp") == copy);
        EXPECT_EQ(Listing(), files);
        SetRoot(kt::gui::CBaseWindowPtr(new kt::gui::CBaseWindow()));
        Step();
        // Mended: the same save goes on.
        fs::remove(Folder->Path() + "/properties/" + row.File);
        WriteDiskFile(Folder->Path() + "/properties/quest.xml", quest);
        qe::CQuestStructure::Instance().BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
        EXPECT_EQ(StartAndPlay(), "Ann (" + std::string(kUid) + ", difficulty 1) plays level_02");
        SetRoot(kt::gui::CBaseWindowPtr(new kt::gui::CBaseWindow()));
        Step();
    }
    SetFrontEndLinks({});
}

} // namespace
} // namespace game
