/*
 * Makes script commands one at a time through the factory and checks what they leave behind: the
 * finished flag, the message box, and the state of the play screen, scene objects or music. SetUp
 * loads a quest with a lamp, two clips and an area in the hall and starts its level. Make forgets
 * earlier boxes, so a box check speaks for the last command made. Many commands act on
 * construction, so tests often drop the result at once and look at the effect; commands that wait
 * are kept and driven by Update or by an answer. The music tests put three declared sounds on top
 * of the same setup.
 */
#include "tests/game/commands/CommandTestSupport.h"

#include "core/time/TimeSystem.h"
#include "game/commands/TutorialCommands.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/Scene.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

using test::Arguments;
using test::Params;

// The game's commands made by the factory in the hall of the stack quest, on the
// stand-in play screen; boxes recorded.
class CommandTest : public test::CommandFixture {
protected:
    void SetUp() override
    {
        test::CommandFixture::SetUp();
        // The ids and kinds matter to the tests: lamp is an image, so neither video nor clip, glow
        // and clip_incoming are clips, and spot is an area. The tests cast by these kinds without
        // checking.
        StartQuest("<image id='lamp' guid='iLamp' offset='0 0' size='10 10'/>"
                   "<clip id='clip_incoming' guid='cIn'/><clip id='glow' guid='cGlow'/>" +
                   test::AreaXml("spot", "aSpot", 100, 100, 50));
    }
    qe::CScene* Hall() const { return Scene("hall"); }
    // Searches the hall alone. Callers use the result unchecked, so the name has to be one that
    // SetUp placed there.
    qe::CSceneObject* Object(const char* name) const { return Hall()->FindObject(name); }
    // Frames of 16 ms of the command until it finishes or ms have passed; the time taken.
    int RunFor(qe::scripts::CCommandBase& command, int ms)
    {
        // Time is counted in whole frames, so the result is a multiple of 16 and may pass ms by
        // part of a frame. A command that is finished already gives 0 and gets no Update. The
        // clock steps first, so that Update sees the new time.
        int elapsed = 0;
        while (!command.IsFinished() && elapsed < ms) {
            Clock.Step(16);
            elapsed += 16;
            command.Update();
        }
        return elapsed;
    }
};

// What must hold for one command before any Update. Box is a bare pointer, so a text built at run
// time has to live as long as the table.
struct SCommandCase {
    const char* Name;
    Arguments Parameters;
    const char* Box; // "" for none
    bool Finished;
};

