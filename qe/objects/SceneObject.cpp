/*
 * Holds what the scene objects share: identity from the quest record, the state word, opacity and
 * saving, along with the geometry that drawing and clicks both use. The record is pointed at and
 * not copied, so it must outlive the object. Saved state opens with the record's guid, and loading
 * compares it before changing anything.
 */
#include "qe/objects/SceneObject.h"

#include "core/math/Matrix3.h"
#include "core/math/Quad.h"
#include "core/time/TimeGroup.h"
#include "graphics/PictureHit.h"
#include "graphics/Renderer.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

namespace qe {
namespace {

// Beside the 16 bits of the state word: the object was playing when saved.
constexpr int32_t kPlayingBit = 1 << 30;

} // namespace

const kt::core::CNameString88& CSceneObject::GetName() const
{
    // Static, so the returned reference stays valid when there is no record.
    static const kt::core::CNameString88 empty;
    return m_Record ? m_Record->Name : empty;
}

kt::core::CNameString88 CSceneObject::GetPath() const
{
    kt::core::CNameString88 path;
    // Without a scene the path starts at the slash, as in "/door".
    if (m_Scene)
        path = m_Scene->GetName();
    path += "/";
    path += GetName();
    return path;
}

const char* CSceneObject::GetLabelId() const
{
    if (!m_Record)
        return "";
    return m_Record->HintLength ? m_Record->GetHint() : nullptr;
}

void CSceneObject::LoadRecord(const SQuestObjectHeader* record)
{
    m_Record = record;
    // Only the low 16 bits are state: flags of 0x00050002 give 2, StateHidden.
    m_State = record ? static_cast<uint16_t>(record->ObjectFlags & 0xFFFF) : 0;
}

void CSceneObject::SaveState(CBinaryWriter& writer) const
{
    writer.WriteInt64(static_cast<int64_t>(GetGuid()));
    writer.WriteInt32(m_State);
}

bool CSceneObject::LoadState(CBinaryReader& reader)
{
    const uint64_t guid = static_cast<uint64_t>(reader.ReadInt64());
    const int32_t state = reader.ReadInt32();
    // Both values are read before the check, so a wrong guid still uses up the 12 bytes; the state
    // word changes only on success.
    if (reader.HasFailed() || guid != GetGuid())
        return false;
    m_State = static_cast<uint16_t>(state & 0xFFFF);
    return true;
}

void CSceneObject::SavePlayingState(CBinaryWriter& writer, bool playing) const
{
    writer.WriteInt64(static_cast<int64_t>(GetGuid()));
    // Bit 30 lies above the 16 state bits and cannot clash with them: a hidden, playing object
    // saves 0x40000002. The size stays 12 bytes, as in SaveState.
    writer.WriteInt32(m_State | (playing ? kPlayingBit : 0));
}

bool CSceneObject::LoadPlayingState(CBinaryReader& reader, bool& playing)
{
    const uint64_t guid = static_cast<uint64_t>(reader.ReadInt64());
    const int32_t state = reader.ReadInt32();
    if (reader.HasFailed() || guid != GetGuid())
        return false;
    m_State = static_cast<uint16_t>(state & 0xFFFF);
    // Set only on success; after a false return the caller's value is untouched.
    playing = (state & kPlayingBit) != 0;
    return true;
}

kt::core::CMatrix3 PicturePlacement(kt::core::CVector2 centre, float angle, bool flipH, bool flipV)
{
    using kt::core::CMatrix3;
    // Mirror, then turn, then move: with the move earlier, mirroring and turning would also shift
    // the centre.
    CMatrix3 placement = CMatrix3::Scale(flipH ? -1.0f : 1.0f, flipV ? -1.0f : 1.0f);
    if (!IsUnrotated(angle))
        placement *= CMatrix3::Rotation(angle);
    placement *= CMatrix3::Translation(centre.X, centre.Y);
    return placement;
}

bool ScenePointToPicture(kt::core::CVector2 point, const kt::core::CMatrix3& placement, kt::core::CVector2 displayed,
                         kt::core::CVector2 native, kt::core::CVector2& pixel)
{
    // A picture shown at no size covers no point.
    if (native.X == 0.0f || native.Y == 0.0f)
        return false;
    const kt::core::CQuad drawn =
        kt::core::CQuad(-displayed.X / 2, -displayed.Y / 2, displayed.X, displayed.Y).Transformed(placement);
    kt::core::CVector2 unit;
    if (!kt::graphics::PointOnDrawnQuad(drawn, point, unit))
        return false;
    // The position as a share of the drawn picture, scaled to native size: halfway across a
    // picture 64 pixels wide is 32, whatever size it is shown at.
    pixel = {unit.X * native.X, unit.Y * native.Y};
    return true;
}

void CSceneObject::RenderWithOpacity(kt::graphics::CRenderer& renderer)
{
    // Push and pop keep the fade from reaching the next object drawn.
    renderer.PushColor();
    if (m_Opacity > -1.0f) {
        kt::core::CColor fade(255, 255, 255, 255);
        fade.A = static_cast<int16_t>(static_cast<int>(255 * m_Opacity));
        // Multiplied into the current colour, so fades nest: a child at 0.5 in a group at 0.5 ends
        // near a quarter. An opacity of 0.5 gives alpha 127.
        renderer.SetColor(renderer.GetColor().Multiplied(fade));
    }
    Render(renderer);
    renderer.PopColor();
}

// The clone shares the record, and with it the name and guid, so it accepts the same saved base
// state.
void CSceneObject::CopyBaseTo(CSceneObject& clone) const
{
    clone.m_State = m_State;
    clone.m_Opacity = m_Opacity;
    clone.m_Scene = m_Scene;
    clone.m_Z = m_Z;
    clone.m_Record = m_Record;
}

// Any missing link, be it scene, level or time group, gives 0, which leaves animation times where
// they are.
int CSceneObject::GetLevelFrameDelta() const
{
    const CLevel* level = m_Scene ? m_Scene->GetLevel() : nullptr;
    const kt::core::CTimeGroup* group = level ? level->GetTimeGroup() : nullptr;
    return group ? group->GetLastDelta() : 0;
}

} // namespace qe
