// The generic dialog's layouts and answers, the difficulty choice, the options window
// and the credits.
#include "core/text/Utf.h"
#include "game/frontend/ChooseDifficultyWindow.h"
#include "game/frontend/CreditsWindow.h"
#include "game/frontend/GenericDialog.h"
#include "game/frontend/OptionsWindow.h"
#include "graphics/video/WebMVideo.h"
#include "gui/input/KeyMap.h"
#include "gui/widgets/CheckboxWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/widgets/SliderWidget.h"
#include "sound/AudioManager.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/game/frontend/FrontendTestSupport.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace kt;
using kt::core::testing::CLogCapture;

// The listening window serves as the root over which the tests show their dialogs as modal
// windows. Messages that reach it are kept in Heard, so a test can check both what was said and
// that nothing was.
class DialogsTest : public testing::FrontendTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because it creates the application that SetRoot hands
        // the window to.
        testing::FrontendTest::SetUp();
        Root = new testing::CListeningWindow();
        SetRoot(Root);
    }
    // The cast is to a reference, so a widget of another type throws std::bad_cast here instead of
    // passing a null on to the test.
    gui::CCheckboxWidget& Box(gui::CBaseWidget& window, const char* id)
    {
        return dynamic_cast<gui::CCheckboxWidget&>(Widget(window, id));
    }
    // Coordinates are cut to whole pixels and joined as "x,y", which lets the tests compare a
    // place with a literal such as "160,220". A null widget gives "none", which matches no
    // expected place.
    std::string Position(const gui::CWidget* widget)
    {
        if (!widget)
            return "none";
        return std::to_string(static_cast<int>(widget->GetPosition().X)) + "," +
               std::to_string(static_cast<int>(widget->GetPosition().Y));
    }

    boost::intrusive_ptr<testing::CListeningWindow> Root;
};

// The visible buttons and the gap between them are centred as one group in the 400. OK alone
// starts at (400 - 80) / 2 = 160. OK and Cancel take 80 + 160 + 80 = 320, so they start at 40 and
// 280. Yes and No take 80 + 80 + 80 = 240, so they start at 80 and 240.
TEST_F(DialogsTest, EachTypeShowsItsButtonsAroundTheMiddle)
{
    // The template: 400 wide; buttons 80 wide; Yes at 100,240, No at 260,240: a gap of 80.
    struct Case {
        int Type;
        // Each of the four strings is either the place "x,y" or "hidden" for a button that carries
        // the hidden flag.
        const char* Ok;
        const char* Cancel;
        const char* Yes;
        const char* No;
    };
    const Case cases[] = {
        // OK alone: centred, 20 above Yes.
        {CGenericDialog::TypeOk, "160,220", "hidden", "hidden", "hidden"},
        // OK and Cancel: Yes is gone, so the gap is the distance between the left edges (160).
        {CGenericDialog::TypeOkCancel, "40,240", "280,240", "hidden", "hidden"},
        {CGenericDialog::TypeYesNo, "hidden", "hidden", "80,240", "240,240"},
    };
    for (const Case& c : cases) {
        const CGenericDialogPtr dialog = CGenericDialog::Create(c.Type);
        Root->ShowModal(dialog);
        // The order has to follow the indices that GetButton takes, since the loop compares the
        // two by number.
        const char* expected[4] = {c.Ok, c.Cancel, c.Yes, c.No};
        for (int i = 0; i < 4; ++i) {
            gui::CWidget* button = dialog->GetButton(i);
            const bool hidden = button->GetFlags() & gui::WidgetHidden;
            EXPECT_EQ(hidden ? std::string("hidden") : Position(button), expected[i]) << "type " << c.Type << " button " << i;
        }
        // Centred on the screen.
        EXPECT_EQ(dialog->GetPosition().X, 312.0f);
        // 312 is (1024 - 400) / 2. In the same way 234 fits a dialog 300 high: (768 - 300) / 2.
        EXPECT_EQ(dialog->GetPosition().Y, 234.0f);
        Root->CloseModal();
    }
}

