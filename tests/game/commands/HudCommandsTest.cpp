/*
 * Tries the commands that fly a noted object to the notepad button, show or hide HUD buttons, keep
 * objects out of hints, and wait for a part of the HUD to appear. The lamp lies in the hall and
 * the letter in the first close-up, so objects can be named both in the command's own scene and
 * across scenes. Commands that take time are stepped by calling Update directly. The table tests
 * run their rows in order on one HUD or scene, so a row's expected state includes what earlier
 * rows left.
 */
#include "tests/game/commands/CommandTestSupport.h"

#include "qe/objects/SceneObject.h"

namespace game {
namespace {

using test::Arguments;
using test::Params;

// The commands that act on the hint button, the notepad and its button, made by the
// factory in the hall of the stack quest on the stand-in play screen; boxes recorded.
class HudCommandsTest : public test::CommandFixture {
protected:
    void SetUp() override
    {
        test::CommandFixture::SetUp();
        // The second text goes to the first close-up, c1, which is where the letter is looked up.
        StartQuest("<image id='lamp' guid='iLamp' offset='100 100' size='10 10'/>",
                   "<image id='letter' guid='iLetter' offset='50 50' size='10 10'/>");
    }
    // The boxes the commands showed (the HUD's own, about pictures this quest lacks, left
    // out).
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        for (const std::string& box : m_Boxes) {
            if (box.find("Can't load") == std::string::npos)
                boxes.push_back(box);
        }
        return boxes;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(HudCommandsTest, AddNoteFliesTheObjectToTheButtonAndHidesItThere)
{
    ASSERT_TRUE(Play.Stack.OpenMiniscene("c1"));
    // Made in c1, not in the default hall, because the object is named without a scene. The note
    // is added and marked unread on construction, before the flight starts.
    auto command = Make("add_note", Params({"note_key", "letter"}), Scene("c1"));
    EXPECT_EQ(Play.Hud.GetNotepad().GetNotes().size(), 1u);
    EXPECT_TRUE(Play.Hud.GetNotepadButton().IsUnread());
    qe::CSceneObject* letter = Scene("c1")->FindObject("letter");
    CMinisceneView& view = Play.Stack.GetTopMiniscene();
    const kt::core::CVector2 target = Play.Hud.GetNotepadButton().GetTargetPoint();
    auto distance = [&] {
        // The letter's position is in the scene's coordinates, the target in the screen's, so it
        // is converted before the two are compared.
        const kt::core::CVector2 p = view.SceneToView(letter->GetPosition());
        return std::hypot(target.X - p.X, target.Y - p.Y);
    };
    const double start = distance();
    // The flight ends within 25 units of the target, so a nearer start would leave nothing to
    // measure.
    ASSERT_GT(start, 25.0);
    command->Update();
    // 10 screen units nearer, and drawn over the HUD meanwhile.
    EXPECT_NEAR(distance(), start - 10.0, 0.01);
    EXPECT_STREQ(Play.Hud.GetNotepadButton().GetFlyingObject(), "letter");
    // Counts the Update already made above.
    int frames = 1;
    while (!command->IsFinished() && frames < 1000) {
        command->Update();
        ++frames;
    }
    // From a start of 100, eight frames of 10 bring the letter to 20, the first distance within
    // 25, and one more frame finishes: ceil(75 / 10) + 1 = 9.
    EXPECT_EQ(frames, static_cast<int>(std::ceil((start - 25.0) / 10.0)) + 1);
    EXPECT_EQ(letter->GetStateFlags(), qe::CSceneObject::StateHidden);
    EXPECT_STREQ(Play.Hud.GetNotepadButton().GetFlyingObject(), "");
}

TEST_F(HudCommandsTest, AddNoteWithoutItsObjectOrParametersFinishesAtTheFirstUpdate)
{
    auto missing = Make("add_note", Params({"note_key", "nothing"}));
    // The missing object is not met with a box, and the command still waits for one Update before
    // it lets the block go on.
    EXPECT_FALSE(missing->IsFinished());
    missing->Update();
    EXPECT_TRUE(missing->IsFinished());
    // The note is added even though there is nothing to fly.
    EXPECT_EQ(Play.Hud.GetNotepad().GetNotes().size(), 1u);

    auto wrong = Make("add_note", Params({"note_key"}));
    EXPECT_EQ(Boxes(), Strings{"error: need 2 parameters for Add Node command(note_id, scene_object_id)"});
    EXPECT_FALSE(wrong->IsFinished());
    wrong->Update();
    EXPECT_TRUE(wrong->IsFinished());
    // Still the one note of the first command: with a parameter missing none is added.
    EXPECT_EQ(Play.Hud.GetNotepad().GetNotes().size(), 1u);
}

TEST_F(HudCommandsTest, ShowUIObjectPerId)
{
    CHintButton& hint = Play.Hud.GetHintButton();
    CNotepadButton& notepad = Play.Hud.GetNotepadButton();
    // States carry over from row to row: once the third row has made the hint button ready, the
    // rows after it expect it to stay so, those with an error included.
    const struct {
        Arguments parameters;
        const char* box;
        bool finished;
        int32_t hintState;
        bool notepadVisible;
    } cases[] = {
        {Params({"false", "hint_button"}), "", true, CHintButton::StateHidden, true},
        {Params({"true", "hint_button"}), "", true, CHintButton::StateRecharging, true},
        {Params({"true", "hint_button_ready"}), "", true, CHintButton::StateReady, true},
        {Params({"false", "notepad_button"}), "", true, CHintButton::StateReady, false},
        {Params({"true", "notepad_button"}), "", true, CHintButton::StateReady, true},
        {Params({"true", "menu_button"}), "Error: incorrect ui_id menu_button", false, CHintButton::StateReady, true},
        {Params({"true"}), "Error: incorrect param count for command ShowUIObject", false, CHintButton::StateReady,
         true},
    };
    for (const auto& c : cases) {
        auto command = Make("show_ui_object", c.parameters);
        // The last parameter names the row in a failure message; it is the id, except in the row
        // that lacks one.
        const std::string what = c.parameters.back().second;
        EXPECT_EQ(Boxes(), *c.box ? Strings{c.box} : Strings{}) << what;
        EXPECT_EQ(command->IsFinished(), c.finished) << what;
        EXPECT_EQ(hint.GetState(), c.hintState) << what;
        EXPECT_EQ(notepad.IsVisible(), c.notepadVisible) << what;
    }
}

TEST_F(HudCommandsTest, DisableAndEnableForHint)
{
    qe::CSceneObject* lamp = Scene("hall")->FindObject("lamp");
    qe::CSceneObject* letter = Scene("c1")->FindObject("letter");
    // A name with a dot is scene and object, as in "c1.letter"; one without is looked up in the
    // hall, the command's scene. The rows with an error also name an object, whose flag must stay
    // clear.
    const struct {
        const char* name;
        Arguments parameters;
        const char* box;
        qe::CSceneObject* object;
        bool disabled;
    } cases[] = {
        {"disable_for_hint", Params({"lamp"}), "", lamp, true},
        {"enable_for_hint", Params({"lamp"}), "", lamp, false},
        {"disable_for_hint", Params({"c1.letter"}), "", letter, true},
        {"enable_for_hint", Params({"c1.letter"}), "", letter, false},
        {"disable_for_hint", Params({"cellar.letter"}), "Error: Scene not found 'cellar'.", letter, false},
        {"disable_for_hint", Params({"c1.none"}), "Error: Object not found 'none'.", letter, false},
        {"disable_for_hint", Params({"lamp", "x"}), "Error: Command must include 1 param: object id.", lamp, false},
    };
    for (const auto& c : cases) {
        auto command = Make(c.name, c.parameters);
        const std::string what = std::string(c.name) + " " + c.parameters.front().second;
        EXPECT_TRUE(command->IsFinished()) << what;
        EXPECT_EQ(Boxes(), *c.box ? Strings{c.box} : Strings{}) << what;
        EXPECT_EQ(c.object->HasStateFlags(qe::CSceneObject::StateDisabled), c.disabled) << what;
    }
}

TEST_F(HudCommandsTest, WaitMenuButtonShownWaitsForWhatItNames)
{
    // Without tutorials nothing is waited for.
    EXPECT_TRUE(Make("wait_menu_button_shown", Params({"hint"}))->IsFinished());

    Play.TutorialsOn = true;
    auto hint = Make("wait_menu_button_shown", Params({"hint"}));
    auto notepad = Make("wait_menu_button_shown", Params({"notepad"}));
    auto menu = Make("wait_menu_button_shown", Params({"menu"}));
    // All three get an Update while nothing they wait for is shown, so finishing later can be put
    // down to the event that follows.
    for (auto* command : {hint.get(), notepad.get(), menu.get()}) {
        command->Update();
        EXPECT_FALSE(command->IsFinished());
    }
    Play.Hud.GetHintButton().SetAvailability(true, false);
    hint->Update();
    EXPECT_TRUE(hint->IsFinished());
    Play.Hud.PushMode(CHud::ModeNotepad);
    notepad->Update();
    EXPECT_TRUE(notepad->IsFinished());
    // The menu button slides in from the top left corner.
    Play.Hud.GetMenuButton().OnMouseMove(10, 10);
    // The button moves in its own Update, so it goes before the command's. The limit of 40 frames
    // ends the loop if the button never arrives.
    for (int i = 0; i < 40 && !menu->IsFinished(); ++i) {
        Play.Hud.GetMenuButton().Update();
        menu->Update();
    }
    EXPECT_TRUE(menu->IsFinished());

    auto wrong = Make("wait_menu_button_shown", Params({"inventory"}));
    EXPECT_EQ(Boxes(), Strings{"Error: Incorrect parameter: inventory"});
    // An unknown name leaves the command unfinished even after an Update, so it holds its block.
    wrong->Update();
    EXPECT_FALSE(wrong->IsFinished());
}

} // namespace
} // namespace game
