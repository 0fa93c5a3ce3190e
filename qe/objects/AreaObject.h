#pragma once
#include "core/math/Rect.h"
#include "qe/objects/SceneObject.h"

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

    const SQuestPoint* GetPoints() const { return m_Payload ? m_Payload->GetPoints() : nullptr; }
    int GetPointCount() const { return m_Payload ? m_Payload->PointCount : 0; }
    // Minimum and maximum corner over the points ((0, 0) twice without points).
    void GetBounds(kt::core::CVector2& minimum, kt::core::CVector2& maximum) const;
    // x, y, width, height of those bounds.
    kt::core::CRectF GetBoundsRect() const;

private:
    const SQuestAreaPayload* m_Payload = nullptr;
};

} // namespace qe
