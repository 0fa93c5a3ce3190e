#include "tests/app/AppTestSupport.h"

#include "app/StandaloneApplicationWindows.h"
#include "core/text/Utf.h"
#include "game/frontend/EditProfileWindow.h"
#include "game/frontend/GenericDialog.h"
#include "game/frontend/OptionsWindow.h"
#include "game/profiles/ProfileManager.h"
#include "game/shell/GameApplication.h"
#include "game/shell/VersionText.h"
#include "gui/desktop/Desktop.h"
#include "gui/layout/WidgetFactory.h"
#include "gui/widgets/CheckboxWidget.h"
#include "gui/widgets/SliderWidget.h"
#include "tests/game/frontend/FrontendTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace game {
namespace {

using kt::core::test::CAppFolder;
using kt::core::test::CFakeShell;
using namespace kt::platform;

// The program's name is not part of the command line; the banner itself is compared
// where the program prints it (adventure_end_to_end).
TEST(VersionTextTest, TheSwitchCountsAnywhereInTheCommandLine)
{
    const struct {
        std::vector<const char*> Arguments;
        bool Asked;
    } cases[] = {
        {{"adventure"}, false},
        {{"adventure", "--version"}, true},
        {{"adventure", "--replay", "r.txt", "--version"}, true},
        {{"adventure", "x--versiony"}, true},
        {{"/opt/--version/adventure"}, false},
        {{"adventure", "--vers", "ion"}, false},
        {{"adventure", "-version"}, false},
        {{"adventure", "--VERSION"}, false},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* argument : c.Arguments)
            line += std::string(argument) + " ";
        EXPECT_EQ(AsksForVersion(static_cast<int>(c.Arguments.size()), c.Arguments.data()), c.Asked) << line;
    }
}

// The game application on a fake shell, in a 1024 x 768 window.
class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = std::make_unique<CAppFolder>(kt::core::test::kGameXml);
        App = std::make_unique<CGameApplication>();
        auto shell = std::make_unique<CFakeShell>();
        Shell = shell.get();
        App->SetSystemIntegration(std::move(shell));
        App->GetRenderer().SetSourceSize(1024, 768);
        App->GetRenderer().EnumerateDisplayModes();
        App->SetScreenMode(false, true, 1024, 768);
        Shell->ModeCalls.clear();
    }
    void TearDown() override
    {
        CProfileManager::Destroy();
        App.reset();
        Folder.reset();
    }
    void AltEnter() { Shell->Dispatch(WM_SYSCOMMAND, SC_KEYMENU, '\r'); }
    // What the application's start does for the windows, without the rest of it.
    void LoadFrontendWindows()
    {
        kt::test::WriteDiskFile(Folder->Path() + "/properties/gui.xml", testing::kFrontendGui);
        kt::test::WriteDiskFile(Folder->Path() + "/properties/guitemplates.xml",
                                "<?xml version=\"1.0\"?>\n<GUITemplates/>\n");
        kt::gui::RegisterStandardWidgets();
        App->GetSettings().LoadXml("properties/guitemplates.xml");
        App->GetSettings().LoadXml("properties/gui.xml");
    }

    // The players' folder made anew, with Ann the current player, in a window.
    static CProfileManager* MakeAnnsProfiles(const std::string& saves)
    {
        CProfileManager::Destroy();
        std::filesystem::remove_all(saves);
        CProfileManager* profiles = CProfileManager::Create(saves);
        CProfile ann;
        ann.Name.Assign(u"Ann");
        profiles->SetCurrent(profiles->AddProfile(ann));
        profiles->SetScreenMode(0);
        return profiles;
    }
    // A main menu made the root window.
    kt::gui::CBaseWindowPtr ShowMenu()
    {
        kt::gui::CBaseWindowPtr menu(new kt::gui::CBaseWindow("main_menu"));
        App->SetRootWindow(menu);
        App->GetDesktop().Update();
        return menu;
    }

    std::unique_ptr<CAppFolder> Folder;
    std::unique_ptr<CGameApplication> App;
    CFakeShell* Shell = nullptr;
    // The modifiers the desktop reads, where a test puts it in; it outlives the application.
    testing::CHeldModifiersShell Keys;
};

