/*
 * Draws frame rate and particle fill figures over the picture. Draw counts frames while something
 * is shown, and once a second of game time has Refresh turn the count into text, so the frames
 * between reuse the stored strings. The bar reads the statistics anew at each draw. Both drawing
 * methods rely on Draw having found the font first.
 */
#include "game/shell/DebugOverlay.h"

#include "core/diag/FillrateStatistics.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/text/Utf.h"
#include "core/time/TimeSystem.h"
#include "graphics/Renderer.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/TextRender.h"
#include "gui/desktop/ScreenRenderer.h"

#include <algorithm>
#include <cstdio>

namespace game {

using kt::core::CColor;

namespace {

constexpr float kRefreshMs = 1000.0f;
// A full bar: the particles' fill a frame can afford.
constexpr float kFillBudget = 7000000.0f;
constexpr int kBarWidth = 114;
// At a screen width of 1024 the bar starts at 910, and 910 + 114 ends it exactly at the right
// edge.
constexpr int kBarFromRight = 1024 - 910;
const CColor kBlack(255, 0, 0, 0);
const CColor kWhite(255, 255, 255, 255);
const CColor kNone(0u);

void Fill(kt::graphics::CRenderer& renderer, float x, float y, float width, float height, const CColor& colour)
{
    renderer.FillQuad(kt::core::CQuad(kt::core::CRectF(x, y, width, height)), colour);
}

} // namespace

void CDebugOverlay::Draw(kt::graphics::CRenderer& renderer)
{
    if (!m_ShowBar && !m_ShowText)
        return;
    ++m_FrameCounter;
    const float now = static_cast<float>(kt::core::CTimeSystem::Instance().GetTime());
    if (now - m_LastRefresh >= kRefreshMs) {
        Refresh();
        m_LastRefresh = now;
    }
    if (!m_FontLooked) {
        m_Font = kt::core::CFontManager::Instance().FindFont(m_FontName);
        // Set even when the font is not found, so a missing one is looked up once and not at every
        // frame.
        m_FontLooked = true;
    }
    if (!m_Font)
        return;
    if (m_ShowText)
        DrawText(renderer);
    if (m_ShowBar)
        DrawBar(renderer);
}

void CDebugOverlay::Refresh()
{
    const kt::diag::CFillrateStatistics& statistics = kt::diag::CFillrateStatistics::Instance();
    char line[256];
    std::snprintf(line, sizeof line, "particles fillrate: %12.0f\nparticles source pixels: %12.0f",
                  statistics.GetAverageParticleFill(), statistics.GetAverageSourcePixels());
    m_FillText = kt::core::Utf8ToWide(line);
    m_FramesLastSecond = m_FrameCounter;
    m_FrameCounter = 0;
    // 60 frames give 1000 / 60 = 16.67 ms; a count of zero gives 0 instead of a division by zero.
    const float frameTime = m_FramesLastSecond > 0 ? 1000.0f / static_cast<float>(m_FramesLastSecond) : 0.0f;
    std::snprintf(line, sizeof line, "FPS: %3i, frame time: %3.2f", m_FramesLastSecond, frameTime);
    m_RateText = kt::core::Utf8ToWide(line);
}

void CDebugOverlay::DrawText(kt::graphics::CRenderer& renderer)
{
    float y = 0.0f;
    // Each text's measured height moves y, so the rate starts right below the fill text, which
    // itself takes two rows.
    for (const std::u16string* text : {&m_FillText, &m_RateText}) {
        kt::core::CPoint size;
        const kt::core::CRect box(0, static_cast<int>(y), 1000, 1000);
        renderer.GetTextRender().MeasureText(m_Font, text->c_str(), box, 0, -1, size);
        Fill(renderer, 0.0f, y, static_cast<float>(size.X), static_cast<float>(size.Y), kBlack);
        renderer.DrawText(m_Font, *text, box, 0, -1, kWhite, kNone, kNone, kNone, -1, -1);
        y += static_cast<float>(size.Y);
    }
}

void CDebugOverlay::DrawBar(kt::graphics::CRenderer& renderer)
{
    // A fill of 5,600,000 gives 0.8: a yellow bar 80 units long, labelled 80%.
    const float ratio = kt::diag::CFillrateStatistics::Instance().GetAverageParticleFill() / kFillBudget;
    CColor colour(255, 0, 255, 0);
    if (ratio >= 1.0f)
        colour = CColor(255, 255, 0, 0);
    else if (ratio > 0.7f)
        colour = CColor(255, 255, 255, 0);
    const float x = static_cast<float>(kt::gui::GetScreenSize().X - kBarFromRight);
    Fill(renderer, x, 0.0f, static_cast<float>(kBarWidth), static_cast<float>(m_Font->GetPixelHeight() + 31), kBlack);
    // The length stops at 100 to stay inside the white frame, while the label below is not capped:
    // a ratio of 1.5 reads 150%.
    Fill(renderer, x + 2.0f, 2.0f, std::min(ratio * 100.0f, 100.0f), 25.0f, colour);
    renderer.DrawRect(kt::core::CRectF(x + 2.0f, 2.0f, 100.0f, 25.0f), kWhite);
    char percent[32];
    std::snprintf(percent, sizeof percent, "%5.0f%%", ratio * 100.0f);
    renderer.DrawText(m_Font, kt::core::Utf8ToWide(percent), kt::core::CRect(static_cast<int>(x) + 2, 29, 1000, 1000),
                      0, -1, kWhite, kNone, kNone, kNone, -1, -1);
}

} // namespace game
