/*
 * Free functions that turn scene objects, images and label ids into something the HUD can draw or
 * print. The drawing functions send their output straight to the renderer they are given and
 * return quietly when there is no picture. GetItemPicture and DrawPictureCentred use the same
 * child name inside groups, so an item's picture can be resolved once and kept, or looked up at
 * draw time. No state is kept here between calls, and a clip is altered just for the length of one
 * draw.
 */
#include "game/hud/HudDrawing.h"

#include "app/Application.h"
#include "core/diag/MessageBox.h"
#include "core/strings/StringTable.h"
#include "core/text/WholeNumber.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"

#include <climits>
#include <cmath>

namespace game {

namespace {

const char* const kInventoryChild = "__inv";

} // namespace

// The curve starts fast and flattens towards 1: 250 of 500 ms gives sin(pi/4), about 0.71. The
// duration must not be 0, and past it the value falls again, so elapsedMs has to stay within it.
double EaseIn(int elapsedMs, int durationMs)
{
    return std::sin(static_cast<double>(elapsedMs) * M_PI / 2.0 / static_cast<double>(durationMs));
}

kt::core::CPoint GetLogicalScreenSize()
{
    if (kt::core::CApplication* application = kt::core::GetApplication()) {
        const kt::core::CPoint size = application->GetRenderer().GetSourceSize();
        // A size with a zero or negative side counts as no size, so the fallback can also apply
        // while an application exists.
        if (size.X > 0 && size.Y > 0)
            return size;
    }
    return kt::core::CPoint(1024, 768);
}

kt::core::CColor WhiteAt(int alpha)
{
    return kt::core::CColor(alpha, 255, 255, 255);
}

void DrawImageAt(kt::graphics::CRenderer& renderer, const kt::graphics::CImage* image, float x, float y,
                 const kt::core::CColor& colour)
{
    if (!image)
        return;
    renderer.DrawImageStretched(image, kt::core::CRectF(x, y, static_cast<float>(image->GetWidth()),
                                                        static_cast<float>(image->GetHeight())),
                                0, colour);
}

void DrawStripFrame(kt::graphics::CRenderer& renderer, const kt::graphics::CImage* image, int frames, int frame,
                    const kt::core::CRectF& destination)
{
    if (!image || frames <= 0)
        return;
    // Integer division drops a remainder: a strip 130 wide with 4 frames gives 32 pixels a frame
    // and leaves the last 2 columns undrawn. The frame index counts from 0 and is not
    // range-checked, so callers keep it below the frame count.
    const int width = image->GetWidth() / frames;
    const kt::core::CShortRect source(kt::core::CRect(frame * width, 0, width, image->GetHeight()));
    renderer.DrawImageRegion(image, destination, source, kt::core::CColor());
}

qe::CSceneObject* GetItemPicture(qe::CSceneObject* object)
{
    if (!object || object->GetType() != qe::CSceneObject::TypeGroup)
        return object;
    const auto* group = static_cast<qe::CGroupObject*>(object);
    qe::CSceneObject* child = group->FindChild(kInventoryChild);
    if (!child)
        kt::core::ShowMessageBoxFormat("Error", "__inv state is not found in group '%s'.", group->GetName().GetText());
    return child;
}

void DrawPictureCentred(kt::graphics::CRenderer& renderer, qe::CSceneObject* picture, const kt::core::CVector2& point,
                        const kt::core::CColor& colour)
{
    if (!picture)
        return;
    switch (picture->GetType()) {
    case qe::CSceneObject::TypeImage: {
        const kt::graphics::CImage* image = static_cast<qe::CImageObject*>(picture)->GetImage();
        // Halving in floating point keeps odd sizes centred: a width of 45 puts the left edge 22.5
        // before the point.
        if (image)
            DrawImageAt(renderer, image, point.X - image->GetWidth() / 2.0f, point.Y - image->GetHeight() / 2.0f,
                        colour);
        break;
    }
    case qe::CSceneObject::TypeClip: {
        kt::misc::anim::CClip& clip = static_cast<qe::CClipObject*>(picture)->GetClipView();
        // The clip belongs to the scene object, so its position and colour are saved and put back
        // after the draw. Leaving this case between the two would keep the object moved and
        // tinted.
        const kt::core::CVector2 home = clip.GetPosition();
        const kt::core::CColor own = clip.GetColor();
        // Multiplying, not replacing, lets the clip's own tint and the requested one both show.
        clip.SetColor(own.Multiplied(colour));
        clip.SetPosition(point);
        clip.Draw(renderer);
        clip.SetPosition(home);
        clip.SetColor(own);
        break;
    }
    case qe::CSceneObject::TypeGroup: {
        qe::CImageObject* child = nullptr;
        if (static_cast<qe::CGroupObject*>(picture)->TryGetImage(kInventoryChild, child) && child)
            DrawPictureCentred(renderer, child, point, colour);
        break;
    }
    default:
        break;
    }
}

const char16_t* GetLabelText(const char* labelId)
{
    // The int limits keep the cast from losing digits. A null label takes the same path as the
    // text "0".
    const int id = labelId ? static_cast<int>(kt::core::ParseWholeNumber(labelId, INT_MIN, INT_MAX).Value) : 0;
    if (id == 0)
        return u"<empty_label>";
    const char16_t* text = kt::core::CStringTable::Instance().GetString(id);
    // An id without a string also gives the placeholder, so the result can be assigned to a string
    // without a null check.
    return text ? text : u"<empty_label>";
}

} // namespace game