// Right after construction: the box shown and whether the block goes on. "add_note",
// "show_ui_object", "disable_for_hint", "enable_for_hint" and "wait_menu_button_shown"
// are tested beside their own code.
TEST_F(CommandTest, MessagesAndFinishedFlagOfEachCommand)
{
    // Parameters are counted from 1 in this message, so the index given to numberBox is one more
    // than the position in the list.
    const char* const notANumber = "Error: Command '%s': parameter %d must be %s, not '%s'.";
    auto numberBox = [notANumber](const char* name, int index, const char* what, const char* text) {
        // The lambda returns a string by value, so each caller keeps its own copy although the
        // next call overwrites box.
        static std::string box;
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, notANumber, name, index, what, text);
        box = buffer;
        return box;
    };
    // These strings are named because the table below keeps their c_str() pointers; a temporary
    // would be gone before the loop reads it.
    const std::string fadeBox = numberBox("stop_music", 1, "a number", "fast");
    const std::string backgroundBox = numberBox("disable_background", 1, "a number", "1s");
    // The two spaces between 2 and 3 are what makes this rectangle wrong. A tab followed by one
    // space, in a later row, is taken.
    const std::string rectBox = numberBox("show_text", 3, "four integers \"x y width height\"", "1 2  3 4");
    const std::string textIdBox = numberBox("show_text", 4, "an integer", "x");
    // The rows run in this order on one play screen, so the effects of a command carry over to the
    // rows below it. The flag cannot be told from the box: after a wrong parameter count
    // show_tutorial is finished and lets the block go on, while hide_tutorial is not and holds it.
    // That is why both are listed for each row.
    const std::vector<SCommandCase> cases = {
        {"take", {}, "", true},
        {"say_bubble", Params({"1"}), "", true},
        {"say", {}, "", true},
        {"hog_toggle", Params({"lamp"}), "", true},
        {"cut_scene", Params({"false", "intro"}), "", false},
        {"remove", {}, "", true},
        {"open_scene", {}, "", true},
        {"open_scene", Params({"cellar"}), "Error: Scene not found: 'cellar'.", true},
        {"close_miniscene", {}, "", true},
        {"complete_level", {}, "", true},
        {"take_to_cursor", Params({"lamp"}), "", true},
        {"play_music", {}, "Error: not 1 params", false},
        {"play_music", Params({"m_x"}), "Error: Sound with id = 'm_x' is not declared!", true},
        {"stop_music", Params({"1", "2"}), "Error: not 1 params", false},
        {"stop_music", Params({"fast"}), fadeBox.c_str(), false},
        {"stop_music", Params({"300"}), "", true},
        {"show_text", Params({"FF", "font", "1 2 3 4"}), "Error: Command must include 4 params.", false},
        {"show_text", Params({"FF", "font", "1 2  3 4", "5"}), rectBox.c_str(), false},
        {"show_text", Params({"FF", "font", "1 2 3 4", "x"}), textIdBox.c_str(), false},
        {"show_text", Params({"FF", "font", "1 2 3 4", "5"}), "Error: Command 'show text' can be used only in miniscenes.",
         false},
        // Blanks around each number are taken, as everywhere numbers are read.
        {"show_text", Params({"FF", "font", "1 2\t 3 4", " 5\t"}),
         "Error: Command 'show text' can be used only in miniscenes.", false},
        {"show_tutorial", Params({"", "0", "1", "2"}), "Error: Command must include 5 params.", true},
        {"show_tutorial", Params({"", "0", "x", "2", "3"}), "", true}, // tutorials off: never read
        {"hide_tutorial", Params({"x"}), "Error: Command must include 0 params.", false},
        {"hide_tutorial", {}, "", true},
        {"take_composite", {}, "", true},
        {"add_clip_on_top", {}, "Error: Command must include 1 param: clip id.", true},
        {"remove_clip_on_top", Params({"a", "b"}), "Error: Command must include 1 param: clip id.", true},
        {"show_clip_in_normal_difficulty", {}, "Error: Command must include 1 param: object id.", true},
        {"disable_backlight", {}, "Error: Command must include 1 param - object id.", false},
        {"disable_backlight", Params({"nothing"}), "Error: Object 'nothing' doesn't exist in scene.", true},
        {"show_take_object_popup", {}, "Error: Command must include 2 param.", true},
        {"show_tutorial_confirm_window", Params({"x"}), "Error: Command must include 0 params.", true},
        {"show_tutorial_confirm_window", {}, "", false},
        {"show_clip_if_tutorial_enabled", {}, "Error: Command must include 1 param: object id.", true},
        {"enable_bug", Params({"g"}), "Error: Command must include 3 params.", true},
        {"play_controlled_sound", Params({"s"}), "Error: Command must include 2 params.", false},
        {"stop_controlled_sound", {}, "Error: Command must include 1 params.", false},
        {"show_area", Params({"true"}), "Error: Command must include 2 params.", true},
        {"show_area", Params({"false", "spot"}), "", true},
        {"play_without_blocking", {}, "Error: Command must include 1 param - id.", true},
        {"play_without_blocking", Params({"nothing"}), "Error: Scene object with id 'nothing' isn't exist!", true},
        {"play_without_blocking", Params({"lamp"}), "Error: Scene object with id 'lamp' isn't video or clip!", true},
        {"show_survey", Params({"x"}), "Error: Command must include 0 params.", true},
        {"show_survey", {}, "", true},
        {"show_incoming_clip", Params({"x"}), "Error: Command must include 0 param.", true},
        {"disable_background", {}, "Error: not 1 params", false},
        {"disable_background", Params({"1s"}), backgroundBox.c_str(), false},
        {"disable_background", Params({"-5"}), "", true},
        {"enable_background", Params({"x"}), "Error: not 0 params", false},
        {"enable_background", {}, "", true},
    };
    for (const SCommandCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const auto command = Make(row.Name, row.Parameters);
        // A name the factory does not know ends the test here, since the checks below use the
        // pointer.
        ASSERT_TRUE(command);
        EXPECT_EQ(command->IsFinished(), row.Finished);
        // The whole list is compared, so a second box fails the row too. GoogleTest evaluates a
        // streamed message only when its check fails, so front() is not called on an empty list.
        if (*row.Box)
            EXPECT_EQ(m_Boxes, std::vector<std::string>{row.Box});
        else
            EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front();
    }
}

