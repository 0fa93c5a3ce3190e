/*
 * Runs whole quest scripts through a level and checks what the player would notice: which commands
 * run, which blocks become available, when input is held, and what a saved state brings back. A
 * test hands XML to Make or MakeScene, lets time pass with Frame, clicks at scene coordinates and
 * then reads the recorded Calls, the blocks' states and Owner.Snapshots, which goes up when the
 * busy counter returns to 0. Most waiting is counted in frames of 16 ms. Saved states are loaded
 * into a second level built from the same quest, because loading needs matching scenes and blocks.
 */
#include "tests/qe/ScriptTestSupport.h"

#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/dump/Guid.h"
#include "qe/world/Minigame.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qe {
namespace {

using scripts::CActionBlock;
using scripts::CBlockBase;
using scripts::CSceneBlock;
using test::Rect;

// Adds to the harness a second level of the current quest and a way to take the scripts' state as
// bytes, the two things that the save and load tests need.
class ScriptRuntimeTest : public test::ScriptHarness {
protected:
    // No quest text is passed in, so a test calls Make or MakeScene first. The new level shares
    // the window and Owner with the first one, and its calls and snapshots are therefore not kept
    // apart.
    std::unique_ptr<CLevel> Another(const char* name)
    {
        // The quest image stays with the structure that built it: keep it alive.
        m_Others.push_back(std::make_unique<CQuestStructure>());
        m_Others.back()->BuildFromXml();
        return std::unique_ptr<CLevel>(m_Others.back()->CreateLevel(name, &m_Window, &Owner));
    }
    // The buffer gets exactly GetStateSize bytes, and the length written is compared with it. A
    // block whose size and written state disagree shows up in either direction, as a failed writer
    // or as a short length.
    std::vector<uint8_t> Save(const scripts::CLevelScripts& scripts)
    {
        CBinaryWriter writer;
        writer.Allocate(scripts.GetStateSize());
        scripts.SaveState(writer);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_FALSE(writer.HasFailed());
        EXPECT_EQ(writer.GetLength(), scripts.GetStateSize());
        return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
    }

