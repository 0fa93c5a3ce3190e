#pragma once
#include "anim/ClipObject.h"
#include "anim/PathGeometry.h"

namespace kt::misc::anim {

// A motion path of a clip: loaded with the clip, followed by its elements by name,
// never drawn or animated by the clip itself.
class CPathObject : public CClipObject {
public:
    CPathObject() = default;
    explicit CPathObject(const CPathGeometry& geometry) : m_Geometry(geometry) {}
    CPathObject(const CPathObject& other);

    CPathGeometry& GetGeometry() { return m_Geometry; }
    const CPathGeometry& GetGeometry() const { return m_Geometry; }
    void SetClosed(bool closed) { m_Geometry.SetClosed(closed); }

    void Draw(graphics::CRenderer& renderer) override;
    core::CVector2 GetPosition() const override { return m_Geometry.GetPlacement().Position; }
    void SetPosition(const core::CVector2& position) override;
    void SetQuad(const core::CQuad& quad) override;
    core::CQuad GetQuad() const override { return m_Geometry.GetPlacement().Quad; }
    void ResetQuad() override {}
    void SetRotation(float angle) override;
    float GetRotation() const override { return m_Geometry.GetPlacement().Rotation; }
    void SetColor(const core::CColor&) override {}
    core::CColor GetColor() const override { return core::CColor(); }
    void SetAdditive(bool) override {}
    bool GetAdditive() const override { return false; }
    uint32_t GetFlags() const override { return 0; }
    void SetFlags(uint32_t) override {}
    CElementPlacement GetPlacement() const override { return m_Geometry.GetPlacement(); }
    // Within 3 units of the curve; never for a path without segments.
    bool ContainsPoint(const core::CVector2& point) const override;
    void Load(const ClipObjectDefinition* record, LoadPathHelper& paths) override;
    const char* TypeName() const override { return "path"; }
    CClipObject* Clone() const override { return new CPathObject(*this); }

private:
    CPathGeometry m_Geometry;
};

} // namespace kt::misc::anim
