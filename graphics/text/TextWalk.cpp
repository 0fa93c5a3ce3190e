#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "graphics/text/Font.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextMath.h"
#include "graphics/text/TextRender.h"
#include "graphics/text/TextSpace.h"

#include <algorithm>
#include <climits>

// The layout walk: line splitting, alignment and the pen, shared by every module.
namespace kt::graphics {

namespace {

// Offsets that cannot go below 0 nor overflow for any rectangle and line.
int NonNegative(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX));
}

// What a glyph moves the pen by after the previous code.
int64_t Step(const CFont& font, const SFontGlyph* glyph, uint16_t previous)
{
    return int64_t{font.FindKerning(glyph, previous)} + glyph->Advance + font.GetSymbolGap();
}

// A character the font lacks is left out of the text. The first time a font meets one, the
// log names the font, the character and the text, so a translation's letter missing from
// a font is found without reading every screen.
void TellMissingGlyph(const CFont& font, const CTextRender::WalkContext& context, char16_t c)
{
    if (c < 0x20 || !font.NoteMissingGlyph(c))
        return;
    constexpr int kShownLength = 80;
    const std::u16string_view text(context.Text, size_t(std::min(context.Length, kShownLength)));
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    core::CLog::Instance().Print("font", core::LogWarning,
                                 "Font '%s' has no glyph for \"%s\" (U+%04X): it is left out of \"%s%s\"",
                                 font.GetName().GetText(),
                                 surrogate ? "" : core::WideToUtf8(std::u16string_view(&c, 1)).c_str(),
                                 unsigned(c), core::WideToUtf8(text).c_str(),
                                 context.Length > kShownLength ? "..." : "");
}

} // namespace

int CTextRender::RunWidth(int start, int end) const
{
    const CFont& font = *m_Context.Font;
    int64_t width = 0;
    uint16_t previous = 0;
    for (int i = start; i < end; ++i) {
        const char16_t c = m_Context.Text[i];
        if (const SFontGlyph* glyph = font.FindGlyph(c))
            width = ClampToInt(width + Step(font, glyph, previous));
        previous = c;
    }
    return static_cast<int>(width);
}

CTextRender::SLine CTextRender::SplitLine(int start) const
{
    const CFont& font = *m_Context.Font;
    const char16_t* text = m_Context.Text;
    const bool wrap = (m_Context.Flags & TextWordWrap) != 0;
    // Unsigned, as the width always was: a negative rectangle width never wraps.
    const auto limit = static_cast<unsigned>(m_Context.Rect.Width);
    SLine line;
    uint16_t previous = 0;
    for (int i = start; i < m_Context.Length; ++i) {
        const char16_t c = text[i];
        if (c == u'\n') {
            line.Consumed = i - start + 1;
            ++line.Words;
            line.Ending = LineBroken;
            return line;
        }
        if (const SFontGlyph* glyph = font.FindGlyph(c)) {
            line.Width = ClampToInt(line.Width + Step(font, glyph, previous));
            if (IsTextSpace(c))
                ++line.Words;
            if (wrap && static_cast<unsigned>(line.Width) >= limit) {
                // Break at the last whitespace of the line, or after this character
                // when the line has none: a word wider than the rectangle stays whole
                // up to the character that reached the width.
                int at = i;
                while (at > start && !IsTextSpace(text[at]))
                    --at;
                if (at == start)
                    at = i;
                if (IsTextSpace(text[at]))
                    line.Width = RunWidth(start, at);
                line.Consumed = at - start + 1;
                line.Ending = LineBroken;
                return line;
            }
        }
        previous = c;
    }
    line.Consumed = m_Context.Length - start;
    ++line.Words;
    line.Ending = LineLast;
    return line;
}

int CTextRender::CountLines() const
{
    // Every split but the last consumes at least one character, so this ends; a text
    // ending in a line feed counts one more, empty line.
    int lines = 0;
    for (int start = 0;;) {
        const SLine line = SplitLine(start);
        ++lines;
        start += line.Consumed;
        if (line.Ending == LineLast)
            return lines;
    }
}

template <typename TStep>
bool CTextRender::EachModule(TStep step)
{
    for (int i = 0; i < m_ActiveCount; ++i) {
        if (!step(*m_Active[i]))
            return false;
    }
    return true;
}

void CTextRender::Walk()
{
    WalkContext& context = m_Context;
    const CFont& font = *context.Font;
    const uint32_t flags = context.Flags;
    const int64_t lineStep = int64_t{font.GetPixelHeight()} + font.GetLineGap();
    static const SFontGlyph NoGlyph{};

    if (EachModule([&](WalkModule& m) { return m.Begin(context); })) {
        int64_t y = 0;
        if (flags & (TextAlignMiddle | TextAlignBottom)) {
            const int64_t room = int64_t{context.Rect.Height} - ClampToInt(lineStep * CountLines());
            y = NonNegative(flags & TextAlignMiddle ? room / 2 : room);
        }
        const SFontGlyph* lineFeed = font.FindGlyph(u'\n');
        int line = 0;
        for (int start = 0; start != context.Length; ++line, y = ClampToInt(y + lineStep)) {
            const int lineY = static_cast<int>(y);
            if (!EachModule([&](WalkModule& m) { return m.Accept(context, line, lineY); }))
                break;
            const SLine split = SplitLine(start);
            const int64_t spare = int64_t{context.Rect.Width} - split.Width;
            int extra = 0;
            if ((flags & TextJustify) && split.Words > 2)
                extra = NonNegative(spare / (split.Words - 1));
            int64_t x = 0;
            if (flags & TextAlignCentre)
                x = NonNegative(spare / 2);
            else if (flags & TextAlignRight)
                x = NonNegative(spare);
            const int lineX = static_cast<int>(x);
            if (!EachModule([&](WalkModule& m) { return m.OnLine(context, line, lineY, lineX, split.Width); }))
                break;

            bool stopped = false;
            uint16_t previous = 0;
            for (int i = start; i < start + split.Consumed && !stopped; ++i) {
                const char16_t c = context.Text[i];
                if (c == u'\n') {
                    const GlyphInfo info{c, i, static_cast<int>(x), lineY, lineFeed ? lineFeed : &NoGlyph};
                    stopped = !EachModule([&](WalkModule& m) { return m.OnGlyph(context, info); });
                } else if (const SFontGlyph* glyph = font.FindGlyph(c)) {
                    x = ClampToInt(x + font.FindKerning(glyph, previous));
                    const GlyphInfo info{c, i, static_cast<int>(x), lineY, glyph};
                    stopped = !EachModule([&](WalkModule& m) { return m.OnGlyph(context, info); });
                    x = ClampToInt(x + int64_t{glyph->Advance} + font.GetSymbolGap());
                } else {
                    TellMissingGlyph(font, context, c);
                }
                if (extra && c != u'\n' && IsTextSpace(c))
                    x = ClampToInt(x + extra);
                previous = c;
            }
            if (stopped)
                break;
            start += split.Consumed;
        }
    }
    EachModule([&](WalkModule& m) {
        m.End(context);
        return true;
    });
}

} // namespace kt::graphics
