// The logo splash and the main menu: the splash's fades on the game clock, the menu's
// buttons and the events its dialogs raise on it.
#include "core/diag/MessageBox.h"
#include "core/diag/UnreadableFiles.h"
#include "core/text/Utf.h"
#include "game/frontend/Branch.h"
#include "game/frontend/ChooseDifficultyWindow.h"
#include "game/frontend/GenericDialog.h"
#include "game/frontend/LoadedPicture.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/ProfilesWindow.h"
#include "game/play/FrontEndLinks.h"
#include "game/session/GameWindow.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/image/JpegWriter.h"
#include "gui/input/KeyMap.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "platform/dialog/MessageBox.h"
#include "platform/gpu/NullDevice.h"
#include "qe/world/QuestStructure.h"
#include "tests/game/frontend/FrontendTestSupport.h"

#include <vector>

namespace game {
namespace {

using namespace kt;

// A picture of w x h pixels as a JPEG file.
void WriteLogo(const std::string& path, int width, int height)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF3060C0u);
    ASSERT_TRUE(misc::imagelib::SaveJpeg(core::Utf8ToWide(path), pixels.data(), width, height, 90));
}

class MainMenuTest : public testing::FrontendTest {
protected:
    boost::intrusive_ptr<CMainMenuWindow> OpenMenu()
    {
        boost::intrusive_ptr<CMainMenuWindow> menu(new CMainMenuWindow());
        SetRoot(menu);
        return menu;
    }
};

TEST_F(MainMenuTest, TheSplashFadesEachLogoInAndOutOnTheGameClock)
{
    // Two usable logos; a 2-pixel-wide one and a damaged one are passed over.
    WriteLogo(Folder->Path() + "/branch/logo1.jpg", 64, 32);
    WriteLogo(Folder->Path() + "/branch/logo2.jpg", 2, 32);
    test::WriteDiskFile(Folder->Path() + "/branch/logo3.jpg", "not a picture");
    WriteLogo(Folder->Path() + "/branch/logo5.jpg", 48, 48);
    SetSplashPending(true);
    const auto menu = OpenMenu();
    CBranch* splash = menu->GetSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetLogoCount(), 2u);
    // It covers the menu; the logo sits in the middle of the screen.
    EXPECT_EQ(splash->GetSize().X, 1024.0f);
    EXPECT_EQ(splash->GetSize().Y, 768.0f);
    EXPECT_EQ(splash->GetLogoWidget().GetPosition().X, 512.0f - 32.0f);
    EXPECT_EQ(splash->GetLogoWidget().GetPosition().Y, 384.0f - 16.0f);

    struct Moment {
        int Ms; // since the previous row
        int Alpha;
    };
    // 1000 ms in, 2000 ms full, 1000 ms out; at 4000 ms the second logo starts at 0.
    const Moment moments[] = {{500, 127}, {500, 255}, {1000, 255}, {1500, 127}, {499, 0}, {1, 0}, {1000, 255}};
    int elapsed = 0;
    for (const Moment& m : moments) {
        Step(m.Ms);
        elapsed += m.Ms;
        EXPECT_EQ(splash->GetLogoWidget().GetColor().A, m.Alpha) << "at " << elapsed << " ms";
    }
    EXPECT_EQ(splash->GetLogoCount(), 1u);
    EXPECT_EQ(splash->GetLogoWidget().GetPosition().X, 512.0f - 24.0f);

    // A click anywhere is the splash's: the menu's buttons under it hear nothing, and the
    // last logo ends it.
    Click(Widget(*menu, "options_button"));
    EXPECT_FALSE(menu->GetModalWindow());
    EXPECT_TRUE(splash->IsFinished());
    Step();
    EXPECT_EQ(menu->GetSplash(), nullptr);
    Click(Widget(*menu, "options_button"));
    EXPECT_TRUE(dynamic_cast<COptionsWindow*>(menu->GetModalWindow().get()));

    // A second menu of the run has no splash.
    EXPECT_EQ(OpenMenu()->GetSplash(), nullptr);
}

