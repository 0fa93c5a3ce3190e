#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

namespace kt::graphics {
class CRenderer;
}

namespace qe {

class CScene;

// Shows one scene in a rectangle of the game window and maps points between the two:
// view = (scene - offset) * scale. A scene of the view's size is shown 1:1; otherwise
// mode 0 stretches it per axis and mode 1 fits its work area uniformly.
class CSceneView {
public:
    enum : int { ModeStretch = 0, ModeFit = 1 };

    CSceneView() = default;
    virtual ~CSceneView() = default;
    CSceneView(const CSceneView&) = delete;
    CSceneView& operator=(const CSceneView&) = delete;

    virtual void Render(kt::graphics::CRenderer& renderer);
    virtual void Update();
    virtual kt::core::CVector2 SceneToView(const kt::core::CVector2& point) const;
    virtual kt::core::CVector2 ViewToScene(const kt::core::CVector2& point) const;
    // Deactivates the current scene (its videos keep playing when the new one is a
    // close-up), then activates the new one (null leaves the view empty).
    virtual void SetScene(CScene* scene);

    // Where on the screen the view lies: at the screen's corner, of the view's size.
    virtual kt::core::CRect GetScreenRect() const { return kt::core::CRect(0, 0, m_Width, m_Height); }
    // Whether a click at the screen point lands on the scene: on a screen of that size,
    // inside the view and on the scene's picture. A click elsewhere reaches none of the
    // scene's objects, whatever their outlines.
    bool ShowsSceneAt(const kt::core::CPoint& point, const kt::core::CPoint& screen) const;
    // The scene point a screen point names, as clicks are read.
    kt::core::CPoint ToScenePoint(const kt::core::CPoint& point) const;

    void SetViewSize(int width, int height);
    void SetScaleMode(int mode);
    CScene* GetScene() const { return m_Scene; }
    kt::core::CPoint GetViewSize() const { return {m_Width, m_Height}; }
    kt::core::CVector2 GetScale() const { return m_Scale; }
    kt::core::CPoint GetOffset() const { return {m_OffsetX, m_OffsetY}; }
    int GetScaleMode() const { return m_Mode; }

private:
    void Recompute();

    CScene* m_Scene = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    kt::core::CVector2 m_Scale{1.0f, 1.0f};
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    int m_Mode = ModeStretch;
};

} // namespace qe
