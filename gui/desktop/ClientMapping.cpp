/*
 * Converts points between client pixels and logical coordinates, truncating as it goes, so a round
 * trip may lose pixels. ToLogical does not limit its result; callers that need a point inside the
 * game area call Clamp first.
 */
#include "gui/desktop/ClientMapping.h"

#include <algorithm>

namespace kt::gui {
namespace {

int Divide(int value, float scale)
{
    // The second test fails only for NaN, which is unequal to itself.
    if (scale == 0.0f || !(scale == scale))
        return value;
    return WholeTowardZero(static_cast<float>(value) / scale);
}

} // namespace

int WholeTowardZero(float value)
{
    if (!(value == value))
        return 0;
    // The upper limit is the largest float below 2^31. The int maximum itself would round up to
    // 2147483648.0f, which does not fit an int.
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

bool SClientMapping::Contains(const core::CPoint& client) const
{
    const auto x = static_cast<float>(client.X);
    const auto y = static_cast<float>(client.Y);
    return x >= GameArea.X && x <= GameArea.X + GameArea.Width && y >= GameArea.Y &&
           y <= GameArea.Y + GameArea.Height;
}

core::CPoint SClientMapping::Clamp(const core::CPoint& client) const
{
    const float left = GameArea.X;
    const float top = GameArea.Y;
    // A negative width would put right before left, and std::clamp requires ordered bounds.
    const float right = std::max(left, left + GameArea.Width);
    const float bottom = std::max(top, top + GameArea.Height);
    return core::CPoint(WholeTowardZero(std::clamp(static_cast<float>(client.X), left, right)),
                        WholeTowardZero(std::clamp(static_cast<float>(client.Y), top, bottom)));
}

core::CPoint SClientMapping::ToLogical(const core::CPoint& client) const
{
    // With the area at X 100.5 and scale 1.5, client 251 gives 151 / 1.5, so 100; ToClient turns
    // that into 250.
    const core::CPoint r = client - core::CPoint(WholeTowardZero(GameArea.X), WholeTowardZero(GameArea.Y));
    return core::CPoint(Divide(r.X, Scale.X), Divide(r.Y, Scale.Y));
}

core::CPoint SClientMapping::ToClient(const core::CPoint& logical) const
{
    return core::CPoint(WholeTowardZero(static_cast<float>(logical.X) * Scale.X) + WholeTowardZero(GameArea.X),
                        WholeTowardZero(static_cast<float>(logical.Y) * Scale.Y) + WholeTowardZero(GameArea.Y));
}

} // namespace kt::gui