TEST_F(CommandTest, BackgroundSoundsStopWithTheirFadeAndResume)
{
    // The command is dropped at once: it asks for the stop on construction, and the stop lasts
    // beyond it.
    Make("disable_background", Params({"250"}));
    EXPECT_EQ(Play.RandomSoundsStopFade, 250.0f);
    // A negative fade counts as none.
    Make("disable_background", Params({"-5"}));
    EXPECT_EQ(Play.RandomSoundsStopFade, 0.0f);
    Make("enable_background", {});
    // Here -1 stands for sounds that are not stopped, which keeps it apart from 0, a stop without
    // a fade.
    EXPECT_EQ(Play.RandomSoundsStopFade, -1.0f);
}

TEST_F(CommandTest, OpenSceneFadesToLocationsUnlessNoAlphaAndShowsCloseupsAtOnce)
{
    // All three are opened before the checks, so the final state has to show which way each one
    // went.
    Make("open_scene", Params({"street"}));
    Make("open_scene", Params({"street_noalpha"}));
    Make("open_scene", Params({"c1"}));
    // FadedTo lists the scenes reached by a fade. Neither street_noalpha nor c1 may appear in it,
    // though both were opened after street.
    EXPECT_EQ(Play.FadedTo, std::vector<std::string>{"street"});
    // The close-up over the location shown at once.
    EXPECT_EQ(Play.Stack.GetMainView().GetScene()->GetName().GetText(), std::string("street_noalpha"));
    // The close-up is on top while the main view beneath still holds its location, so the two are
    // asked for separately.
    EXPECT_EQ(Play.GetTopScene()->GetName().GetText(), std::string("c1"));
}

TEST_F(CommandTest, CutSceneHoldsTheBlockAndCompletesTheLevelWhenAsked)
{
    // Both rounds use one play screen, so the second also shows that a cut scene can start after
    // an earlier one has ended.
    for (const char* complete : {"true", "false"}) {
        SCOPED_TRACE(complete);
        // The first round leaves this true, which would spoil the checks of the second.
        Play.Complete = false;
        const auto command = Make("cut_scene", Params({complete, "intro"}));
        EXPECT_TRUE(Play.CutsceneMode);
        EXPECT_EQ(Play.Cutscenes.back(), "intro");
        // An Update while the cut scene still plays must change nothing: the block stays held and
        // the level is not completed early.
        command->Update();
        EXPECT_FALSE(command->IsFinished());
        EXPECT_FALSE(Play.Complete);
        // The test ends the cut scene by hand. The command learns of it at its next Update, and
        // there leaves cutscene mode, finishes, and completes the level if its first parameter was
        // "true".
        Play.CutscenePlaying = false;
        command->Update();
        EXPECT_TRUE(command->IsFinished());
        EXPECT_FALSE(Play.CutsceneMode);
        EXPECT_EQ(Play.Complete, std::string(complete) == "true");
    }
}

TEST_F(CommandTest, TutorialShowsForItsDurationWithItsFocusArea)
{
    // With tutorials off the command finishes without reading its parameters or showing anything,
    // so they have to be on for this test.
    Play.TutorialsOn = true;
    // Duration 0: finished at once, the text stays until hidden.
    auto command = Make("show_tutorial", Params({"spot", "0", "26", "100", "200"}));
    EXPECT_TRUE(command->IsFinished());
    EXPECT_TRUE(Play.Hud.IsTutorialShown());
    EXPECT_STREQ(Play.Hud.GetTutorialArea(), "spot");
    Make("hide_tutorial", {});
    EXPECT_FALSE(Play.Hud.IsTutorialShown());
    EXPECT_EQ(Play.Hud.GetTutorialArea(), nullptr);

    command = Make("show_tutorial", Params({"", "500", "26", "100", "200"}));
    EXPECT_FALSE(command->IsFinished());
    // An empty area name means no focus area, and it is reported as null, not as an empty string.
    EXPECT_EQ(Play.Hud.GetTutorialArea(), nullptr);
    // 500 ms are over at frame 32, as 32 * 16 = 512; after 31 frames only 496 have passed. The
    // limit of 2000 keeps a command that never ends from hanging the test.
    EXPECT_EQ(RunFor(*command, 2000), 512);

    // A position that is not a number: reported, finished, nothing shown.
    Make("hide_tutorial", {});
    // The fourth parameter is spelt with two capital letters O in place of zeros. The tutorial
    // before it was hidden first, or the check that nothing is shown would meet the old one.
    command = Make("show_tutorial", Params({"", "0", "26", "1OO", "200"}));
    EXPECT_TRUE(command->IsFinished());
    EXPECT_FALSE(Play.Hud.IsTutorialShown());
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Error: Command 'show_tutorial': parameter 4 must be an integer, not '1OO'."});
}