// A logo that is there and cannot be read is told as any picture is, with the loader's
// reason; a missing one and one too small to show are passed over in silence. The
// picture's own message is the loader's for each.
TEST_F(MainMenuTest, DamagedLogosAreToldAndMissingOnesPassedOver)
{
    std::vector<std::string> told;
    core::ForgetToldFiles(); // an earlier case of the program may have told a logo
    core::SetUnreadableFileTeller([&told](const std::string& message) { told.push_back(message); });
    const std::string branch = Folder->Path() + "/branch/";
    WriteLogo(branch + "logo1.jpg", 64, 32);
    test::WriteDiskFile(branch + "logo3.jpg", "");
    const std::string whole = test::ReadDiskFile(branch + "logo1.jpg");
    test::WriteDiskFile(branch + "logo4.jpg", whole.substr(0, whole.size() - 20));
    WriteLogo(branch + "logo5.jpg", 2, 32);
    SetSplashPending(true);
    const boost::intrusive_ptr<CMainMenuWindow> menu = OpenMenu();
    ASSERT_NE(menu->GetSplash(), nullptr);
    EXPECT_EQ(menu->GetSplash()->GetLogoCount(), 1u);
    EXPECT_EQ(told, (std::vector<std::string>{"A picture cannot be shown: branch/logo3.jpg is empty.",
                                              "A picture cannot be shown: branch/logo4.jpg is cut short."}));
    const struct {
        const char* Path;
        const char* Error; // empty: loaded
        CLoadedPicture::EProblem Problem;
    } cases[] = {
        {"branch/logo1.jpg", "", CLoadedPicture::EProblem::None},
        {"branch/logo2.jpg", "branch/logo2.jpg is missing", CLoadedPicture::EProblem::Missing},
        {"branch/logo3.jpg", "branch/logo3.jpg is empty", CLoadedPicture::EProblem::Unreadable},
        {"branch/logo4.jpg", "branch/logo4.jpg is cut short", CLoadedPicture::EProblem::Unreadable},
        {"branch/logo5.jpg", "branch/logo5.jpg is 2 x 32 pixels; both sides must be above 2",
         CLoadedPicture::EProblem::TooSmall},
    };
    for (const auto& c : cases) {
        CLoadedPicture picture;
        std::string error;
        EXPECT_EQ(picture.Load(c.Path, error), !*c.Error) << c.Path;
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(picture.GetProblem(), c.Problem) << c.Path;
        EXPECT_EQ(picture.GetImage() != nullptr, !*c.Error) << c.Path;
    }
    core::SetUnreadableFileTeller(nullptr);
}

// A widget of the menu's that counts the times it is drawn.
class CCountedWidget : public gui::CWidget {
public:
    CCountedWidget() : CWidget("counted", 0, 0) {}
    void Render(graphics::CRenderer& renderer) override
    {
        ++Renders;
        CWidget::Render(renderer);
    }
    int Renders = 0;
};

TEST_F(MainMenuTest, WhileTheSplashShowsTheMenuBeneathIsNotDrawn)
{
    WriteLogo(Folder->Path() + "/branch/logo1.jpg", 64, 32);
    SetSplashPending(true);
    const auto menu = OpenMenu();
    const boost::intrusive_ptr<CCountedWidget> counted(new CCountedWidget());
    menu->AddChild(counted);
    Step(500);
    auto& device = *static_cast<platform::gpu::CNullDevice*>(graphics::CDirect3DDevice::Instance().GetDevice());
    const auto drawn = [&] {
        device.SetRecording(true);
        device.ClearDraws();
        graphics::CRenderer& renderer = App->GetRenderer();
        EXPECT_TRUE(renderer.BeginFrame());
        menu->RenderWidget(renderer);
        renderer.EndFrame();
        std::vector<platform::gpu::CNullDevice::SDraw> draws = device.GetDraws();
        device.SetRecording(false);
        return draws;
    };
    // The black cover and the logo; nothing of the menu.
    const auto withSplash = drawn();
    ASSERT_EQ(withSplash.size(), 2u);
    EXPECT_EQ(withSplash[0].Texture, nullptr);
    EXPECT_NE(withSplash[1].Texture, nullptr);
    EXPECT_EQ(counted->Renders, 0);

    ClickAt(core::CPoint(5, 5));
    Step();
    ASSERT_EQ(menu->GetSplash(), nullptr);
    for (const auto& draw : drawn())
        EXPECT_NE(draw.Texture, withSplash[1].Texture) << "the logo went with the splash";
    EXPECT_EQ(counted->Renders, 1);
}

