/*
 * Keeps a table of arrows for each scene of a level, and fades and draws those of the scene on
 * top. Load fills m_Records, then OnSceneChanged points m_Current at the matching record; until
 * that call nothing is drawn. OnMouseMove picks m_Highlighted from the door under the pointer,
 * Update turns it into opacities and Render uses them. m_Current points into m_Records, so the
 * table must not be changed without clearing or choosing it again.
 */
#include "game/hud/NavigationArrows.h"

#include "core/diag/MessageBox.h"
#include "core/math/Matrix3.h"
#include "core/settings/SettingsGroup.h"
#include "core/time/TimeSystem.h"
#include "game/play/PlayServices.h"
#include "graphics/Renderer.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

namespace {

const char* const kFile = "properties/navigation_arrows.xml";
const char* const kArrowClip = "guifx_screens_game_arrow";
// HUD modes (as CHud numbers them): scene, mini-game, hidden-object scene, notepad.
constexpr int32_t kSceneMode = 1;
constexpr int32_t kHiddenObjectMode = 3;
constexpr int32_t kNotepadMode = 4;

qe::CScene* FindScene(qe::CLevel& level, const char* name)
{
    qe::CScene* scene = level.FindScene(name);
    if (!scene)
        kt::core::ShowMessageBoxFormat("Error", "Navigation arrows: can't find scene '%s' in level '%s'.", name,
                                       level.GetName().GetText());
    return scene;
}

} // namespace

// The result wraps like the angle: 90 gives 63, 359 gives 255, 360 gives 0, and -90 gives -63,
// stored as 193.
uint8_t CNavigationArrows::QuantiseAngle(int degrees)
{
    return static_cast<uint8_t>(static_cast<int>(std::trunc((degrees % 360) / 359.0 * 255.0)));
}

void CNavigationArrows::LoadClip()
{
    if (m_ClipLoaded)
        return;
    // Set before the load, so a failed load is reported once and not tried again.
    m_ClipLoaded = true;
    if (!m_Clip.Load(kArrowClip, true))
        kt::core::ShowMessageBoxFormat("Error", "Can't load clip '%s'.", kArrowClip);
}

void CNavigationArrows::Load(qe::CLevel& level)
{
    m_Records.clear();
    m_Current = nullptr;
    m_Highlighted = -1;
    kt::core::CSettingsGroup document;
    if (!document.LoadXml(kFile)) {
        kt::core::ShowMessageBox("Error", "Can't load 'properties/navigation_arrows.xml'");
        return;
    }
    const kt::core::CSettingsGroupPtr root = document.FindFirstChild();
    kt::core::CSettingsGroupPtr levelElement;
    if (root) {
        for (const kt::core::CSettingsGroupPtr& child : root->GetChildren()) {
            if (std::strcmp(child->GetName().GetText(), "level") == 0 &&
                std::strcmp(child->GetValue(kt::core::CNameString88("id")).GetText(), level.GetName().GetText()) ==
                    0) {
                // The first level element with this id is used; a later duplicate is ignored.
                levelElement = child;
                break;
            }
        }
    }
    if (!levelElement) {
        kt::core::ShowMessageBoxFormat(
            "Error", "Naviagtion arrows: can't find level '%s' in properties/navigation_arrows.xml",
            level.GetName().GetText());
        return;
    }
    for (const kt::core::CSettingsGroupPtr& sceneElement : levelElement->GetChildren()) {
        SSceneRecord record;
        // A scene that is not found leaves a null Scene in the record. It can't become current,
        // because OnSceneChanged matches only a non-null scene.
        record.Scene = FindScene(level, sceneElement->GetValue(kt::core::CNameString88("id")).GetText());
        for (const kt::core::CSettingsGroupPtr& arrowElement : sceneElement->GetChildren()) {
            if (std::strcmp(arrowElement->GetName().GetText(), "arrow") != 0)
                continue;
            SArrow arrow;
            arrow.Target = FindScene(level, arrowElement->GetValue(kt::core::CNameString88("crossscene_id")).GetText());
            arrow.Position = arrowElement->ReadVector2(kt::core::CNameString88("pos"));
            arrow.Angle = QuantiseAngle(arrowElement->GetInt(kt::core::CNameString88("angle")));
            record.Arrows.push_back(arrow);
        }
        m_Records.push_back(std::move(record));
    }
}

void CNavigationArrows::OnSceneChanged(const qe::CScene* scene)
{
    m_Highlighted = -1;
    m_Current = nullptr;
    for (SSceneRecord& record : m_Records) {
        if (scene && record.Scene == scene) {
            m_Current = &record;
            break;
        }
    }
    if (m_Current) {
        for (SArrow& arrow : m_Current->Arrows)
            arrow.Opacity = 0;
    }
}

bool CNavigationArrows::OnMouseMove(const kt::core::CPoint&, int32_t mode)
{
    if ((mode != kSceneMode && mode != kHiddenObjectMode) || !HasArrows())
        return false;
    // Cleared before the door is looked up, so each early return below leaves the arrows fading
    // out.
    m_Highlighted = -1;
    qe::CScene* top = m_Services ? m_Services->GetTopScene() : nullptr;
    if (!top)
        return false;
    qe::CSceneObject* object = nullptr;
    if (top->GetCursorTarget(object) != qe::CursorExit)
        return false;
    const qe::CScene* target = top->GetCursorTargetScene();
    for (size_t i = 0; i < m_Current->Arrows.size(); ++i) {
        // The first arrow to the target scene wins; if two lead there, only that one lights up.
        if (m_Current->Arrows[i].Target == target) {
            m_Highlighted = static_cast<int>(i);
            break;
        }
    }
    return false;
}

void CNavigationArrows::Update(int32_t mode)
{
    // Hidden-object mode leaves the opacities as they are, though Render still draws them.
    if (mode == kHiddenObjectMode || !HasArrows())
        return;
    // A 16 ms frame gives 13, so a full fade takes 20 such frames, about a third of a second.
    const int step = static_cast<int>(kt::core::CTimeSystem::Instance().GetFrameDelta() * 0.85);
    for (size_t i = 0; i < m_Current->Arrows.size(); ++i) {
        SArrow& arrow = m_Current->Arrows[i];
        const int change = static_cast<int>(i) == m_Highlighted ? step : -step;
        // The sum is an int, so it is clamped before it goes back into the byte: 250 + 13 becomes
        // 255 instead of wrapping to 7.
        arrow.Opacity = static_cast<uint8_t>(std::clamp(arrow.Opacity + change, 0, 255));
    }
    m_Clip.Update();
}

void CNavigationArrows::Render(kt::graphics::CRenderer& renderer, int32_t mode)
{
    if (mode == kNotepadMode || !m_Current)
        return;
    for (const SArrow& arrow : m_Current->Arrows) {
        if (arrow.Opacity == 0)
            continue;
        renderer.PushState();
        renderer.SetColor(kt::core::CColor(arrow.Opacity, 255, 255, 255));
        // The byte is turned into radians, 128 being half a turn: 63 gives about 1.55.
        kt::core::CMatrix3 transform = kt::core::CMatrix3::Rotation(arrow.Angle / 128.0f * 3.1415f);
        transform *= kt::core::CMatrix3::Translation(arrow.Position.X, arrow.Position.Y);
        renderer.MultiplyTransform(transform);
        m_Clip.Draw(renderer);
        renderer.PopState();
    }
}

} // namespace game
