#include "ElementProbe.h"

#include "anim/Clip.h"
#include "anim/PathGeometry.h"
#include "anim/PathObject.h"

#include <cmath>

namespace kt::misc::anim {
namespace {

using namespace test;

void ExpectNear(const core::CVector2& actual, float x, float y, float tolerance = 0.05f)
{
    EXPECT_NEAR(actual.X, x, tolerance);
    EXPECT_NEAR(actual.Y, y, tolerance);
}

// A path over the square (0, 0) to (100, 100); quads of clip data are centred on their anchor.
CPathGeometry MakePath(const std::vector<CPathPoint>& points, bool closed)
{
    CPathGeometry path;
    CElementPlacement placement;
    placement.Position = core::CVector2(50, 50);
    placement.Quad = core::CQuad(-50, -50, 100, 100);
    path.SetPlacement(placement);
    path.SetClosed(closed);
    for (const CPathPoint& point : points)
        path.AddPoint(point);
    return path;
}

// A straight point: both controls on the anchor's line at a third of the way.
CPathPoint Point(float x, float y, float outX, float outY, float inX, float inY)
{
    return CPathPoint{{outX, outY}, {inX, inY}, {x, y}};
}

const std::vector<CPathPoint> kLine = {Point(0, 0, 1.0f / 3, 0, 0, 0), Point(1, 0, 1, 0, 2.0f / 3, 0)};

TEST(PathGeometry, ParametersRunEvenlyAlongTheCurve)
{
    const CPathGeometry path = MakePath(kLine, false);
    ASSERT_EQ(path.GetSegmentCount(), 1u);
    EXPECT_NEAR(path.GetLength(), 100.0f, 0.01f);
    const struct {
        float Parameter;
        float X;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 25.0f}, {0.5f, 50.0f}, {1.0f, 100.0f}, {-1.0f, 0.0f}, {2.0f, 100.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Parameter);
        ExpectNear(path.PointAt(c.Parameter), c.X, 0.0f);
    }
    core::CVector2 offset;
    EXPECT_NEAR(path.NearestParameter(core::CVector2(30, 10), offset), 0.3f, 0.001f);
    ExpectNear(offset, 0.0f, -10.0f);

    // The samples follow the placement; the lengths stay as measured.
    CElementPlacement moved = path.GetPlacement();
    moved.Position = core::CVector2(60, 70);
    CPathGeometry shifted = path;
    shifted.SetPlacement(moved);
    ExpectNear(shifted.PointAt(0.5f), 60.0f, 20.0f);
}

TEST(PathGeometry, ClosingJoinsTheLastPointToTheFirst)
{
    CPathGeometry path = MakePath(kLine, false);
    path.SetClosed(true);
    ASSERT_EQ(path.GetSegmentCount(), 2u);
    EXPECT_NEAR(path.GetLength(), 200.0f, 0.01f);
    ExpectNear(path.PointAt(1.0f), 0.0f, 0.0f);
    ExpectNear(path.PointAt(0.5f), 100.0f, 0.0f);
    path.SetClosed(false);
    EXPECT_EQ(path.GetSegmentCount(), 1u);
}

TEST(PathGeometry, DegeneratePathsGiveDefinedAnswers)
{
    // One point: no segments.
    const CPathGeometry single = MakePath({Point(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f)}, false);
    ExpectNear(single.PointAt(0.5f), -1.0f, -1.0f);
    core::CVector2 offset(7, 7);
    EXPECT_EQ(single.NearestParameter(core::CVector2(3, 3), offset), 0.0f);
    ExpectNear(offset, 7.0f, 7.0f);
    EXPECT_FALSE(CPathObject(single).ContainsPoint(core::CVector2(50, 50)));

    // Points on top of each other: a path of no length sits on its anchor.
    const CPathPoint same = Point(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    const CPathGeometry still = MakePath({same, same}, false);
    EXPECT_EQ(still.GetLength(), 0.0f);
    ExpectNear(still.PointAt(0.3f), 50.0f, 50.0f);
    EXPECT_EQ(still.NearestParameter(core::CVector2(80, 80), offset), 0.0f);
    EXPECT_FALSE(std::isnan(offset.X));

    // Anchors outside the unit square are dropped.
    CPathGeometry path = MakePath(kLine, false);
    path.AddPoint(Point(1.2f, 0.5f, 0, 0, 0, 0));
    EXPECT_EQ(path.GetPointCount(), 2u);
}

TEST(PathObject, ContainsPointsWithinThreeUnitsOfTheCurve)
{
    const CPathObject path(MakePath(kLine, false));
    EXPECT_TRUE(path.ContainsPoint(core::CVector2(50, 2.9f)));
    EXPECT_FALSE(path.ContainsPoint(core::CVector2(50, 3.1f)));
    EXPECT_TRUE(path.ContainsPoint(core::CVector2(-2, 0)));
    EXPECT_FALSE(path.ContainsPoint(core::CVector2(50, -10)));
}

class SnappedElementTest : public ::testing::Test {
protected:
    CDrivenClipTime m_Time;
};

// A path across the top of a 100 x 100 clip, an element that snaps to it and one that
// follows it without snapping.
const char* const kTrackClip = "<Clip id='track' w='100' h='100'>"
                               "<image id='rider' vis='true' path='line' snap='true'>"
                               "<kp t='0' k='0' itpl='true'/><kp t='1000' k='1'/></image>"
                               "<image id='free' vis='true' path='line' p='5 5'><kp t='0' p='5 5'/></image>"
                               "<path id='line' p='50 50' py='-50 -50 50 -50 50 50 -50 50'>"
                               "<p a='0 0' p1='0.3333 0'/><p a='1 0' p2='0.6667 0'/></path>"
                               "</Clip>";

TEST_F(SnappedElementTest, SnappedElementsRideThePath)
{
    ASSERT_TRUE(DeclareClips(kTrackClip));
    CClip clip;
    ASSERT_TRUE(clip.Load("track", true));
    ASSERT_EQ(clip.GetPathCount(), 1u);
    CClipObject* rider = clip.FindElement("rider");
    CClipObject* free = clip.FindElement("free");
    ASSERT_TRUE(rider && free);
    EXPECT_EQ(rider->GetPath(), clip.FindPath("line")); // declared after the element
    m_Time.Advance(250);
    clip.Update();
    ExpectNear(rider->GetPosition(), 25.0f, 0.0f, 0.1f);
    // Setting the position pulls it onto the path; the element that does not snap stays.
    rider->SetPositionSnapped(core::CVector2(70, 40));
    ExpectNear(rider->GetPosition(), 70.0f, 0.0f, 0.1f);
    free->SetPositionSnapped(core::CVector2(70, 40));
    ExpectNear(free->GetPosition(), 70.0f, 40.0f);

    // A copy's elements follow the copy's own paths.
    CClip copy(clip);
    EXPECT_EQ(copy.FindElement("rider")->GetPath(), copy.FindPath("line"));
    EXPECT_NE(copy.FindPath("line"), clip.FindPath("line"));
}

} // namespace
} // namespace kt::misc::anim