    // Held by pointer, so a growing vector does not move structures that levels still use. Levels
    // from Another must be destroyed before this member; the tests keep them in locals.
    std::vector<std::unique_ptr<CQuestStructure>> m_Others;
};

// The demo's first level played through: the intro holds the player, the door opens
// the close-up, the key taken there opens the way out (and lights the window and lets
// the exit door answer a knock), and the key used on the exit door ends the level. The
// bell rings as often as it is clicked.
TEST_F(ScriptRuntimeTest, DemoQuestWalk)
{
    CLevel& level = Make(kt::test::ReadDiskFile(std::string(kt::test::DemoDir()) + "/properties/quest.xml"), "level_01");
    Frame();
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"say"}));
    EXPECT_EQ(Calls[0].Arguments, (std::vector<std::string>{"100"}));
    EXPECT_EQ(Calls[0].Owner, &m_Window);
    EXPECT_TRUE(level.IsScriptBusy());
    EXPECT_FALSE(Click("hall", 200, 500)); // the intro holds every click
    // The first Frame starts the intro. Thirty more make 480 ms, which is still too early, and the
    // next two make 512, so the intro must end between these two points.
    Frame(30);
    EXPECT_TRUE(level.IsScriptBusy());
    EXPECT_EQ(Owner.Snapshots, 0);
    Frame(2); // 512 ms
    EXPECT_FALSE(level.IsScriptBusy());
    EXPECT_EQ(Owner.Snapshots, 1);

    CScene* hall = level.FindScene("hall");
    CSceneObject* target = nullptr;
    // The call returns false in each of these cases, also where a target is found. What lies under
    // the cursor is read from GetCursorTarget afterwards: 0 for nothing, 5 for the door to another
    // scene and 2 for an object that can be used.
    EXPECT_FALSE(hall->UpdateCursorTarget({850, 300}, "desk_closeup/key"));
    EXPECT_EQ(hall->GetCursorTarget(target), 0); // the exit waits for the key
    EXPECT_FALSE(hall->UpdateCursorTarget({200, 500}, ""));
    EXPECT_EQ(hall->GetCursorTarget(target), 5);
    EXPECT_EQ(hall->GetCursorTargetScene(), level.FindScene("desk_closeup"));

    ASSERT_TRUE(Click("hall", 200, 500));
    // The opening is recorded within the click itself, without a further frame.
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[1].Name, "open_scene");
    EXPECT_EQ(Calls[1].Arguments, (std::vector<std::string>{"desk_closeup"}));
    EXPECT_EQ(BlockAs<CSceneBlock>("bToDesk")->GetPhase(), CSceneBlock::PhaseIdle);
    EXPECT_EQ(Owner.Snapshots, 2); // the post-open sleep of 0 ms
    EXPECT_FALSE(level.IsScriptBusy());

    // The close-up's open and close events run once each.
    CScene* desk = level.FindScene("desk_closeup");
    desk->Activate();
    desk->Deactivate(false);
    EXPECT_TRUE(BlockAs<scripts::CSceneEventBlock>("bDeskOpen")->IsDone());
    // The close event may need one more frame for its commands. Right after Deactivate it is thus
    // either done already or still holding the scripts busy, and the frame below settles it.
    EXPECT_TRUE(BlockAs<scripts::CSceneEventBlock>("bDeskShut")->IsDone() || level.IsScriptBusy());
    Frame();
    EXPECT_TRUE(BlockAs<scripts::CSceneEventBlock>("bDeskShut")->IsDone());

    // The bell: a cycle resets it after each ring.
    for (int ring = 0; ring < 2; ++ring) {
        // The second ring works only if the cycle has reset the block after the first; a done
        // action would refuse the click, as the key does further down.
        ASSERT_TRUE(Click("hall", 590, 130)) << ring;
        Frame();
        EXPECT_TRUE(Available("bRingBell")) << ring;
    }
    EXPECT_FALSE(Click("hall", 850, 300)); // no knock before the key

    // Saved before the key: the exit stays closed after a load.
    const std::vector<uint8_t> beforeKey = Save(Scripts());
    EXPECT_FALSE(Available("bOpenExit"));
    EXPECT_TRUE(hall->FindObject("window_glow")->HasStateFlags(CSceneObject::StateHidden));
    ASSERT_TRUE(Click("desk_closeup", 300, 200));
    EXPECT_EQ(Calls.back().Name, "take");
    EXPECT_EQ(Calls.back().Arguments, (std::vector<std::string>{"desk_closeup/key"}));
    EXPECT_TRUE(Available("bOpenExit"));
    EXPECT_FALSE(hall->FindObject("window_glow")->HasStateFlags(CSceneObject::StateHidden));
    EXPECT_FALSE(Click("desk_closeup", 300, 200)); // taken once
    // The same spot was refused before the key was taken. Clicked bare it gives the knock, and
    // with the key as the held item it opens the exit.
    EXPECT_TRUE(Click("hall", 850, 300));          // now the door answers a knock
    EXPECT_FALSE(hall->UpdateCursorTarget({850, 300}, "desk_closeup/key"));
    EXPECT_EQ(hall->GetCursorTarget(target), 2);
    EXPECT_EQ(target, hall->FindObject("exit_door"));
    EXPECT_EQ(hall->FindHintTarget("desk_closeup/key"), hall->FindObject("exit_door"));
    const std::vector<uint8_t> withKey = Save(Scripts());

    const size_t before = Calls.size();
    ASSERT_TRUE(Click("hall", 850, 300, "desk_closeup/key"));
    // Both commands of the sequence run within the one click, in their order in the XML.
    ASSERT_EQ(Calls.size(), before + 2);
    EXPECT_EQ(Calls[before].Name, "remove");
    EXPECT_EQ(Calls[before].Arguments, (std::vector<std::string>{"desk_closeup/key"}));
    EXPECT_EQ(Calls[before + 1].Name, "complete_level");
    EXPECT_TRUE(BlockAs<CActionBlock>("bOpenExit")->IsDone());

    // The scripts' state: 4 + (8 + 4 + 9 x 16) + (8 + 4 + 9 x 3) + (8 + 4 + 9 x 2) bytes
    // (hall, desk, street), 8 + 4 + 9 x 11 for the first workshop and 8 + 4 + 9 x 2 for each
    // of its ten puzzles, 8 + 4 + 9 x 11 for the second workshop and 8 + 4 + 9 x 2 for each
    // of its ten puzzles, 8 + 4 + 9 x 10 for the third workshop and 8 + 4 + 9 x 2 for each
    // of its nine puzzles, and it loads into
    // a fresh level: the key taken re-delivers to the exit, which is then usable.
    EXPECT_EQ(Scripts().GetStateSize(), 1432u);
    // The two states differ in whether the key was taken. Each must be read to its last byte,
    // leave the exit usable only in the second case, and give the same bytes when saved again.
    for (const auto* state : {&beforeKey, &withKey}) {
        std::unique_ptr<CLevel> fresh = Another("level_01");
        CBinaryReader reader(state->data(), uint32_t(state->size()));
        ASSERT_TRUE(fresh->GetScripts()->LoadState(reader));
        EXPECT_EQ(reader.GetPosition(), state->size());
        // The state is loaded before the scripts start, so blocks that are already done do not run
        // afresh.
        fresh->InitScripts();
        auto* exit = dynamic_cast<CActionBlock*>(fresh->GetScripts()->FindBlock("bOpenExit"));
        EXPECT_EQ(exit->IsAvailable(), state == &withKey);
        EXPECT_EQ(Save(*fresh->GetScripts()), *state);
        fresh.reset();
    }
}

