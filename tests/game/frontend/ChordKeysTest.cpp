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
#include "platform/shell/EventPump.h"
#include "platform/shell/WindowMessages.h"
#include "tests/game/frontend/FrontendTestSupport.h"
#include "tests/platform/KeyScript.h"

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
    // Keys as SDL brings them (KeyScript.h), through the event pump to the application,
    // which reads the modifiers as the platform keeps them.
    void Keys(const std::vector<std::string>& steps)
    {
        App->GetDesktop().SetShell(nullptr);
        platform::testing::QueueKeys(steps);
        platform::EventPump pump;
        WindowMessage message;
        while (pump.Next(message))
            Shell->Dispatch(message.message, message.wParam, message.lParam);
        App->GetDesktop().SetShell(&m_Keys);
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

    // Each box and question a key can answer, how it opens, the plain key that answers it
    // and what that key does: true where the box takes it.
    struct SBox {
        const char* Box;
        std::function<void()> Open;
        uint16_t PlainKey;
        std::function<bool()> Answered;
        bool TakesKeys;
    };
    std::vector<SBox> Boxes()
    {
        const auto saveOfBob = [this] { return SavesFolder() + "/" + Bob->Uid + ".save"; };
        return {
            {"the Quit question", [this] { Click(Widget(*Menu, "quit_button")); }, VK_RETURN,
             [this] { return Shell->QuitRequested; }, true},
            {"the delete-player question", [this] { Click(Widget(*OpenList(), "delete")); }, VK_RETURN,
             [this, saveOfBob] { return !fs::exists(saveOfBob()) && !HasPlayer("Bob"); }, true},
            {"the new-player name box", [this] { OpenNameBox("new"); }, VK_RETURN, [this] { return HasPlayer("Cy"); },
             true},
            {"the rename box", [this] { OpenNameBox("rename"); }, VK_RETURN,
             [this] { return HasPlayer("Cy") && !HasPlayer("Bob"); }, true},
            {"the name box's Cancel", [this] { OpenNameBox("new"); }, VK_ESCAPE,
             [this] { return !IsOpen<CEditProfileWindow>() && Profiles().GetCount() == 2; }, true},
            {"the players' list", [this] { OpenList(); }, VK_RETURN, [this] { return !IsOpen<CProfilesWindow>(); },
             false},
            {"the difficulty choice", [this] { Click(Widget(*Menu, "play_button")); }, VK_RETURN,
             [this] { return !IsOpen<CChooseDifficultyWindow>() && Profiles().GetDifficulty() == 1; }, true},
            {"the difficulty choice's Cancel", [this] { Click(Widget(*Menu, "play_button")); }, VK_ESCAPE,
             [this] { return !IsOpen<CChooseDifficultyWindow>() && Profiles().GetDifficulty() == 0; }, true},
            {"the Options box", [this] { Click(Widget(*Menu, "options_button")); }, VK_RETURN,
             [this] { return !IsOpen<COptionsWindow>(); }, false},
            {"the unreadable save notice", [this] { Menu->ShowModal(CCCorruptProfileDlg::Create()); }, VK_RETURN,
             [this] { return !IsOpen<CCCorruptProfileDlg>(); }, false},
            {"a question in play", [this] { AskInPlay(); }, VK_RETURN,
             [this] { return Answers == std::vector<bool>{true}; }, true},
            {"a question in play, No", [this] { AskInPlay(); }, VK_ESCAPE,
             [this] { return Answers == std::vector<bool>{false}; }, true},
        };
    }

    boost::intrusive_ptr<CMainMenuWindow> Menu;
    CProfile* Bob = nullptr;
    std::vector<bool> Answers;

private:
    testing::CHeldModifiersShell m_Keys;
};

TEST_F(ChordKeysTest, NoBoxOrQuestionTakesAChordAndThePlainKeyStillAnswers)
{
    for (const SBox& box : Boxes()) {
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
        EXPECT_EQ(box.Answered(), box.TakesKeys) << Situation();
    }
}

// The key of a chord held on after its modifier is let go repeats with no modifier (as
// "xdotool keydown ctrl keydown Return sleep 0.1 keyup ctrl sleep 1.5 keyup Return" does):
// it is still the chord until it is released, and answers nothing, nor types anything. A
// plain press after it answers, and Shift leaves a key plain.
TEST_F(ChordKeysTest, AKeyHeldPastItsChordAnswersNothing)
{
    platform::testing::CEventQueue queue;
    const auto heldPast = [](const std::string& modifier, const std::string& key) {
        return std::vector<std::string>{"+" + modifier, "+" + key, "-" + modifier, key, key, key, "-" + key};
    };
    for (const SBox& box : Boxes()) {
        SCOPED_TRACE(box.Box);
        const std::string key = box.PlainKey == VK_RETURN ? "Return" : "Escape";
        const struct {
            const char* Name;
            std::vector<std::string> Steps;
        } held[] = {
            {"Ctrl, let go first", heldPast("Ctrl", key)},
            {"Alt, let go first", heldPast("Alt", key)},
            {"Super, let go first", heldPast("Super", key)},
            {"Ctrl, let go last", {"+Ctrl", "+" + key, key, "-" + key, "-Ctrl"}},
            {"Alt+b held past Alt", heldPast("Alt", "b")},
        };
        for (const auto& chord : held) {
            StartOnTheMenu();
            box.Open();
            Step();
            const std::string before = Situation();
            Keys(chord.Steps);
            EXPECT_EQ(Situation(), before) << chord.Name;
        }
        const struct {
            const char* Name;
            std::vector<std::string> Steps;
        } plain[] = {
            {"the key alone after one held past its chord",
             [&] {
                 std::vector<std::string> steps = heldPast("Ctrl", key);
                 steps.insert(steps.end(), {"+" + key, "-" + key});
                 return steps;
             }()},
            {"Shift with the key", {"+Shift", "+" + key, "-Shift", key, "-" + key}},
        };
        for (const auto& press : plain) {
            StartOnTheMenu();
            box.Open();
            Step();
            Keys(press.Steps);
            EXPECT_EQ(box.Answered(), box.TakesKeys) << press.Name << "\n" << Situation();
        }
    }
}

} // namespace
} // namespace game
