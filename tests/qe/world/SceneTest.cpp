/*
 * Checks levels, scenes, objects and the scene view by writing quest XML to a temporary folder,
 * building a level from it and asking that level questions. LevelTest's Make carries the XML
 * through the quest structure to a CLevel, and Scene hands back the first scene of such a level.
 * Area produces the XML for polygon objects, and CRecordingScripts stands in for a scene's scripts
 * to note the clicks and show events that reach it. The fixture owns the level, so references from
 * Make and Scene hold until the next Make or TearDown. Tests that hang a local recorder on a scene
 * detach it before they end, because the level outlives the recorder. The CompareZ and ImageObject
 * tests do without a level and build their image objects with a null scene.
 */
#include "tests/qe/QuestTestSupport.h"

#include "graphics/Renderer.h"
#include "qe/objects/AreaObject.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/dump/Guid.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/ClickReach.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"
#include "qe/scripts/SceneScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qe {
namespace {

using kt::core::CPoint;
using kt::test::CTempFolder;
using kt::test::WriteDiskFile;

// A level built from quest XML through the quest structure, as the game builds it.
class LevelTest : public ::testing::Test {
protected:
    // Make changes the working directory of the whole process, so the old one is kept here and put
    // back in TearDown; otherwise later tests would run from this test's folder.
    void SetUp() override { m_Old = std::filesystem::current_path(); }
    void TearDown() override
    {
        // The level goes first, while the working directory it was built in is still current. The
        // directory is restored before m_Folder is destroyed, which happens after TearDown.
        m_Level.reset();
        std::filesystem::current_path(m_Old);
    }

    // Can be called more than once in a test. The new level is created before reset deletes the
    // previous one, and from then on references and pointers into the previous level dangle.
    CLevel& Make(const std::string& xml, const char* name = "L")
    {
        WriteDiskFile(m_Folder / "properties/quest.xml", xml);
        // BuildFromXml is given no path, so the folder holding properties/quest.xml has to be the
        // working directory before it runs.
        std::filesystem::current_path(m_Folder.Path());
        m_Quest.BuildFromXml();
        m_Level.reset(m_Quest.CreateLevel(name, nullptr, nullptr));
        // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which does not
        // compile in a function that returns a reference.
        EXPECT_NE(m_Level, nullptr);
        return *m_Level;
    }
    // Takes just the object elements; OneSceneXml wraps them in a quest. The order of the elements
    // is the order of the objects, front first.
    CScene& Scene(const std::string& objects)
    {
        return *Make(test::OneSceneXml(objects)).GetScene(0);
    }

    // Members are destroyed in reverse order, so the level would go before the quest structure
    // that made it, and the folder goes last.
    CTempFolder m_Folder{"kt_scene"};
    std::filesystem::path m_Old;
    CQuestStructure m_Quest;
    std::unique_ptr<CLevel> m_Level;
};

// The id doubles as the guid, so areas within one scene need different ids. The extra text lands
// directly behind the guid's closing quote and must therefore begin with a space, as in "
// object_flags=\"2\"". The points are the polygon's corners in drawing order, and the closing edge
// back to the first one is implied.
std::string Area(const char* id, const std::vector<std::pair<int, int>>& points, const char* extra = "")
{
    std::string xml = std::string("<area id=\"") + id + "\" guid=\"" + id + "\"" + extra + ">";
    for (const auto& p : points)
        xml += "<point offset=\"" + std::to_string(p.first) + " " + std::to_string(p.second) + "\"/>";
    return xml + "</area>";
}

// Scene scripts that take clicks on one object and note what they were offered.
class CRecordingScripts : public scripts::CSceneScripts {
public:
    // Returning true takes the click and ends the scene's walk through its objects; false passes
    // it on to the next one hit. The held item is assigned to a std::string, so it must not be
    // null here: the scene has to turn a null into an empty string first.
    bool OnClick(CSceneObject* object, const char* heldItem) override
    {
        Offered.push_back(object->GetName().GetText());
        Held = heldItem;
        return Offered.back() == Takes;
    }
    // Keeps the events in order, so a test can check both how many came and which way each went.
    void OnSceneShown(bool shown) override { Shown.push_back(shown); }

