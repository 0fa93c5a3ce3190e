/*
 * Lets timeline tests look at the values applied to an element without drawing anything. XML is
 * declared, the wanted element record is found by walking the clip's records, and a probe is
 * loaded from it and started; from then on the values it was given can be read straight from its
 * public fields. The steps that can fail give null, so callers must check the result.
 */
#pragma once
#include "AnimTestSupport.h"

#include "anim/ClipObject.h"
#include "anim/ClipRecord.h"

#include <memory>
#include <vector>

namespace kt::misc::anim::test {

// An element kind that keeps whatever the timeline applies to it.
class CProbe : public CClipObject {
public:
    void Draw(graphics::CRenderer&) override {}
    core::CVector2 GetPosition() const override { return Position; }
    void SetPosition(const core::CVector2& position) override { Position = position; }
    void SetQuad(const core::CQuad& quad) override { Quad = quad; }
    core::CQuad GetQuad() const override { return Quad; }
    // Does nothing, so Quad keeps the last value applied.
    void ResetQuad() override {}
    void SetRotation(float angle) override { Rotation = angle; }
    float GetRotation() const override { return Rotation; }
    void SetColor(const core::CColor& colour) override { Colour = colour; }
    core::CColor GetColor() const override { return Colour; }
    void SetAdditive(bool additive) override { Additive = additive; }
    bool GetAdditive() const override { return Additive; }
    uint32_t GetFlags() const override { return Flags; }
    void SetFlags(uint32_t flags) override { Flags = flags; }
    uint32_t GetControlFlags() const override { return Control; }
    void SetControlFlags(uint32_t flags) override
    {
        Control = flags;
        // Control holds just the latest value; the log also shows how often and in which order
        // values were set, repeats included.
        ControlLog.push_back(flags);
    }
    const char* TypeName() const override { return "probe"; }
    // The caller owns the copy, which takes the log recorded so far with it.
    CClipObject* Clone() const override { return new CProbe(*this); }

    core::CVector2 Position;
    core::CQuad Quad;
    float Rotation = 0.0f;
    core::CColor Colour;
    bool Additive = false;
    uint32_t Flags = 0;
    uint32_t Control = 0;
    std::vector<uint32_t> ControlLog;
};

class CNoPaths : public CClipObject::LoadPathHelper {
public:
    CPathObject* FindPath(const char*) override { return nullptr; }
};

// The index-th element record of a declared clip.
inline const ClipObjectDefinition* RecordOf(const char* clip, int index = 0)
{
    const core::SClipHead* head = core::CClipDeclarations::Instance().Find(clip);
    if (!head)
        return nullptr;
    const ClipObjectDefinition* record = FirstRecord(head);
    // A record of size 0 ends the list. The walk stops on it and never steps past, so an index
    // that is too large gives null.
    for (int i = 0; i < index && record->Size != 0; ++i)
        record = NextRecord(record);
    return record->Size != 0 ? record : nullptr;
}

// A probe loaded from the first element of a clip declared by the XML, at clock 0 and
// playing, as a clip starts its elements.
inline std::unique_ptr<CProbe> ProbeOf(const char* clip)
{
    auto probe = std::make_unique<CProbe>();
    CNoPaths paths;
    const ClipObjectDefinition* record = RecordOf(clip);
    if (!record)
        return nullptr;
    // Loading comes first, since time and play act on the loaded timeline.
    probe->Load(record, paths);
    probe->SetTime(0, true, CPlacementTransform::MakeIdentity());
    probe->Play();
    return probe;
}

inline std::unique_ptr<CProbe> PlayingProbe(const std::string& clipXml, const char* clip)
{
    return DeclareClips(clipXml) ? ProbeOf(clip) : nullptr;
}

} // namespace kt::misc::anim::test
