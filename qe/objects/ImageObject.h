#pragma once
#include "qe/objects/SceneObject.h"

namespace kt::graphics {
class CImage;
}

namespace qe {

// A still or frame-animated picture; its frames advance with the level's time group.
class CImageObject : public CPlacedObject {
public:
    enum : uint8_t { FlipHorizontal = 1, FlipVertical = 2 };

    using CPlacedObject::CPlacedObject;

    // Advances the animation time while the picture is loaded and not paused.
    void Update() override;
    // By the pixel under the point, mirrored and turned as drawn (see
    // graphics::HitsPicture): a picture that cannot be read is hit anywhere in the
    // rectangle it is drawn in. An object drawn at size 0 is
    // never hit.
    bool HitTest(const kt::core::CPoint& point) override;
    int GetType() const override { return TypeImage; }
    CSceneObject* Clone() const override;
    void Render(kt::graphics::CRenderer& renderer) override;
    void LoadRecord(const SQuestObjectHeader* record) override;

    kt::graphics::CImage* GetImage() const { return m_Image; }
    // The declared image of that name (none when undeclared).
    void SetImage(const char* name);
    void SetSpeed(float speed) { m_Speed = speed; }
    void SetPaused(bool paused) { m_Paused = paused; }
    void ResetTime() { m_Time = 0; }
    // The animation time at the start of the frame.
    void SetFrame(int frame);
    int GetCurrentFrame() const;
    int GetTime() const { return m_Time; }
    // The frame animation's whole duration divided by the speed; 0 without a picture.
    int GetAnimationLength() const;
    uint8_t GetFlipFlags() const { return m_Flip; }

private:
    bool IsImageLoaded() const;
    // Where the picture is drawn and hit (see PicturePlacement).
    kt::core::CMatrix3 GetPlacement() const;

    kt::graphics::CImage* m_Image = nullptr;
    kt::core::CNameString88 m_ImageName; // for the alpha masks, which go by name
    uint8_t m_Flip = 0;
    int m_Time = 0;
    float m_Speed = 1.0f;
    bool m_Paused = false;
};

} // namespace qe