// The player turned the tutorials off while one was shown: hiding it still hides it,
// or it would hold the close-ups open and keep clicks off the scene.
TEST_F(CommandTest, HideTutorialHidesAlsoWithTheTutorialsTurnedOff)
{
    Play.TutorialsOn = true;
    Make("show_tutorial", Params({"spot", "0", "26", "100", "200"}));
    // Without a tutorial on screen the checks after hide_tutorial would pass for nothing, so the
    // test stops here.
    ASSERT_TRUE(Play.Hud.IsTutorialShown());
    Play.TutorialsOn = false;
    Make("hide_tutorial", {});
    EXPECT_FALSE(Play.Hud.IsTutorialShown());
    EXPECT_EQ(Play.Hud.GetTutorialArea(), nullptr);
}

// A caption is the close-up's own: it moves down with its close-up when one below
// closes, and a close-up opened later in the same place starts without one.
TEST_F(CommandTest, ACaptionStaysWithItsCloseup)
{
    // show_text writes on the top close-up, so each one is made right after the close-up it is
    // meant for is opened.
    ASSERT_TRUE(Play.Stack.OpenMiniscene("c1"));
    Make("show_text", Params({"FFFFFFFF", "arial", "10 20 300 40", "26"}));
    ASSERT_TRUE(Play.Stack.OpenMiniscene("c2"));
    Make("show_text", Params({"FFFFFFFF", "arial", "10 20 300 40", "27"}));
    // c1 lies below c2. Closing it moves c2 from place 1 to place 0, and caption 27 has to go
    // along, replacing the 26 that c1 had there.
    ASSERT_TRUE(Play.Stack.CloseMiniscene("c1"));
    ASSERT_EQ(Play.Stack.GetMinisceneCount(), 1);
    const CMinisceneView& moved = Play.Stack.GetMiniscene(0);
    EXPECT_STREQ(moved.GetScene()->GetName().GetText(), "c2");
    ASSERT_TRUE(moved.GetCaptionId().has_value());
    EXPECT_EQ(*moved.GetCaptionId(), 27);
    // With one close-up left, place 1 holds none. It can still be read, and must not keep the
    // caption that moved away.
    EXPECT_FALSE(Play.Stack.GetMiniscene(1).GetCaptionId().has_value());

    ASSERT_TRUE(Play.Stack.CloseMiniscene("c2"));
    // c3 takes place 0, which c2 has just left with caption 27.
    ASSERT_TRUE(Play.Stack.OpenMiniscene("c3"));
    EXPECT_FALSE(Play.Stack.GetTopMiniscene().GetCaptionId().has_value());
}

TEST_F(CommandTest, ShowTextCaptionsTheTopCloseup)
{
    ASSERT_TRUE(Play.Stack.OpenMiniscene("c1"));
    // The colour is read as one hexadecimal number, FFE6733C giving 0xFFE6733C, and the rectangle
    // as x, y, width and height. Checking X 10 and Height 40 covers both ends of that order.
    const auto command = Make("show_text", Params({"FFE6733C", "arial", "10 20 300 40", "26"}));
    EXPECT_TRUE(command->IsFinished());
    const CMinisceneView& view = Play.Stack.GetTopMiniscene();
    ASSERT_TRUE(view.GetCaptionId().has_value());
    EXPECT_EQ(*view.GetCaptionId(), 26);
    EXPECT_EQ(view.GetCaptionColour(), 0xFFE6733Cu);
    EXPECT_EQ(view.GetCaptionFont(), "arial");
    EXPECT_EQ(view.GetCaptionRect().X, 10);
    EXPECT_EQ(view.GetCaptionRect().Height, 40);
}

