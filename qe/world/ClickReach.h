#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

#include <functional>

namespace qe {

class CSceneObject;
class CSceneView;

// The rectangle of the scene an object can be hit in: an area's outline, a picture's
// placed rectangle turned any way, a group's children together. Empty for an area of
// fewer than three points or a group without children.
kt::core::CRectF GetHitBounds(const CSceneObject& object);

// Whether the object is hit at the scene point: by default its own hit test.
using SceneHitTest = std::function<bool(CSceneObject& object, const kt::core::CPoint& scenePoint)>;

// A point of a screen of that size where a player's click reaches the object through
// the view, as the scene stack hands clicks to the scene: the view shows its scene there
// (CSceneView::ShowsSceneAt) and the object is hit (CSceneObject::HitTest, or hits when
// given; a hidden object is hit too, and its scripts decide). False when there is none:
// the object lies off the scene's picture, off the screen or outside its close-up.
bool FindClickPoint(const CSceneView& view, const kt::core::CPoint& screen, CSceneObject& object,
                    kt::core::CPoint& found, const SceneHitTest& hits = {});

} // namespace qe
