/*
 * Declares small clips as XML, loads them into clip objects and checks what gets built, where
 * elements land, in which order sounds start and stop, and how nesting is bounded. Declarations
 * come first, because a clip is loaded by the name it was declared under, and a load copies the
 * declared elements into that one instance. Time stands still unless a test advances it. Sounds
 * and log lines are recorded, so order and refusals can be checked afterwards. The XML builders
 * further down generate nesting too large to write out by hand.
 */
#include "ElementProbe.h"

#include "anim/Clip.h"
#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"

#include <cmath>
#include <functional>

namespace kt::misc::anim {
namespace {

using namespace test;

// GoogleTest builds a new fixture for each test, so recorded sounds and log text start afresh per
// test, but they add up within one test and across the rows of a case table.
class ClipTest : public ::testing::Test {
protected:
    CDrivenClipTime m_Time;
    CSoundRecorder m_Sounds;
    CLogCapture m_Log;
};

// Both images are called lamp on purpose: a search from the front and one from the back must give
// different elements, at x 50 and x 150. The clip's centre is (100, 50), so they lie 50 to either
// side of it. The placement test edits this text by searching for x='0' and id='room', so the
// first match of each must stay in the opening Clip tag.
const char* const kRoom = "<Clip id='room' x='0' y='0' w='200' h='100'>"
                          "<image id='lamp' vis='true' p='50 50' py='-10 -10 10 -10 10 10 -10 10'>"
                          "<kp t='0' p='50 50' py='-10 -10 10 -10 10 10 -10 10' c='-1'/><sd k='0' id='a'/></image>"
                          "<image id='ghost' p='1 1'/>"
                          "<image id='lamp' vis='true' p='150 50' py='-20 -5 20 -5 20 5 -20 5'>"
                          "<kp t='0' p='150 50' py='-20 -5 20 -5 20 5 -20 5' c='-1'/><sd k='0' id='b'/></image>"
                          "<path id='rail'><p a='0 0'/><p a='1 1'/></path>"
                          "</Clip>";

TEST_F(ClipTest, LoadBuildsVisibleElementsAndEveryPath)
{
    ASSERT_TRUE(DeclareClips(kRoom));
    CClip clip;
    // An unknown name must fail and leave the clip with no children to iterate.
    EXPECT_FALSE(clip.Load("nowhere", true));
    EXPECT_TRUE(clip.ChildrenBegin().AtEnd());

    // A position other than the declared one, so that the check for 0 below shows that the loading
    // with reset really replaced it.
    clip.SetPosition(core::CVector2(3, 4));
    ASSERT_TRUE(clip.Load("room", true));
    EXPECT_STREQ(clip.GetName().GetText(), "room");
    EXPECT_EQ(clip.GetElementCount(), 2u); // the invisible record never becomes an element
    EXPECT_EQ(clip.FindElement("ghost"), nullptr);
    EXPECT_NE(clip.FindPath("rail"), nullptr);
    EXPECT_EQ(clip.GetSize().X, 200.0f);
    EXPECT_EQ(clip.GetPosition().X, 0.0f);
    EXPECT_FLOAT_EQ(clip.FindElement("lamp")->GetPosition().X, 50.0f);
    EXPECT_FLOAT_EQ(clip.FindElementFromBack("lamp")->GetPosition().X, 150.0f);
    int count = 0;
    for (CClip::CChildIterator it = clip.ChildrenBegin(); !it.AtEnd(); it.Next()) {
        EXPECT_STREQ(it.Current()->TypeName(), "image");
        ++count;
    }
    EXPECT_EQ(count, 2);

    // A reload without reset keeps the owner's placement.
    clip.SetPosition(core::CVector2(7, 8));
    ASSERT_TRUE(clip.Load("room", false));
    EXPECT_EQ(clip.GetPosition().Y, 8.0f);
}

TEST_F(ClipTest, TimingReachesElementsLastToFirstAndSoundsFirstToLast)
{
    // Both sound names used by the keypoints get a type here, so that each start is recorded with
    // a handle that the stops can be matched against.
    m_Sounds.Types["a"] = {1000, 0, 0};
    m_Sounds.Types["b"] = {1000, 0, 0};
    ASSERT_TRUE(DeclareClips(kRoom));
    CClip clip;
    ASSERT_TRUE(clip.Load("room", true));
    // Both keypoints sit at time 0, so the first update starts both sounds without any advance of
    // the clock.
    clip.Update();
    ASSERT_EQ(m_Sounds.Starts.size(), 2u);
    EXPECT_EQ(m_Sounds.Starts[0].Name, "a");
    clip.Stop();
    ASSERT_EQ(m_Sounds.Stopped.size(), 2u);
    // Stop runs from the last element to the first, so the handle stopped first is the one started
    // second.
    EXPECT_EQ(m_Sounds.Stopped[0], m_Sounds.Starts[1].Handle);

    clip.Play();
    m_Time.Advance(16);
    clip.Update();
    ASSERT_EQ(m_Sounds.Starts.size(), 4u);
    // Drops the two stops made by Stop, so that index 0 below belongs to StopSounds.
    m_Sounds.Stopped.clear();
    clip.StopSounds();
    ASSERT_EQ(m_Sounds.Stopped.size(), 2u);
    // Starts 0 and 1 are from the first round, so index 2 is the first sound of the second round.
    // StopSounds ends it first, the opposite order to Stop.
    EXPECT_EQ(m_Sounds.Stopped[0], m_Sounds.Starts[2].Handle);
}

TEST_F(ClipTest, PlacementRewritesElementsOnlyInAbsoluteMode)
{
    std::string absolute = kRoom;
    // The counts 5 and 9 are the lengths of the texts searched for. If an edit to kRoom removed
    // either text, find would give npos and replace would throw std::out_of_range.
    absolute.replace(absolute.find("x='0'"), 5, "absolute_transform='true' x='0'");
    absolute.replace(absolute.find("id='room'"), 9, "id='abs'");
    ASSERT_TRUE(DeclareClips(std::string(kRoom) + absolute));
    CClip relative;
    CClip fixed;
    ASSERT_TRUE(relative.Load("room", true));
    ASSERT_TRUE(fixed.Load("abs", true));
    ASSERT_TRUE(fixed.IsAbsoluteTransform());
    // At load the keypoints are turned into screen terms: the declared centre goes to the
    // clip's position (0, 0).
    CClipObject* lamp = fixed.FindElement("lamp");
    // The declared point (50, 50) less half the clip's size, (100, 50), gives (-50, 0).
    EXPECT_NEAR(lamp->GetPosition().X, -50.0f, 0.01f);
    EXPECT_NEAR(lamp->GetPosition().Y, 0.0f, 0.01f);

    relative.SetPosition(core::CVector2(100, 100));
    relative.SetRotation(1.0f);
    // Without absolute mode the element keeps its declared numbers, whatever the clip's own
    // placement.
    EXPECT_FLOAT_EQ(relative.FindElement("lamp")->GetPosition().X, 50.0f);

    fixed.SetPosition(core::CVector2(100, 100));
    // The offset (-50, 0) from the clip's centre is added to the new position: (100 - 50, 100 +
    // 0).
    EXPECT_NEAR(lamp->GetPosition().X, 50.0f, 0.01f);
    EXPECT_NEAR(lamp->GetPosition().Y, 100.0f, 0.01f);
    fixed.SetRotation(float(M_PI / 2));
    // A quarter turn carries the offset (-50, 0) to (0, -50), so the lamp goes from (50, 100) to
    // (100, 50).
    EXPECT_NEAR(lamp->GetPosition().X, 100.0f, 0.01f);
    EXPECT_NEAR(lamp->GetPosition().Y, 50.0f, 0.01f);
    EXPECT_NEAR(lamp->GetRotation(), float(M_PI / 2), 0.001f);
    fixed.SetSize(core::CVector2(400, 200));
    // The size doubles from 200 x 100 to 400 x 200, so the offset (0, -50) becomes (0, -100) and
    // the corner at 10 moves to 20.
    EXPECT_NEAR(lamp->GetPosition().X, 100.0f, 0.01f);
    EXPECT_NEAR(lamp->GetPosition().Y, 0.0f, 0.01f);
    EXPECT_NEAR(lamp->GetQuad().Corners[2].X, 20.0f, 0.01f);

    // Hit tests go through the element's turn and size: the lamp is 40 x 40 and upright
    // again in screen terms after its quarter turn.
    EXPECT_TRUE(lamp->ContainsPoint(core::CVector2(100, 15)));
    EXPECT_TRUE(lamp->ContainsPoint(core::CVector2(115, 0)));
    EXPECT_FALSE(lamp->ContainsPoint(core::CVector2(100, 25)));
    EXPECT_FALSE(lamp->ContainsPoint(core::CVector2(120, 0))); // on the edge
    // The second lamp is declared 40 x 10, is 80 x 20 after doubling, and the quarter turn stands
    // it upright. It then reaches 40 up and down but 10 sideways, so 30 below the centre hits and
    // 30 to the right misses.
    CClipObject* bar = fixed.FindElementFromBack("lamp");
    const core::CVector2 centre = bar->GetPosition();
    EXPECT_TRUE(bar->ContainsPoint(centre + core::CVector2(0, 30)));
    EXPECT_FALSE(bar->ContainsPoint(centre + core::CVector2(30, 0)));
}

TEST_F(ClipTest, NestedClipsFollowTheirElementAndCyclesStop)
{
    // The view declares one quad, 200 x 100, and its keypoint another, 100 x 40, which shows which
    // of them sizes the nested clip. The loops cover a cycle through two clips and a clip that
    // holds itself.
    ASSERT_TRUE(DeclareClips(std::string(kRoom) +
                             "<Clip id='frame' w='10' h='10'><clip id='view' clip_id='room' vis='true' "
                             "py='-100 -50 100 -50 100 50 -100 50'><kp t='0' py='-50 -20 50 -20 50 20 -50 20' "
                             "p='5 5'/></clip></Clip>"
                             "<Clip id='loop_a'><clip id='b' clip_id='loop_b' vis='true'/></Clip>"
                             "<Clip id='loop_b'><clip id='a' clip_id='loop_a' vis='true'/></Clip>"
                             "<Clip id='self'><clip id='me' clip_id='self' vis='true'/></Clip>"));
    CClip frame;
    ASSERT_TRUE(frame.Load("frame", true));
    // A static_cast of null stays null, so the check on the next line still works. The cast itself
    // relies on the element being declared with a clip tag.
    auto* view = static_cast<CClipViewObject*>(frame.FindElement("view"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetClip().GetElementCount(), 2u);
    // The keypoint's quad sizes the nested clip from corners 0 and 2.
    EXPECT_FLOAT_EQ(view->GetClip().GetSize().X, 100.0f);
    // Corners (-50, -20) and (50, 20) span 100 by 40.
    EXPECT_FLOAT_EQ(view->GetClip().GetSize().Y, 40.0f);
    EXPECT_FLOAT_EQ(view->GetClip().GetPosition().X, 5.0f);
    view->AddFlags(2);
    EXPECT_EQ(view->GetClip().GetFlipFlags(), 2u);

    for (const char* name : {"loop_a", "self"}) {
        SCOPED_TRACE(name);
        CClip clip;
        // A cycle is cut and logged, yet the load itself still succeeds.
        EXPECT_TRUE(clip.Load(name, true));
        EXPECT_TRUE(m_Log.Contains("contains itself"));
        CClip copy(clip); // copying a cut nesting ends too
        copy.Update();
    }
}

// Clips fan_0 .. fan_<depth>, each holding `views` views of the next; the last holds an image.
std::string FanOutXml(int depth, int views)
{
    std::string xml;
    for (int level = 0; level < depth; ++level) {
        xml += "<Clip id='fan_" + std::to_string(level) + "'>";
        for (int v = 0; v < views; ++v)
            xml += "<clip id='v" + std::to_string(v) + "' clip_id='fan_" + std::to_string(level + 1) + "' vis='true'/>";
        xml += "</Clip>";
    }
    return xml + "<Clip id='fan_" + std::to_string(depth) + "'><image id='leaf' vis='true'/></Clip>";
}

// The elements built inside the clips nested under a clip (a refused nested copy is empty).
int NestedElements(const CClip& clip)
{
    // Counts depth first and leaves out the elements of the clip passed in, since those are not
    // nested. Images fail the cast and add nothing of their own.
    int count = 0;
    for (CClip::CChildIterator it = clip.ChildrenBegin(); !it.AtEnd(); it.Next()) {
        if (auto* view = dynamic_cast<const CClipViewObject*>(it.Current()))
            count += int(view->GetClip().GetElementCount()) + NestedElements(view->GetClip());
    }
    return count;
}

// `count` views of the clip `id`.
std::string Views(int count, const std::string& id)
{
    std::string xml;
    for (int v = 0; v < count; ++v)
        xml += "<clip id='v" + std::to_string(v) + "' clip_id='" + id + "' vis='true'/>";
    return xml;
}

// A clip holding `views`, then `images` images.
std::string FlatXml(const std::string& id, int images, const std::string& views = "")
{
    // The views are written ahead of the images, so they come first in the declaration.
    std::string xml = "<Clip id='" + id + "'>" + views;
    for (int i = 0; i < images; ++i)
        xml += "<image id='i" + std::to_string(i) + "' vis='true'/>";
    return xml + "</Clip>";
}

TEST_F(ClipTest, OneInstanceBuildsABoundedNumberOfNestedElements)
{
    constexpr int kBudget = CClip::kMaxNestedElementsPerInstance;
    struct SCase {
        const char* Name;
        std::string Xml;
        size_t OwnElements;
        int Nested;
        bool Refused;
    };
    // In the first row 4 views hold 4 each (16), those hold 4 each (64), and each of those 64
    // holds one leaf (64). Eight views of 600 images would need 4800 and stop at the budget. Six
    // need 3600 and fit, although the 606 elements of the outermost clip come on top.
    const SCase cases[] = {
        {"3 levels of 4 views", FanOutXml(3, 4), 4, 16 + 64 + 64, false},
        {"10 levels of 8 views, 8^10 copies if nothing stopped it", FanOutXml(10, 8), 8, kBudget, true},
        {"eight views of a clip of 600 images", FlatXml("fan_0", 0, Views(8, "big")) + FlatXml("big", 600), 8, kBudget,
         true},
        {"the outermost clip's own elements are not counted",
         FlatXml("fan_0", 600, Views(6, "big")) + FlatXml("big", 600), 606, 3600, false},
    };
    // Counts the matching lines in the whole log so far. Rows share that log, so each row compares
    // the count before and after.
    const auto refusals = [this] {
        const std::string text = m_Log.Text();
        size_t count = 0;
        for (size_t at = text.find("elements in nested clips"); at != std::string::npos;
             at = text.find("elements in nested clips", at + 1))
            ++count;
        return count;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t refusedBefore = refusals();
        ASSERT_TRUE(DeclareClips(c.Xml));
        for (int instance = 0; instance < 2; ++instance) { // the count starts again for each instance
            CClip clip;
            ASSERT_TRUE(clip.Load("fan_0", true));
            EXPECT_EQ(clip.GetElementCount(), c.OwnElements);
            EXPECT_EQ(NestedElements(clip), c.Nested);
        }
        EXPECT_EQ(refusals() - refusedBefore, c.Refused ? 2u : 0u) << "one line for each refused instance";
    }
}

TEST_F(ClipTest, ImageElementsIgnoreTinyMoves)
{
    CImageObject image;
    image.SetPosition(core::CVector2(10, 10));
    image.SetRotation(0.5f);
    image.SetFlags(1);
    // The rows sit on both sides of the thresholds: 0.05 on both axes is dropped and 0.2 on one
    // axis is taken, a turn of 0.0009 is dropped and one of 0.01 is taken.
    const struct {
        const char* Name;
        std::function<void(CImageObject&)> Change;
        bool Moved;
    } cases[] = {
        {"move below 0.1 on both axes", [](CImageObject& i) { i.SetPosition(core::CVector2(10.05f, 9.95f)); }, false},
        {"move by 0.1 on one axis", [](CImageObject& i) { i.SetPosition(core::CVector2(10.2f, 10)); }, true},
        {"turn of 0.001", [](CImageObject& i) { i.SetRotation(0.5009f); }, false},
        {"turn of 0.01", [](CImageObject& i) { i.SetRotation(0.51f); }, true},
        {"mirror flags added through the base", [](CImageObject& i) { i.AddFlags(2); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row changes its own copy, so the original stays the reference and no change carries
        // over to the next row.
        CImageObject copy(image);
        c.Change(copy);
        // Exact comparison is right here, because an ignored change must leave the old value
        // untouched. Only X is compared, so a new row that moves along Y alone would count as not
        // moved.
        const bool moved = copy.GetPosition().X != image.GetPosition().X ||
                           copy.GetRotation() != image.GetRotation() || copy.GetFlags() != image.GetFlags();
        EXPECT_EQ(moved, c.Moved);
    }
}

} // namespace
} // namespace kt::misc::anim
