#pragma once
#include "anim/Clip.h"
#include "qe/objects/SceneObject.h"

namespace qe {

// An animated clip. The clip view is set up lazily, once: on the first update, drawing,
// pixel hit test or state load. A clip whose playing flag is set then stands at the end
// of its longest element that plays once (a clip the player saw play shows how it
// ended); Play starts it from the beginning.
class CClipObject : public CSceneObject {
public:
    enum : uint8_t { FlagPixelTest = 1, FlagPlaying = 2, FlagInitialised = 4 };

    using CSceneObject::CSceneObject;

    // Advances the clip while it plays.
    void Update() override;
    // Inside the clip's displayed rectangle; with the pixel test, on an opaque pixel of
    // one of its image elements (nested clips followed). Never at a size of 0.
    bool HitTest(const kt::core::CPoint& point) override;
    int GetType() const override { return TypeClip; }
    CSceneObject* Clone() const override;
    void SetPosition(float x, float y) override { m_Clip.SetPosition({x, y}); }
    kt::core::CVector2 GetPosition() const override { return m_Clip.GetPosition(); }
    kt::core::CVector2 GetSize() const override { return m_Clip.GetSize(); }
    void SetSize(float width, float height) override { m_Clip.SetSize({width, height}); }
    float GetAngle() const override { return m_Clip.GetRotation(); }
    void SetAngle(float radians) override { m_Clip.SetRotation(radians); }
    // Bit 30 of the state word: playing.
    void SaveState(CBinaryWriter& writer) const override;
    bool LoadState(CBinaryReader& reader) override;
    void Render(kt::graphics::CRenderer& renderer) override;
    void LoadRecord(const SQuestObjectHeader* record) override;

    kt::misc::anim::CClip& GetClipView() { return m_Clip; }
    const kt::misc::anim::CClip& GetClipView() const { return m_Clip; }
    kt::misc::anim::CClip::CChildIterator GetElements() const { return m_Clip.ChildrenBegin(); }
    // From the beginning.
    void Play();
    // Back to the beginning, held.
    void Stop();
    bool IsPlaying() const { return (m_Flags & FlagPlaying) != 0; }
    // Whether the quest's data starts the clip playing; false without a record.
    bool StartsPlaying() const;
    bool IsInitialised() const { return (m_Flags & FlagInitialised) != 0; }
    bool UsesPixelTest() const { return (m_Flags & FlagPixelTest) != 0; }
    void SetColor(const kt::core::CColor& color) { m_Clip.SetColor(color); }
    const kt::core::CColor& GetColor() const { return m_Clip.GetColor(); }
    void SetActive(bool active) { m_Active = active ? 1 : 0; }
    bool IsActive() const { return m_Active != 0; }
    void SetTime(int ms) { m_Clip.SetTime(ms); }
    // The longest duration among the elements that play once; -1 when none does.
    int GetMaxElementDuration() const;

private:
    CClipObject(const CClipObject& other);
    void InitialiseOnce();

    kt::misc::anim::CClip m_Clip;
    uint8_t m_Active = 0;
    uint8_t m_Flags = 0;
};

} // namespace qe
