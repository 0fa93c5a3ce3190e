/*
 * Searches for a screen pixel where a click would hit a given scene object. GetHitBounds gives a
 * rectangle in scene coordinates that is cheap to get and may be too large; FindClickPoint maps it
 * to the screen and tries its pixels one by one with the real hit test.
 */
#include "qe/world/ClickReach.h"

#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/SceneView.h"

#include <algorithm>
#include <cmath>

namespace qe {

using kt::core::CPoint;
using kt::core::CRectF;
using kt::core::CVector2;

namespace {

CRectF Join(const CRectF& a, const CRectF& b)
{
    // A rectangle with no width and no height counts as empty and is left out, or it would pull
    // the result towards its own corner. Otherwise (10, 10, 20, 20) and (50, 0, 10, 10) give (10,
    // 0, 50, 30).
    if (a.Width <= 0.0f && a.Height <= 0.0f)
        return b;
    if (b.Width <= 0.0f && b.Height <= 0.0f)
        return a;
    const float left = std::min(a.X, b.X);
    const float top = std::min(a.Y, b.Y);
    return CRectF(left, top, std::max(a.X + a.Width, b.X + b.Width) - left,
                  std::max(a.Y + a.Height, b.Y + b.Height) - top);
}

} // namespace

CRectF GetHitBounds(const CSceneObject& object)
{
    if (object.GetType() == CSceneObject::TypeArea) {
        const auto& area = static_cast<const CAreaObject&>(object);
        const int count = area.GetPointCount();
        // Fewer than three points enclose nothing, so the bounds are empty and FindClickPoint
        // gives up at once.
        if (count < 3)
            return {};
        const SQuestPoint* points = area.GetPoints();
        float left = points[0].X, right = points[0].X, top = points[0].Y, bottom = points[0].Y;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, points[i].X);
            right = std::max(right, points[i].X);
            top = std::min(top, points[i].Y);
            bottom = std::max(bottom, points[i].Y);
        }
        return CRectF(left, top, right - left, bottom - top);
    }
    if (object.GetType() == CSceneObject::TypeGroup) {
        CRectF bounds;
        for (const CSceneObject* child : static_cast<const CGroupObject&>(object).GetChildren())
            bounds = Join(bounds, GetHitBounds(*child));
        return bounds;
    }
    // Turned any way, the picture stays within the circle of its diagonal.
    const CVector2 centre = object.GetPosition();
    const CVector2 size = object.GetSize();
    // A picture of 30 by 40 has a diagonal of 50, so the radius is 25 and the bounds are 50 by 50
    // around the centre.
    const float radius = std::sqrt(size.X * size.X + size.Y * size.Y) / 2.0f;
    return CRectF(centre.X - radius, centre.Y - radius, 2.0f * radius, 2.0f * radius);
}

bool FindClickPoint(const CSceneView& view, const CPoint& screen, CSceneObject& object, CPoint& found,
                    const SceneHitTest& hits)
{
    const CRectF bounds = GetHitBounds(object);
    if (bounds.Width <= 0.0f && bounds.Height <= 0.0f)
        return false;
    // The screen points whose scene points may lie in the bounds, one pixel around them.
    const CVector2 a = view.SceneToView(CVector2(bounds.X, bounds.Y));
    const CVector2 b = view.SceneToView(CVector2(bounds.X + bounds.Width, bounds.Y + bounds.Height));
    // The view may put either corner first, hence min and max. Corners at 10.4 and 20.2 give
    // columns 9 to 22, then cut to the screen. Bounds wholly off the screen leave left > right or
    // top > bottom, and the loops do not run.
    const int left = std::max(0, static_cast<int>(std::floor(std::min(a.X, b.X))) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(std::min(a.Y, b.Y))) - 1);
    const int right = std::min(screen.X - 1, static_cast<int>(std::ceil(std::max(a.X, b.X))) + 1);
    const int bottom = std::min(screen.Y - 1, static_cast<int>(std::ceil(std::max(a.Y, b.Y))) + 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const CPoint point(x, y);
            // The rectangle may cover pixels where the view does not show the scene; those are
            // skipped before the hit test.
            if (!view.ShowsSceneAt(point, screen))
                continue;
            const CPoint at = view.ToScenePoint(point);
            // The test takes the scene point, but the caller gets the screen point. The first hit
            // from the top row down, left to right, wins; found is not touched when there is none.
            if (hits ? hits(object, at) : object.HitTest(at)) {
                found = point;
                return true;
            }
        }
    }
    return false;
}

} // namespace qe
