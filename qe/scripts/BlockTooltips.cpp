/*
 * Draws debug squares over the objects that blocks wait on and lets a click start a block. The
 * Update methods file a block's tooltip under available or unavailable, and Make works out where
 * its square goes. Render, HitTest and Click walk those two lists and do nothing while disabled,
 * though the lists are kept up either way. HitTest has to run before Render for a text to show, as
 * it sets the hover flag and the text position.
 */
#include "qe/scripts/BlockTooltips.h"

#include "core/diag/MessageBox.h"
#include "core/math/Quad.h"
#include "core/text/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"
#include "qe/objects/ClipObject.h"
#include "qe/world/Minigame.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/Blocks.h"

namespace qe::scripts {
namespace {

constexpr int kSquare = 25;
// Half of the 25 pixel side, rounded down: 12 pixels, the centre pixel, 12 pixels.
constexpr int kHalf = 12;
// The side of 25 plus a gap of 2, so neighbouring squares do not touch.
constexpr int kStep = 27;

struct SFontCache {
    bool LookedUp = false;
    kt::graphics::CFont* Font = nullptr;
};

SFontCache& FontCache()
{
    static SFontCache cache;
    return cache;
}

} // namespace

kt::graphics::CFont* CBlockTooltips::GetFont()
{
    SFontCache& cache = FontCache();
    if (!cache.LookedUp) {
        // Set before the search, so a failed one counts as well; Render asks for the font each
        // time it draws and would otherwise raise the message box again and again.
        cache.LookedUp = true;
        cache.Font = kt::core::CFontManager::Instance().FindFont("cheatfont");
        if (!cache.Font)
            kt::core::ShowMessageBox("Warning", "Font 'cheatfont' is not found. Cheat's tooltips are disabled.");
    }
    return cache.Font;
}

void CBlockTooltips::ForgetFont()
{
    FontCache() = SFontCache();
}

std::unique_ptr<CBlockTooltip> CBlockTooltips::Make(CBlockBase* block, CSceneObject* object, bool available) const
{
    auto tooltip = std::make_unique<CBlockTooltip>();
    tooltip->Block = block;
    tooltip->Object = object;
    tooltip->Available = available ? 1 : 0;
    if (!object) {
        kt::core::ShowMessageBoxFormat("CCheat ctr", "Can't find scene object in block '%s'!", block->GetName());
        return tooltip;
    }
    // Counts the squares already on this object in both lists; the new one is not inserted yet.
    // The count picks the place: around an object at (400, 300) the first square starts at (388,
    // 288), the second at X 361, the third at X 415, the fourth at Y 261 and the fifth at Y 315.
    // From the sixth on they lie on the centre again.
    int index = 0;
    for (const List* list : {&m_Available, &m_Unavailable}) {
        for (const auto& entry : *list) {
            if (entry.second->Object == object)
                ++index;
        }
    }
    switch (object->GetType()) {
    case CSceneObject::TypeArea:
    case CSceneObject::TypeImage: {
        const kt::core::CVector2 position = object->GetPosition();
        tooltip->Box.X = int(position.X - float(kHalf));
        tooltip->Box.Y = int(position.Y - float(kHalf));
        break;
    }
    case CSceneObject::TypeClip: {
        const kt::core::CVector2& position = static_cast<CClipObject*>(object)->GetClipView().GetPosition();
        tooltip->Box.X = int(position.X - float(kHalf));
        tooltip->Box.Y = int(position.Y - float(kHalf));
        break;
    }
    // Objects of other types keep the box at the origin, still shifted by the step below.
    default:
        break;
    }
    switch (index) {
    case 1:
        tooltip->Box.X -= kStep;
        break;
    case 2:
        tooltip->Box.X += kStep;
        break;
    case 3:
        tooltip->Box.Y -= kStep;
        break;
    case 4:
        tooltip->Box.Y += kStep;
        break;
    default:
        break;
    }
    return tooltip;
}

void CBlockTooltips::Move(CBlockBase* block, CSceneObject* object, bool available)
{
    List& to = available ? m_Available : m_Unavailable;
    List& from = available ? m_Unavailable : m_Available;
    // Leaves the old list before Make runs, or the block's own former square would be counted and
    // push the new one aside.
    from.erase(block);
    if (!to.count(block))
        to.emplace(block, Make(block, object, available));
}

void CBlockTooltips::UpdateAction(CActionBlock* block, bool available)
{
    Move(block, block->GetObject(), available);
}

void CBlockTooltips::UpdateScene(CSceneBlock* block, bool open)
{
    Move(block, block->GetObject(), open);
}

void CBlockTooltips::UpdateMinigame(CMinigameBlock* block, bool open)
{
    CSceneObject* object = open && block->GetMinigame() ? block->GetMinigame()->GetTooltipObject() : nullptr;
    if (object) {
        // Mini-games go only into the red list. A tooltip once made stays as it is until erased,
        // even if the mini-game names another object.
        if (!m_Unavailable.count(block))
            m_Unavailable.emplace(block, Make(block, object, false));
    } else {
        m_Unavailable.erase(block);
    }
}

void CBlockTooltips::Render(kt::graphics::CRenderer& renderer)
{
    if (!m_Enabled)
        return;
    kt::graphics::CFont* font = GetFont();
    const kt::core::CColor black(255, 0, 0, 0);
    const kt::core::CColor white(255, 255, 255, 255);
    const kt::core::CColor red(255, 200, 0, 0);
    for (const List* list : {&m_Unavailable, &m_Available}) {
        for (const auto& entry : *list) {
            const CBlockTooltip& tooltip = *entry.second;
            const kt::core::CRectF box(float(tooltip.Box.X), float(tooltip.Box.Y), float(tooltip.Box.Width),
                                       float(tooltip.Box.Height));
            renderer.FillQuad(kt::core::CQuad(box), tooltip.Available ? white : red);
            renderer.DrawRect(box, black);
        }
        if (!font)
            continue;
        // A second pass, so that no square of the same list covers a text.
        for (const auto& entry : *list) {
            const CBlockTooltip& tooltip = *entry.second;
            if (!tooltip.Hovered)
                continue;
            renderer.DrawTextAt(font, kt::core::AnsiToWide(tooltip.Block->GetName()), float(tooltip.TextPosition.X),
                                float(tooltip.TextPosition.Y), 2, 2, 0, white, black);
        }
    }
}

bool CBlockTooltips::HitTest(const kt::core::CPoint& point)
{
    if (!m_Enabled)
        return false;
    kt::graphics::CFont* font = GetFont();
    if (!font)
        return false;
    for (List* list : {&m_Unavailable, &m_Available}) {
        for (auto& entry : *list) {
            CBlockTooltip& tooltip = *entry.second;
            tooltip.Hovered = tooltip.Box.Contains(point.X, point.Y);
            if (!tooltip.Hovered)
                continue;
            tooltip.TextPosition = point;
            kt::core::CPoint size;
            const std::u16string text = kt::core::AnsiToWide(tooltip.Block->GetName());
            kt::graphics::CTextRender measure;
            if (measure.MeasureText(font, text.c_str(), kt::core::CRect(0, 0, 1000, 100),
                                    kt::graphics::TextAlignLeft | kt::graphics::TextAlignTop, -1, size)) {
                // The text goes up and left of the pointer where it fits. At (300, 200) a text of
                // 120 by 20 starts at (180, 180); with the pointer at X 100 it would start at -20,
                // so X stays 100.
                if (point.Y - size.Y > 0)
                    tooltip.TextPosition.Y = point.Y - size.Y;
                if (point.X - size.X > 0)
                    tooltip.TextPosition.X = point.X - size.X;
            }
            return true;
        }
    }
    return false;
}

bool CBlockTooltips::Click(const kt::core::CPoint& point)
{
    if (!m_Enabled)
        return false;
    for (const List* list : {&m_Unavailable, &m_Available}) {
        for (const auto& entry : *list) {
            if (entry.second->Box.Contains(point.X, point.Y)) {
                // Calls Start directly, without the checks of the blocks' Try methods. Start may
                // change the lists, so the walk ends here.
                entry.second->Block->Start();
                return true;
            }
        }
    }
    return false;
}

} // namespace qe::scripts
