#pragma once
#include "core/math/Color.h"
#include "core/math/Matrix3.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"
#include "qe/dump/QuestDumpFormat.h"

#include <cstdint>

namespace kt::graphics {
class CRenderer;
}

namespace qe {

class CBinaryReader;
class CBinaryWriter;
class CScene;

// Angles up to this (about half a degree) are drawn and hit-tested as unrotated.
constexpr double kUnrotatedAngle = 0.008726389147341251;
inline bool IsUnrotated(float angle)
{
    return angle <= kUnrotatedAngle && angle >= -kUnrotatedAngle;
}

// Where a picture centred on centre, turned by angle and mirrored (flipH across, flipV
// upside down) is drawn: the transform that places its rectangle, centred on 0,0. Drawing
// and hit tests both go through it, so a click lands on the pixel the player sees.
kt::core::CMatrix3 PicturePlacement(kt::core::CVector2 centre, float angle, bool flipH, bool flipV);

// The middle of the scene pixel a point names: what drawing shows there is sampled from
// the picture at that point, so a click is read there too (at a mirrored picture's edge
// the pixel's corner would fall on the wrong side).
inline kt::core::CVector2 PixelCentre(const kt::core::CPoint& point)
{
    return {static_cast<float>(point.X) + 0.5f, static_cast<float>(point.Y) + 0.5f};
}

// A scene point in the pixels of a picture whose native size is shown at displayed size
// by placement (see PicturePlacement). False when it falls outside the picture (NaN
// included) or either size is empty.
bool ScenePointToPicture(kt::core::CVector2 point, const kt::core::CMatrix3& placement, kt::core::CVector2 displayed,
                         kt::core::CVector2 native, kt::core::CVector2& pixel);

// What a scene shows or lets the player click: built from its record in the quest image
// (which it keeps pointing at for its name, guid, label and payload), or empty without a
// record (the level's fallback objects). Positions are the object's centre in scene
// coordinates, angles in radians.
class CSceneObject {
public:
    // State word bits.
    enum : uint16_t {
        StateNotClickable = 1, // still drawn
        StateHidden = 2,       // neither drawn nor clickable
        StateDisabled = 4,     // neither drawn nor clickable, and passed over by the hints
    };
    // Type codes of GetType.
    enum EType : int { TypeArea = 0, TypeGroup = 1, TypeImage = 2, TypeClip = 3, TypeVideo = 4 };

    explicit CSceneObject(CScene* scene) : m_Scene(scene) {}
    virtual ~CSceneObject() = default;
    CSceneObject(const CSceneObject&) = delete;
    CSceneObject& operator=(const CSceneObject&) = delete;

    virtual void Update() = 0;
    // point in scene coordinates.
    virtual bool HitTest(const kt::core::CPoint& point) = 0;
    virtual int GetType() const = 0;
    // A new object of the same kind with the same state.
    virtual CSceneObject* Clone() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual kt::core::CVector2 GetPosition() const = 0;
    virtual kt::core::CVector2 GetSize() const = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float radians) = 0;
    // The guid and the state word.
    virtual void SaveState(CBinaryWriter& writer) const;
    // False when the guid is not this object's.
    virtual bool LoadState(CBinaryReader& reader);
    // The bytes SaveState writes.
    virtual uint32_t GetStateSize() const { return 12; }
    virtual bool OnClick(const kt::core::CPoint& point) { return false; }
    virtual void Render(kt::graphics::CRenderer& renderer) = 0;
    // Takes the record (the kind's loader reads its payload) and its initial state word.
    virtual void LoadRecord(const SQuestObjectHeader* record);

    // The record's "id"; an empty name without a record.
    const kt::core::CNameString88& GetName() const;
    // "<scene>/<object>".
    kt::core::CNameString88 GetPath() const;
    // The record's hint text; null when the record has none, "" without a record.
    const char* GetLabelId() const;
    uint64_t GetGuid() const { return m_Record ? m_Record->Guid.Get() : 0; }
    const SQuestObjectHeader* GetRecord() const { return m_Record; }

    CScene* GetScene() const { return m_Scene; }
    float GetZ() const { return m_Z; }
    void SetZ(float z) { m_Z = z; }

    uint16_t GetStateFlags() const { return m_State; }
    void SetStateFlags(uint16_t flags) { m_State = flags; }
    void AddStateFlags(uint16_t flags) { m_State |= flags; }
    void ClearStateFlags(uint16_t flags) { m_State &= uint16_t(~flags); }
    bool HasStateFlags(uint16_t flags) const { return (m_State & flags) != 0; }
    bool IsVisible() const { return !HasStateFlags(StateHidden | StateDisabled); }
    bool IsClickable() const { return !HasStateFlags(StateNotClickable | StateHidden | StateDisabled); }

    // -1: none; else it multiplies the alpha of everything the object draws.
    void SetOpacity(float opacity) { m_Opacity = opacity; }
    float GetOpacity() const { return m_Opacity; }
    // Render under the opacity override.
    void RenderWithOpacity(kt::graphics::CRenderer& renderer);

protected:
    // The base fields into a clone.
    void CopyBaseTo(CSceneObject& clone) const;
    // SaveState and LoadState of the objects that play (clips, videos): the state word
    // carries whether the object was playing. Load is false, taking nothing, when the read
    // fails or the guid is not this object's.
    void SavePlayingState(CBinaryWriter& writer, bool playing) const;
    bool LoadPlayingState(CBinaryReader& reader, bool& playing);
    // LoadPlayingState into the object's own flag word: its playing flag set or cleared.
    template <typename Flags>
    bool LoadPlayingFlag(CBinaryReader& reader, Flags& flags, Flags playingFlag)
    {
        bool playing = false;
        if (!LoadPlayingState(reader, playing))
            return false;
        flags = static_cast<Flags>(playing ? flags | playingFlag : flags & ~playingFlag);
        return true;
    }
    // The level time group's last frame delta (0 without a level).
    int GetLevelFrameDelta() const;

    uint16_t m_State = 0;
    float m_Opacity = -1.0f;
    CScene* m_Scene;
    float m_Z = 0.0f;
    const SQuestObjectHeader* m_Record = nullptr;
};

// An object placed by a centre, a size and an angle of its own, drawn in a colour
// (images and videos).
class CPlacedObject : public CSceneObject {
public:
    using CSceneObject::CSceneObject;

    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    kt::core::CVector2 GetPosition() const override { return m_Position; }
    kt::core::CVector2 GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    const kt::core::CColor& GetColor() const { return m_Color; }
    void SetColor(const kt::core::CColor& color) { m_Color = color; }

protected:
    // The base fields and the placement into a clone.
    void CopyPlacedTo(CPlacedObject& clone) const
    {
        CopyBaseTo(clone);
        clone.m_Position = m_Position;
        clone.m_Size = m_Size;
        clone.m_Angle = m_Angle;
        clone.m_Color = m_Color;
    }

    kt::core::CVector2 m_Position;
    kt::core::CVector2 m_Size;
    float m_Angle = 0.0f;
    kt::core::CColor m_Color; // all 255 without a record
};

} // namespace qe