    std::string Takes;
    std::string Held;
    // Grows across clicks; a test that checks a second click on its own clears it first.
    std::vector<std::string> Offered;
    std::vector<bool> Shown;
};

TEST_F(LevelTest, ScenesAndLookups)
{
    CLevel& level = Make(test::ExampleQuestXml(), "level_01");
    EXPECT_STREQ(level.GetName().GetText(), "level_01");
    // ASSERT where a later line depends on the result: a wrong count or a null scene ends the test
    // instead of crashing it.
    ASSERT_EQ(level.GetSceneCount(), 2u);
    CScene* hall = level.FindScene("hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(level.GetStartScene(), hall);
    // The lookup by guid takes the packed number, not the text, and must end at the same scene
    // object as the lookup by name.
    EXPECT_EQ(level.FindSceneByGuid(PackGuid("sDesk")), level.FindScene("desk_closeup"));
    EXPECT_EQ(level.FindScene("garden"), nullptr); // another level's

    // Front first, z -1, -2, ... in record order.
    const auto& objects = hall->GetObjects();
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(hall->FindObject("candle")->GetType(), CSceneObject::TypeClip);
    EXPECT_STREQ(objects[0]->GetName().GetText(), "exit_door");
    EXPECT_EQ(objects[0]->GetZ(), -1.0f);
    EXPECT_EQ(objects[1]->GetZ(), -2.0f);
    EXPECT_STREQ(objects.back()->GetName().GetText(), "hall_bg");
    EXPECT_EQ(objects.back()->GetStateFlags(), CSceneObject::StateNotClickable);
    // An object's path is its scene's name, a slash and its own name, which is the form
    // FindObjectByPath accepts below.
    EXPECT_STREQ(objects[0]->GetPath().GetText(), "hall/exit_door");

    EXPECT_EQ(level.FindObjectByPath("hall/exit_door"), objects[0]);
    EXPECT_STREQ(level.FindObjectByPath("desk_closeup/key")->GetLabelId(), "20");
    // Three ways to fail, each giving null: no scene part at all, an unknown scene, and a known
    // scene with nothing behind the slash.
    EXPECT_EQ(level.FindObjectByPath("exit_door"), nullptr);
    EXPECT_EQ(level.FindObjectByPath("nowhere/exit_door"), nullptr);
    EXPECT_EQ(level.FindObjectByPath("hall/"), nullptr);
    // A real object may have a null label, whereas the fallback image in TypedLookupsFallBack has
    // an empty one. Code that reads labels has to cope with both.
    EXPECT_EQ(objects[0]->GetLabelId(), nullptr);

    // CreateLevel can return null, so its result needs a check before use.
    EXPECT_EQ(m_Quest.CreateLevel("level_03", nullptr, nullptr), nullptr);
}

TEST_F(LevelTest, PathsLookUpTheRestAfterTheFirstSlash)
{
    // An object whose own name holds a slash sits beside one named by the first part of it. For
    // "a/b/c" the scene is "a" and the rest, "b/c", is tried as a whole name; cutting at the last
    // slash would look for a scene called "a/b".
    CLevel& level = Make(test::QuestXml("<scene id=\"a\" guid=\"A\" flags=\"1\"/>",
                                        "<scene_content guid=\"A\"><objects><image id=\"b/c\"/><image id=\"b\"/>"
                                        "</objects></scene_content>"));
    ASSERT_NE(level.FindObjectByPath("a/b/c"), nullptr);
    EXPECT_STREQ(level.FindObjectByPath("a/b/c")->GetName().GetText(), "b/c");
    EXPECT_STREQ(level.FindObjectByPath("a/b")->GetName().GetText(), "b");
}

// A group's child is found by the path through its groups, and gives that path back.
TEST_F(LevelTest, InnerPathsReachIntoGroups)
{
    // Two images share the name "piece" at different depths, so the path alone tells them apart.
    // The top-level image "g/x" looks like a child x of group g, which has no such child.
    CLevel& level = Make(test::QuestXml(
        "<scene id=\"a\" guid=\"A\" flags=\"1\"/>",
        "<scene_content guid=\"A\"><objects><group id=\"g\" guid=\"G\"><group id=\"h\" guid=\"H\">"
        "<image id=\"piece\" guid=\"P\"/></group><image id=\"piece\" guid=\"Q\"/></group>"
        "<image id=\"g/x\" guid=\"X\"/></objects></scene_content>"));
    const CScene* scene = level.FindScene("a");
    CSceneObject* deep = level.FindObjectByPath("a/g/h/piece");
    ASSERT_NE(deep, nullptr);
    // The inner path leaves out the scene's name: the object found by "a/g/h/piece" gives back
    // "g/h/piece".
    EXPECT_EQ(scene->GetInnerPath(deep), "g/h/piece");
    CSceneObject* shallow = level.FindObjectByPath("a/g/piece");
    ASSERT_NE(shallow, nullptr);
    EXPECT_NE(shallow, deep);
    EXPECT_EQ(scene->GetInnerPath(shallow), "g/piece");
    // A whole name holding "/" comes first; a child's own name is no path of the scene.
    EXPECT_STREQ(level.FindObjectByPath("a/g/x")->GetName().GetText(), "g/x");
    EXPECT_EQ(level.FindObjectByPath("a/piece"), nullptr);
    EXPECT_EQ(level.FindObjectByPath("a/g/h/none"), nullptr);
    // Null is accepted and gives an empty path.
    EXPECT_EQ(scene->GetInnerPath(nullptr), "");
}

TEST(CompareZ, TiesGoToTheGreaterGuid)
{
    const std::string xml = test::OneSceneXml(
        "<image id=\"one\" guid=\"1\"/><image id=\"a\" guid=\"A\"/><image id=\"neg\" guid=\"//////////+\"/>");
    const std::vector<uint8_t> image = test::BuildQuest(xml);
    const SQuestObjectHeader* records[3];
    // The first object record starts at byte 252 of the built image. NextObjectRecord steps to the
    // others, so they need no offsets of their own. The records point into the vector, which must
    // stay alive and unchanged while they are used.
    records[0] = &test::At<SQuestObjectHeader>(image, 4 + 104 + 144);
    records[1] = NextObjectRecord(records[0]);
    records[2] = NextObjectRecord(records[1]);
    // No scene is needed: the order depends on z and on the guid that LoadRecord takes from the
    // record.
    CImageObject one(nullptr), a(nullptr), negative(nullptr);
    one.LoadRecord(records[0]);
    a.LoadRecord(records[1]);
    negative.LoadRecord(records[2]);
    // The tie limit is the float epsilon, about 1.19e-7, and is exclusive. -0.5 and -0.50000006
    // differ by about 6e-8, so the guids decide; -1.0 and -1.0000001 differ by the epsilon itself,
    // so z decides. The last row compares an object with itself and must give false, as a sort
    // requires of its ordering.
    const struct {
        float za, zb;
        const CImageObject *first, *second;
        bool before;
    } cases[] = {
        {-1.0f, -2.0f, &one, &a, true},       // greater z is in front
        {-2.0f, -1.0f, &one, &a, false},
        {-1.0f, -1.0f, &a, &one, true},       // tie: the greater guid (11 > 2)
        {-1.0f, -1.0f, &one, &a, false},
        {-0.5f, -0.50000006f, &a, &one, true}, // within one float epsilon counts as a tie
        {-0.5f, -0.50000006f, &one, &a, false},
        {-1.0f, -1.0000001f, &one, &a, true}, // one epsilon apart is no tie
        {-1.0f, -1.0f, &one, &negative, true}, // high halves compare signed
        {-1.0f, -1.0f, &one, &one, false},
    };
    for (const auto& c : cases) {
        // The cases share three images, so both z values are set afresh for each row. Casting
        // const away is well defined because the images themselves are not const.
        const_cast<CImageObject*>(c.first)->SetZ(c.za);
        const_cast<CImageObject*>(c.second)->SetZ(c.zb);
        EXPECT_EQ(CScene::CompareZ(c.first, c.second), c.before)
            << c.first->GetName().GetText() << " " << c.za << " / " << c.second->GetName().GetText() << " " << c.zb;
    }
}

TEST_F(LevelTest, AreaHits)
{
    // y grows downward, so the U's bar lies at the top, from y = 100 to 150, and its legs reach
    // down to 200 on either side of the notch between x = 150 and 250. A point at (200, 140) is in
    // the bar, one at (200, 175) in the notch.
    const std::vector<std::pair<int, int>> square = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    // A U open at the bottom: its notch's top edge lies on y = 150.
    const std::vector<std::pair<int, int>> u = {{100, 100}, {300, 100}, {300, 200}, {250, 200},
                                                {250, 150}, {150, 150}, {150, 200}, {100, 200}};
    CScene& scene = Scene(Area("square", square) + Area("two", {{0, 0}, {500, 500}}) + Area("u", u));
    // The casts are unchecked and rely on the XML above making these three objects areas.
    auto* squareArea = static_cast<CAreaObject*>(scene.FindObject("square"));
    auto* twoPoints = static_cast<CAreaObject*>(scene.FindObject("two"));
    auto* uArea = static_cast<CAreaObject*>(scene.FindObject("u"));
    const struct {
        CAreaObject* area;
        CPoint point;
        bool hit;
    } cases[] = {
        {squareArea, {150, 150}, true},
        {squareArea, {250, 150}, false},
        {squareArea, {50, 150}, false},
        {squareArea, {100, 150}, true}, // on a vertical edge
        {squareArea, {200, 150}, true},
        {squareArea, {150, 250}, false},
        {twoPoints, {250, 250}, false}, // two points enclose nothing
        {uArea, {120, 150}, true},      // the notch's top edge on the line changes nothing
        {uArea, {280, 150}, true},
        {uArea, {200, 140}, true},
        {uArea, {200, 175}, false}, // in the notch
        {uArea, {120, 175}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.area->HitTest(c.point), c.hit) << c.area->GetName().GetText() << " " << c.point.X << ","
                                                   << c.point.Y;
    // The position is the centre of the bounds, (100 + 200) / 2 = 150, while the bounds rectangle
    // starts at the left edge, 100. The height is 200 - 100 = 100.
    EXPECT_EQ(squareArea->GetPosition().X, 150.0f);
    EXPECT_EQ(squareArea->GetSize().Y, 100.0f);
    EXPECT_EQ(squareArea->GetBoundsRect().X, 100.0f);
}

TEST_F(LevelTest, GroupsAreHitOnlyThroughClickableChildren)
{
    const std::vector<std::pair<int, int>> left = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<std::pair<int, int>> right = {{200, 0}, {300, 0}, {300, 100}, {200, 100}};
    // Object flag 2 hides the group, and flag 1 makes the right-hand child not clickable. The
    // children do not overlap, so each test point lies in one of them at most.
    CScene& scene = Scene("<group id=\"g\" guid=\"G\" object_flags=\"2\">" + Area("l", left) +
                          Area("r", right, " object_flags=\"1\"") + "</group>");
    CGroupObject* group = scene.GetGroup("g");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 2u);
    // Hiding the group hides its drawing only: its hit test looks at the children.
    EXPECT_TRUE(group->HitTest({50, 50}));
    EXPECT_FALSE(group->HitTest({250, 50})); // the child there is not clickable
    EXPECT_EQ(group->GetFirstClickableChild(), group->FindChild("l"));
    EXPECT_EQ(group->GetArea("r"), group->FindChild("r"));
    // "l" exists but is an area, so the typed lookup fails just as it would for a missing name. It
    // still writes the fallback image to the output, so the pointer does not stay null.
    CImageObject* missing = nullptr;
    EXPECT_FALSE(group->TryGetImage("l", missing));
    EXPECT_EQ(missing, m_Level->GetFallbackObjects().Image);
    // The first child spans x = 0 to 100, hence 50. The centre of both children together would be
    // 150.
    EXPECT_EQ(group->GetPosition().X, 50.0f); // the first child's
}

TEST_F(LevelTest, ClicksGoFrontToBackAndFallThrough)
{
    const std::vector<std::pair<int, int>> box = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Three areas cover the clicked point, in front-to-back order; the fourth does not and must
    // not show up among the offers.
    CScene& scene = Scene(Area("front", box) + Area("hidden", box, " object_flags=\"2\"") + Area("back", box) +
                          Area("elsewhere", {{500, 500}, {600, 500}, {600, 600}}));
    EXPECT_FALSE(scene.OnClick({50, 50}, "")); // no scripts: nothing is taken
    CRecordingScripts scripts;
    // The scene keeps the pointer without owning the recorder, which lives on this function's
    // stack.
    scene.SetSceneScripts(&scripts);
    // The front and hidden areas decline, and the third offer is accepted. Refusing everything, as
    // further down, gives the same three offers but a false result.
    scripts.Takes = "back";
    EXPECT_TRUE(scene.OnClick({50, 50}, "desk/key"));
    // The hidden object is still offered to the scripts, which decide.
    EXPECT_EQ(scripts.Offered, (std::vector<std::string>{"front", "hidden", "back"}));
    EXPECT_EQ(scripts.Held, "desk/key");
    scripts.Offered.clear();
    scripts.Takes = "none";
    // A null held item reaches the scripts as an empty string, which CRecordingScripts depends on.
    EXPECT_FALSE(scene.OnClick({50, 50}, nullptr));
    EXPECT_EQ(scripts.Offered.size(), 3u);
    EXPECT_EQ(scripts.Held, "");
    scene.SetSceneScripts(nullptr);
}

TEST_F(LevelTest, ActivationCountsToTwo)
{
    CScene& scene = Scene("");
    CRecordingScripts scripts;
    scene.SetSceneScripts(&scripts);
    for (int i = 0; i < 3; ++i)
        scene.Activate();
    // The scripts hear of this deactivation although the count still reads 2 afterwards: the
    // hidden event does not wait for the count to reach zero. Likewise each of the three
    // activations is reported, not just the first.
    scene.Deactivate(true);
    EXPECT_EQ(scene.GetActivationCount(), 2);
    EXPECT_EQ(scripts.Shown, (std::vector<bool>{true, true, true, false}));
    scene.SetSceneScripts(nullptr);
}

TEST_F(LevelTest, TypedLookupsFallBack)
{
    CScene& scene = Scene(Area("door", {{0, 0}, {10, 0}, {10, 10}}) + "<image id=\"key\" guid=\"K\"/>");
    // The typed getters return these shared objects when the name is missing or belongs to another
    // kind, so callers can compare against them to detect a failed lookup.
    const CFallbackObjects& fallbacks = m_Level->GetFallbackObjects();
    EXPECT_EQ(scene.GetImage("key"), scene.FindObject("key"));
    EXPECT_EQ(scene.GetImage("door"), fallbacks.Image); // an area is no image
    EXPECT_EQ(scene.GetArea("nothing"), fallbacks.Area);
    EXPECT_EQ(scene.GetGroup("key"), fallbacks.Group);
    CAreaObject* area = nullptr;
    EXPECT_TRUE(scene.TryGetArea("door", area));
    EXPECT_EQ(area, scene.FindObject("door"));
    // Starts as null to show that a failed TryGet overwrites the pointer instead of leaving it
    // alone.
    CImageObject* image = nullptr;
    EXPECT_FALSE(scene.TryGetImage("door", image));
    EXPECT_EQ(image, fallbacks.Image);
    // The fallback belongs to a real scene and has an empty name, so code that follows its scene
    // or reads its texts meets no null.
    EXPECT_EQ(fallbacks.Image->GetScene(), &scene);
    EXPECT_EQ(fallbacks.Image->GetName().GetLength(), 0u);
    EXPECT_STREQ(fallbacks.Image->GetLabelId(), "");
}

// Fallbacks exist in every level, so lookups never hand out null.
TEST_F(LevelTest, LevelsWithoutAStartSceneStillHaveFallbacks)
{
    // Neither scene has flags, so there is no start scene and the fallbacks attach to the first
    // scene instead.
    CLevel& level = Make(test::QuestXml("<scene id=\"a\" guid=\"A\"/><scene id=\"b\" guid=\"B\"/>", ""));
    EXPECT_EQ(level.GetStartScene(), nullptr);
    ASSERT_NE(level.GetFallbackObjects().Image, nullptr);
    EXPECT_EQ(level.GetFallbackObjects().Image->GetScene(), level.GetScene(0));
    EXPECT_EQ(level.GetScene(0)->GetArea("x"), level.GetFallbackObjects().Area);

    // This replaces the level above, so the earlier reference must not be used from here on. With
    // no scenes at all, the fallbacks still exist but their own scene is null.
    CLevel& empty = Make(test::QuestXml("", ""));
    EXPECT_EQ(empty.GetSceneCount(), 0u);
    ASSERT_NE(empty.GetFallbackObjects().Group, nullptr);
    EXPECT_EQ(empty.GetFallbackObjects().Group->GetScene(), nullptr);
    // No script dump: the level runs on empty scripts.
    EXPECT_FALSE(empty.IsScriptBusy());
    empty.UpdateScripts();
    empty.InitScripts();
}

// A creator for the custom type registry: it gets the scene and returns a new object, here of the
// same kind as the area records that name it.
CSceneObject* MakeArea(CScene* scene)
{
    return new CAreaObject(scene);
}

// Deliberately the wrong kind: it is registered for a type that an area record uses, so its image
// does not match the record.
CSceneObject* MakeImageForArea(CScene* scene)
{
    return new CImageObject(scene);
}

// A record of no known kind is left out; an unregistered custom type is built as its
// record's kind; a registered one by its creator. No list holds null.
TEST_F(LevelTest, UnknownKindsAndCustomTypes)
{
    const std::vector<std::pair<int, int>> box = {{0, 0}, {100, 0}, {100, 100}};
    // Registration has to come before Scene, because the objects are created while the level is
    // built.
    CCustomTypeRegistry::Register("special_area", MakeArea);
    CCustomTypeRegistry::Register("wrong_kind", MakeImageForArea);
    CScene& scene = Scene("<sprite id=\"odd\"/>" + Area("custom", box, " ctype=\"special_area\"") +
                          Area("unregistered", box, " ctype=\"nobody\"") + Area("mistyped", box, " ctype=\"wrong_kind\"") +
                          "<group id=\"g\"><sprite id=\"odd2\"/><image id=\"child\"/></group><image id=\"last\"/>");
    // The registry is static and outlasts the test. The entries are removed before the first
    // ASSERT, which could otherwise leave the test early with them still in place.
    CCustomTypeRegistry::Unregister("special_area");
    CCustomTypeRegistry::Unregister("wrong_kind");
    std::vector<std::string> names;
    for (const CSceneObject* object : scene.GetObjects()) {
        ASSERT_NE(object, nullptr);
        names.push_back(object->GetName().GetText());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"custom", "unregistered", "mistyped", "g", "last"}));
    // The creator returned an image for an area record, yet the scene holds an area: the record's
    // kind wins over the creator's.
    EXPECT_EQ(scene.FindObject("mistyped")->GetType(), CSceneObject::TypeArea);
    // The unknown kind is left out inside groups too, so the group counts just its image.
    EXPECT_EQ(scene.GetGroup("g")->GetChildCount(), 1u);
    // The triangle covers the points with y at most x, up to x = 100, so (10, 5) is inside. A hit
    // shows that the object from the creator was also given the record's points.
    EXPECT_TRUE(scene.FindObject("custom")->HitTest({10, 5}));
}

