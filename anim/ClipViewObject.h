/*
 * Lets a clip be an element of another clip. Position, size, rotation, colour, blending and flip
 * flags are stored in the nested clip alone, so the getters here read them back from it and there
 * is no second copy to keep in step. Calls that also concern the element's own timeline or sounds
 * are defined outside the class, because they must reach the base as well.
 */
#pragma once
#include "anim/Clip.h"
#include "anim/ClipObject.h"

namespace kt::misc::anim {

// Shows a whole nested clip placed by the element's keypoints; every operation is passed
// on to the nested clip, whose timeline runs together with the element's.
class CClipViewObject : public CClipObject {
public:
    CClipViewObject() = default;
    CClipViewObject(const CClipViewObject& other) = default;

    CClip& GetClip() { return m_Clip; }
    const CClip& GetClip() const { return m_Clip; }

    void Draw(graphics::CRenderer& renderer) override;
    void Update() override { m_Clip.Update(); }
    const core::CNameString88& GetResourceName() const override { return m_ClipName; }
    core::CVector2 GetPosition() const override { return m_Clip.GetPosition(); }
    void SetPosition(const core::CVector2& position) override { m_Clip.SetPosition(position); }
    // Only corners 0 and 2 count: the nested clip takes the extent of that diagonal.
    void SetQuad(const core::CQuad& quad) override;
    core::CQuad GetQuad() const override;
    void ResetQuad() override;
    void SetRotation(float angle) override { m_Clip.SetRotation(angle); }
    float GetRotation() const override { return m_Clip.GetRotation(); }
    void SetColor(const core::CColor& colour) override { m_Clip.SetColor(colour); }
    core::CColor GetColor() const override { return m_Clip.GetColor(); }
    void SetAdditive(bool additive) override { m_Clip.SetAdditive(additive); }
    bool GetAdditive() const override { return m_Clip.GetAdditive(); }
    uint32_t GetFlags() const override { return m_Clip.GetFlipFlags(); }
    void SetFlags(uint32_t flags) override { m_Clip.SetFlipFlags(flags); }
    void AddFlags(uint32_t mask) override { m_Clip.AddFlipFlags(mask); }
    // The current flags are read, masked and written back: flags 3 with mask 1 leave 2.
    void RemoveFlags(uint32_t mask) override { m_Clip.SetFlipFlags(m_Clip.GetFlipFlags() & ~mask); }
    void RebindResources() override { m_Clip.RebindResources(); }
    void Load(const ClipObjectDefinition* record, LoadPathHelper& paths) override;
    const char* TypeName() const override { return "clip"; }
    // The copy constructor copies the nested clip along with the element; the caller owns the new
    // object.
    CClipObject* Clone() const override { return new CClipViewObject(*this); }
    void Seek(int time, bool evaluateNow, const CPlacementTransform& transform) override;
    void SetTime(int time, bool evaluateNow, const CPlacementTransform& transform) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetMuted(bool muted) override;
    void StopSounds() override;

private:
    // Set by Load from the record, so GetResourceName does not depend on the nested clip.
    core::CNameString88 m_ClipName;
    CClip m_Clip;
};

} // namespace kt::misc::anim
