/*
 * Runs script commands inside one auto action block and counts the frames they take; it also
 * checks object paths, the command factory and how number arguments are read. Run builds a scene
 * around a command tree and activates its block, which creates the tree, so commands that need no
 * time are over before the first frame. FramesToDone then steps frames of 16 ms until the block is
 * done. Tests that run several trees reset m_Level before each new one.
 */
#include "tests/qe/ScriptTestSupport.h"

#include "qe/objects/GroupObject.h"
#include "qe/scripts/BuiltinCommands.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/RecordingSoundPort.h"

#include <gtest/gtest.h>

#include <string>

namespace qe {
namespace {

using scripts::CAutoActionBlock;
using test::Rect;

class ScriptCommandTest : public test::ScriptHarness {
protected:
    // One auto action running the command tree, activated (which creates the tree) but
    // not yet stepped.
    CAutoActionBlock* Run(const std::string& tree, const std::string& objects = "")
    {
        // The object o starts visible and h starts hidden through its flags, so hide and show each
        // have a case that works and one that has nothing to do.
        MakeScene(objects + Rect("o", 0, 0, 10, 10) + Rect("h", 20, 0, 10, 10, " object_flags=\"2\""),
                  "<auto_action_block guid=\"u\"><commands>" + tree + "</commands></auto_action_block>");
        // Activates the block without a frame, so that the tests can count from 0.
        m_Level->InitScripts();
        return BlockAs<CAutoActionBlock>("u");
    }
    // Frames until the block is done (at most limit); -1 when it never is.
    int FramesToDone(CAutoActionBlock* block, int limit = 100)
    {
        // The check comes before the frame: 0 means done on creation. A block that finishes only
        // in the very last frame still gives -1, so keep the limit above the expected count.
        for (int i = 0; i < limit; ++i) {
            if (block->IsDone())
                return i;
            Frame();
        }
        return -1;
    }
    CSceneObject* Object(const char* name) { return m_Level->FindScene("s")->FindObject(name); }

