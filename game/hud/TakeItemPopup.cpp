/*
 * Presents a found item on a card and flies its picture into the inventory. Show adds the item,
 * works out where the card lies and where the flight starts and ends, and leaves the popup
 * waiting. OnMouseDown starts the flight by giving m_FlightTime a value; Render advances it, draws
 * the fading card and closes the popup at the end. The popup is open while an object is set, and
 * an empty m_FlightTime means that the click is still awaited.
 */
#include "game/hud/TakeItemPopup.h"

#include "core/diag/Log.h"
#include "core/math/Quad.h"
#include "core/strings/StringTable.h"
#include "core/time/TimeSystem.h"
#include "game/hud/HudDrawing.h"
#include "game/hud/Inventory.h"
#include "game/play/PlayServices.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/PlainText.h"
#include "graphics/text/TextFlags.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"

#include <algorithm>

namespace game {

using kt::graphics::DrawPlainText;

namespace {

constexpr uint32_t kTextFlags = kt::graphics::TextAlignCentre | kt::graphics::TextWordWrap; // 0x48
constexpr int kCaptionId = 1212;

// A missing image counts as zero by zero, so the layout sums work without it.
kt::core::CVector2 SizeOf(const kt::graphics::CImage* image)
{
    return image ? kt::core::CVector2(image->GetWidth(), image->GetHeight()) : kt::core::CVector2();
}

} // namespace

CTakeItemPopup::CTakeItemPopup()
{
    m_Frame = kt::graphics::CTextureManager::Instance().FindImage("screens_hog_backgound");
    m_Font = kt::core::CFontManager::Instance().FindFont(kPopupFont);
}

void CTakeItemPopup::SetLinks(CInventory* inventory, IPlayServices* services)
{
    m_Inventory = inventory;
    m_Services = services;
}

void CTakeItemPopup::Show(qe::CSceneObject* object, bool composite)
{
    if (!object || !m_Inventory)
        return;
    // This check must stay ahead of the static_cast below, which holds for groups only.
    if (object->GetType() != qe::CSceneObject::TypeGroup) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError,
                                         "take-item popup: '%s' is not a group; it goes into the inventory unshown",
                                         object->GetPath().GetText());
        if (composite)
            m_Inventory->AddComposite(object, false);
        else
            m_Inventory->AddItem(object, false);
        return;
    }
    const auto* group = static_cast<qe::CGroupObject*>(object);
    m_Object = object;
    qe::CImageObject* second = group->GetImage("__inv");
    qe::CImageObject* first = nullptr;
    // Without a "__dialog" child the "__inv" picture serves as both, and the flight fades it out
    // and in over itself.
    if (!group->TryGetImage("__dialog", first))
        first = second;
    m_FirstPicture = first ? first->GetImage() : nullptr;
    m_SecondPicture = second ? second->GetImage() : nullptr;
    m_Caption = kt::core::CStringTable::Instance().GetString(kCaptionId);
    const kt::core::CPoint screen = GetLogicalScreenSize();
    const kt::core::CVector2 frame = SizeOf(m_Frame);
    const kt::core::CVector2 picture = SizeOf(m_FirstPicture);
    m_FramePosition = kt::core::CVector2((screen.X - frame.X) / 2.0f, (screen.Y - frame.Y) / 2.0f);
    // The picture is centred across the frame and starts two fifths of the way down. On a 1024x768
    // screen a 400x300 frame lies at (312, 234), and a picture 100 wide starts at (462, 354).
    m_Start = kt::core::CVector2(m_FramePosition.X + (frame.X - picture.X) / 2.0f,
                                 m_FramePosition.Y + frame.Y * 2.0f / 5.0f);
    m_PicturePosition = m_Start;
    m_FlightTime.reset();
    m_Alpha = 255;
    if (composite)
        m_Inventory->AddComposite(object, false);
    else
        m_Inventory->AddItem(object, false);
    m_Composite = composite;
    // Asked for only after the item was added, as the target is this item's own slot. Half the
    // picture's size is taken off because positions here are top left corners.
    m_End = m_Inventory->GetSlotTarget(object) - picture / 2.0f;
}

