#pragma once
#include "core/strings/NameString.h"
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace kt::graphics {
class CFont;
class CImage;
} // namespace kt::graphics

namespace kt::gui {

class CImageWidget;
class CLabelWidget;
class CScrollWidget;

// A vertical list of one-line texts over a stretched background: one selected line, a
// highlighted line under the pointer, text colours per state, a filled selection bar and
// an optional vertical scroll bar. The lines are labels the list owns, places and draws
// itself. A click on a line selects it and sends "line_selected".
class CListWidget : public CWidget {
public:
    enum EColor : int32_t { ColorNormal = 0, ColorSelected = 1, ColorOver = 2, ColorSelection = 3 };

    CListWidget();
    // A scroll bar given here is hidden and disabled until the lines fill the list.
    CListWidget(graphics::CImage* background, const boost::intrusive_ptr<CScrollWidget>& scrollBar,
                const graphics::CFont* font, const core::CNameString88& id, uint32_t layer, uint32_t eventMask);
    ~CListWidget() override;

    // Ignored without a font.
    void AddString(const std::u16string& text);
    void RemoveString(int index);
    // Every line goes; the selection index stays as it was (it then names no line).
    void Clear();
    int GetCount() const { return static_cast<int>(m_Lines.size()); }
    // Empty for an index that names no line.
    std::u16string GetString(int index) const;
    void SetString(int index, const std::u16string& text);
    // -1 when no line has the text.
    int FindString(const std::u16string& text) const;
    int GetSelected() const { return m_Selected; }
    // An index past the lines is ignored; below 0 selects none. With notify,
    // "line_selected" (also when the line was selected already).
    void SetSelected(int index, bool notify);
    void SetJustification(int horizontal, int vertical);
    void SetStateColor(int32_t key, const core::CColor& color) { m_Colors[key] = color; }
    // A colour never set reads as all channels 0.
    const core::CColor& GetStateColor(int32_t key);
    void SetListHeight(int lines) { m_ListHeight = lines <= 0 ? 5 : lines; }
    int GetListHeight() const { return m_ListHeight; }
    void SetScrollPosition(int line);
    int GetScrollPosition() const;
    float GetScrollBarWidth() const;
    float GetHeightForLines(int lines) const;
    void SetFont(const graphics::CFont* font) { m_Font = font; }
    CScrollWidget* GetScrollBar() const { return m_ScrollBar.get(); }
    CImageWidget* GetBackground() const { return m_Background.get(); }
    CLabelWidget* GetLine(int index) const;
    int GetOver() const { return m_Over; }
    virtual void FireEvent();

    void SetSize(float width, float height) override;
    core::CVector2 GetPreferredSize() const override;
    void OnEvent(const char* name, CWidget* sender) override;
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass) override;
    // Template "list_template" and its keys; instance "list_height", "strings",
    // "selected"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer& renderer) override;

private:
    float LineHeight() const;
    bool ScrollBarShown() const;
    void ApplyLineColours();
    void ClearOver();
    void LayoutLines();
    void UpdateScrollBar();
    // The line whose row holds the point (list coordinates); -1 for none.
    int LineAt(const core::CPoint& point) const;
    // Where a line's row is drawn (its selection bar) and clicked: its bounds moved right
    // by the left inset.
    core::CQuad RowQuad(const CLabelWidget& line) const;

    boost::intrusive_ptr<CScrollWidget> m_ScrollBar;
    boost::intrusive_ptr<CImageWidget> m_Background;
    const graphics::CFont* m_Font = nullptr;
    std::vector<boost::intrusive_ptr<CLabelWidget>> m_Lines;
    std::map<int32_t, core::CColor> m_Colors;
    int m_ListHeight = 5;
    int m_HorizontalJustification = 0;
    int m_VerticalJustification = 0;
    int m_Selected = -1;
    int m_Over = -1;
    float m_ScrollOffset = 0.0f;
    core::CNameString88 m_SelectSound;
    CInsets m_LineInsets;
};

} // namespace kt::gui
