#pragma once
#include "anim/ClipRecord.h"
#include "anim/Placement.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"
#include "core/time/TimerHandle.h"
#include "sound/SoundPort.h"

#include <cstdint>
#include <memory>

namespace kt::graphics {
class CRenderer;
}

namespace kt::misc::anim {

class CPathObject;

// Receives the names of the keypoint ids an element reaches.
class IClipEventListener {
public:
    virtual ~IClipEventListener() = default;
    virtual void OnClipEvent(const char* name) = 0;
};

// An element's state as one keypoint, with the sound point at its current time.
struct SElementSnapshot {
    ClipKeypoint State;
    const char* SoundName = nullptr;
};

// The base of everything a clip shows. It holds the element's record, its keypoint
// timeline and play state, its visibility, the path it follows and the sounds its
// keypoints started; each kind supplies the placement, drawing and copying.
class CClipObject {
public:
    enum EPlayState : uint8_t { Playing = 0, Paused = 1, Stopped = 2 };
    // How a timeline goes on after its last keypoint (the declaration's "at").
    enum class ELoopMode : uint8_t { Once = 0, Loop = 1, PingPong = 2 };

    // Finds a path of the clip being loaded by its name.
    class LoadPathHelper {
    public:
        virtual ~LoadPathHelper() = default;
        virtual CPathObject* FindPath(const char* name) = 0;
    };

    CClipObject();
    CClipObject(const CClipObject& other);
    CClipObject& operator=(const CClipObject&) = delete;
    virtual ~CClipObject();

    virtual void Draw(graphics::CRenderer& renderer) = 0;
    virtual void Update() {}
    virtual const core::CNameString88& GetResourceName() const;
    virtual core::CVector2 GetPosition() const = 0;
    virtual void SetQuad(const core::CQuad& quad) = 0;
    virtual core::CQuad GetQuad() const = 0;
    virtual void ResetQuad() = 0;
    virtual void SetRotation(float angle) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetColor(const core::CColor& colour) = 0;
    virtual core::CColor GetColor() const = 0;
    virtual void SetAdditive(bool additive) = 0;
    virtual bool GetAdditive() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlags(uint32_t flags) = 0;
    virtual void AddFlags(uint32_t mask) { SetFlags(GetFlags() | mask); }
    virtual void RemoveFlags(uint32_t mask) { SetFlags(GetFlags() & ~mask); }
    virtual uint32_t GetControlFlags() const { return 0; }
    virtual void SetControlFlags(uint32_t flags) {}
    virtual void AddControlFlags(uint32_t mask) { SetControlFlags(GetControlFlags() | mask); }
    virtual void RemoveControlFlags(uint32_t mask) { SetControlFlags(GetControlFlags() & ~mask); }
    virtual void Hook(uint32_t argument) {}
    virtual void SetPath(CPathObject* path) { m_Path = path; }
    virtual CElementPlacement GetPlacement() const;
    virtual bool ContainsPoint(const core::CVector2& point) const;
    virtual void RebindResources() {}
    virtual void Load(const ClipObjectDefinition* record, LoadPathHelper& paths);
    virtual const char* TypeName() const = 0;
    virtual CClipObject* Clone() const = 0;
    virtual void SetMuted(bool muted);
    virtual void StopSounds();
    virtual void Seek(int time, bool evaluateNow, const CPlacementTransform& transform);
    virtual void SetTime(int time, bool evaluateNow, const CPlacementTransform& transform);
    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    virtual void SetPosition(const core::CVector2& position) = 0;

    // The record's name; an empty name before loading.
    const core::CNameString88& GetName() const;
    CPathObject* GetPath() const { return m_Path; }
    const ClipObjectDefinition* GetRecord() const { return m_Record; }
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    bool IsMuted() const { return m_Muted; }
    // Pulled onto the path when the record snaps and a path is attached.
    void SetPositionSnapped(const core::CVector2& point);
    void SetUserFlags(uint32_t flags) { m_UserFlags = flags; }
    uint32_t GetUserFlags() const { return m_UserFlags; }
    SElementSnapshot GetStateSnapshot() const;

    // Timeline.
    EPlayState GetPlayState() const { return static_cast<EPlayState>(m_PlayState); }
    ELoopMode GetLoopMode() const { return m_LoopMode; }
    int GetDirection() const { return m_Direction; }
    int GetKeypointCount() const { return m_Record ? m_Record->KeypointCount : 0; }
    const ClipKeypoint* GetKeypoints() const { return m_Keypoints; }
    int GetTime() const;
    int GetLastEvaluatedTime() const { return m_LastTime; }
    int GetDuration() const;
    int GetLocalTime() const;
    const ClipKeypoint* FindKeypointAt(int time) const;
    // The element's own copy of the keypoint, which may be changed.
    ClipKeypoint* FindKeypointAtForChange(int time);
    // Evaluates the timeline when the clock moved since the last evaluation.
    void DispatchEvents(const CPlacementTransform& transform);
    void SetEventListener(IClipEventListener* listener) { m_Listener = listener; }

    // The sounds keypoints started, shared by every element of every clip.
    static void RegisterSound(CClipObject* element, sound::SoundHandle handle);
    static size_t GetRegisteredSoundCount();

protected:
    // Makes the keypoints the element's own (once) and returns them.
    ClipKeypoint* OwnKeypoints();
    void Evaluate(const CPlacementTransform& transform);
    void Interpolate(int from, int to, float x);
    void ApplyKeypoint(const ClipKeypoint& keypoint, int key, int64_t baseTime, const CPlacementTransform& transform);

private:
    void SetClock(int time);
    void DropFinishedSounds();
    void PauseSounds(bool pause);
    void StartSound(const char* name, int64_t baseTime);
    float InterpolatePathParameter(float from, float to, float x) const;

    CPathObject* m_Path = nullptr;
    const ClipObjectDefinition* m_Record = nullptr;
    bool m_Muted = false;
    bool m_Visible = true;
    uint8_t m_PlayState = Stopped;
    ELoopMode m_LoopMode = ELoopMode::Once;
    uint8_t m_Direction = 0;
    int m_LastTime = -1;
    const ClipKeypoint* m_Keypoints = nullptr;
    std::unique_ptr<ClipKeypoint[]> m_OwnedKeypoints;
    // Indices of the last interpolated pair, so copies never point into another array.
    int m_From = -1;
    int m_To = -1;
    ClipKeypoint m_Current{};
    core::CTimerHandle m_Timer;
    int m_StartTime = 0;
    IClipEventListener* m_Listener = nullptr;
    uint32_t m_UserFlags = 0;
};

} // namespace kt::misc::anim