// The second level: the well answers with a remark as often as it is looked into and
// opens nothing; the gate stays shut without the search's medal, and says so, and takes
// the medal to start the closing scene.
TEST_F(ScriptRuntimeTest, DemoQuestSecondLevel)
{
    Make(kt::test::ReadDiskFile(std::string(kt::test::DemoDir()) + "/properties/quest.xml"), "level_02");
    Frame();
    // The second look counts only if the well is usable again after the first, so two remarks are
    // expected and no opened scene.
    for (int look = 0; look < 2; ++look) {
        ASSERT_TRUE(Click("garden", 150, 550));
        Frame();
    }
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"say", "say"}));
    EXPECT_EQ(Calls[1].Arguments, (std::vector<std::string>{"120"}));
    // Emptied so that each following check sees only the calls of its own click.
    Calls.clear();
    // Clicked bare, the gate says where its opener is.
    ASSERT_TRUE(Click("garden", 500, 400));
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"say"}));
    EXPECT_EQ(Calls[0].Arguments, (std::vector<std::string>{"102"}));
    Calls.clear();
    // Only the item's removal is recorded during the click; what follows it is not checked here.
    ASSERT_TRUE(Click("garden", 500, 400, "shelf/medal"));
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"remove"}));
}

TEST_F(ScriptRuntimeTest, DependantsAcrossScenesAndOfThemselves)
{
    Make(test::QuestXml("<scene id=\"a\" guid=\"A\" flags=\"1\"/><scene id=\"b\" guid=\"B\"/>",
                        "<scene_content guid=\"A\"><scripts>"
                        "<auto_action_block guid=\"src\"/>"
                        "<or_block guid=\"self\"><inputs><i guid=\"self\"/></inputs></or_block>"
                        "<auto_action_block guid=\"lone\"/>"
                        "</scripts></scene_content>"
                        "<scene_content guid=\"B\"><scripts>"
                        "<action_block guid=\"far\" object=\"x\"><condition_inputs><i guid=\"src\"/></condition_inputs>"
                        "<unblock_inputs><i guid=\"src\"/></unblock_inputs></action_block>"
                        "<or_block guid=\"or2\"><inputs><i guid=\"src\"/></inputs></or_block>"
                        "</scripts></scene_content>"));
    // "far" names src both as a condition and as an unblock input but is listed once, so it is not
    // told twice. Guids are looked up across the whole level: src stands in scene a and its
    // dependants in scene b.
    EXPECT_EQ(Block("src")->GetDependants(), (std::vector<CBlockBase*>{Block("far"), Block("or2")}));
    // A block may depend on itself, and it appears in its own list just once.
    EXPECT_EQ(Block("self")->GetDependants(), (std::vector<CBlockBase*>{Block("self")}));
    EXPECT_TRUE(Block("lone")->GetDependants().empty());
    EXPECT_EQ(Scripts().GetTotalBlockCount(), 5u);
}

TEST_F(ScriptRuntimeTest, AClickWhileBusyIsRefusedByEveryScene)
{
    Make(test::QuestXml("<scene id=\"a\" guid=\"A\" flags=\"1\"/><scene id=\"b\" guid=\"B\"/>",
                        "<scene_content guid=\"A\"><scripts><auto_action_block guid=\"wait\"><commands>"
                        "<sleep time=\"100\"/></commands></auto_action_block></scripts></scene_content>"
                        "<scene_content guid=\"B\"><objects>" +
                            Rect("o", 0, 0, 10, 10) +
                            "</objects><scripts><action_block guid=\"use\" object=\"o\"><correct_commands>"
                            "<say text=\"1\"/></correct_commands></action_block></scripts></scene_content>"));
    Frame();
    // The sleep runs in scene a, yet the click in scene b is refused, because the busy counter
    // belongs to the level and not to a scene.
    EXPECT_FALSE(Click("b", 5, 5));
    // Seven frames make 112 ms and pass the sleep of 100; six would give only 96.
    Frame(7);
    EXPECT_TRUE(Click("b", 5, 5));
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"say"}));
}