TEST_F(GameApplicationTest, AltEnterTogglesFullScreen)
{
    AltEnter();
    ASSERT_EQ(Shell->ModeCalls.size(), 1u);
    EXPECT_TRUE(Shell->ModeCalls[0].Fullscreen);
    EXPECT_TRUE(App->GetRenderer().IsFullscreen());
    AltEnter();
    ASSERT_EQ(Shell->ModeCalls.size(), 2u);
    EXPECT_FALSE(Shell->ModeCalls[1].Fullscreen);
    EXPECT_EQ(Shell->ModeCalls[1].Width, 1024);
    EXPECT_EQ(Shell->ModeCalls[1].Height, 768);
    // The key-menu command itself never reaches default processing.
    EXPECT_TRUE(Shell->DefaultHandled.empty());
}

TEST_F(GameApplicationTest, OnlyAltEnterSwitches)
{
    Shell->Dispatch(WM_SYSCOMMAND, SC_KEYMENU, 'f');
    Shell->Dispatch(WM_SYSKEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(Shell->ModeCalls.empty());
}

// Alt+Enter over a question switches the screen mode and leaves the question waiting:
// the Return of the chord is no answer.
TEST_F(GameApplicationTest, AltEnterOverAQuestionOnlySwitchesTheScreenMode)
{
    LoadFrontendWindows();
    App->GetDesktop().SetShell(&Keys);
    kt::gui::CBaseWindowPtr menu(new kt::gui::CBaseWindow("main_menu"));
    App->SetRootWindow(menu);
    App->GetDesktop().Update();
    std::vector<bool> answers;
    CGenericDialogPtr question = CGenericDialog::Create(CGenericDialog::TypeYesNo);
    question->SetPositiveCallback([&](CGenericDialog&, uint32_t) { answers.push_back(true); })
        .SetNegativeCallback([&](CGenericDialog&, uint32_t) { answers.push_back(false); });
    menu->ShowModal(question);
    Keys.Held = {VK_MENU};
    Shell->Dispatch(WM_SYSKEYDOWN, VK_RETURN, 1 | KEYDATA_ALT_DOWN);
    AltEnter();
    Keys.Held.clear();
    App->GetDesktop().Update();
    ASSERT_EQ(Shell->ModeCalls.size(), 1u);
    EXPECT_TRUE(Shell->ModeCalls[0].Fullscreen);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(menu->GetModalWindow(), question);
}

TEST_F(GameApplicationTest, AltEnterWaitsWhileTheOptionsAreOpen)
{
    kt::gui::CBaseWindowPtr menu(new kt::gui::CBaseWindow("main_menu"));
    kt::gui::CBaseWindowPtr options(new kt::gui::CBaseWindow("options_window"));
    kt::gui::CBaseWindowPtr question(new kt::gui::CBaseWindow("confirm"));
    App->SetRootWindow(menu);
    App->GetDesktop().Update();
    menu->ShowModal(options);
    options->ShowModal(question);
    // A dialog opened from the options window counts as the options window.
    AltEnter();
    EXPECT_TRUE(Shell->ModeCalls.empty());
    EXPECT_FALSE(App->GetRenderer().IsFullscreen());
}

// Closing the game's window, Alt+F4, SIGTERM and Ctrl+C all come as a close: with the
// options open (a dialog over them or not) it is their Cancel. The files hold what was
// in force before they opened, and the window is not switched back on its way out.
TEST_F(GameApplicationTest, ClosingTheGameWithTheOptionsOpenKeepsWhatWasBefore)
{
    LoadFrontendWindows();
    const std::string saves = Folder->Path() + "/saves";
    for (const bool dialogOver : {false, true}) {
        SCOPED_TRACE(dialogOver ? "a dialog over the options" : "the options on top");
        CProfileManager* profiles = MakeAnnsProfiles(saves);
        profiles->SetMusicVolume(70);
        profiles->Save();
        const kt::gui::CBaseWindowPtr menu = ShowMenu();
        const auto options = COptionsWindow::Create();
        menu->ShowModal(options);
        auto* music = dynamic_cast<kt::gui::CSliderWidget*>(options->FindChild("music_volume_slider", false).get());
        ASSERT_NE(music, nullptr);
        music->SetValue(0.0f, true);
        for (const char* box : {"full_screen_checkbox", "preserve_aspect_ratio_checkbox", "custom_cursor_checkbox"}) {
            auto* check = dynamic_cast<kt::gui::CCheckboxWidget*>(options->FindChild(box, false).get());
            ASSERT_NE(check, nullptr) << box;
            check->SetChecked(!check->IsChecked(), true);
        }
        if (dialogOver)
            options->ShowModal(kt::gui::CBaseWindowPtr(new kt::gui::CBaseWindow("confirm")));
        ASSERT_EQ(profiles->GetMusicVolume(), 0);
        ASSERT_EQ(profiles->GetScreenMode(), 1);
        Shell->ModeCalls.clear();

        Shell->Dispatch(WM_CLOSE, 0, 0);
        EXPECT_TRUE(Shell->ModeCalls.empty());
        const std::string profile = kt::test::ReadDiskFile(saves + "/" + profiles->GetCurrent()->Uid + ".prf");
        EXPECT_NE(profile.find("music_vol=\"70\" custom_cursors=\"true\""), std::string::npos) << profile;
        const std::string settings = kt::test::ReadDiskFile(saves + "/settings.xml");
        EXPECT_NE(settings.find("screen_mode=\"0\" preserve_aspect_ratio=\"false\""), std::string::npos) << settings;
        App->GetDesktop().Update();
        EXPECT_FALSE(menu->GetModalWindow());
    }
}

// The window manager switched the window itself: the game counts itself in that mode and
// keeps it as Alt+Enter keeps it, so the next Alt+Enter switches back. With the options
// open their box shows it, and their OK or Cancel settles what is kept.
TEST_F(GameApplicationTest, TheManagersOwnSwitchIsTheGamesMode)
{
    LoadFrontendWindows();
    const std::string saves = Folder->Path() + "/saves";
    const auto managerSwitches = [&](bool fullscreen) {
        Shell->Dispatch(kt::core::CStandaloneApplicationWindows::kManagerScreenModeMessage, fullscreen ? 1 : 0, 0);
    };
    const auto kept = [&] { return kt::test::ReadDiskFile(saves + "/settings.xml"); };
    for (const bool optionsOpen : {false, true}) {
        SCOPED_TRACE(optionsOpen ? "the options open" : "the options closed");
        CProfileManager* profiles = MakeAnnsProfiles(saves);
        profiles->Save();
        const kt::gui::CBaseWindowPtr menu = ShowMenu();
        const auto options = COptionsWindow::Create();
        auto* box = dynamic_cast<kt::gui::CCheckboxWidget*>(options->FindChild("full_screen_checkbox", false).get());
        ASSERT_NE(box, nullptr);
        if (optionsOpen)
            menu->ShowModal(options);

        managerSwitches(true);
        EXPECT_TRUE(App->GetRenderer().IsFullscreen());
        EXPECT_EQ(profiles->GetScreenMode(), 1);
        if (optionsOpen) {
            EXPECT_TRUE(box->IsChecked());
            EXPECT_NE(kept().find("screen_mode=\"0\""), std::string::npos) << kept();
            continue;
        }
        EXPECT_NE(kept().find("screen_mode=\"1\""), std::string::npos) << kept();
        AltEnter();
        EXPECT_FALSE(App->GetRenderer().IsFullscreen());
        EXPECT_NE(kept().find("screen_mode=\"0\""), std::string::npos) << kept();
        AltEnter();
        managerSwitches(false);
        EXPECT_FALSE(App->GetRenderer().IsFullscreen());
        EXPECT_NE(kept().find("screen_mode=\"0\""), std::string::npos) << kept();
    }
}

// A new player exists from the moment the name box opens; leaving the game with the box
// open is its Cancel, so the next start lists only the players that were confirmed.
TEST_F(GameApplicationTest, ClosingTheGameWithANewPlayersNameOpenKeepsNoNewPlayer)
{
    LoadFrontendWindows();
    const std::string saves = Folder->Path() + "/saves";
    CProfileManager* profiles = CProfileManager::Create(saves);
    CProfile ann;
    ann.Name.Assign(u"Ann");
    profiles->SetCurrent(profiles->AddProfile(ann));
    profiles->Save();
    kt::gui::CBaseWindowPtr menu(new kt::gui::CBaseWindow("main_menu"));
    App->SetRootWindow(menu);
    App->GetDesktop().Update();
    const auto name = CEditProfileWindow::CreateNew();
    ASSERT_NE(name->GetProfile(), nullptr);
    const std::string uid = name->GetProfile()->Uid;
    menu->ShowModal(name);
    ASSERT_EQ(profiles->GetCount(), 2);

    Shell->Dispatch(WM_CLOSE, 0, 0);
    EXPECT_EQ(profiles->GetCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(saves + "/" + uid + ".prf"));
    CProfileManager::Destroy();
    CProfileManager* again = CProfileManager::Create(saves);
    again->Load();
    ASSERT_EQ(again->GetCount(), 1);
    EXPECT_EQ(std::u16string(again->GetProfile(0)->Name.GetText()), u"Ann");
}

// A name not yet confirmed is never a player on disk: Alt+Enter over the new player's name
// box saves the settings, and with them no file of that player. The box's OK then writes
// the player; a close instead leaves none behind.
TEST_F(GameApplicationTest, AltEnterWithANewPlayersNameOpenWritesNoNewPlayer)
{
    LoadFrontendWindows();
    App->GetDesktop().SetShell(&Keys);
    const std::string saves = Folder->Path() + "/saves";
    const auto playerFiles = [&saves] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(saves))
            if (entry.path().extension() == ".prf")
                files.push_back(entry.path().stem().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    // The close last: it ends the application.
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed ? "the name confirmed" : "the game closed");
        CProfileManager* profiles = MakeAnnsProfiles(saves);
        profiles->Save();
        const std::vector<std::string> annsFiles = playerFiles();
        ASSERT_EQ(annsFiles.size(), 1u);
        const kt::gui::CBaseWindowPtr menu = ShowMenu();
        const auto name = CEditProfileWindow::CreateNew();
        ASSERT_NE(name->GetProfile(), nullptr);
        const std::string uid = name->GetProfile()->Uid;
        menu->ShowModal(name);
        Shell->ModeCalls.clear();

        AltEnter();
        ASSERT_EQ(Shell->ModeCalls.size(), 1u);
        EXPECT_EQ(playerFiles(), annsFiles);
        if (confirmed) {
            Shell->Dispatch(WM_KEYDOWN, VK_RETURN, 1);
            App->GetDesktop().Update();
            EXPECT_EQ(playerFiles().size(), 2u);
            EXPECT_TRUE(std::filesystem::exists(saves + "/" + uid + ".prf"));
        } else {
            Shell->Dispatch(WM_CLOSE, 0, 0);
            EXPECT_EQ(playerFiles(), annsFiles);
            CProfileManager::Destroy();
            CProfileManager* again = CProfileManager::Create(saves);
            again->Load();
            EXPECT_EQ(again->GetCount(), 1);
        }
        App->SetRootWindow(kt::gui::CBaseWindowPtr(new kt::gui::CBaseWindow("between")));
        App->GetDesktop().Update();
    }
}

} // namespace
} // namespace game
