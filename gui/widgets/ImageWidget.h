#pragma once
#include "graphics/Sprite.h"
#include "gui/tree/Widget.h"

namespace kt::graphics {
class CImage;
}

namespace kt::gui {

// One picture fitted into the widget's rectangle. It takes no input (it is created
// disabled), so clicks go to whatever lies below it. The "image_widget" of the GUI
// description, and the pictures of windows and other widgets.
class CImageWidget : public CWidget {
public:
    enum EFitMode : int32_t { FitStretch = 0, FitFit = 1, FitShrink = 2, FitCentre = 3 };

    // The declared image of that name (none for an empty or undeclared name); the widget
    // takes the picture's size.
    explicit CImageWidget(const char* imageName = "", const core::CNameString88& id = core::CNameString88(),
                          uint32_t layer = 0, uint32_t eventMask = 0);
    CImageWidget(graphics::CImage* image, const core::CNameString88& id, uint32_t layer, uint32_t eventMask);

    // The picture changes, the widget's size does not.
    void SetImage(const char* imageName);
    void SetImage(const graphics::CSprite& sprite);
    void SetFitMode(int32_t mode);
    int32_t GetFitMode() const { return m_FitMode; }
    graphics::CSprite& GetSprite() { return m_Sprite; }
    const graphics::CSprite& GetSprite() const { return m_Sprite; }

    void SetSize(float width, float height) override;
    // The picture's size when centred, otherwise none.
    core::CVector2 GetPreferredSize() const override;
    void Render(graphics::CRenderer& renderer) override;
    // The base keys, then "image"; a width or height left 0 takes the picture's.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;

private:
    // The picture's size: the sprite's current rectangle, which the last fit produced.
    core::CVector2 PictureSize() const;
    // Sets the sprite's rectangle in widget coordinates by the fit mode.
    void ApplyFitMode();

    graphics::CSprite m_Sprite;
    int32_t m_FitMode = FitStretch;
};

} // namespace kt::gui