TEST_F(CommandTest, TutorialConfirmationWaitsForTheAnswer)
{
    Play.TutorialsOn = true;
    auto command = Make("show_tutorial_confirm_window", {});
    // The question is asked on construction, before any Update.
    EXPECT_EQ(Play.Questions, std::vector<int>{565});
    // The answer itself finishes the command, with no Update between. Yes turns the tutorials off,
    // so No has to leave them on.
    Play.Answer(false);
    EXPECT_TRUE(command->IsFinished());
    EXPECT_TRUE(Play.TutorialsOn);

    command = Make("show_tutorial_confirm_window", {});
    Play.Answer(true);
    EXPECT_TRUE(command->IsFinished());
    EXPECT_FALSE(Play.TutorialsOn);

    // An answer after the block has gone reaches nothing.
    Make("show_tutorial_confirm_window", {}).reset();
    // The question is still open when its command is destroyed, so the current command must be
    // cleared by then; otherwise the answer below would reach an object that is gone.
    EXPECT_EQ(CShowTutorialConfirmCommand::GetCurrent(), nullptr);
    Play.Answer(true);

    // The hard difficulty never asks.
    Play.Difficulty = DifficultyHard;
    EXPECT_TRUE(Make("show_tutorial_confirm_window", {})->IsFinished());
    // The three are those asked before the difficulty changed. The third was asked although the
    // tutorials were off by then, so asking does not depend on them.
    EXPECT_EQ(Play.Questions.size(), 3u);
}

TEST_F(CommandTest, ClipsAreasAndObjects)
{
    qe::CSceneObject* glow = Object("glow");
    qe::CSceneObject* incoming = Object("clip_incoming");
    // Both clips start hidden, so that a command that shows one can be told from a command that
    // does nothing.
    glow->AddStateFlags(qe::CSceneObject::StateHidden);
    incoming->AddStateFlags(qe::CSceneObject::StateHidden);

    Make("add_clip_on_top", Params({"glow"}));
    EXPECT_EQ(Play.Stack.GetClipsOnTop(), std::vector<qe::CClipObject*>{static_cast<qe::CClipObject*>(glow)});
    Make("remove_clip_on_top", Params({"glow"}));
    EXPECT_TRUE(Play.Stack.GetClipsOnTop().empty());

    Play.Difficulty = DifficultyHard;
    Make("show_clip_in_normal_difficulty", Params({"glow"}));
    EXPECT_TRUE(glow->HasStateFlags(qe::CSceneObject::StateHidden));
    // This test leaves the tutorials at their starting value, off, so the clip has to stay hidden.
    Make("show_clip_if_tutorial_enabled", Params({"glow"}));
    EXPECT_TRUE(glow->HasStateFlags(qe::CSceneObject::StateHidden));
    Play.Difficulty = DifficultyNormal;
    Make("show_clip_in_normal_difficulty", Params({"glow"}));
    EXPECT_FALSE(glow->HasStateFlags(qe::CSceneObject::StateHidden));

    // Right after a close-up opened the incoming clip stays hidden, once.
    ASSERT_TRUE(Play.Stack.OpenMiniscene("c1"));
    // If this did not hold, the first show_incoming_clip would not be the one that is skipped, and
    // the checks below would mean something else.
    ASSERT_TRUE(Play.Stack.IsMinisceneJustOpened());
    // The first command uses up the just-opened mark and shows nothing; the second then shows the
    // clip and plays it. Both are made in the hall, Make's default, although c1 is open.
    Make("show_incoming_clip", {});
    EXPECT_TRUE(incoming->HasStateFlags(qe::CSceneObject::StateHidden));
    Make("show_incoming_clip", {});
    EXPECT_FALSE(incoming->HasStateFlags(qe::CSceneObject::StateHidden));
    EXPECT_TRUE(static_cast<qe::CClipObject*>(incoming)->IsPlaying());

    qe::CSceneObject* lamp = Object("lamp");
    Make("hog_toggle", Params({"lamp"}));
    // The flags are compared whole here and below, so a state left over from an earlier command
    // fails the check too. The lamp has to be back at 0 before disable_backlight for the same
    // reason.
    EXPECT_EQ(lamp->GetStateFlags(), qe::CSceneObject::StateNotClickable);
    Make("hog_toggle", Params({"lamp", "extra"}));
    EXPECT_EQ(lamp->GetStateFlags(), 0);
    Make("disable_backlight", Params({"lamp"}));
    EXPECT_EQ(lamp->GetStateFlags(), qe::CSceneObject::StateDisabled);

    auto* spot = static_cast<qe::CAreaObject*>(Object("spot"));
    // The first parameter says whether the area is shown: "false" blocks it in the view stack, and
    // "true" lifts the block.
    Make("show_area", Params({"false", "spot"}));
    EXPECT_TRUE(Play.Stack.IsAreaBlocked(spot));
    Make("show_area", Params({"true", "spot"}));
    EXPECT_FALSE(Play.Stack.IsAreaBlocked(spot));
}

