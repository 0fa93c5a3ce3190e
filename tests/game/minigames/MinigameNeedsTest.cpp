/*
 * Tests the check that decides whether a mini-game's scene and arguments let it open and be
 * solved. Some tests play a quest: XML built from strings goes through the fixture's Play, frames
 * run on a driven clock, and then the host, the HUD, the shown boxes and the log are examined. The
 * others compare fault texts with no play screen at all. The needs table is also an input, since
 * ScenesHolding turns a needs list into scene objects for the puzzle to run on.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "core/settings/SettingsGroup.h"
#include "game/hud/Hud.h"
#include "game/hud/Inventory.h"
#include "game/minigames/MinigameNeedsCheck.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/dump/QuestXml.h"
#include "tests/game/ShownBoxes.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestPaths.h"

#include <map>

namespace game::test {
namespace {

// An empty winKey leaves the "win_key" argument out altogether instead of writing it with an empty
// value. A skip is the name of a skip parameter, such as "skip_expert_time", which is then given
// the value 1000.
std::string KeysArguments(const std::string& winKey, const std::string& skip = "")
{
    std::string arguments = winKey.empty() ? "" : Argument("win_key", winKey);
    arguments += Argument("moving_time", "100") + Argument("keys_fading_time", "100");
    return skip.empty() ? arguments : arguments + Argument(skip, "1000");
}

// The keys puzzle opened by a click on "well" in the location "garden", as the demo's
// second level once did.
std::string GardenQuest(const std::string& objects, const std::string& arguments)
{
    // The keys block lists the well's action block, bWell, as its unblocking input, so it stays
    // shut until the well is clicked. The guids tie the parts together: sGarden joins the scene to
    // its content, and bKeys is what KeysBlock looks up.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">"
           "<scene id=\"garden\" guid=\"sGarden\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
           "</level></Structure><scene_content guid=\"sGarden\"><objects>" +
           Polygon("well", 100, 500, 150, 150) + objects +
           "</objects><scripts>"
           "<action_block guid=\"bWell\" id=\"look_into_well\" object=\"well\"><correct_commands>"
           "<sleep time=\"0\"/></correct_commands></action_block>"
           "<minigame_block guid=\"bKeys\" id=\"keys_puzzle\" minigame=\"minigame_keys\"><arguments>" +
           arguments + "</arguments><unblock_inputs><in guid=\"bWell\"/></unblock_inputs></minigame_block>"
           "</scripts></scene_content></quest>";
}

std::string KeysObjects()
{
    // The objects come from the needs list itself, so the scene follows the table when that
    // changes. The "1" merely gives a key within 1 to 6; the same objects serve the cases played
    // with keys 2 and 7.
    SMinigameNeeds needs;
    DescribeMinigameNeeds("minigame_keys", {{"win_key", "1"}}, needs);
    return ScenesHolding(needs, "garden")["garden"];
}

class MinigameNeedsTest : public MinigameFixture {
protected:
    void SetUp() override
    {
        // The base fixture registers just the "probe" mini-game, so the real ones are added here
        // for the quests to find by name.
        MinigameFixture::SetUp();
        RegisterMinigames();
    }
    void TearDown() override
    {
        m_Play.reset();
        MinigameFixture::TearDown();
    }
    const qe::scripts::CMinigameBlock* KeysBlock() const
    {
        // The block belongs to the level of the current play screen, so the pointer is good until
        // the next Play or reset. A block of another type comes back as null.
        return dynamic_cast<const qe::scripts::CMinigameBlock*>(m_Play->Level->GetScripts()->FindBlock("bKeys"));
    }
    // A click on the well, and then a second of play with the player clicking the wheel.
    void ClickWellAndPlay()
    {
        // The point lies 75 in from the left and top of the well placed at 100, 500. A failed
        // assertion leaves this helper but not the calling test, which goes on to its own checks.
        ASSERT_TRUE(m_Play->Level->GetScene(0)->OnClick({175, 575}, ""));
        for (int i = 0; i < 60; ++i) {
            // The frame comes before the press so that the scripts can react to the well first.
            // Sixty frames of 16 ms move the clock by 960 ms, and a refused block gets as many
            // chances to repeat its message.
            Frame();
            m_Play->Host.OnMouseDown({140, 540});
            m_Play->Host.OnMouseMove({300, 140});
        }
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        // The search resumes one character on, so overlapping matches count: "aa" is found twice
        // in "aaa". An empty part would match at each position and give the length plus one.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

// A keys puzzle that cannot open says so once, with its block, scene and what it lacks,
// looks nothing up, leaves the HUD and the hint alone, and its block stays unopened; one
// that can be solved or skipped opens as before.
TEST_F(MinigameNeedsTest, AMinigameThatCannotOpenIsReportedOnceAndLeavesThePlayerFree)
{
    struct SCase {
        const char* Name;
        std::string Objects;
        std::string Arguments;
        bool Opens;
        std::string Reason;
    };
    // The play runs on hard, so with key 7 "skip_expert_time" opens the puzzle while
    // "skip_casual_time" does not. A skip does not make up for missing objects, as the second row
    // shows. Reason is matched as a part of the log, so that row needs just the head of the list;
    // it is empty where the puzzle opens.
    const SCase cases[] = {
        {"the garden as it was", "", KeysArguments(""),
         false,
         "mini-game block 'keys_puzzle' (minigame_keys) in scene 'garden' is not opened: its scene lacks areas "
         "(group), blue_1 (group), red_1 (group), blue_2 (group), red_2 (group), blue_3 (group), red_3 (group), "
         "blue_4 (group), red_4 (group), blue_5 (group), red_5 (group), blue_6 (group), red_6 (group), keys (image), "
         "clip_open (clip) and clip_close (clip)"},
        {"no objects, a skip", "", KeysArguments("2", "skip_expert_time"), false, "its scene lacks areas (group)"},
        {"no key on the wheel, no skip", KeysObjects(), KeysArguments("7", "skip_casual_time"), false,
         "its \"win_key\" \"7\" is no key 1 to 6 on the wheel, so no key opens the lock, and it has no skip"},
        {"no key on the wheel, a skip", KeysObjects(), KeysArguments("7", "skip_expert_time"), true, ""},
        {"a key that opens the lock", KeysObjects(), KeysArguments("2"), true, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both captures are made anew for each case and before Play, so the counts below cover one
        // case, including its loading and first frame.
        CShownBoxes boxes;
        kt::graphics::test::CLogCapture log;
        Play(GardenQuest(c.Objects, c.Arguments));
        // Play has already run a frame, but the block still waits for the well, so the difficulty
        // is set before the puzzle can open.
        m_Play->Difficulty = DifficultyHard;
        ClickWellAndPlay();
        ASSERT_NE(KeysBlock(), nullptr);
        EXPECT_EQ(m_Play->Host.GetCreatedCount(), c.Opens ? 1u : 0u);
        EXPECT_EQ(KeysBlock()->GetMinigame() != nullptr, c.Opens);
        EXPECT_EQ(m_Play->GetHud().GetMode() == CMinigame::kHudMode, c.Opens);
        EXPECT_EQ(m_Play->GetInventory().GetCaption() != nullptr, c.Opens);
        // This holds for the opened puzzles too: the presses on the wheel during those frames
        // neither solve nor skip them.
        EXPECT_FALSE(KeysBlock()->IsDone());
        // The remaining checks concern the refusal. An opened case has an empty Reason, which
        // Count would find all through the log.
        if (c.Opens)
            continue;
        EXPECT_EQ(boxes.Naming("Can't find object"), std::vector<std::string>());
        const std::string text = log.Text();
        // The hyphen matters: the name "minigame_keys" inside the message is not counted, so one
        // message gives one match. A second message from a later frame would make it two.
        EXPECT_EQ(Count(text, "mini-game"), 1u) << text;
        EXPECT_EQ(Count(text, c.Reason), 1u) << text;
        // Nothing open to hint at in the garden: the hint finds no target there.
        EXPECT_EQ(m_Play->Level->GetScene(0)->FindHintTarget(""), nullptr);
    }
}

// The needs and the puzzles agree: each mini-game block of the demo opens on a scene that
// holds exactly what its needs list, with the demo's parameters, and none of its lookups
// misses.
TEST_F(MinigameNeedsTest, EveryDemoMinigameOpensOnWhatItsNeedsList)
{
    kt::core::CSettingsGroup document;
    ASSERT_TRUE(document.LoadXml((std::string(kt::test::DemoDir()) + "/properties/quest.xml").c_str()));
    std::vector<const kt::core::CSettingsGroup*> blocks;
    // A std::function held by name lets the lambda call itself. The collected pointers are
    // borrowed from the document, which has to outlive the loop over them.
    std::function<void(const kt::core::CSettingsGroup&)> walk = [&](const kt::core::CSettingsGroup& group) {
        for (const auto& child : group.GetChildren()) {
            if (qe::CQuestXml::IsNamed(*child, "minigame_block"))
                blocks.push_back(child.get());
            walk(*child);
        }
    };
    walk(document);
    std::set<std::string> seen;
    for (const kt::core::CSettingsGroup* block : blocks) {
        const std::string minigame = qe::CQuestXml::Text(*block, "minigame");
        SCOPED_TRACE(minigame);
        seen.insert(minigame);
        SParameterList parameters;
        std::string arguments;
        for (const auto& part : block->GetChildren()) {
            for (const auto& argument : part->GetChildren()) {
                // Other parts of the block, such as its unblocking inputs, are passed over. Each
                // argument goes both into the list the needs are worked out from and into the XML
                // that is played, so the two agree.
                if (!qe::CQuestXml::IsNamed(*part, "arguments"))
                    continue;
                parameters.emplace_back(qe::CQuestXml::Text(*argument, "key"), qe::CQuestXml::Text(*argument, "value"));
                arguments += Argument(parameters.back().first, parameters.back().second);
            }
        }
        SMinigameNeeds needs;
        ASSERT_TRUE(DescribeMinigameNeeds(minigame, parameters, needs));
        std::map<std::string, std::string> scenes = ScenesHolding(needs, "puzzle");
        std::string structure;
        std::string contents;
        for (const auto& [scene, objects] : scenes) {
            // The puzzle's own scene is written out below with its work area and script block;
            // this loop adds just the further scenes the needs name. The "s" prefix must be the
            // same in both strings, as it links a scene to its content.
            if (scene == "puzzle")
                continue;
            structure += "<scene id=\"" + scene + "\" guid=\"s" + scene + "\" flags=\"0\" size=\"1024 768\"/>";
            contents += "<scene_content guid=\"s" + scene + "\"><objects>" + objects + "</objects></scene_content>";
        }
        CShownBoxes boxes;
        kt::graphics::test::CLogCapture log;
        Play("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">"
             "<scene id=\"hall\" guid=\"sHall\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
             "<scene id=\"puzzle\" guid=\"sPuzzle\" flags=\"0\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>" +
             structure + "</level></Structure><scene_content guid=\"sHall\"><objects/></scene_content>" + contents +
             "<scene_content guid=\"sPuzzle\"><objects>" + scenes["puzzle"] + "</objects><scripts>" +
             ProbeBlock("p", arguments, minigame) + "</scripts></scene_content></quest>");
        // The block here has no unblocking inputs, so the single frame inside Play is enough to
        // create the mini-game without a click.
        EXPECT_EQ(m_Play->Host.GetCreatedCount(), 1u) << log.Text();
        EXPECT_EQ(boxes.Naming("Can't find object"), std::vector<std::string>());
        EXPECT_FALSE(log.Contains("no object")) << log.Text();
        m_Play.reset();
    }
    // Names repeat in the set only once, so this counts different mini-games. It also keeps the
    // test from passing when the walk finds no blocks and the loop never runs.
    EXPECT_GE(seen.size(), 30u);
}

// A block whose mini-game has nothing to solve and no skip on any difficulty would leave
// its level unfinishable: the scripts are refused at the start, naming the file, the level
// and the block. A skip on either difficulty, or something to solve, lets them through,
// and so does the demo.
// The table the quest tool checks with tells what each puzzle's own reading of its
// arguments finds, whatever else its entry binds.
TEST(MinigameNeedsTable, TellsTheFaultsThePuzzleFindsInItsArguments)
{
    // Fault is a piece of the expected text. The first two rows part two kinds of fault: "0" is a
    // readable number that leaves nothing to shoot, while "three" cannot be read as a number.
    struct SCase {
        const char* Minigame;
        SParameterList Parameters;
        const char* Fault;
    } const cases[] = {
        {"minigame_shooting_range", {{"max_num_arrows", "0"}}, "no arrow to shoot"},
        {"minigame_shooting_range", {{"max_num_arrows", "three"}}, "cannot read its arguments"},
        {"minigame_postbox", {{"slots_count", "3"}, {"final_numbers_order", "1 2 12"}}, "final_numbers_order"},
        {"minigame_keys", {{"win_key", "x"}}, "cannot read its arguments"},
    };
    for (const SCase& c : cases) {
        SMinigameNeeds needs;
        // Faulty arguments still give true; what is wrong with them is returned in needs.Faults.
        ASSERT_TRUE(DescribeMinigameNeeds(c.Minigame, c.Parameters, needs)) << c.Minigame;
        std::string told;
        // The texts are joined, so the expected one may stand anywhere among several faults. With
        // no fault the string stays empty and the check fails.
        for (const SArgumentFault& fault : needs.Faults)
            told += DescribeArgumentFault(fault) + "\n";
        EXPECT_NE(told.find(c.Fault), std::string::npos) << c.Minigame << " told: " << told;
    }
}

TEST(StrandingMinigame, IsFoundInTheScriptsAtTheStart)
{
    // The block "first" has a key that works, 3, and comes before the one under test. A message
    // naming "puzzle" therefore shows that the search goes on past a solvable block. An empty
    // result means that nothing is refused.
    const auto find = [](const std::string& minigame, const std::string& arguments) {
        kt::core::CSettingsGroup document;
        document.ParseXml(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">"
                           "<scene id=\"a\" guid=\"sA\" flags=\"1\" size=\"1024 768\"/>"
                           "<scene id=\"b\" guid=\"sB\" flags=\"2\" size=\"1024 768\"/></level></Structure>"
                           "<scene_content guid=\"sA\"><objects/><scripts><auto_action_block guid=\"bI\" id=\"intro\"/>"
                           "</scripts></scene_content><scene_content guid=\"sB\"><objects/><scripts>" +
                           ProbeBlock("first", Argument("win_key", "3"), "minigame_keys") +
                           ProbeBlock("puzzle", arguments, minigame) + "</scripts></scene_content></quest>")
                              .c_str());
        qe::scripts::CScriptStore scripts;
        scripts.BuildFromXml(document);
        return FindStrandingMinigame(scripts);
    };
    const std::string refused = "properties/quest.xml is refused: level \"L\", mini-game block \"puzzle\" ";
    EXPECT_EQ(find("minigame_postbox", Argument("slots_count", "0")),
              refused + "(minigame_postbox) has nothing to solve: its \"slots_count\" \"0\" gives it no disk to turn, "
                        "and it has no skip");
    // All three slots are given positions, which leaves the 12 in the order, outside 0 to 9, as
    // the value to be reported.
    EXPECT_EQ(find("minigame_postbox", Argument("slots_count", "3") + Argument("final_numbers_order", "1 2 12") +
                                           Argument("slot_1_pos", "0 0") + Argument("slot_2_pos", "0 0") +
                                           Argument("slot_3_pos", "0 0")),
              refused + "(minigame_postbox) cannot read its arguments: bad value '12' for parameter "
                        "'final_numbers_order' (\"1 2 12\"), where it reads a whole number 0 to 9, and it has no skip");
    EXPECT_EQ(find("minigame_keys", Argument("win_key", "7")),
              refused + "(minigame_keys) has nothing to solve: its \"win_key\" \"7\" is no key 1 to 6 on the wheel, so "
                        "no key opens the lock, and it has no skip");
    // A casual skip is enough here, though the same key and skip stay shut when played on hard:
    // this check asks about either difficulty, not the one being played.
    EXPECT_EQ(find("minigame_keys", Argument("win_key", "7") + Argument("skip_casual_time", "100")), "");
    EXPECT_EQ(find("minigame_keys", Argument("win_key", "2")), "");
    EXPECT_EQ(find("minigame_kites", ""), "");

    kt::core::CSettingsGroup demo;
    ASSERT_TRUE(demo.LoadXml((std::string(kt::test::DemoDir()) + "/properties/quest.xml").c_str()));
    qe::scripts::CScriptStore scripts;
    scripts.BuildFromXml(demo);
    EXPECT_EQ(FindStrandingMinigame(scripts), "");
}

} // namespace
} // namespace game::test