TEST_F(DialogsTest, ATemplateWithoutSomeButtonsIsLaidOutWithoutThem)
{
    // The titled template has only OK and Yes.
    CLogCapture log;
    // The log is captured before the dialog is created, because the missing buttons are reported
    // during creation. Each is reported once.
    const CGenericDialogPtr ok = CGenericDialog::CreateWithTitle(CGenericDialog::TypeOk);
    EXPECT_EQ(log.Count("has no \"cancel_button\""), 1u);
    EXPECT_EQ(log.Count("has no \"no_button\""), 1u);
    ok->SetTitle(15).SetMessage(19);
    Root->ShowModal(ok);
    EXPECT_EQ(Position(ok->GetButton(CGenericDialog::ButtonOk)), "160,220");
    // The title was set by number: 15 comes out as this text from the test strings.
    EXPECT_EQ(core::WideToUtf8(dynamic_cast<gui::CLabelWidget&>(Widget(*ok, "title_label")).GetText()),
              "That name is taken");
    // Yes and No with No missing: no gap, Yes left of the middle.
    const CGenericDialogPtr yesNo = CGenericDialog::CreateWithTitle(CGenericDialog::TypeYesNo);
    Root->ShowModal(yesNo);
    // Yes covers 120 to 200, so its right edge lies on the middle of the 400. Its height on the
    // dialog stays the template's 240.
    EXPECT_EQ(Position(yesNo->GetButton(CGenericDialog::ButtonYes)), "120,240");
    int answers = 0;
    // A missing partner must not stop the remaining button from answering.
    yesNo->SetPositiveCallback([&](CGenericDialog&, uint32_t) { ++answers; });
    Click(*yesNo->GetButton(CGenericDialog::ButtonYes));
    EXPECT_EQ(answers, 1);
}

