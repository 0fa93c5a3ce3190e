#pragma once
#include "graphics/video/Video.h"
#include "qe/objects/SceneObject.h"

#include <memory>

namespace qe {

// A video: a player exists only while it plays (from Play or the activation of its
// scene with the playing flag, until Stop, the scene's deactivation or the end of a
// playback that does not loop).
class CVideoObject : public CSceneObject {
public:
    enum : uint16_t { FlagTranslucent = 1, FlagPlaying = 2, FlagFlipHorizontal = 4, FlagFlipVertical = 8 };

    using CSceneObject::CSceneObject;
    ~CVideoObject() override;

    // Releases the player at the end of a playback that does not loop.
    void Update() override;
    // Inside the player's frame, scaled to the displayed size; never without a player or
    // at size 0.
    bool HitTest(const kt::core::CPoint& point) override;
    int GetType() const override { return TypeVideo; }
    CSceneObject* Clone() const override;
    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    kt::core::CVector2 GetPosition() const override { return m_Position; }
    kt::core::CVector2 GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    // Bit 30 of the state word: playing.
    void SaveState(CBinaryWriter& writer) const override;
    bool LoadState(CBinaryReader& reader) override;
    void Render(kt::graphics::CRenderer& renderer) override;
    void LoadRecord(const SQuestObjectHeader* record) override;

    void Play();
    void Stop();
    // The record's second animation flag.
    bool IsLooped() const { return m_Payload && m_Payload->Loop; }
    bool HasPlayer() const { return m_Player != nullptr; }
    bool IsPlaying() const { return (m_Flags & FlagPlaying) != 0; }
    uint32_t GetLength() const;
    uint32_t GetCurrentFrame() const;
    const kt::core::CColor& GetColor() const { return m_Color; }
    void SetColor(const kt::core::CColor& color) { m_Color = color; }
    void OnSceneActivated();
    void OnSceneDeactivated();
    kt::graphics::CVideo* GetPlayer() const { return m_Player.get(); }

private:
    std::unique_ptr<kt::graphics::CVideo> m_Player;
    uint16_t m_Flags = 0;
    const SQuestVideoPayload* m_Payload = nullptr;
    kt::core::CVector2 m_Position;
    kt::core::CVector2 m_Size;
    float m_Angle = 0.0f;
    kt::core::CColor m_Color;
    uint8_t m_Spare = 0;
};

} // namespace qe
