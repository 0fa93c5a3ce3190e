// Return and Escape pressed with Ctrl, Alt or Super held, as the window messages bring
// them, on every box and question of the front end and on a question in play: nothing is
// answered, no player or save is deleted or made, the game goes on. The plain key then
// answers as before.
#include "core/text/Utf.h"
#include "game/frontend/ChooseDifficultyWindow.h"
#include "game/frontend/CorruptProfileDlg.h"
#include "game/frontend/EditProfileWindow.h"
#include "game/frontend/GenericDialog.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/ProfilesWindow.h"
#include "game/frontend/RemoveProfileWindow.h"
#include "game/play/FrontEndLinks.h"
#include "game/session/GameWindow.h"
#include "gui/widgets/EditWidget.h"
#include "gui/widgets/ListWidget.h"
#include "platform/shell/WindowMessages.h"
#include "tests/game/frontend/FrontendTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace game {
namespace {

using namespace kt;
using namespace kt::platform;
namespace fs = std::filesystem;

struct SChord {
    const char* Name;
    std::set<uint16_t> Held;
    uint16_t Key;
};

const SChord kChords[] = {
    {"Alt+Return", {VK_MENU}, VK_RETURN},
    {"Ctrl+Return", {VK_CONTROL}, VK_RETURN},
    {"Super+Return", {VK_LWIN}, VK_RETURN},
    {"Ctrl+Alt+Return", {VK_CONTROL, VK_MENU}, VK_RETURN},
    {"Shift+Super+Return", {VK_SHIFT, VK_LWIN}, VK_RETURN},
    {"Alt+Escape", {VK_MENU}, VK_ESCAPE},
    {"Ctrl+Escape", {VK_CONTROL}, VK_ESCAPE},
    {"Super+Escape", {VK_LWIN}, VK_ESCAPE},
};

class ChordKeysTest : public testing::FrontendTest {
protected:
    void SetUp() override
    {
        testing::FrontendTest::SetUp();
        App->GetDesktop().SetShell(&m_Keys);
    }
    void TearDown() override
    {
        CloseEverything();
        SetYesNoDialogMaker(nullptr);
        App->GetDesktop().SetShell(nullptr);
        testing::FrontendTest::TearDown();
    }

    // A press and release as the platform's messages carry them: Alt without Ctrl makes
    // system keys, and Alt+Return also asks for the key menu (the screen mode's switch).
    void Press(const std::set<uint16_t>& held, uint16_t key)
    {
        m_Keys.Held = held;
        const bool system = held.count(VK_MENU) && !held.count(VK_CONTROL);
        const intptr_t data = 1 | (system ? KEYDATA_ALT_DOWN : 0);
        Shell->Dispatch(system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, data);
        if (system && key == VK_RETURN)
            Shell->Dispatch(WM_SYSCOMMAND, SC_KEYMENU, '\r');
        Shell->Dispatch(system ? WM_SYSKEYUP : WM_KEYUP, key, data | KEYDATA_WAS_DOWN | KEYDATA_RELEASED);
        m_Keys.Held.clear();
        Step();
    }
    void Type(const std::u16string& text)
    {
        for (const char16_t c : text)
            App->GetDesktop().OnChar(c, 0, 0);
    }

    // The windows of the last box go while the players they show are still there.
    void CloseEverything()
    {
        Menu.reset();
        SetRoot(new gui::CBaseWindow("between"));
        Step();
    }
    // A fresh start on the main menu: Ann, and Bob with a saved game and its copy.
    void StartOnTheMenu()
    {
        CloseEverything();
        CProfileManager::Destroy();
        fs::remove_all(SavesFolder());
        CProfileManager::Create(SavesFolder())->Load();
        AddPlayer(u"Ann");
        Bob = AddPlayer(u"Bob");
        Profiles().Save();
        kt::test::WriteDiskFile(SavesFolder() + "/" + Bob->Uid + ".save", "progress");
        kt::test::WriteDiskFile(SavesFolder() + "/" + Bob->Uid + ".save.bp", "copy");
        Shell->QuitRequested = false;
        App->QuitCount = 0;
        Answers.clear();
        Menu = new CMainMenuWindow();
        SetRoot(Menu);
    }
    // The players' list over the menu, Bob chosen.
    boost::intrusive_ptr<CProfilesWindow> OpenList()
    {
        const auto list = CProfilesWindow::Create();
        list->GetList()->SetFont(&ListFont());
        list->OnEvent("profiles_modified", nullptr);
        Menu->ShowModal(list);
        list->GetList()->SetSelected(1, true);
        return list;
    }
    void OpenNameBox(const char* button)
    {
        const auto list = OpenList();
        Click(Widget(*list, button));
        Type(u"Cy");
    }
    // The game window on the root, asking a question of its own.
    void AskInPlay()
    {
        Profiles().SetDifficulty(1);
        Click(Widget(*Menu, "play_button"));
        Step();
        CGameWindow* game = CGameWindow::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(App->GetRootWindow().get(), game);
        SetYesNoDialogMaker(MakeYesNoQuestion);
        ASSERT_TRUE(game->AskYesNo(19, [this](bool yes) { Answers.push_back(yes); }));
    }