TEST_F(MainMenuTest, AClickShowsTheNextLogoAtOnce)
{
    for (int i = 1; i <= 3; ++i)
        WriteLogo(Folder->Path() + "/branch/logo" + std::to_string(i) + ".jpg", 40, 20);
    SetSplashPending(true);
    const auto menu = OpenMenu();
    CBranch* splash = menu->GetSplash();
    Step(300);
    EXPECT_EQ(splash->GetLogoWidget().GetColor().A, 76);
    ClickAt(core::CPoint(5, 5));
    EXPECT_EQ(splash->GetLogoCount(), 2u);
    EXPECT_EQ(splash->GetLogoWidget().GetColor().A, 0);
    Step(500);
    EXPECT_EQ(splash->GetLogoWidget().GetColor().A, 127);
}

TEST_F(MainMenuTest, WithoutLogosTheSplashEndsAtItsFirstUpdate)
{
    SetSplashPending(true);
    const boost::intrusive_ptr<CMainMenuWindow> menu(new CMainMenuWindow());
    ASSERT_NE(menu->GetSplash(), nullptr);
    SetRoot(menu);
    EXPECT_EQ(menu->GetSplash(), nullptr);
    EXPECT_FALSE(IsSplashPending());
}

TEST_F(MainMenuTest, PlayTwiceInOneFrameOpensOneDifficultyWindow)
{
    AddPlayer(u"Ann");
    const auto menu = OpenMenu();
    Click(Widget(*menu, "play_button"));
    const gui::CBaseWindowPtr first = menu->GetModalWindow();
    ASSERT_TRUE(dynamic_cast<CChooseDifficultyWindow*>(first.get()));
    Click(Widget(*menu, "play_button"));
    EXPECT_EQ(menu->GetModalWindow(), first);
    // Cancel: back at the menu, nothing chosen.
    Click(Widget(*first, "cancel"));
    Step();
    EXPECT_FALSE(menu->GetModalWindow());
    EXPECT_EQ(Profiles().GetCurrent()->Settings.Difficulty, 0);
    // The menu plays again.
    Click(Widget(*menu, "play_button"));
    EXPECT_TRUE(dynamic_cast<CChooseDifficultyWindow*>(menu->GetModalWindow().get()));
}

TEST_F(MainMenuTest, WithADifficultyPlayLeavesForOneGameWindow)
{
    AddPlayer(u"Ann");
    Profiles().SetDifficulty(1);
    const auto menu = OpenMenu();
    ASSERT_EQ(CGameWindow::Instance(), nullptr);
    Click(Widget(*menu, "play_button"));
    CGameWindow* game = CGameWindow::Instance();
    ASSERT_NE(game, nullptr);
    // The game window waits for the next frame to take over; a second press meanwhile
    // makes no second one.
    Click(Widget(*menu, "play_button"));
    EXPECT_EQ(CGameWindow::Instance(), game);
    EXPECT_FALSE(menu->GetModalWindow());
    Step();
    EXPECT_EQ(App->GetRootWindow().get(), game);
}

