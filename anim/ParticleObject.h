#pragma once
#include "anim/ClipObject.h"
#include "anim/ParticleEmitter.h"

namespace kt::misc::anim {

// A particle effect inside a clip, placed by its element's keypoints. With fixed
// emission the emitter moves in clip coordinates and its particles stay where they were
// emitted; without it the whole effect is carried, turned and scaled by the element.
class CParticleObject : public CClipObject {
public:
    CParticleObject() = default;
    CParticleObject(const CParticleObject& other) = default;

    void Draw(graphics::CRenderer& renderer) override;
    void Update() override { m_Emitter.UpdateFromTimer(); }
    const core::CNameString88& GetResourceName() const override { return m_Emitter.GetDefinition().Id; }
    core::CVector2 GetPosition() const override { return m_Position; }
    void SetPosition(const core::CVector2& position) override;
    void SetQuad(const core::CQuad& quad) override;
    core::CQuad GetQuad() const override;
    void ResetQuad() override;
    void SetRotation(float angle) override;
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const core::CColor& colour) override { m_Color = colour; }
    core::CColor GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override;
    bool GetAdditive() const override { return (m_Emitter.GetFlags() & ParticleAdditive) != 0; }
    uint32_t GetFlags() const override { return m_Mirror; }
    void SetFlags(uint32_t flags) override { m_Mirror = flags; }
    uint32_t GetControlFlags() const override { return m_Control; }
    void SetControlFlags(uint32_t flags) override;
    void RebindResources() override;
    void Load(const ClipObjectDefinition* record, LoadPathHelper& paths) override;
    const char* TypeName() const override { return "particle"; }
    CClipObject* Clone() const override { return new CParticleObject(*this); }
    void Play() override;

    // Copies the emitter and sets its clock to the element's local time.
    void AssignEmitter(const CParticleEmitter& emitter);
    void SetPrewarmTime(int ms) { m_Prewarm = ms; }
    int GetPrewarmTime() const { return m_Prewarm; }
    bool IsFixedEmission() const { return m_FixedEmission; }
    bool IsScaleMode() const { return m_ScaleMode; }
    CParticleEmitter& GetEmitter() { return m_Emitter; }
    const core::CVector2& GetScale() const { return m_Scale; }

private:
    // The base size with each side at least 50.
    core::CVector2 BaseExtent() const;

    CParticleEmitter m_Emitter;
    float m_Rotation = 0.0f;
    core::CColor m_Color;
    int m_Prewarm = 0;
    core::CVector2 m_Scale{1.0f, 1.0f};
    core::CVector2 m_BaseSize;
    float m_BaseEmission = 0.0f;
    uint32_t m_Mirror = 0;
    uint32_t m_Control = 0;
    core::CVector2 m_Position;
    bool m_ScaleMode = false;
    bool m_FixedEmission = true;
};

} // namespace kt::misc::anim