TEST_F(LevelTest, QueuedInsertionsAndRemovals)
{
    CScene& scene = Scene("<image id=\"a\"/><image id=\"b\"/>");
    CSceneObject* a = scene.FindObject("a");
    CSceneObject* b = scene.FindObject("b");
    // The copy belongs to the caller and is not in the scene until it is added and an update has
    // run.
    CSceneObject* copy = scene.CreateObjectCopy("b");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(scene.CreateObjectCopy("zzz"), nullptr);
    scene.AddObject(copy);
    EXPECT_EQ(scene.GetObjects().size(), 2u); // queued
    // Update carries out the queue: a, b becomes copy, a, b.
    scene.Update();
    ASSERT_EQ(scene.GetObjects().size(), 3u);
    EXPECT_EQ(scene.GetObjects()[0], copy); // before the front object

    CSceneObject* after = scene.CreateObjectCopy("a");
    // This insertion and the removal of b are queued together. The next update turns copy, a, b
    // into copy, a, after; the cancelled copy leaves no trace.
    scene.InsertAfter(after, a);
    CSceneObject* cancelled = scene.CreateObjectCopy("a");
    scene.AddObject(cancelled);
    scene.RemoveObject(cancelled); // cancels the insertion; the object stays ours
    scene.RemoveObject(b);
    scene.Update();
    delete cancelled; // freed twice if the scene had deleted it
    ASSERT_EQ(scene.GetObjects().size(), 3u);
    EXPECT_EQ(scene.GetObjects()[0], copy);
    EXPECT_EQ(scene.GetObjects()[1], a);
    EXPECT_EQ(scene.GetObjects()[2], after);

    // Sorting on update puts the greater z in front.
    copy->SetZ(-10.0f);
    // Until now the order came from where objects were inserted. With sorting on, z decides, and
    // -10 puts the copy behind the other two.
    scene.SetSortOnUpdate(true);
    scene.Update();
    EXPECT_EQ(scene.GetObjects().back(), copy);
}