// Adds declared sounds, which play_music needs: an id without a declaration gives a box, as the
// m_x row of the table shows.
class MusicCommandTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        DeclareSounds({"m_a", "m_b", "m_c"});
    }
};

TEST_F(MusicCommandTest, PlayMusicPicksEachListedIdAndKeepsListedMusicInACloseup)
{
    std::set<std::string> picked;
    // Seeding in each round makes the picks repeatable with a given C library. Were they even and
    // independent, 40 rounds would miss one of the three ids about three times in ten million.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        // The list mixes a comma, a bar and a blank after it, so an id that kept its blank would
        // not be found as "m_c".
        Make("play_music", Params({"m_a,m_b| m_c"}));
        for (const char* id : {"m_a", "m_b", "m_c"})
            if (Play.Stack.HasMusic(id))
                picked.insert(id);
        // Stops without a fade, so that the next round does not find this round's music still
        // there.
        Make("stop_music", Params({"0"}));
    }
    EXPECT_EQ(picked, (std::set<std::string>{"m_a", "m_b", "m_c"}));

    // Opening a close-up replays its music command: a listed id is not started again.
    Make("play_music", Params({"m_a"}));
    ASSERT_TRUE(Play.Stack.OpenMiniscene("c1"));
    ASSERT_TRUE(Play.Stack.IsMinisceneOpened());
    // A second start of the same music would show as one more instance, which HasMusic alone could
    // not tell.
    const int before = kt::sound::CAudioManager::Instance().GetInstanceCount();
    EXPECT_TRUE(Make("play_music", Params({"m_a"}))->IsFinished());
    EXPECT_EQ(kt::sound::CAudioManager::Instance().GetInstanceCount(), before);
    EXPECT_TRUE(m_Boxes.empty());
    // Nor does its stop command end the location's music.
    Make("stop_music", Params({"0"}));
    EXPECT_TRUE(Play.Stack.HasMusic("m_a"));
}

// A music that is declared but whose file is missing (an episode's pack that left its
// sounds out) is told as its file missing, naming the file and the declaration.
TEST_F(MusicCommandTest, PlayMusicOfADeclaredSoundWithoutItsFileNamesTheFile)
{
    // The declaration sits on the third line of this text, which is the 3 expected in the box, so
    // the line breaks matter. No theme.ogg is written.
    kt::test::WriteDiskFile(m_Folder / "properties/sounds.xml",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sounds>\n"
                            "<sound id='ep_theme' file='sounds/ep/theme.ogg'/></sounds>");
    // The file has to be on disk before Load, and the sound types are made from what Load read.
    kt::core::CSoundDeclarations declarations;
    ASSERT_TRUE(declarations.Load());
    kt::sound::CAudioManager::Instance().CreateSoundTypes(declarations);
    EXPECT_TRUE(Make("play_music", Params({"ep_theme"}))->IsFinished());
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Error: sound \"ep_theme\" is declared (properties/sounds.xml:3), "
                                                "but its file sounds/ep/theme.ogg is missing"});
    EXPECT_FALSE(Play.Stack.HasMusic("ep_theme"));
}

TEST_F(MusicCommandTest, PlayMusicWithoutAnIdFinishesSaysSoAndPlaysNothing)
{
    // The pick must not divide by the empty list's size: the command finishes, as in its
    // other cases, with a log line rather than a box.
    for (const char* list : {"", ",", " | ,"}) {
        // One capture for each list, so that a line logged for an earlier list cannot satisfy the
        // search below.
        kt::graphics::test::CLogCapture log;
        const int before = kt::sound::CAudioManager::Instance().GetInstanceCount();
        EXPECT_TRUE(Make("play_music", Params({list}))->IsFinished()) << "'" << list << "'";
        EXPECT_TRUE(m_Boxes.empty()) << "'" << list << "'";
        EXPECT_EQ(kt::sound::CAudioManager::Instance().GetInstanceCount(), before);
        // The line quotes the list as it was given, separators and blanks included, so a
        // maintainer can find it in the quest.
        EXPECT_NE(log.Text().find("play_music: no music id in '" + std::string(list) + "'"), std::string::npos)
            << "'" << list << "'";
    }
    for (const char* id : {"m_a", "m_b", "m_c"})
        EXPECT_FALSE(Play.Stack.HasMusic(id));
}

} // namespace
} // namespace game