// When two blocks could take the same click, the earlier pass wins (correct, incorrect,
// item, environment, door), and within a pass the earlier record.
TEST_F(ScriptRuntimeTest, ClickPassOrder)
{
    const auto say = [](const char* text) { return std::string("<say text=\"") + text + "\"/>"; };
    // No block has this guid, so the condition is never met. An action with it stays unavailable
    // and can answer a click only with its incorrect commands.
    const std::string never = "<condition_inputs><i guid=\"never\"/></condition_inputs>";
    // In several cases the block that must lose stands first in the XML. A search that went by
    // record order alone, without passes, would pick it and fail.
    const struct {
        const char* what;
        std::string scripts;
        const char* item;
        const char* expected;
    } cases[] = {
        {"correct before environment",
         "<environment_block guid=\"e\" object=\"o\"><commands active_object=\"\">" + say("env") +
             "</commands></environment_block><action_block guid=\"a\" object=\"o\"><correct_commands>" +
             say("correct") + "</correct_commands></action_block>",
         "", "say(correct) "},
        {"earlier record within a pass",
         "<action_block guid=\"a\" object=\"o\"><correct_commands>" + say("first") +
             "</correct_commands></action_block><action_block guid=\"b\" object=\"o\"><correct_commands>" +
             say("second") + "</correct_commands></action_block>",
         "", "say(first) "},
        {"incorrect before item use",
         "<action_block guid=\"b\" object=\"o\" active_object=\"s/y\"><commands active_object=\"s/x\">" +
             say("item") + "</commands></action_block><action_block guid=\"a\" object=\"o\" active_object=\"s/x\">" +
             never + "<incorrect_commands>" + say("incorrect") + "</incorrect_commands></action_block>",
         "s/x", "say(incorrect) "},
        {"correct use of a later record before an item use",
         "<action_block guid=\"b\" object=\"o\" active_object=\"s/y\"><commands active_object=\"s/x\">" +
             say("item") + "</commands></action_block><action_block guid=\"a\" object=\"o\" active_object=\"s/x\">"
             "<correct_commands>" + say("correct") + "</correct_commands></action_block>",
         "s/x", "say(correct) "},
        {"item use before environment",
         "<environment_block guid=\"e\" object=\"o\"><commands active_object=\"s/y\">" + say("env") +
             "</commands></environment_block><action_block guid=\"a\" object=\"o\" active_object=\"s/x\">"
             "<commands active_object=\"s/y\">" + say("item") + "</commands></action_block>",
         "s/y", "say(item) "},
        {"environment before door",
         "<scene_block guid=\"d\" object=\"o\" scene=\"s\"/><environment_block guid=\"e\" object=\"o\">"
         "<commands active_object=\"\">" + say("env") + "</commands></environment_block>",
         "", "say(env) "},
        {"the door last", "<scene_block guid=\"d\" object=\"o\" scene=\"s\"/>", "", "open_scene(s) "},
        {"a held item the action does not expect",
         "<action_block guid=\"a\" object=\"o\"><correct_commands>" + say("bare") +
             "</correct_commands></action_block>",
         "s/x", ""},
    };
    for (const auto& c : cases) {
        MakeScene(Rect("o", 0, 0, 10, 10), c.scripts);
        Frame();
        Calls.clear();
        // The result is not looked at, as the last case expects no call at all. The recorded calls
        // decide.
        Click("s", 5, 5, c.item);
        EXPECT_EQ(Said(), c.expected) << c.what;
        // The level is destroyed before the next case builds its own.
        m_Level.reset();
    }
}

TEST_F(ScriptRuntimeTest, BusyCounterNotifiesOnceAndNeverFallsBelowZero)
{
    // A scene without blocks leaves the busy counter to this test alone.
    MakeScene("", "");
    kt::graphics::test::CLogCapture log;
    scripts::CLevelScripts& scripts = Scripts();
    scripts.BeginBusy();
    scripts.BeginBusy();
    scripts.EndBusy();
    EXPECT_EQ(Owner.Snapshots, 0); // 2 to 1
    EXPECT_TRUE(scripts.IsBusy());
    scripts.EndBusy();
    EXPECT_EQ(Owner.Snapshots, 1); // 1 to 0
    // One call too many: the counter stays at 0, the log tells of it, and Owner is not notified a
    // second time.
    scripts.EndBusy();
    EXPECT_EQ(scripts.GetBusyCount(), 0);
    EXPECT_EQ(Owner.Snapshots, 1);
    EXPECT_TRUE(log.Contains("busy counter would fall below 0"));
    scripts.BeginBusy();
    EXPECT_TRUE(scripts.IsBusy()); // the clamp did not leave it at -1
}

