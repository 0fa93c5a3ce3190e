#pragma once
#include "graphics/video/Video.h"
#include "qe/objects/SceneObject.h"

#include <memory>

namespace qe {

// A video: a player exists only while it plays (from Play or the activation of its
// scene with the playing flag, until Stop, the scene's deactivation or the end of a
// playback that does not loop).
class CVideoObject : public CPlacedObject {
public:
    enum : uint16_t { FlagTranslucent = 1, FlagPlaying = 2, FlagFlipHorizontal = 4, FlagFlipVertical = 8 };

    using CPlacedObject::CPlacedObject;
    ~CVideoObject() override;

    // Releases the player at the end of a playback that does not loop.
    void Update() override;
    // Inside the player's frame, scaled to the displayed size; never without a player or
    // at size 0.
    bool HitTest(const kt::core::CPoint& point) override;
    int GetType() const override { return TypeVideo; }
    CSceneObject* Clone() const override;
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
    void OnSceneActivated();
    void OnSceneDeactivated();
    kt::graphics::CVideo* GetPlayer() const { return m_Player.get(); }

private:
    // Where the video is drawn and hit (see PicturePlacement).
    kt::core::CMatrix3 GetPlacement() const;

    std::unique_ptr<kt::graphics::CVideo> m_Player;
    uint16_t m_Flags = 0;
    const SQuestVideoPayload* m_Payload = nullptr;
    uint8_t m_Spare = 0;
};

} // namespace qe
