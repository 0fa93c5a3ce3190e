/*
 * Checks which of a scene's script blocks answer at a point: the kind of cursor, the order of the
 * action index, the hint target, the exits and the click hook. The scripted tests build a level
 * from quest XML with Make or MakeScene, run one Frame and only then query the scene or its index.
 * Index and Cursor look the scene up by name on each call, so they follow the level that m_Level
 * holds at that moment. The last test queries a bare scene that has no scripts.
 */
#include "tests/qe/ScriptTestSupport.h"

#include "qe/world/Minigame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qe {
namespace {

using scripts::CActionBlock;
using scripts::CAvailableBlocks;
using test::Rect;

// Short ways to one scene's block index and cursor query; both take the scene "s" unless told
// otherwise.
class AvailableBlocksTest : public test::ScriptHarness {
protected:
    // The reference belongs to the current level, so fetch it again once m_Level has been reset or
    // rebuilt.
    CAvailableBlocks& Index(const char* scene = "s")
    {
        return m_Level->FindScene(scene)->GetSceneScripts()->GetAvailableBlocks();
    }
    // Returns the kind of cursor at the point while the item is held ("" for none), and the name
    // of the object found, which is empty when there is none.
    int Cursor(int x, int y, const char* item, std::string* objectName = nullptr, const char* scene = "s")
    {
        CScene* s = m_Level->FindScene(scene);
        // This call runs the query and GetCursorTarget only reads its result, so the two must stay
        // in this order. The return value stays false here even when an object is found; the kind
        // carries the answer.
        EXPECT_FALSE(s->UpdateCursorTarget({x, y}, item));
        CSceneObject* object = nullptr;
        const int kind = s->GetCursorTarget(object);
        if (objectName)
            *objectName = object ? object->GetName().GetText() : "";
        return kind;
    }
};

// Writes one action block whose only command says the block's own guid, so a test can tell which
// block ran. Without an active object the attribute is left out and the block takes a bare click.
// The extra text is pasted unescaped just before the ">" of the opening tag.
static std::string Action(const char* guid, const char* object, const char* active = nullptr,
                          const char* extra = "")
{
    return std::string("<action_block guid=\"") + guid + "\" object=\"" + object + "\"" +
           (active ? std::string(" active_object=\"") + active + "\"" : "") + extra +
           "><correct_commands><say text=\"" + guid + "\"/></correct_commands></action_block>";
}

TEST_F(AvailableBlocksTest, CursorKinds)
{
    // "both" is used by one block without item and one that expects "s/x"; "item" only
    // by one that expects "s/x"; "bare" by one without; doors lead to a scene and a
    // close-up.
    Make(test::QuestXml("<scene id=\"s\" guid=\"S\" flags=\"1\"/><scene id=\"room\" guid=\"R\"/>"
                        "<scene id=\"closeup\" guid=\"C\" flags=\"2\"/>",
                        "<scene_content guid=\"S\"><objects>" + Rect("both", 0, 0, 10, 10) +
                            Rect("item", 20, 0, 10, 10) + Rect("bare", 20, 0, 10, 10) + Rect("door", 40, 0, 10, 10) +
                            Rect("up", 60, 0, 10, 10) + Rect("nothing", 80, 0, 10, 10) + "</objects><scripts>" +
                            Action("a1", "both", "s/x") + Action("a2", "both") + Action("a3", "item", "s/x") +
                            Action("a4", "bare") + Action("a5", "door", "s/y") +
                            "<scene_block guid=\"d1\" object=\"door\" scene=\"room\"/>"
                            "<scene_block guid=\"d2\" object=\"up\" scene=\"closeup\"/></scripts></scene_content>"));
    Frame();
    // The kinds as the rows use them: 0 nothing, 1 an action object that wants another item, 2 the
    // expected item, 3 a click without item, 5 a door to a close-up; 4, a door to a scene, follows
    // below. The objects "item" and "bare" share one rectangle, so at (25,5) the held item alone
    // decides between them.
    const struct {
        int x, y;
        const char* item;
        int kind;
        const char* object;
    } cases[] = {
        {5, 5, "", 3, "both"},        // nothing held: the block without item wins
        {5, 5, "s/x", 2, "both"},     // the expected item
        {5, 5, "s/z", 1, "both"},     // another item
        {25, 5, "", 3, "bare"},       // first hit without item
        {25, 5, "s/z", 1, "item"},    // another item beats a bare click
        {25, 5, "s/x", 2, "item"},
        {45, 5, "", 1, "door"},       // an action object hides the door
        {65, 5, "", 5, "up"},         // door to a close-up
        {85, 5, "", 0, ""},
        {500, 500, "s/x", 0, ""},
    };
    for (const auto& c : cases) {
        std::string object;
        EXPECT_EQ(Cursor(c.x, c.y, c.item, &object), c.kind) << c.x << " " << c.item;
        EXPECT_EQ(object, c.object) << c.x << " " << c.item;
    }
    // A door only counts when no action object is under the point.
    BlockAs<CActionBlock>("a5")->Block();
    // With a5 blocked the same point reaches the door: 4, as "room" is no close-up.
    EXPECT_EQ(Cursor(45, 5, ""), 4);
    // Reads the result of the query just made, so no other Cursor call may come in between.
    EXPECT_EQ(m_Level->FindScene("s")->GetCursorTargetScene(), m_Level->FindScene("room"));
}

TEST_F(AvailableBlocksTest, ActionsAreOrderedByTheirItem)
{
    // Records are written out of order on purpose, with two blocks for "s/b" to show what happens
    // to equal items.
    MakeScene(Rect("o", 0, 0, 10, 10), Action("b", "o", "s/b") + Action("ab", "o", "s/ab") + Action("n", "o") +
                                           Action("a", "o", "s/a") + Action("b2", "o", "s/b"));
    Frame();
    // Bare clicks first, prefixes before longer texts, equal texts in record order.
    std::vector<std::string> items;
    for (const CActionBlock* block : Index().GetActions())
        items.push_back(block->GetActiveObject().GetText());
    EXPECT_EQ(items, (std::vector<std::string>{"", "s/a", "s/ab", "s/b", "s/b"}));
    // Sorted places 3 and 4 both hold "s/b"; b comes before b2 in the XML and must stay before it.
    EXPECT_EQ(Index().GetActions()[3], Block("b"));
    EXPECT_EQ(Index().GetActions()[4], Block("b2"));
    // Twice in, once in the list; out when used.
    BlockAs<CActionBlock>("a")->Activate();
    // Activating a block that is active already must not list it again: still 5.
    EXPECT_EQ(Index().GetActions().size(), 5u);
    // The click with "s/a" uses up block a, which leaves 4.
    ASSERT_TRUE(Click("s", 5, 5, "s/a"));
    EXPECT_EQ(Index().GetActions().size(), 4u);
}

// A mini-game that has a hint for "s/m" only, an object looked up in its own scene, and null for
// other items.
struct CHintGame : CMinigameBase {
    void Init() override {}
    CSceneObject* GetHintTarget(const char* item) override
    {
        return std::string(item) == "s/m" ? GetScene()->FindObject("inside") : nullptr;
    }
    void Skip() override {}
};

TEST_F(AvailableBlocksTest, Hints)
{
    // Registered before the scene is built, since the minigame_block names the game by this
    // string.
    CMinigameFactory::Instance().Register("hint_game", [] { return new CHintGame(); });
    // Three blocks take "s/m", nothing and "s/k", the first one hidden from hints. The block
    // "wait" is unblocked by "bare" and sleeps 100 ms, which keeps the scripts busy for the last
    // check.
    MakeScene(Rect("o", 0, 0, 10, 10) + Rect("p", 20, 0, 10, 10) + Rect("inside", 40, 0, 10, 10),
              Action("ign", "o", "s/m", " ignored_by_hint=\"true\"") + Action("bare", "p") +
                  Action("key", "o", "s/k") +
                  "<minigame_block guid=\"g\" minigame=\"hint_game\"/>"
                  "<auto_action_block guid=\"wait\"><unblock_inputs><i guid=\"bare\"/></unblock_inputs><commands>"
                  "<sleep time=\"100\"/></commands></auto_action_block>");
    Frame();
    CScene* s = m_Level->FindScene("s");
    EXPECT_EQ(s->FindHintTarget("s/k"), s->FindObject("o"));
    EXPECT_EQ(s->FindHintTarget(""), s->FindObject("p"));
    // Only an ignored block takes "s/m": the mini-game answers.
    EXPECT_EQ(s->FindHintTarget("s/m"), s->FindObject("inside"));
    // Neither a block nor the mini-game knows this item, so there is no hint.
    EXPECT_EQ(s->FindHintTarget("s/none"), nullptr);
    ASSERT_TRUE(Click("s", 25, 5)); // starts the sleep: busy
    EXPECT_TRUE(Scripts().IsBusy());
    // The same question had an answer above; while the scripts are busy it gets null.
    EXPECT_EQ(s->FindHintTarget("s/k"), nullptr);
    // The level goes first, so that no mini-game outlives the registration it was made from.
    m_Level.reset();
    CMinigameFactory::Instance().Unregister("hint_game");
}

TEST_F(AvailableBlocksTest, Exits)
{
    // Doors d1 and d3 lead to ordinary scenes and d2, between them, to a close-up, so each query
    // has something to skip.
    const std::string scenes = "<scene id=\"s\" guid=\"S\" flags=\"1\"/><scene id=\"room\" guid=\"R\"/>"
                               "<scene id=\"hall\" guid=\"H\"/><scene id=\"closeup\" guid=\"C\" flags=\"2\"/>";
    const std::string objects = Rect("d1", 0, 0, 5, 5) + Rect("d2", 10, 0, 5, 5) + Rect("d3", 20, 0, 5, 5);
    const std::string doors = "<scene_block guid=\"d1\" object=\"d1\" scene=\"room\"/>"
                              "<scene_block guid=\"d2\" object=\"d2\" scene=\"closeup\"/>"
                              "<scene_block guid=\"d3\" object=\"d3\" scene=\"hall\"/>";
    Make(test::QuestXml(scenes, "<scene_content guid=\"S\"><objects>" + objects + "</objects><scripts>" + doors +
                                    "</scripts></scene_content>"));
    Frame();
    CScene* s = m_Level->FindScene("s");
    CScene* found[4] = {};
    CSceneObject* objectsFound[4] = {};
    // Fills the array from the front with the scenes that are no close-ups, in door order, and
    // returns how many it wrote.
    EXPECT_EQ(s->GetExitScenes(found, 4), 2);
    EXPECT_EQ(found[0], m_Level->FindScene("room"));
    EXPECT_EQ(found[1], m_Level->FindScene("hall"));
    EXPECT_EQ(s->GetExitScenes(found, 1), 1); // capacity counts the doors looked at
    EXPECT_EQ(s->GetCloseupExitScenes(found, 4), 1);
    EXPECT_EQ(found[0], m_Level->FindScene("closeup"));
    EXPECT_EQ(s->GetCloseupExitObjects(objectsFound, 4), 1);
    EXPECT_EQ(objectsFound[0], s->FindObject("d2"));
    EXPECT_EQ(s->GetExitObjects(objectsFound, 4), 2);
    EXPECT_EQ(objectsFound[1], s->FindObject("d3"));
    // With a capacity of 1 only d1 is looked at. It leads to a room, so the answer is 0 although
    // d2 is a close-up.
    EXPECT_EQ(s->GetCloseupExitScenes(found, 1), 0);

    // A door to a scene the level does not have: every exits query answers 0.
    m_Level.reset();
    // The doors are the same three plus d4, whose scene is not declared. It comes last, so the
    // capacity decides whether a query reaches it.
    Make(test::QuestXml(scenes, "<scene_content guid=\"S\"><objects>" + objects + "</objects><scripts>" + doors +
                                    "<scene_block guid=\"d4\" object=\"d1\" scene=\"elsewhere\"/>"
                                    "</scripts></scene_content>"));
    Frame();
    // The old scene went with its level, so the pointer has to be fetched again.
    s = m_Level->FindScene("s");
    // A capacity of 4 reaches d4, and the valid doors before it no longer count.
    EXPECT_EQ(s->GetExitScenes(found, 4), 0);
    EXPECT_EQ(s->GetCloseupExitObjects(objectsFound, 4), 0);
    EXPECT_EQ(s->GetExitScenes(found, 3), 2); // the missing one is not looked at
}

// Global because the hook lambda captures nothing and can reach no local variable.
std::vector<std::string> g_Hooked;

TEST_F(AvailableBlocksTest, DebugClickHookHearsTheExpectedItems)
{
    // The extra text of "later" closes the opening tag itself and leaves its last tag open; the
    // ">" that Action adds completes "</condition_inputs>". That block waits for "other", so its
    // "s/v" must not be heard, and neither must "s/w", which belongs to another object.
    MakeScene(Rect("o", 0, 0, 10, 10) + Rect("p", 20, 0, 10, 10),
              Action("y", "o", "s/y") + Action("x", "o", "s/x") + Action("other", "p", "s/w") +
                  Action("later", "o", "s/v", "><condition_inputs><i guid=\"other\"/></condition_inputs"));
    Frame();
    CScene::SetDebugClickHook([](const char* item) { g_Hooked.push_back(item); });
    // A wrong item starts nothing, but the hook gets each item expected at this point: x before y,
    // though y is written first.
    EXPECT_FALSE(Click("s", 5, 5, "s/z"));
    EXPECT_EQ(g_Hooked, (std::vector<std::string>{"s/x", "s/y"})); // index order
    g_Hooked.clear();
    EXPECT_FALSE(Click("s", 5, 5, "")); // nothing held: not asked
    EXPECT_TRUE(g_Hooked.empty());
    // The hook is static and would go on into later tests if it were left set.
    CScene::SetDebugClickHook(nullptr);
    EXPECT_FALSE(Click("s", 5, 5, "s/z"));
    EXPECT_TRUE(g_Hooked.empty());
}

TEST_F(AvailableBlocksTest, ScenesWithoutScriptsAnswerNothing)
{
    CScene scene;
    // A made-up non-null value, never dereferenced: it shows that GetCursorTarget itself writes
    // null.
    CSceneObject* object = reinterpret_cast<CSceneObject*>(1);
    EXPECT_FALSE(scene.UpdateCursorTarget({0, 0}, ""));
    EXPECT_EQ(scene.GetCursorTarget(object), 0);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(scene.GetCursorTargetScene(), nullptr);
    EXPECT_EQ(scene.FindHintTarget(""), nullptr);
    // The null array is fine here because a scene without doors writes nothing to it.
    EXPECT_EQ(scene.GetExitScenes(nullptr, 4), 0);
}

} // namespace
} // namespace qe