TEST_F(ScriptRuntimeTest, StateSizesAndMismatches)
{
    scripts::CLevelScripts empty;
    // Without scenes the state is only the scene count, four zero bytes.
    EXPECT_EQ(Save(empty), (std::vector<uint8_t>{0, 0, 0, 0}));

    MakeScene(Rect("o", 0, 0, 10, 10), "<action_block guid=\"a\" object=\"o\"/><or_block guid=\"r\"/>");
    // The scene count takes 4 bytes, then the scene its guid with 8 and its block count with 4,
    // then each block 9 bytes, a guid and one state byte: 34 in all.
    EXPECT_EQ(Scripts().GetStateSize(), 4u + 8 + 4 + 9 * 2);
    const std::vector<uint8_t> good = Save(Scripts());
    // The offsets follow from that layout. Blocks start at 16 and the second one at 16 + 9 = 25.
    // Writing 1 to offset 0 changes nothing, since one scene is what was saved, so the first case
    // shows that the untouched state loads.
    const struct {
        const char* what;
        size_t offset;
        uint8_t value;
        bool loads;
    } cases[] = {
        {"as saved", 0, 1, true},
        {"scene count", 0, 2, false},
        {"scene guid", 4, 0xFF, false},
        {"block count", 12, 3, false},
        {"second block guid", 16 + 9, 0xFF, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> state = good;
        state[c.offset] = c.value;
        CBinaryReader reader(state.data(), uint32_t(state.size()));
        EXPECT_EQ(Scripts().LoadState(reader), c.loads) << c.what;
    }
    // One byte short, so the last block's state is missing although all the counts and guids still
    // match.
    CBinaryReader cut(good.data(), uint32_t(good.size() - 1));
    EXPECT_FALSE(Scripts().LoadState(cut));
}

// After a load, blocks with a done (or fired) state re-deliver to their dependants
// silently; those that fire without one do not.
TEST_F(ScriptRuntimeTest, LoadingReDeliversPerKind)
{
    struct SOpenMinigame : CMinigameBase {
        void Init() override {}
        CSceneObject* GetHintTarget(const char*) override { return nullptr; }
        void Skip() override { Complete(); }
    };
    // The factory is shared by the whole process, and the type must be registered before the scene
    // that names it is built. The entry is removed again at the end of the test.
    CMinigameFactory::Instance().Register("load_test", [] { return new SOpenMinigame(); });
    // Each source gets a listener action named "l" plus its guid, whose only condition is that
    // source. Whether the listener is available shows whether the source has delivered.
    const char* const sources[] = {"a", "u", "m", "e", "r", "v", "d", "c", "e2"};
    // Same order as sources. The scene event "e" has commands and re-delivers; "e2" has none and
    // does not, although both fire in the running level.
    const bool redelivers[] = {true, true, true, true, true, false, false, false, false};
    std::string listeners;
    // The scene has no object "ol", so no click can use up a listener and its availability stays
    // readable.
    for (const char* source : sources)
        listeners += std::string("<action_block guid=\"l") + source + "\" object=\"ol\"><condition_inputs><i guid=\"" +
                     source + "\"/></condition_inputs><correct_commands><say text=\"l\"/></correct_commands>"
                              "</action_block>";
    const std::string blocks =
        listeners +
        "<action_block guid=\"a\" object=\"oa\"><correct_commands><say text=\"a\"/></correct_commands></action_block>"
        "<environment_block guid=\"v\" object=\"ov\"><commands active_object=\"\"><say text=\"v\"/></commands>"
        "</environment_block>"
        "<auto_action_block guid=\"u\"><commands><say text=\"u\"/></commands></auto_action_block>"
        "<scene_block guid=\"d\" object=\"od\" scene=\"s\"/>"
        "<minigame_block guid=\"m\" minigame=\"load_test\"/>"
        "<scene_event_block guid=\"e\" event=\"open\"><commands><say text=\"e\"/></commands></scene_event_block>"
        "<scene_event_block guid=\"e2\" event=\"open\"/>"
        "<cycle guid=\"c\"/>"
        "<or_block guid=\"r\"><inputs><i guid=\"u\"/></inputs></or_block>";
    MakeScene(Rect("oa", 0, 0, 10, 10) + Rect("ov", 20, 0, 10, 10) + Rect("od", 40, 0, 10, 10), blocks);
    Frame();
    CScene* scene = m_Level->FindScene("s");
    // Activating the scene fires both open events. The three clicks below then hit oa, ov and od,
    // that is the action, the environment block and the door.
    scene->Activate();
    ASSERT_TRUE(Click("s", 5, 5));
    ASSERT_TRUE(Click("s", 25, 5));
    ASSERT_TRUE(Click("s", 45, 5));
    auto* minigame = BlockAs<scripts::CMinigameBlock>("m");
    ASSERT_NE(minigame->GetMinigame(), nullptr);
    // The minigame has no commands to wait for, so completing it by hand is enough to make its
    // block deliver.
    minigame->GetMinigame()->Complete();
    Frame();
    // First shows that every source has delivered in the running level. Otherwise a false entry of
    // redelivers would prove nothing about loading.
    for (const char* source : sources)
        EXPECT_TRUE(Available((std::string("l") + source).c_str())) << source;

    const std::vector<uint8_t> state = Save(Scripts());
    std::unique_ptr<CLevel> fresh = Another("L");
    CBinaryReader reader(state.data(), uint32_t(state.size()));
    ASSERT_TRUE(fresh->GetScripts()->LoadState(reader));
    // Checked before InitScripts, so only what LoadState itself delivered counts. Later a block
    // such as the cycle could fire by starting normally.
    for (size_t i = 0; i < std::size(sources); ++i) {
        auto* listener =
            dynamic_cast<CActionBlock*>(fresh->GetScripts()->FindBlock((std::string("l") + sources[i]).c_str()));
        EXPECT_EQ(listener->IsAvailable(), redelivers[i]) << sources[i];
    }
    const size_t callsBefore = Calls.size();
    fresh->InitScripts();
    EXPECT_EQ(Calls.size(), callsBefore); // nothing done runs again
    fresh.reset();
    m_Level.reset();
    CMinigameFactory::Instance().Unregister("load_test");
}

TEST_F(ScriptRuntimeTest, CycleFiresAtActivationAndAgainAfterItsLoop)
{
    // The listener l is a member of the cycle and also waits for it. It is reset together with m1,
    // so it can be available afterwards only if the cycle has fired again.
    MakeScene(Rect("om", 0, 0, 10, 10) + Rect("ol", 20, 0, 10, 10),
              "<cycle guid=\"c\"><loop_blocks><i guid=\"m1\"/></loop_blocks><column>"
              "<action_block guid=\"m1\" object=\"om\"><correct_commands><say text=\"m\"/></correct_commands>"
              "</action_block>"
              "<action_block guid=\"l\" object=\"ol\"><condition_inputs><i guid=\"c\"/></condition_inputs>"
              "<correct_commands><say text=\"l\"/></correct_commands></action_block>"
              "</column></cycle>");
    Frame();
    EXPECT_TRUE(Available("l"));
    ASSERT_TRUE(Click("s", 5, 5));
    // m1 done completes the loop: both members are reset, and the cycle fires again.
    EXPECT_TRUE(Available("m1"));
    EXPECT_FALSE(BlockAs<CActionBlock>("m1")->IsDone());
    EXPECT_TRUE(Available("l"));
    // A second click on m1 shows that the reset made it fully usable, and its commands run again.
    ASSERT_TRUE(Click("s", 5, 5));
    EXPECT_EQ(Said(), "say(m) say(m) ");
}

TEST_F(ScriptRuntimeTest, CycleWhoseLoopCompletesWhileResettingWaitsAFrame)
{
    // The member is done again the moment it is reset: without a guard the reset would
    // recurse for ever.
    MakeScene("", "<cycle guid=\"c\"><loop_blocks><i guid=\"u\"/></loop_blocks><column>"
                  "<auto_action_block guid=\"u\"><commands><say text=\"u\"/></commands></auto_action_block>"
                  "</column></cycle>");
    kt::graphics::test::CLogCapture log;
    Frame();
    const size_t once = Calls.size();
    // At least two runs in the first frame: the one at the start and the one that the first reset
    // sets off.
    EXPECT_GE(once, 2u);
    Frame();
    // The guard only puts the loop off. The next frame takes it up again and more calls follow.
    EXPECT_GT(Calls.size(), once);
    EXPECT_TRUE(log.Contains("completed its loop while resetting"));
}

TEST_F(ScriptRuntimeTest, GroupWithUnblockInputsStartsWithItsMembersBlocked)
{
    // k feeds the or block r inside the group, and k2 unblocks the group. The listener l stands
    // outside it, so what l sees is r's firing and not its own blocking.
    MakeScene(Rect("om", 0, 0, 10, 10) + Rect("ok", 20, 0, 10, 10) + Rect("ok2", 40, 0, 10, 10),
              "<action_block guid=\"k\" object=\"ok\"><correct_commands><say text=\"k\"/></correct_commands>"
              "</action_block>"
              "<action_block guid=\"k2\" object=\"ok2\"><correct_commands><say text=\"k2\"/></correct_commands>"
              "</action_block>"
              "<group guid=\"g\"><unblock_inputs><i guid=\"k2\"/></unblock_inputs><column>"
              "<action_block guid=\"m\" object=\"om\"><correct_commands><say text=\"m\"/></correct_commands>"
              "</action_block>"
              "<or_block guid=\"r\"><inputs><i guid=\"k\"/></inputs></or_block>"
              "</column></group>"
              "<action_block guid=\"l\" object=\"om\"><condition_inputs><i guid=\"r\"/></condition_inputs>"
              "</action_block>");
    Frame();
    auto* group = BlockAs<scripts::CGroupBlock>("g");
    EXPECT_TRUE(group->AreMembersBlocked());
    EXPECT_EQ(group->GetMembers().size(), 2u);
    EXPECT_FALSE(Available("m"));
    // Both m and l use the object om. Neither is available yet, m because it is blocked and l
    // because r has not fired.
    EXPECT_FALSE(Click("s", 5, 5));
    // The or block is blocked when its input arrives, and fires once unblocked.
    ASSERT_TRUE(Click("s", 25, 5));
    // The input is kept while the block is blocked. If it were dropped, r could never fire, as k
    // is done and will not deliver again.
    EXPECT_EQ(Block("r")->GetStateByte(), scripts::COrBlock::StateBlocked | scripts::COrBlock::StateArrived);
    EXPECT_FALSE(Available("l"));
    ASSERT_TRUE(Click("s", 45, 5));
    EXPECT_FALSE(group->AreMembersBlocked());
    EXPECT_TRUE(Available("m"));
    EXPECT_TRUE(Available("l"));
    EXPECT_EQ(Block("r")->GetStateByte(), scripts::COrBlock::StateFired | scripts::COrBlock::StateArrived);
}

TEST_F(ScriptRuntimeTest, DoorBracketsPreAndPostOpenButNotTheOpening)
{
    // Makes the recorded open_scene command last three frames, so the opening phase can be seen
    // between the two sleeps.
    Frames["open_scene"] = 3;
    MakeScene(Rect("od", 0, 0, 10, 10) + Rect("ol", 20, 0, 10, 10),
              "<scene_block guid=\"d\" object=\"od\" scene=\"s\"><preopen_commands><sleep time=\"32\"/>"
              "</preopen_commands><postopen_commands><sleep time=\"32\"/></postopen_commands></scene_block>"
              "<action_block guid=\"l\" object=\"ol\"><condition_inputs><i guid=\"d\"/></condition_inputs>"
              "</action_block>");
    Frame();
    auto* door = BlockAs<CSceneBlock>("d");
    ASSERT_TRUE(Click("s", 5, 5));
    // The values are read before each Frame, so the first pair is the state right after the click.
    std::vector<std::pair<int, int>> seen; // phase, busy
    for (int i = 0; i < 10; ++i) {
        seen.emplace_back(door->GetPhase(), Scripts().GetBusyCount());
        Frame();
    }
    // Each 32 ms sleep lasts two frames and holds the scripts busy; the three frames of the
    // opening do not. The counter falls to 0 twice, after the pre-open and after the post-open
    // commands, which gives the two snapshots.
    const std::vector<std::pair<int, int>> expected = {
        {8, 1}, {8, 1}, {16, 0}, {16, 0}, {16, 0}, {32, 1}, {32, 1}, {4, 0}, {4, 0}, {4, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Owner.Snapshots, 2);
    EXPECT_TRUE(Available("l"));
    // The door is back among the available blocks and can be used again.
    EXPECT_EQ(Scripts().GetSceneScripts(0)->GetAvailableBlocks().GetScenes().size(), 1u);
}

// A door without post-open commands is complete when the scene is open: it fires and
// is usable again, and no busy is ended that was never begun.
TEST_F(ScriptRuntimeTest, DoorWithoutPostOpenCommandsCompletes)
{
    Frames["open_scene"] = 2;
    MakeScene(Rect("od", 0, 0, 10, 10),
              "<scene_block guid=\"d\" object=\"od\" scene=\"s\"/>"
              "<action_block guid=\"l\" object=\"od\"><condition_inputs><i guid=\"d\"/></condition_inputs>"
              "</action_block>");
    Frame();
    kt::graphics::test::CLogCapture log;
    // Kept as a reference, so the same variable shows the set empty while the door is opening and
    // filled again afterwards.
    const auto& doors = Scripts().GetSceneScripts(0)->GetAvailableBlocks().GetScenes();
    ASSERT_TRUE(Click("s", 5, 5));
    EXPECT_TRUE(doors.empty());
    // As many frames as open_scene was told to last above.
    Frame(2);
    EXPECT_EQ(BlockAs<CSceneBlock>("d")->GetPhase(), CSceneBlock::PhaseIdle);
    EXPECT_EQ(doors.size(), 1u);
    EXPECT_TRUE(Available("l"));
    // With neither pre-open nor post-open commands the door never begins a busy period, so none
    // may end and no snapshot is due.
    EXPECT_EQ(Owner.Snapshots, 0);
    EXPECT_FALSE(log.Contains("busy counter"));
}

// Blocks whose command list is absent or empty are done (and fire) at once.
TEST_F(ScriptRuntimeTest, BlocksWithoutCommandsCompleteAtOnce)
{
    // The auto action needs no click, so lu is available after the first frame, while lv has to
    // wait until the environment block is clicked. No object "x" exists, so the listeners stay
    // unused.
    MakeScene(Rect("ov", 0, 0, 10, 10),
              "<auto_action_block guid=\"u\"/>"
              "<environment_block guid=\"v\" object=\"ov\"><commands active_object=\"\"/></environment_block>"
              "<action_block guid=\"lu\" object=\"x\"><condition_inputs><i guid=\"u\"/></condition_inputs>"
              "</action_block>"
              "<action_block guid=\"lv\" object=\"x\"><condition_inputs><i guid=\"v\"/></condition_inputs>"
              "</action_block>");
    Frame();
    EXPECT_TRUE(BlockAs<scripts::CAutoActionBlock>("u")->IsDone());
    EXPECT_TRUE(Available("lu"));
    EXPECT_FALSE(Available("lv"));
    EXPECT_TRUE(Click("s", 5, 5));
    EXPECT_TRUE(Available("lv"));
    // An empty command list must not touch the busy counter. A begin and end in the same moment
    // would leave 0 here but would cost a snapshot.
    EXPECT_EQ(Scripts().GetBusyCount(), 0);
    EXPECT_EQ(Owner.Snapshots, 0);
}

TEST_F(ScriptRuntimeTest, ActionBlockStatesAndSetRules)
{
    MakeScene(Rect("o", 0, 0, 10, 10) + Rect("k", 20, 0, 10, 10),
              "<action_block guid=\"free\" object=\"o\"/>"
              "<action_block guid=\"k\" object=\"k\"><correct_commands><say text=\"k\"/></correct_commands>"
              "</action_block>"
              "<action_block guid=\"two\" object=\"o\"><condition_inputs><i guid=\"k\"/><i guid=\"free\"/>"
              "</condition_inputs></action_block>");
    Frame();
    EXPECT_TRUE(Available("free")); // no inputs: available from activation
    auto* two = BlockAs<CActionBlock>("two");
    // Delivers the first of the two conditions of "two".
    ASSERT_TRUE(Click("s", 25, 5));
    // Inputs are told apart by their source. If they were merely counted, k arriving twice would
    // make two and free the block without "free".
    two->OnInput(Block("k"), false); // the same input again changes nothing
    EXPECT_FALSE(two->IsAvailable());
    two->Block();
    // The last missing input arrives while the block is blocked. It is remembered, so Unblock
    // alone is enough to make the block available.
    two->OnInput(Block("free"), false);
    EXPECT_FALSE(two->IsAvailable()); // blocked
    two->Unblock();
    EXPECT_TRUE(two->IsAvailable());
    // Reset forgets the inputs that had arrived, and both are needed anew.
    two->Reset();
    EXPECT_FALSE(two->IsAvailable());
}

// A section of the script image whose scene the level does not have is left out.
TEST_F(ScriptRuntimeTest, SectionOfAnUnknownSceneIsSkipped)
{
    const std::string xml = test::QuestXml(
        "<scene id=\"a\" guid=\"A\" flags=\"1\"/><scene id=\"b\" guid=\"B\"/>",
        "<scene_content guid=\"A\"><scripts><auto_action_block guid=\"x\"/></scripts></scene_content>"
        "<scene_content guid=\"B\"><scripts><auto_action_block guid=\"y\"/></scripts></scene_content>");
    CLevel& level = Make(xml);
    // A separate image of the same quest, so the patch below does not touch the one that the level
    // is using.
    std::vector<uint8_t> image = test::BuildScripts(xml);
    const auto* record = reinterpret_cast<scripts::SScriptLevelRecord*>(image.data() + 4);
    auto* first = reinterpret_cast<scripts::SScriptSceneHeader*>(image.data() + 4 + sizeof(*record));
    // Renames the first scene section, which follows the level record directly, to a guid that no
    // scene of the level has.
    first->Guid.Set(PackGuid("Nowhere"));
    kt::graphics::test::CLogCapture log;
    // Declared after the image, so it is destroyed before the bytes that it was set up from.
    scripts::CLevelScripts scripts;
    scripts.Init(record, &level, nullptr);
    EXPECT_EQ(scripts.GetSceneCount(), 1u);
    EXPECT_EQ(scripts.GetSceneScripts(0)->GetScene(), level.FindScene("b"));
    // The skipped section leaves no trace in the state: one scene with one block makes 4 + 8 + 4 +
    // 9 = 25 bytes.
    EXPECT_EQ(scripts.GetStateSize(), 4u + 8 + 4 + 9);
    EXPECT_TRUE(log.Contains("names no scene of the level"));
    // Puts scene b back on the level's own section, index 1 in the unpatched scripts. The local
    // scripts object is destroyed before the level, and the scene must not be left pointing into
    // it.
    level.FindScene("b")->SetSceneScripts(level.GetScripts()->GetSceneScripts(1));
}

} // namespace
} // namespace qe