TEST_F(LevelTest, HiddenAndDisabledObjectsAreNotDrawn)
{
    // Flag 2 is hidden, 4 disabled and 1 not clickable. The first two each stop drawing; the last
    // leaves the object visible and affects clicks alone.
    CScene& scene = Scene("<image id=\"shown\"/><image id=\"hidden\" object_flags=\"2\"/>"
                          "<image id=\"disabled\" object_flags=\"4\"/><image id=\"inert\" object_flags=\"1\"/>");
    EXPECT_TRUE(scene.FindObject("shown")->IsVisible());
    EXPECT_FALSE(scene.FindObject("hidden")->IsVisible());
    EXPECT_FALSE(scene.FindObject("disabled")->IsVisible());
    EXPECT_TRUE(scene.FindObject("inert")->IsVisible());
    EXPECT_FALSE(scene.FindObject("inert")->IsClickable());
    EXPECT_TRUE(scene.FindObject("shown")->IsClickable());
}

TEST(ImageObject, RotationThresholdAndEmptySizes)
{
    // The limit lies between 0.008 and 0.009 and is the same for both directions of rotation.
    EXPECT_TRUE(IsUnrotated(0.0f));
    EXPECT_TRUE(IsUnrotated(0.008f));
    EXPECT_TRUE(IsUnrotated(-0.008f));
    EXPECT_FALSE(IsUnrotated(0.009f));
    EXPECT_FALSE(IsUnrotated(-0.009f));
    CImageObject image(nullptr);
    // A zero width alone is enough to rule out a hit, even with a height of 10 and a point at the
    // origin.
    image.SetSize(0.0f, 10.0f);
    EXPECT_FALSE(image.HitTest({0, 0})); // no picture, no size: never hit
    EXPECT_EQ(image.GetColor(), kt::core::CColor(255, 255, 255, 255));
    EXPECT_EQ(image.GetAnimationLength(), 0);
}

