#include "tests/app/AppTestSupport.h"

#include "core/text/Utf.h"
#include "game/shell/GameApplication.h"
#include "game/shell/VersionText.h"
#include "gui/desktop/Desktop.h"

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
        App.reset();
        Folder.reset();
    }
    void AltEnter() { Shell->Dispatch(WM_SYSCOMMAND, SC_KEYMENU, '\r'); }

    std::unique_ptr<CAppFolder> Folder;
    std::unique_ptr<CGameApplication> App;
    CFakeShell* Shell = nullptr;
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

} // namespace
} // namespace game
