#pragma once
#include "core/math/Rect.h"
#include "qe/objects/SceneObject.h"

#include <vector>

namespace qe {

// A polygon hit area in scene coordinates; draws nothing.
class CAreaObject : public CSceneObject {
public:
    using CSceneObject::CSceneObject;

    void Update() override {}
    // Inside the polygon of at least 3 points (on an edge counts), by crossings of the
    // horizontal line through the point on either side.
    bool HitTest(const kt::core::CPoint& point) override;
    int GetType() const override { return TypeArea; }
    CSceneObject* Clone() const override;
    void SetPosition(float, float) override {}
    // The mean of the points.
    kt::core::CVector2 GetPosition() const override;
    // The points' bounding box.
    kt::core::CVector2 GetSize() const override;
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0.0f; }
    void SetAngle(float) override {}
    void Render(kt::graphics::CRenderer&) override {}
    void LoadRecord(const SQuestObjectHeader* record) override;

    // The area's own points once set, else its record's.
    const SQuestPoint* GetPoints() const;
    int GetPointCount() const;
    // Points of the area's own in place of its record's, for a puzzle that turns or
    // carries an area; an empty list goes back to the record's.
    void SetPoints(std::vector<SQuestPoint> points) { m_OwnPoints = std::move(points); }
    // The record's points, whatever was set.
    const SQuestPoint* GetRecordPoints() const { return m_Payload ? m_Payload->GetPoints() : nullptr; }
    int GetRecordPointCount() const { return m_Payload ? m_Payload->PointCount : 0; }
    // Minimum and maximum corner over the points ((0, 0) twice without points).
    void GetBounds(kt::core::CVector2& minimum, kt::core::CVector2& maximum) const;
    // x, y, width, height of those bounds.
    kt::core::CRectF GetBoundsRect() const;

private:
    const SQuestAreaPayload* m_Payload = nullptr;
    std::vector<SQuestPoint> m_OwnPoints;
};

} // namespace qe