TEST_F(LevelTest, ObjectStatesRoundTrip)
{
    CScene& scene = Scene("<group id=\"g\" guid=\"G\"><image id=\"i\" guid=\"I\" object_flags=\"1\"/></group>");
    CGroupObject* group = scene.GetGroup("g");
    // The child has flag 1 from its record and gets hidden, 2, on top, so 3 is what must be saved.
    // It is cleared to 0 before loading, so the 3 found afterwards can only have come from the
    // stored state.
    group->GetChildren()[0]->AddStateFlags(CSceneObject::StateHidden);
    CBinaryWriter writer;
    writer.Allocate(64);
    group->SaveState(writer);
    // A group saves its children along with itself: 28 bytes in all for a group with one child.
    EXPECT_EQ(writer.GetLength(), 12u + 4 + 12);
    group->GetChildren()[0]->SetStateFlags(0);
    CBinaryReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(group->LoadState(reader));
    EXPECT_EQ(group->GetChildren()[0]->GetStateFlags(), 3);
    // Another object's state is refused.
    CBinaryReader wrong(writer.GetData(), writer.GetLength());
    EXPECT_FALSE(group->GetChildren()[0]->LoadState(wrong));
    // 14 of the 28 bytes: the data ends partway, and the load reports failure instead of reading
    // past the end.
    CBinaryReader shortRead(writer.GetData(), 14);
    EXPECT_FALSE(group->LoadState(shortRead));
}

