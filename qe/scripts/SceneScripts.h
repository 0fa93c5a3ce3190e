#pragma once
#include "core/math/Vector2.h"
#include "qe/BinaryReader.h"
#include "qe/BinaryWriter.h"

#include <cstdint>

namespace kt::graphics {
class CRenderer;
}

namespace qe {
class CSceneObject;
}

namespace qe::scripts {

// The scripts of one scene, as the scene reaches them: clicks on its objects, its
// showing and closing, and the debug block tooltips. This base runs no blocks (a scene
// with it behaves as one without scripts); the script runtime derives from it.
class CSceneScripts {
public:
    virtual ~CSceneScripts() = default;

    // True when a block took the click on the object (with the held item's name, empty
    // for a bare click).
    virtual bool OnClick(CSceneObject* object, const char* heldItem) { return false; }
    virtual void OnSceneShown(bool shown) {}
    virtual void SetTooltipsEnabled(bool enabled) {}
    virtual void RenderTooltips(kt::graphics::CRenderer& renderer) {}
    virtual bool ClickTooltip(const kt::core::CPoint& point) { return false; }
};

// The scripts of one level. This base has no scenes and no blocks: it is never busy and
// its saved state is a scene count of 0.
class CLevelScripts {
public:
    virtual ~CLevelScripts() = default;

    virtual void Update() {}
    virtual void Activate() {}
    virtual bool IsBusy() const { return false; }
    // The scripts' part of the level's saved state: a scene count, then per scene its
    // guid and its blocks' states. GetStateSize is exactly what SaveState writes;
    // LoadState answers false at the first count or guid that differs.
    virtual uint32_t GetStateSize() const { return 4; }
    virtual void SaveState(CBinaryWriter& writer) { writer.WriteInt32(0); }
    virtual bool LoadState(CBinaryReader& reader) { return reader.ReadInt32() == 0 && !reader.HasFailed(); }
};

} // namespace qe::scripts
