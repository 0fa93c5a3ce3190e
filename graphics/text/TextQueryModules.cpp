/*
 * Answers layout questions by writing through output pointers that the caller sets before the
 * walk. The cell and hit test modules return false to end the walk once the answer is settled,
 * while the size module lets it run on, since a later line may be wider.
 */
#include "graphics/text/Font.h"
#include "graphics/text/TextMath.h"
#include "graphics/text/TextRender.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// The modules that answer questions about a layout: a character's cell, the character
// at a point and the size of the text.
namespace kt::graphics {

bool CTextRender::WalkModuleCharPosCalculator::OnGlyph(WalkContext& context, const GlyphInfo& info)
{
    *Output = core::CRect(ClampToInt(int64_t{context.Rect.X} + info.X), ClampToInt(int64_t{context.Rect.Y} + info.Y),
                          info.Glyph->Advance, context.Font->GetPixelHeight());
    // Each glyph overwrites the output until the target is reached. If character 5 has no glyph,
    // glyph 6 answers for it; if none follows, the last visited one stays.
    return static_cast<unsigned>(info.Index) < static_cast<unsigned>(Target);
}

bool CTextRender::WalkModuleHitTester::Begin(WalkContext&)
{
    // Outside exact mode, a glyph that does not contain the point must have its centre nearer than
    // this to be recorded.
    m_BestDistance = 1000000;
    *Index = -1;
    return true;
}

void CTextRender::WalkModuleHitTester::Record(const WalkContext& context, const GlyphInfo& info)
{
    *Index = info.Index;
    *LeftHalf = Point->X < int64_t{info.X} + info.Glyph->Advance / 2;
    *UpperHalf = static_cast<float>(Point->Y) < static_cast<float>(info.Y) + context.LineHeight / 2;
}

bool CTextRender::WalkModuleHitTester::OnGlyph(WalkContext& context, const GlyphInfo& info)
{
    const int64_t px = Point->X;
    const auto py = static_cast<float>(Point->Y);
    const int64_t left = info.X;
    const int64_t right = left + info.Glyph->Advance;
    const auto top = static_cast<float>(info.Y);
    const float bottom = top + context.LineHeight;
    if (Exact) {
        // All edges are inclusive, so a point on the border of two cells goes to the one visited
        // first.
        if (px >= left && py >= top && px <= right && py <= bottom) {
            Record(context, info);
            return false;
        }
        return true;
    }
    if (py < top || py > bottom)
        return true;
    if (left <= px && px <= right) {
        Record(context, info);
        return false;
    }
    // The distance runs to the cell's centre: a cell at 10 with advance 8 is 16 away from a point
    // at 30. It is capped before the cast so that it cannot wrap round to a small value.
    const auto distance = static_cast<unsigned>(std::min<int64_t>(std::abs(px - (left + info.Glyph->Advance / 2)), UINT_MAX));
    // On a tie the earlier glyph stays.
    if (distance < m_BestDistance) {
        Record(context, info);
        m_BestDistance = distance;
    }
    return true;
}

bool CTextRender::WalkModuleTextSizeCalculator::OnLine(WalkContext& context, int, int y, int, int width)
{
    // The maxima build on the starting value of the output, which the caller must zero first.
    Output->X = std::max(Output->X, width);
    Output->Y = std::max(Output->Y, TruncateToInt(static_cast<double>(y) + context.LineHeight));
    return true;
}

} // namespace kt::graphics