    // What a player could tell apart: the windows open, the text of a field among them,
    // the players, the files of the saves folder, an answer given, a quit asked for.
    std::string Situation()
    {
        std::string text = "windows:";
        for (gui::CBaseWindowPtr window = App->GetRootWindow(); window; window = window->GetModalWindow()) {
            const gui::CBaseWindow& shown = *window;
            text += std::string(" ") + typeid(shown).name();
            if (auto* field = dynamic_cast<gui::CEditWidget*>(window->FindChild("edit", false).get()))
                text += " [" + core::WideToUtf8(field->GetText()) + "]";
        }
        text += "\nplayers:";
        for (int i = 0; i < Profiles().GetCount(); ++i)
            text += " " + core::WideToUtf8(Profiles().GetProfile(i)->Name.GetText());
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(SavesFolder()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        text += "\nfiles:";
        for (const std::string& file : files)
            text += " " + file;
        text += "\nanswers: " + std::to_string(Answers.size());
        text += "\nquit: " + std::to_string(Shell->QuitRequested) + " " + std::to_string(App->QuitCount);
        return text;
    }
    bool HasPlayer(const char* name)
    {
        for (int i = 0; i < Profiles().GetCount(); ++i) {
            if (core::WideToUtf8(Profiles().GetProfile(i)->Name.GetText()) == name)
                return true;
        }
        return false;
    }
    template <class TWindow>
    bool IsOpen()
    {
        for (gui::CBaseWindowPtr window = App->GetRootWindow(); window; window = window->GetModalWindow()) {
            if (dynamic_cast<TWindow*>(window.get()))
                return true;
        }
        return false;
    }

    boost::intrusive_ptr<CMainMenuWindow> Menu;
    CProfile* Bob = nullptr;
    std::vector<bool> Answers;

private:
    testing::CHeldModifiersShell m_Keys;
};

TEST_F(ChordKeysTest, NoBoxOrQuestionTakesAChordAndThePlainKeyStillAnswers)
{
    const auto saveOfBob = [this] { return SavesFolder() + "/" + Bob->Uid + ".save"; };
    const struct {
        const char* Box;
        std::function<void()> Open;
        uint16_t PlainKey;
        // What the plain key does: true where the box takes it.
        std::function<bool()> Answered;
    } boxes[] = {
        {"the Quit question", [&] { Click(Widget(*Menu, "quit_button")); }, VK_RETURN,
         [&] { return Shell->QuitRequested; }},
        {"the delete-player question", [&] { Click(Widget(*OpenList(), "delete")); }, VK_RETURN,
         [&] { return !fs::exists(saveOfBob()) && !HasPlayer("Bob"); }},
        {"the new-player name box", [&] { OpenNameBox("new"); }, VK_RETURN, [&] { return HasPlayer("Cy"); }},
        {"the rename box", [&] { OpenNameBox("rename"); }, VK_RETURN,
         [&] { return HasPlayer("Cy") && !HasPlayer("Bob"); }},
        {"the name box's Cancel", [&] { OpenNameBox("new"); }, VK_ESCAPE,
         [&] { return !IsOpen<CEditProfileWindow>() && Profiles().GetCount() == 2; }},
        {"the players' list", [&] { OpenList(); }, VK_RETURN, [&] { return !IsOpen<CProfilesWindow>(); }},
        {"the difficulty choice", [&] { Click(Widget(*Menu, "play_button")); }, VK_RETURN,
         [&] { return !IsOpen<CChooseDifficultyWindow>(); }},
        {"the Options box", [&] { Click(Widget(*Menu, "options_button")); }, VK_RETURN,
         [&] { return !IsOpen<COptionsWindow>(); }},
        {"the unreadable save notice", [&] { Menu->ShowModal(CCCorruptProfileDlg::Create()); }, VK_RETURN,
         [&] { return !IsOpen<CCCorruptProfileDlg>(); }},
        {"a question in play", [&] { AskInPlay(); }, VK_RETURN, [&] { return Answers == std::vector<bool>{true}; }},
        {"a question in play, No", [&] { AskInPlay(); }, VK_ESCAPE,
         [&] { return Answers == std::vector<bool>{false}; }},
    };
    const std::set<std::string> takingNoKeys = {"the players' list", "the difficulty choice", "the Options box",
                                                "the unreadable save notice"};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.Box);
        // Each chord on a box of its own, so that one taken leaves the next a box to meet.
        for (const SChord& chord : kChords) {
            StartOnTheMenu();
            box.Open();
            Step();
            const std::string before = Situation();
            Press(chord.Held, chord.Key);
            EXPECT_EQ(Situation(), before) << chord.Name;
        }
        StartOnTheMenu();
        box.Open();
        Step();
        Press({}, box.PlainKey);
        EXPECT_EQ(box.Answered(), !takingNoKeys.count(box.Box)) << Situation();
    }
}

} // namespace
} // namespace game