// Where a click reaches an object through the view that shows its scene: on the
// screen, on the scene's picture; a hidden area is still hit (its scripts decide).
TEST_F(LevelTest, ClickPointsLieOnTheShownPicture)
{
    // The hall is as large as the screen, so its coordinates are screen coordinates. "off" starts
    // at x = 1100, beyond the right edge, and "above" ends at y = -10. "edge" runs from 1000 to
    // 1100: its centre, 1050, is off the screen, but the strip up to 1023 can still be clicked.
    // "flat" has two points and encloses nothing.
    CLevel& level = Make(test::QuestXml(
        "<scene id=\"hall\" guid=\"H\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
        "<scene id=\"wide\" guid=\"W\" size=\"2048 768\" work_area=\"0 0 2048 768\"/>",
        "<scene_content guid=\"H\"><objects>" +
            Area("door", {{660, 300}, {760, 300}, {760, 548}, {660, 548}}) +
            Area("off", {{1100, 300}, {1200, 300}, {1200, 548}, {1100, 548}}) +
            Area("edge", {{1000, 300}, {1100, 300}, {1100, 548}, {1000, 548}}) +
            Area("above", {{100, -90}, {200, -90}, {200, -10}, {100, -10}}) +
            Area("hidden", {{10, 10}, {60, 10}, {60, 60}, {10, 60}}, " object_flags=\"2\"") +
            Area("flat", {{10, 10}, {60, 10}}) +
            "</objects><scripts/></scene_content><scene_content guid=\"W\"><objects>" +
            Area("far", {{1500, 300}, {1600, 300}, {1600, 400}, {1500, 400}}) + "</objects><scripts/></scene_content>"));
    CSceneView view;
    view.SetViewSize(1024, 768);
    const CPoint screen(1024, 768);
    const struct {
        const char* scene;
        const char* object;
        bool found;
    } cases[] = {
        {"hall", "door", true},  {"hall", "off", false},    {"hall", "edge", true}, {"hall", "above", false},
        {"hall", "hidden", true}, {"hall", "flat", false},
        // Stretched onto the screen, the far half of a wide scene is shown too.
        {"wide", "far", true},
    };
    for (const auto& c : cases) {
        CScene* scene = level.FindScene(c.scene);
        view.SetScene(scene);
        CPoint found;
        EXPECT_EQ(FindClickPoint(view, screen, *scene->FindObject(c.object), found), c.found) << c.object;
        if (!c.found)
            continue;
        // The point found is in screen coordinates. It has to lie on the shown picture and,
        // converted back to the scene, hit the object; the exact spot is left open.
        EXPECT_TRUE(view.ShowsSceneAt(found, screen)) << c.object;
        EXPECT_TRUE(scene->FindObject(c.object)->HitTest(view.ToScenePoint(found))) << c.object;
    }
    view.SetScene(level.FindScene("hall"));
    // The right and bottom limits are exclusive: 1023 and 767 are the last pixels of a 1024 x 768
    // screen.
    EXPECT_TRUE(view.ShowsSceneAt({1023, 767}, screen));
    EXPECT_FALSE(view.ShowsSceneAt({1024, 0}, screen));
    EXPECT_FALSE(view.ShowsSceneAt({0, -1}, screen));
    view.SetScene(nullptr);
}