TEST_F(DialogsTest, AnswersCallTheirCallbackThenClose)
{
    std::vector<std::string> calls;
    // Makes a callback that notes its name, the user data and whether the dialog was already
    // closed when it ran. The name is captured by value because the parameter is gone once this
    // outer lambda returns, while the list is shared by reference.
    const auto record = [&](const char* what) {
        return [&calls, what](CGenericDialog& dialog, uint32_t data) {
            calls.push_back(std::string(what) + " " + std::to_string(data) +
                            ((dialog.GetFlags() & gui::WidgetClosed) ? " closed" : " open"));
        };
    };
    struct Case {
        int Type;
        int Button; // clicked, or -1: the key pressed
        bool Negative; // a negative callback is set
        // The one entry expected in the list, or an empty string where no callback is to run. "yes
        // 7 open" means the positive callback got the user data 7 while the dialog was still open.
        const char* Call;
        // Used only in rows whose Button is -1; rows that click leave it 0.
        int Key = 0;
    };
    // Return answers OK or Yes, Escape Cancel or No (OK where it is the only answer).
    const Case cases[] = {
        {CGenericDialog::TypeOk, CGenericDialog::ButtonOk, true, "yes 7 open"},
        {CGenericDialog::TypeOkCancel, CGenericDialog::ButtonCancel, true, "no 7 open"},
        {CGenericDialog::TypeYesNo, CGenericDialog::ButtonYes, true, "yes 7 open"},
        {CGenericDialog::TypeYesNo, CGenericDialog::ButtonNo, false, ""},
        {CGenericDialog::TypeOk, -1, true, "yes 7 open", gui::KeyEnter},
        {CGenericDialog::TypeOk, -1, true, "yes 7 open", gui::KeyEscape},
        {CGenericDialog::TypeOkCancel, -1, true, "yes 7 open", gui::KeyEnter},
        {CGenericDialog::TypeOkCancel, -1, true, "no 7 open", gui::KeyEscape},
        {CGenericDialog::TypeYesNo, -1, true, "yes 7 open", gui::KeyEnter},
        {CGenericDialog::TypeYesNo, -1, true, "no 7 open", gui::KeyEscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        calls.clear();
        const CGenericDialogPtr dialog = CGenericDialog::Create(c.Type);
        dialog->SetUserData(7).SetPositiveCallback(record("yes"));
        // The row without a negative callback checks that No still closes the dialog when there is
        // nobody to tell.
        if (c.Negative)
            dialog->SetNegativeCallback(record("no"));
        Root->ShowModal(dialog);
        if (c.Button >= 0) {
            Click(*dialog->GetButton(c.Button));
        } else {
            App->GetDesktop().OnKeyDown(c.Key, 0, 0);
            // Answered once: a second key meets a closed dialog.
            App->GetDesktop().OnKeyDown(c.Key, 0, 0);
        }
        // An empty Call has to become an empty list, not a list holding one empty string.
        // Comparing whole lists also catches a callback that ran twice, which is how the second
        // key press is checked.
        EXPECT_EQ(calls, *c.Call ? std::vector<std::string>{c.Call} : std::vector<std::string>{}) << c.Type;
        // Both flags are read before the next Step, so the answer itself must set them. The root
        // is asked about its modal window only after that update.
        EXPECT_TRUE(dialog->GetFlags() & gui::WidgetClosed);
        EXPECT_TRUE(dialog->GetFlags() & gui::WidgetDisabled);
        Step();
        EXPECT_FALSE(Root->GetModalWindow());
    }
}

TEST_F(DialogsTest, DifficultyKeepsOneBoxCheckedAndReportsTheChoice)
{
    AddPlayer(u"Ann");
    const auto window = CChooseDifficultyWindow::Create();
    Root->ShowModal(window);
    gui::CCheckboxWidget& normal = Box(*window, "normal");
    gui::CCheckboxWidget& hard = Box(*window, "hard");
    EXPECT_TRUE(normal.IsChecked());
    EXPECT_FALSE(hard.IsChecked());
    // A plain checkbox would be cleared by this click. Here the checked box stays checked, so
    // there is always a choice for OK to report; the second click on Hard below checks the same
    // for the other box.
    Click(normal);
    EXPECT_TRUE(normal.IsChecked());
    EXPECT_FALSE(hard.IsChecked());
    Click(hard);
    EXPECT_TRUE(hard.IsChecked());
    EXPECT_FALSE(normal.IsChecked());
    Click(hard);
    EXPECT_TRUE(hard.IsChecked());
    Click(Widget(*window, "ok"));
    // Hard is stored as 2 and Normal as 1, and Hard leaves the tutorial off.
    EXPECT_EQ(Profiles().GetDifficulty(), 2);
    EXPECT_FALSE(Profiles().IsTutorialEnabled());
    // The list holds exactly one entry, so the three clicks on the boxes sent the root nothing and
    // only OK did.
    EXPECT_EQ(Root->Heard, std::vector<std::string>{"difficulty_chosen"});
    Step();
    EXPECT_FALSE(Root->GetModalWindow());

    // Normal turns the tutorial on; Cancel changes nothing and says nothing.
    const auto again = CChooseDifficultyWindow::Create();
    Root->ShowModal(again);
    // No box is clicked first, and the stored difficulty is still 2 at this point. The result 1
    // shows that the window opens on Normal and not on the stored choice.
    Click(Widget(*again, "ok"));
    EXPECT_EQ(Profiles().GetDifficulty(), 1);
    EXPECT_TRUE(Profiles().IsTutorialEnabled());
    // OK in the second window was heard too, so the list is emptied to leave only what Cancel
    // might add.
    Root->Heard.clear();
    // Starting from 2 makes the test tell: had the click on Normal been applied despite Cancel,
    // the difficulty would read 1.
    Profiles().SetDifficulty(2);
    const auto cancelled = CChooseDifficultyWindow::Create();
    Root->ShowModal(cancelled);
    Click(Box(*cancelled, "normal"));
    Click(Widget(*cancelled, "cancel"));
    EXPECT_EQ(Profiles().GetDifficulty(), 2);
    EXPECT_TRUE(Root->Heard.empty());
}

// A player made again beside a kept save is asked too: the window says the save goes on,
// and says nothing of it to a player without one.
TEST_F(DialogsTest, TheDifficultyWindowSaysWhenASaveGoesOn)
{
    const CProfile* ann = AddPlayer(u"Ann");
    std::string save;
    // The path is given although no save has been written yet. It is needed below to clear up
    // after each pass.
    ASSERT_TRUE(Profiles().GetSavePath(ann, save));
    // Each pass writes at most one file. The empty ending writes none and expects the label to be
    // empty.
    for (const char* file : {"", ".save", ".save.bp"}) {
        SCOPED_TRACE(file);
        if (*file)
            test::WriteDiskFile(SavesFolder() + "/" + ann->Uid + file, "progress");
        const auto window = CChooseDifficultyWindow::Create();
        Root->ShowModal(window);
        const auto& note = dynamic_cast<gui::CLabelWidget&>(Widget(*window, "save_goes_on"));
        EXPECT_EQ(core::WideToUtf8(note.GetText()), *file ? "Your saved game goes on." : "");
        Click(Widget(*window, "cancel"));
        Step();
        // Keeps the save of one pass from counting in the next. In the pass that wrote nothing,
        // remove just returns false and does not throw.
        std::filesystem::remove(save);
    }
}

TEST_F(DialogsTest, OptionsApplyAtOnceAndCancelRestoresInOrder)
{
    AddPlayer(u"Ann");
    Profiles().SetMusicVolume(70);
    Profiles().SetSoundVolume(60);
    Profiles().SetScreenMode(0);
    // Emptied after the setup above, so the counts below take in only the mode changes made by the
    // window.
    Shell->ModeCalls.clear();
    const auto options = COptionsWindow::Create();
    Root->ShowModal(options);
    EXPECT_EQ(options->GetId().GetText(), std::string("options_window"));
    auto& music = dynamic_cast<gui::CSliderWidget&>(Widget(*options, "music_volume_slider"));
    auto& sound = dynamic_cast<gui::CSliderWidget&>(Widget(*options, "sound_volume_slider"));
    // The profile keeps volumes as 0 to 100 and the slider runs from 0 to 1, so 70 shows as 0.7.
    EXPECT_FLOAT_EQ(music.GetValue(), 0.7f);
    EXPECT_FLOAT_EQ(sound.GetValue(), 0.6f);
    EXPECT_FALSE(Box(*options, "full_screen_checkbox").IsChecked());
    EXPECT_TRUE(Box(*options, "custom_cursor_checkbox").IsChecked());

    struct Move {
        float Value;
        int Volume;
    };
    // The volume is cut, not rounded: 0.999 gives 99.9 and is stored as 99. The two ends must give
    // exactly 0 and 100.
    for (const Move& m : {Move{0.5f, 50}, Move{0.999f, 99}, Move{0.0f, 0}, Move{1.0f, 100}}) {
        music.SetValue(m.Value, true);
        // The profile and the audio group both follow while the window is still open, before any
        // OK.
        EXPECT_EQ(Profiles().GetMusicVolume(), m.Volume) << m.Value;
        EXPECT_EQ(static_cast<int>(App->GetAudioManager().GetGroupVolume("music")), m.Volume);
    }
    sound.SetValue(0.25f, true);
    EXPECT_EQ(Profiles().GetSoundVolume(), 25);
    Click(Box(*options, "full_screen_checkbox"));
    EXPECT_EQ(Profiles().GetScreenMode(), 1);
    // A single call shows that moving the sliders did not touch the screen mode.
    ASSERT_EQ(Shell->ModeCalls.size(), 1u);
    EXPECT_TRUE(Shell->ModeCalls.back().Fullscreen);
    Click(Box(*options, "preserve_aspect_ratio_checkbox"));
    EXPECT_TRUE(Profiles().GetPreserveAspectRatio());
    Click(Box(*options, "custom_cursor_checkbox"));
    EXPECT_FALSE(Profiles().GetCustomCursors());

    // Cancel puts back what was shown, though every change was applied: the window
    // again, first of all.
    Click(Widget(*options, "cancel_button"));
    // Cancel adds just one mode call to the one made by the checkbox, and it goes back to
    // windowed.
    ASSERT_EQ(Shell->ModeCalls.size(), 2u);
    EXPECT_FALSE(Shell->ModeCalls.back().Fullscreen);
    EXPECT_EQ(Profiles().GetScreenMode(), 0);
    EXPECT_TRUE(Profiles().GetCustomCursors());
    EXPECT_FALSE(Profiles().GetPreserveAspectRatio());
    EXPECT_EQ(Profiles().GetSoundVolume(), 60);
    // The value from when the window opened comes back, not the last one tried, which was 100.
    EXPECT_EQ(Profiles().GetMusicVolume(), 70);
    // The changes were applied live, yet Cancel leaves no settings text on disk.
    EXPECT_FALSE(test::ReadDiskFile(SavesFolder() + "/settings.xml").size());
    Step();
    EXPECT_FALSE(Root->GetModalWindow());
}

TEST_F(DialogsTest, OptionsOkSavesEvenWithoutAChange)
{
    AddPlayer(u"Ann");
    const auto options = COptionsWindow::Create();
    Root->ShowModal(options);
    Click(Widget(*options, "ok_button"));
    // Read before any Step, so the file must be written during the click itself.
    const std::string settings = test::ReadDiskFile(SavesFolder() + "/settings.xml");
    EXPECT_NE(settings.find("<GameSettings"), std::string::npos) << settings;
    Step();
    EXPECT_FALSE(Root->GetModalWindow());
}

TEST_F(DialogsTest, CreditsWithoutVideosSayWhyAndStillClose)
{
    CLogCapture log;
    const auto options = COptionsWindow::Create();
    Root->ShowModal(options);
    Click(Widget(*options, "show_credits_button"));
    // The credits are modal to the options window, not to the root, so they are looked for there.
    auto* credits = dynamic_cast<CCreditsWindow*>(options->GetModalWindow().get());
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->HasVideo());
    EXPECT_EQ(log.Count("caption: Error!"), 1u);
    // The caption must appear exactly once, while this line may be logged more often.
    EXPECT_GE(log.Count("Can't open the credits videos 'video/credits/credits.webm' and "
                        "'video/credits/credits_mask.webm'."),
              1u);
    Step();
    Click(Widget(*credits, "ok"));
    Step();
    EXPECT_FALSE(options->GetModalWindow());
    // Closing the credits uncovers the options window, which must still be the root's modal
    // window.
    EXPECT_EQ(Root->GetModalWindow(), options);
}

