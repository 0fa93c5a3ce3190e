#pragma once
#include "anim/Clip.h"
#include "core/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace kt::graphics {
class CRenderer;
}
namespace qe {
class CLevel;
class CScene;
}

namespace game {

class IPlayServices;

// Arrows over the play screen that show where a door of the current scene leads. Each
// level's arrows are authored in "properties/navigation_arrows.xml"; an arrow fades in
// while the pointer rests on a door to its scene and fades out otherwise.
class CNavigationArrows {
public:
    struct SArrow {
        qe::CScene* Target = nullptr;
        kt::core::CVector2 Position;
        uint8_t Angle = 0; // a full turn is 256
        uint8_t Opacity = 0;
    };
    struct SSceneRecord {
        qe::CScene* Scene = nullptr;
        std::vector<SArrow> Arrows;
    };

    void SetServices(IPlayServices* services) { m_Services = services; }
    // Loads the arrow clip (once).
    void LoadClip();
    // Builds the level's table; a missing file or level leaves it empty, reported.
    void Load(qe::CLevel& level);
    // The top scene changed: its arrows start invisible.
    void OnSceneChanged(const qe::CScene* scene);
    // mode: the HUD's input mode.
    void Update(int32_t mode);
    void Render(kt::graphics::CRenderer& renderer, int32_t mode);
    // Picks the arrow to fade in from the top scene's cursor query; never takes the move.
    bool OnMouseMove(const kt::core::CPoint& point, int32_t mode);

    // trunc((degrees mod 360) / 359 x 255), as the byte the table holds.
    static uint8_t QuantiseAngle(int degrees);

    const std::vector<SSceneRecord>& GetRecords() const { return m_Records; }
    const SSceneRecord* GetCurrentRecord() const { return m_Current; }
    int GetHighlighted() const { return m_Highlighted; }

private:
    bool HasArrows() const { return m_Current && !m_Current->Arrows.empty(); }

    std::vector<SSceneRecord> m_Records;
    SSceneRecord* m_Current = nullptr;
    kt::misc::anim::CClip m_Clip;
    bool m_ClipLoaded = false;
    int m_Highlighted = -1;
    IPlayServices* m_Services = nullptr;
};

} // namespace game
