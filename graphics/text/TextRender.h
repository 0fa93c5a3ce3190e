#pragma once
#include "core/math/Color.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "graphics/Vertex.h"
#include "graphics/text/FontBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kt::platform::gpu {
class CTexture;
}

namespace kt::graphics {

class CFont;
class CRenderer;
class CRenderState;

// Lays out wide text in a rectangle with a bitmap font, then draws it or says where a
// character lies, which character is under a point or how large the text is. One walk
// does the layout for all of them and modules do the work at each line and glyph, so
// drawing, caret, hit test and measure agree to the pixel. Not reentrant: every call
// reuses one context and one set of modules. Text is not clipped to the rectangle.
class CTextRender {
public:
    // The state of one call.
    struct WalkContext {
        const CFont* Font = nullptr;
        const char16_t* Text = nullptr;
        int Length = 0;
        core::CRect Rect;
        uint32_t Flags = 0;
        // Absent (null) when the call has none.
        const core::CColor* TextColor = nullptr;
        const core::CColor* LineBackColor = nullptr;
        const core::CColor* SelectedTextColor = nullptr;
        const core::CColor* SelectionBackColor = nullptr;
        int FirstSelected = -1;
        int LastSelected = -1;
        float LineHeight = 0.0f; // pixel height and top and bottom padding
    };

    // A visited glyph. X and Y are the glyph's cell relative to the rectangle's corner:
    // X includes alignment and kerning, Y is the top of the line.
    struct GlyphInfo {
        uint16_t Code;
        int Index; // in the text
        int X;
        int Y;
        const SFontGlyph* Glyph;
    };

    // What a walk does at each step; false from any step stops the walk.
    class WalkModule {
    public:
        virtual bool Begin(WalkContext& context) { return true; }
        // Before each line is split.
        virtual bool Accept(WalkContext& context, int line, int y) { return true; }
        virtual bool OnLine(WalkContext& context, int line, int y, int x, int width) { return true; }
        virtual bool OnGlyph(WalkContext& context, const GlyphInfo& glyph) { return true; }
        // After the walk, also when a module stopped it.
        virtual bool End(WalkContext& context) { return true; }

    protected:
        ~WalkModule() = default;
    };

    // Line backgrounds, then the glyph quads, collected and batched at the end.
    class WalkModuleNormalRender : public WalkModule {
    public:
        bool Begin(WalkContext& context) override;
        bool OnLine(WalkContext& context, int line, int y, int x, int width) override;
        bool OnGlyph(WalkContext& context, const GlyphInfo& glyph) override;
        bool End(WalkContext& context) override;

        CRenderer* Renderer = nullptr;
        CRenderState* State = nullptr;

    private:
        std::shared_ptr<platform::gpu::CTexture> m_Texture;
        std::vector<CVertex> m_Vertices; // six a glyph
        uint32_t m_TextArgb = 0;
        uint32_t m_SelectedArgb = 0;
    };

    // The selection background, one rectangle per run of selected glyphs on a line.
    class WalkModuleSelectionRender : public WalkModule {
    public:
        bool Begin(WalkContext& context) override;
        bool OnLine(WalkContext& context, int line, int y, int x, int width) override;
        bool OnGlyph(WalkContext& context, const GlyphInfo& glyph) override;
        bool End(WalkContext& context) override;

        CRenderer* Renderer = nullptr;

    private:
        void Close(WalkContext& context);

        bool m_Open = false;
        core::CRectF m_Rect;
    };

    // The cell of one character: the first visited glyph at or past the target.
    class WalkModuleCharPosCalculator : public WalkModule {
    public:
        bool OnGlyph(WalkContext& context, const GlyphInfo& glyph) override;

        core::CRect* Output = nullptr;
        int Target = 0;
    };

    // The character under a point (exact) or nearest to it on the point's line.
    class WalkModuleHitTester : public WalkModule {
    public:
        bool Begin(WalkContext& context) override;
        bool OnGlyph(WalkContext& context, const GlyphInfo& glyph) override;

        bool Exact = false;
        bool* LeftHalf = nullptr;
        bool* UpperHalf = nullptr;
        int* Index = nullptr;
        const core::CPoint* Point = nullptr;

    private:
        void Record(const WalkContext& context, const GlyphInfo& glyph);

        unsigned m_BestDistance = 0;
    };

    // The widest line and the bottom of the lowest.
    class WalkModuleTextSizeCalculator : public WalkModule {
    public:
        bool OnLine(WalkContext& context, int line, int y, int x, int width) override;

        core::CPoint* Output = nullptr;
    };

    class WalkModuleUnderlineRender : public WalkModule {
    public:
        bool OnLine(WalkContext& context, int line, int y, int x, int width) override;

        CRenderer* Renderer = nullptr;
    };

    class WalkModuleStrikethroughRender : public WalkModule {
    public:
        bool OnLine(WalkContext& context, int line, int y, int x, int width) override;

        CRenderer* Renderer = nullptr;
    };

    // One line of the layout.
    struct SLine {
        int Width = 0;
        int Consumed = 0; // characters, the line feed or the whitespace of a wrap included
        int Words = 0;
        int Ending = 0;   // LineBroken or LineLast
    };
    enum : int { LineBroken = 1, LineLast = 2 };

    // A length of 0 takes the whole zero-terminated text. Bad arguments (logged) give
    // false without drawing or touching the outputs.
    bool RenderText(CRenderer& renderer, CRenderState& state, const CFont* font, const char16_t* text,
                    const core::CRect& rect, uint32_t flags, int length, const core::CColor& textColor,
                    const core::CColor& lineBackColor, const core::CColor& selectedTextColor,
                    const core::CColor& selectionBackColor, int firstSelected, int lastSelected);
    // The cell of character `index`: x, y, advance and the font's pixel height. An empty
    // text gives the rectangle's corner with no size.
    bool GetCharRect(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags, int length,
                     int index, core::CRect& output);
    // The point is relative to the rectangle's corner; the index is -1 when no
    // character qualifies.
    bool HitTest(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags, int length,
                 const core::CPoint& point, bool exact, int& index, bool& leftHalf, bool& upperHalf);
    // Width of the widest line and bottom of the last, without wrapping or alignment.
    bool MeasureText(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags, int length,
                     core::CPoint& size);

    // The line starting at `start` under the current context.
    SLine SplitLine(int start) const;

private:
    // Checks the arguments and sets up the context and an empty module list.
    bool Prepare(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags, int length);
    void Activate(WalkModule& module) { m_Active[m_ActiveCount++] = &module; }
    // The characters [start, end) on one line without wrapping.
    int RunWidth(int start, int end) const;
    int CountLines() const;
    void Walk();
    // Runs the step on every active module in order; false when one said stop.
    template <typename TStep>
    bool EachModule(TStep step);

    WalkContext m_Context;
    WalkModuleNormalRender m_NormalRender;
    WalkModuleSelectionRender m_SelectionRender;
    WalkModuleCharPosCalculator m_CharPosCalculator;
    WalkModuleHitTester m_HitTester;
    WalkModuleTextSizeCalculator m_TextSizeCalculator;
    WalkModuleUnderlineRender m_UnderlineRender;
    WalkModuleStrikethroughRender m_StrikethroughRender;
    WalkModule* m_Active[8] = {};
    int m_ActiveCount = 0;
};

} // namespace kt::graphics