TEST_F(DialogsTest, CreditsPlayTheTranslucentPairOverTheWindow)
{
    for (const char* name : {"credits.webm", "credits_mask.webm"}) {
        const std::string from = std::string(kt::test::BuildDir()) + "/video/credits/" + name;
        if (!std::filesystem::exists(from))
            GTEST_SKIP() << "no demo videos (ffmpeg missing at build time)";
        // Both files have to be in the application's folder before the credits window is created,
        // or it would come up without a video as in the test above.
        std::filesystem::create_directories(Folder->Path() + "/video/credits");
        std::filesystem::copy_file(from, Folder->Path() + "/video/credits/" + name);
    }
    CLogCapture log;
    const auto credits = CCreditsWindow::Create();
    Root->ShowModal(credits);
    // Asserted rather than expected, because the checks below use the video.
    ASSERT_TRUE(credits->HasVideo());
    EXPECT_EQ(log.Count("Error!"), 0u);
    // As wide as the demo's credits window (400), so that the video's clear margin
    // centres the credits inside its border, and clear of its OK button (at 272).
    EXPECT_EQ(credits->GetVideo().GetWidth(), 400);
    EXPECT_EQ(credits->GetVideo().GetHeight(), 260);
    // The clock moves only in Step, so nothing has played yet. The two steps below add 200 ms, and
    // the test asks only that playing has begun, not how far it got.
    EXPECT_EQ(credits->GetVideo().GetPosition(), 0u);
    Step(100);
    Step(100);
    EXPECT_GT(credits->GetVideo().GetPosition(), 0u);
    Click(Widget(*credits, "ok"));
    Step();
    EXPECT_FALSE(Root->GetModalWindow());
}

} // namespace
} // namespace game