    // A command that does nothing and never finishes. It keeps a tree running and gives the tests
    // a way to call the base class's FindObject.
    struct CProbe : scripts::CCommandBase {
        using CCommandBase::CCommandBase;
        void Update() override {}
    };
};

// Frames after activation until the tree is done: 0 when it finished at creation.
TEST_F(ScriptCommandTest, HowLongTreesRun)
{
    // A command ends in the first frame that reaches its time: 40 ms takes 16, 32, 48, so 3
    // frames. The time left over is not carried on, so two sleeps of 20 ms in a sequence take 2 +
    // 2 = 4, while a parallel takes the larger of 2 and 3. Sleep wants exactly one argument and
    // otherwise takes no time.
    const struct {
        const char* what;
        std::string tree;
        int frames;
    } cases[] = {
        {"sequence of instant children", "<sequence><say text=\"1\"/><hide object=\"o\"/><sleep time=\"0\"/></sequence>",
         0},
        {"empty sequence", "<sequence/>", 0},
        {"empty parallel", "<parallel/>", 0},
        {"parallel of instant children", "<parallel><say text=\"1\"/><show object=\"h\"/></parallel>", 0},
        {"sleep 0.05", "<sleep time=\"0.05\"/>", 0},
        {"sleep 0.1", "<sleep time=\"0.1\"/>", 1},
        {"sleep 40 at 16 ms a frame", "<sleep time=\"40\"/>", 3},
        {"sleep without its argument", "<sleep/>", 0},
        {"sleep with two", "<sleep><p v=\"100\"/><p v=\"100\"/></sleep>", 0},
        {"sleep of no number", "<sleep time=\"soon\"/>", 0},
        {"a sequence waits for each child", "<sequence><sleep time=\"20\"/><sleep time=\"20\"/></sequence>", 4},
        {"a parallel for the longest", "<parallel><sleep time=\"20\"/><sleep time=\"40\"/></parallel>", 3},
        {"an unregistered child counts as done", "<sequence><no_such_command/><sleep time=\"16\"/></sequence>", 1},
        {"hide over 0.5 ms", "<hide object=\"o\"><p v=\"0.5\"/></hide>", 1},
        {"hide of a missing object", "<hide object=\"nothing\"><p v=\"100\"/></hide>", 0},
        {"play_sound with one argument", "<play_sound sound=\"no_such_sound\"/>", 0},
        {"play_sound for 32 ms", "<play_sound><p v=\"32\"/><p v=\"no_such_sound\"/></play_sound>", 2},
        {"play_sound with -1", "<play_sound><p v=\"-1\"/><p v=\"no_such_sound\"/></play_sound>", 0},
        {"play_animation of an area", "<play_animation object=\"o\"/>", 0},
        {"play_animation of an image without picture", "<play_animation object=\"i\"/>", 1},
        {"play_animation of a clip without elements", "<play_animation object=\"c\"/>", 1},
        {"play_animation of a clip for 20 ms", "<play_animation object=\"c\"><p v=\"20\"/></play_animation>", 2},
        {"stop_video of no video", "<stop_video object=\"o\"/>", 0},
    };
    for (const auto& c : cases) {
        // Adds an image without a picture and a clip whose clip_id names nothing, for the
        // play_animation rows.
        CAutoActionBlock* block = Run(c.tree, "<image id=\"i\" guid=\"i\"/><clip id=\"c\" guid=\"c\" clip_id=\"none\"/>");
        EXPECT_EQ(FramesToDone(block), c.frames) << c.what;
        m_Level.reset();
    }
}

TEST_F(ScriptCommandTest, HideAndShowFadeThroughTheOpacity)
{
    CAutoActionBlock* block = Run("<sequence><hide object=\"o\"><p v=\"64\"/></hide><show object=\"o\"><p v=\"32\"/>"
                                  "</show></sequence>");
    CSceneObject* o = Object("o");
    // The hide began on activation, so the opacity is already 1 and no longer the -1 of an object
    // that is not fading.
    EXPECT_FLOAT_EQ(o->GetOpacity(), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(o->GetOpacity(), 0.75f); // one 16 ms frame of 64
    Frame(2);
    // 48 of 64 ms are over, which leaves 0.25. The hidden flag is set only when the fade ends.
    EXPECT_FLOAT_EQ(o->GetOpacity(), 0.25f);
    EXPECT_FALSE(o->HasStateFlags(CSceneObject::StateHidden));
    // The fourth frame completes the 64 ms, and the sequence starts the next child within the same
    // frame. The show clears the hidden flag and begins at opacity 0.
    Frame(); // hidden, and the show starts at once
    EXPECT_FALSE(o->HasStateFlags(CSceneObject::StateHidden));
    EXPECT_FLOAT_EQ(o->GetOpacity(), 0.0f);
    Frame();
    // 16 of 32 ms make 0.5.
    EXPECT_FLOAT_EQ(o->GetOpacity(), 0.5f);
    Frame();
    // At the end of the fade the opacity goes back to -1, which means no fade, and not to 1.
    EXPECT_EQ(o->GetOpacity(), -1.0f);
    EXPECT_TRUE(block->IsDone());
}

TEST_F(ScriptCommandTest, PlaySoundGoesThroughTheSoundPortAndFadesOutWhenItsTimeIsUp)
{
    // Set up before Run, because the sound is started on activation.
    kt::test::CRecordingSoundPort sounds;
    // A single argument is the sound. With two, the first is the time in milliseconds and the
    // second the sound.
    Run("<play_sound sound=\"bell\"/>");
    EXPECT_EQ(sounds.Calls, (std::vector<std::string>{"Play bell"})); // plays on, not stopped
    m_Level.reset();
    sounds.Reset();
    CAutoActionBlock* block = Run("<play_sound><p v=\"32\"/><p v=\"bell\"/></play_sound>");
    Frame();
    EXPECT_EQ(sounds.Calls, (std::vector<std::string>{"Play bell"}));
    // One frame has passed, so 16 of the 32 ms are left and one more frame ends the block and
    // stops the sound with a fade.
    EXPECT_EQ(FramesToDone(block), 1);
    EXPECT_EQ(sounds.Calls, (std::vector<std::string>{"Play bell", "Stop 1 fade 300"}));
}

TEST_F(ScriptCommandTest, HideOfHiddenAndShowOfVisibleChangeNothing)
{
    // Both commands are given 100 ms, but the objects are already in the wanted state, so no fade
    // starts and the opacity stays at -1.
    Run("<parallel><hide object=\"h\"><p v=\"100\"/></hide><show object=\"o\"><p v=\"100\"/></show></parallel>");
    EXPECT_EQ(Object("h")->GetOpacity(), -1.0f);
    EXPECT_EQ(Object("h")->GetStateFlags(), CSceneObject::StateHidden);
    EXPECT_EQ(Object("o")->GetOpacity(), -1.0f);
    EXPECT_EQ(Object("o")->GetStateFlags(), 0);
    m_Level.reset();
    Run("<hide object=\"o\"><p v=\"0\"/></hide>");
    EXPECT_TRUE(Object("o")->HasStateFlags(CSceneObject::StateHidden)); // 0 ms: at once
}

TEST_F(ScriptCommandTest, ObjectPaths)
{
    // Both scenes have an "o", so a wrong scene shows up as a wrong pointer. The group holds "c"
    // as well as "c.d", to tell a split at the first dot from one at the last.
    Make(test::QuestXml("<scene id=\"s\" guid=\"S\" flags=\"1\"/><scene id=\"t\" guid=\"T\"/>",
                        "<scene_content guid=\"S\"><objects>" + Rect("o", 0, 0, 5, 5) +
                            "</objects></scene_content><scene_content guid=\"T\"><objects>"
                            "<group id=\"g\" guid=\"g\">" +
                            Rect("c", 0, 0, 5, 5) + Rect("c.d", 0, 0, 5, 5) + "</group>" + Rect("o", 0, 0, 5, 5) +
                            "</objects></scene_content>"));
    CScene* s = m_Level->FindScene("s");
    CScene* t = m_Level->FindScene("t");
    auto* group = static_cast<CGroupObject*>(t->FindObject("g"));
    // The probe belongs to s, so a path without a scene name is looked up there.
    CProbe probe(s, nullptr);
    const struct {
        const char* path;
        CSceneObject* found;
    } cases[] = {
        {"o", s->FindObject("o")},
        {"t/o", t->FindObject("o")},
        {"t/g.c", group->FindChild("c")},
        {"t/g.c.d", group->FindChild("c.d")}, // everything after the first dot
        {"t/o.c", nullptr},                   // not a group
        {"g.c", nullptr},                     // not in the command's scene
        {"nowhere/o", nullptr},
        {"t/missing", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(probe.FindObject(c.path), c.found) << c.path;
    // If this child were missing, its row above would compare null with null and pass without
    // testing anything.
    ASSERT_NE(group->FindChild("c.d"), nullptr);
}

TEST_F(ScriptCommandTest, FactoryCases)
{
    // An empty scene is enough for the checks on the factory itself; it is dropped again before
    // Run.
    MakeScene("", "");
    kt::graphics::test::CLogCapture log;
    scripts::CCommandFactory& factory = scripts::CCommandFactory::Instance();
    for (const char* name : scripts::CCommandFactory::kBuiltinNames)
        EXPECT_TRUE(factory.IsRegistered(name)) << name;
    // A second registration replaces the first.
    int first = 0, second = 0;
    // Gives the name a first entry, which the two registrations below replace in turn. Only the
    // last one may be called.
    RegisterStub("twice");
    factory.Register("twice", [&](const scripts::SNamedCommandRecord&, CScene*, void*) {
        ++first;
        return nullptr;
    });
    // The scene and owner are passed on to the new command, as a real command would get them.
    factory.Register("twice", [&](const scripts::SNamedCommandRecord&, CScene* scene, void* owner) {
        ++second;
        return new CProbe(scene, owner);
    });
    m_Level.reset();
    // The unknown command is passed over and the sequence goes on to "twice"; otherwise second
    // would stay 0.
    CAutoActionBlock* block = Run("<sequence><not_registered/><twice/></sequence>");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(block->IsDone()); // the probe never finishes
    EXPECT_TRUE(log.Contains("Command is not registered: 'not_registered'"));
    m_Level.reset();
    // A tree whose only command is unknown runs nothing and holds nobody.
    block = Run("<not_registered/>");
    // An unknown child in a sequence counts as done, but as the root it leaves the block
    // unfinished. The busy count must still be 0, or the scripts would stay busy for good.
    EXPECT_FALSE(block->IsDone());
    EXPECT_EQ(Scripts().GetBusyCount(), 0);
}

// Numbers are read as the C conversion reads them: the leading number counts, with a
// warning naming the command; only text without one takes the default.
TEST_F(ScriptCommandTest, ArgumentsTakeTheirLeadingNumber)
{
    // The frames show which number was taken: 32 ms gives 2, 40 and 48 ms give 3, and -1 gives 0.
    // The sound's time is read as an integer, so "32.9" stops at the point. Arguments are numbered
    // from 1, and the time of a hide is number 2, after the object.
    const struct {
        const char* what;
        std::string tree;
        int frames;
        const char* logged; // null: nothing about the argument
    } cases[] = {
        {"sleep \"40ms\" sleeps 40 ms", "<sleep time=\"40ms\"/>", 3,
         "command \"sleep\": argument 1 \"40ms\" has text after its number; 40 is taken"},
        {"a sound for \"32.9\" plays 32 ms", "<play_sound><p v=\"32.9\"/><p v=\"no_such_sound\"/></play_sound>", 2,
         "command \"play_sound\": argument 1 \"32.9\" has text after its number; 32 is taken"},
        {"a sound for \"48ms\" plays 48 ms", "<play_sound><p v=\"48ms\"/><p v=\"no_such_sound\"/></play_sound>", 3,
         "argument 1 \"48ms\" has text after its number; 48 is taken"},
        {"spaces around a number are no text", "<sleep time=\" 40 \"/>", 3, nullptr},
        {"hide \"slowly\" takes -1: at once", "<hide object=\"o\"><p v=\"slowly\"/></hide>", 0,
         "command \"hide\": argument 2 \"slowly\" is not a number; -1 is taken"},
        {"a sound for \"ms\" takes -1", "<play_sound><p v=\"ms\"/><p v=\"no_such_sound\"/></play_sound>", 0,
         "command \"play_sound\": argument 1 \"ms\" is not an integer; -1 is taken"},
        {"a sound for longer than an int takes -1",
         "<play_sound><p v=\"99999999999\"/><p v=\"no_such_sound\"/></play_sound>", 0,
         "argument 1 \"99999999999\" is not an integer; -1 is taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, made before Run, so that a message from an earlier row
        // cannot satisfy this one.
        kt::graphics::test::CLogCapture log;
        CAutoActionBlock* block = Run(c.tree);
        EXPECT_EQ(FramesToDone(block), c.frames);
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        else
            EXPECT_FALSE(log.Contains("argument 1")) << log.Text();
        m_Level.reset();
    }
}

} // namespace
} // namespace qe