TEST_F(LevelTest, ViewModes)
{
    CLevel& level = Make(test::QuestXml(
        "<scene id=\"full\" guid=\"F\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
        "<scene id=\"wide\" guid=\"W\" size=\"1400 768\" work_area=\"188 0 1024 768\"/>"
        "<scene id=\"flat\" guid=\"Z\" size=\"1400 0\" work_area=\"0 0 1400 0\"/>"
        "<scene id=\"close\" guid=\"C\" flags=\"2\" size=\"600 400\" work_area=\"0 0 600 400\"/>",
        ""));
    CSceneView view;
    view.SetViewSize(1024, 768);
    // Mode 0 stretches each axis on its own, so 1024 / 1400 across can go with 1 down. Mode 1
    // keeps both scales equal and uses the offset to choose the part shown. For a 1200-wide view
    // the excess over the work area is 176 of the 376 units the scene has to spare, so the left
    // edge moves by 188 * 176 / 376 = 88, from 188 to 100; at the full 1400 it would reach 0.
    const struct {
        const char* scene;
        int mode, width, height;
        float scaleX, scaleY;
        int offsetX, offsetY;
    } cases[] = {
        {"full", 0, 1024, 768, 1, 1, 0, 0},
        {"full", 1, 1024, 768, 1, 1, 0, 0},
        {"full", 0, 512, 384, 0.5f, 0.5f, 0, 0},
        {"wide", 0, 1024, 768, 1024.0f / 1400, 1, 0, 0},
        // As wide as the work area: its left edge at the view's.
        {"wide", 1, 1024, 768, 1, 1, 188, 0},
        // Wider than the work area: the left edge slides toward the scene's.
        {"wide", 1, 1200, 768, 1, 1, 188 - int(188 * (1200 - 1024) / 376.0f), 0},
        // Narrower: the whole width, centred vertically.
        {"wide", 1, 800, 768, 800.0f / 1400, 800.0f / 1400, 188, 0},
        // As wide as the scene (no room to slide) and no height: no division by zero.
        {"full", 1, 2048, 768, 1, 1, 0, 0},
        {"flat", 1, 1024, 768, 1, 1, 0, 0},
        {"full", 1, 1024, 0, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // One view serves all rows and keeps its settings, so scene, mode and size are all set
        // again each time.
        view.SetScene(level.FindScene(c.scene));
        view.SetScaleMode(c.mode);
        view.SetViewSize(c.width, c.height);
        const std::string what = std::string(c.scene) + " mode " + std::to_string(c.mode) + " " +
                                 std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_FLOAT_EQ(view.GetScale().X, c.scaleX) << what;
        EXPECT_FLOAT_EQ(view.GetScale().Y, c.scaleY) << what;
        EXPECT_EQ(view.GetOffset().X, c.offsetX) << what;
        EXPECT_EQ(view.GetOffset().Y, c.offsetY) << what;
        // The two conversions must undo each other at each scale and offset. The fractional point
        // would expose rounding to whole pixels, while the tolerance leaves room for float error.
        for (const kt::core::CVector2& p : {kt::core::CVector2(0, 0), kt::core::CVector2(333.5f, 17.25f)}) {
            const kt::core::CVector2 back = view.ViewToScene(view.SceneToView(p));
            EXPECT_NEAR(back.X, p.X, 1e-3) << what;
            EXPECT_NEAR(back.Y, p.Y, 1e-3) << what;
        }
    }
    // "full" at 2048 x 768 in mode 1 takes the first branch with s = 1 and the work area
    // as wide as the scene; the narrower case with an odd height difference truncates.
    view.SetScene(level.FindScene("wide"));
    view.SetScaleMode(1);
    // 700 is narrower than the work area, so the picture is centred vertically: the difference of
    // 3 gives 1, not 1.5 or 2.
    view.SetViewSize(700, 765);
    EXPECT_EQ(view.GetOffset().Y, (768 - 765) / 2);
}

TEST_F(LevelTest, ViewSwitchesActivateAndDeactivate)
{
    CLevel& level = Make(test::QuestXml("<scene id=\"a\" guid=\"A\" flags=\"1\"/><scene id=\"c\" guid=\"C\" "
                                        "flags=\"2\"/>",
                                        ""));
    CRecordingScripts first, closeup;
    level.FindScene("a")->SetSceneScripts(&first);
    level.FindScene("c")->SetSceneScripts(&closeup);
    // Declared after the recorders, so it is destroyed before them.
    CSceneView view;
    view.SetScene(level.FindScene("a"));
    // Moving to another scene hides the old one and shows the new one in a single call, even for a
    // scene with flags 2. Setting null then hides the last scene, so each recorder sees one true
    // and one false.
    view.SetScene(level.FindScene("c"));
    view.SetScene(nullptr);
    EXPECT_EQ(first.Shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(closeup.Shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(view.GetScene(), nullptr);
    // Both scenes live on in the fixture's level after the recorders are gone, so their pointers
    // are cleared here.
    level.FindScene("a")->SetSceneScripts(nullptr);
    level.FindScene("c")->SetSceneScripts(nullptr);
}

} // namespace
} // namespace qe