bool CTakeItemPopup::OnMouseDown(const kt::core::CPoint&)
{
    // A click during the flight is not taken, so it can't start the flight afresh.
    if (!m_Object || m_FlightTime)
        return false;
    m_FlightTime = 0;
    if (!m_ActiveSearch && m_Inventory) {
        m_Inventory->Show(false);
        m_Inventory->ScrollIntoView(std::nullopt);
    }
    if (m_Services)
        m_Services->PlaySound("take_item");
    return true;
}

bool CTakeItemPopup::OnMouseMove(const kt::core::CPoint&)
{
    return m_Object != nullptr;
}

void CTakeItemPopup::Render(kt::graphics::CRenderer& renderer)
{
    if (!m_Object)
        return;
    int flight = 0;
    m_Alpha = 255;
    if (m_FlightTime) {
        *m_FlightTime += kt::core::CTimeSystem::Instance().GetFrameDelta();
        // Capped, so that a long frame can't carry the picture past its cell or make the alpha
        // negative. At 250 ms the alpha is 191, at 1000 ms it is 0.
        flight = std::min(*m_FlightTime, kFlightMs);
        m_Alpha = static_cast<int>((1.0 - static_cast<double>(flight) / kFlightMs) * 255.0);
    }
    const kt::core::CPoint screen = GetLogicalScreenSize();
    renderer.FillQuad(kt::core::CQuad(0.0f, 0.0f, static_cast<float>(screen.X), static_cast<float>(screen.Y)),
                      kt::core::CColor(m_Alpha * 180 / 255, 0, 0, 0));
    const kt::core::CColor colour = WhiteAt(m_Alpha);
    DrawImageAt(renderer, m_Frame, m_FramePosition.X, m_FramePosition.Y, colour);
    const int fx = static_cast<int>(m_FramePosition.X);
    const int fy = static_cast<int>(m_FramePosition.Y);
    const int frameHeight = m_Frame ? m_Frame->GetHeight() : 0;
    DrawPlainText(renderer, m_Font, m_Caption, kt::core::CRect(fx + 30, fy + 100, 300, 100), kTextFlags, colour);
    DrawPlainText(renderer, m_Font, GetLabelText(m_Object->GetLabelId()),
                  kt::core::CRect(fx + 32, fy + frameHeight - 110, 300, 100), kTextFlags, colour);
    m_PicturePosition = m_Start + (m_End - m_Start) * (static_cast<float>(flight) / kFlightMs);
    DrawImageAt(renderer, m_FirstPicture, m_PicturePosition.X, m_PicturePosition.Y, colour);
    // Keeps both pictures on one centre: a second picture 60 wide over a first one 100 wide is
    // moved in by 20. It fades in as the first fades out.
    const kt::core::CVector2 inset = (SizeOf(m_FirstPicture) - SizeOf(m_SecondPicture)) / 2.0f;
    DrawImageAt(renderer, m_SecondPicture, m_PicturePosition.X + inset.X, m_PicturePosition.Y + inset.Y,
                WhiteAt(255 - m_Alpha));
    // The end is tested after drawing, so the last frame still shows the picture in its cell.
    if (!m_FlightTime || *m_FlightTime < kFlightMs)
        return;
    // Must come before Close, which clears both the object and the composite flag.
    if (m_Composite && m_Inventory)
        m_Inventory->RefreshComposite(m_Object);
    Close();
    // The popup is closed by now, so if the search opens it again from this call, Close doesn't
    // wipe the new item.
    if (m_ActiveSearch)
        m_ActiveSearch->OnMouseDown(kt::core::CPoint(0, 0));
}

void CTakeItemPopup::Close()
{
    m_Object = nullptr;
    m_FirstPicture = nullptr;
    m_SecondPicture = nullptr;
    m_FlightTime.reset();
    m_Composite = false;
}

} // namespace game