TEST_F(MainMenuTest, QuitAsksFirst)
{
    AddPlayer(u"Ann");
    const auto menu = OpenMenu();
    Click(Widget(*menu, "quit_button"));
    auto* question = dynamic_cast<CGenericDialog*>(menu->GetModalWindow().get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetType(), CGenericDialog::TypeYesNo);
    EXPECT_EQ(core::WideToUtf8(dynamic_cast<gui::CLabelWidget&>(Widget(*question, "message_label")).GetText()),
              "Quit the game?");
    // No, and Escape, keep the game running.
    Click(*question->GetButton(CGenericDialog::ButtonNo));
    Step();
    EXPECT_FALSE(Shell->QuitRequested);
    EXPECT_FALSE(menu->GetModalWindow());
    Click(Widget(*menu, "quit_button"));
    ASSERT_NE(dynamic_cast<CGenericDialog*>(menu->GetModalWindow().get()), nullptr);
    App->GetDesktop().OnKeyDown(gui::KeyEscape, 0, 0);
    Step();
    EXPECT_FALSE(Shell->QuitRequested);
    EXPECT_FALSE(menu->GetModalWindow());
    // Yes, and Return, quit.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Return" : "Yes");
        Shell->QuitRequested = false;
        App->QuitCount = 0;
        Click(Widget(*menu, "quit_button"));
        question = dynamic_cast<CGenericDialog*>(menu->GetModalWindow().get());
        ASSERT_NE(question, nullptr);
        if (byKey)
            App->GetDesktop().OnKeyDown(gui::KeyEnter, 0, 0);
        else
            Click(*question->GetButton(CGenericDialog::ButtonYes));
        EXPECT_TRUE(Shell->QuitRequested);
        EXPECT_EQ(App->QuitCount, 1);
        Step();
    }
}

TEST_F(MainMenuTest, TheWelcomeFollowsTheCurrentPlayer)
{
    AddPlayer(u"Ann");
    CProfile* bob = AddPlayer(u"Bob");
    const auto menu = OpenMenu();
    auto& welcome = dynamic_cast<gui::CLabelWidget&>(Widget(*menu, "welcome_label"));
    EXPECT_EQ(core::WideToUtf8(welcome.GetText()), "Ann");
    Profiles().SetCurrent(bob);
    menu->OnEvent("current_profile_changed", nullptr);
    EXPECT_EQ(core::WideToUtf8(welcome.GetText()), "Bob");
    // The change-player button opens the list.
    Click(Widget(*menu, "change_player_button"));
    EXPECT_TRUE(dynamic_cast<CProfilesWindow*>(menu->GetModalWindow().get()));
}

// A new game whose first level cannot start tells the player why, even though message
// boxes are off in play, and a menu comes back: never an empty play screen.
TEST_F(MainMenuTest, ANewGameThatCannotStartSaysSoAndAMenuComesBack)
{
    struct SBoxesAndLinks {
        std::vector<std::string> Shown;
        SBoxesAndLinks()
        {
            platform::SetMessageBoxHandler(
                [this](const std::string& caption, const std::string& text) { Shown.push_back(caption + ": " + text); });
            SetFrontEndLinks({[] { return gui::CBaseWindowPtr(new CMainMenuWindow()); }, nullptr});
        }
        ~SBoxesAndLinks()
        {
            platform::SetMessageBoxHandler(nullptr);
            SetFrontEndLinks({});
        }
    } boxes;
    core::SetMessageBoxesSuppressed(true);
    qe::CQuestStructure::Instance().Clear();
    AddPlayer(u"Ann");
    const auto menu = OpenMenu();
    Click(Widget(*menu, "play_button"));
    const gui::CBaseWindowPtr difficulty = menu->GetModalWindow();
    ASSERT_TRUE(difficulty);
    Click(Widget(*difficulty, "ok"));
    Step();
    Step();
    EXPECT_TRUE(dynamic_cast<CMainMenuWindow*>(App->GetRootWindow().get()));
    EXPECT_EQ(boxes.Shown, (std::vector<std::string>{"Error: Error while initializing the next level."}));
}

} // namespace
} // namespace game
