#pragma once
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace kt::graphics {
class CFont;
class CImage;
} // namespace kt::graphics

namespace kt::gui {

class CImageWidget;
class CScrollWidget;

// The text entry field: one or more lines of text over a background picture, with a
// caret picture, a selection, keyboard editing, an undo history of 40 texts, optional
// scroll bars and optional clipboard keys. Sends "text_changed", "got_focus" and
// "lost_focus" to its parent.
class CEditWidget : public CWidget {
public:
    static constexpr size_t kHistoryCapacity = 40;

    CEditWidget();
    CEditWidget(graphics::CImage* back, graphics::CImage* caret, const std::u16string& text,
                const graphics::CFont* font, const CInsets& insets, const core::CNameString88& id, uint32_t layer,
                uint32_t eventMask);
    ~CEditWidget() override;

    // Shared by every field: the clipboard keys (off until switched on) and the
    // characters typing refuses.
    static void SetClipboardEnabled(bool enabled);
    static bool IsClipboardEnabled();
    static void SetRefusedCharacters(const std::u16string& refused);

    const std::u16string& GetText() const { return m_Text; }
    // Cut to the maximum, kept in the history; the caret goes to the end.
    void SetText(const std::u16string& text);
    // The same with the caret left at its index.
    void SetTextKeepCaret(const std::u16string& text);
    // 0: no limit.
    void SetMaxChars(unsigned maxChars) { m_MaxChars = maxChars; }
    // -1 left, 0 centre, 1 right.
    void SetJustification(int justification);
    // 0 text, 1 selected text, 2 selection.
    void SetTextColor(int which, const core::CColor& color);
    void SetSelection(int start, int end);
    void SetCaret(int index, bool scroll);
    int GetCaret() const { return m_Caret; }
    int GetSelectionStart() const { return m_SelectionStart; }
    int GetSelectionEnd() const { return m_SelectionEnd; }
    void SetMultiline(bool multiline);
    void SetFont(const graphics::CFont* font) { m_Font = font; }
    CScrollWidget* GetHorizontalBar() const { return m_HorizontalBar.get(); }
    CScrollWidget* GetVerticalBar() const { return m_VerticalBar.get(); }
    CImageWidget* GetCaretImage() const { return m_CaretImage.get(); }
    // "text_changed" to the parent.
    virtual void FireEvent();

    void SetFocused(bool focused) override;
    void OnEvent(const char* name, CWidget* sender) override;
    bool OnChar(char16_t character, int modifiers, int keyData, bool pass) override;
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override;
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass) override;
    // The base keys; template "edit_template" and its keys; instance "text", "max_chars",
    // "multiline", "horz_scroll", "vert_scroll".
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer& renderer) override;

    // The rectangle the text is laid out in, moved by the scroll bars.
    core::CRect GetTextRect() const;
    // The caret index nearest to a point of the field.
    int IndexAtPoint(const core::CPoint& point) const;

private:
    // What each key does (EditWidgetKeys.cpp).
    struct SKeyActions;

    uint32_t LayoutFlags() const { return m_Justification | m_LineMode; }
    // The cell the caret stands after (or at, after a line feed).
    core::CRect CaretCell(int caret) const;
    // Whether typing accepts the character.
    bool Accepts(char16_t character) const;
    // The characters of text typing would accept.
    std::u16string Filtered(const std::u16string& text) const;
    // Extends the selection from its anchor to the new caret with Shift, else collapses it.
    void MoveCaret(int caret, bool extend);
    void DeleteSelection();
    bool HasSelection() const { return m_SelectionStart != m_SelectionEnd; }
    std::u16string Cut(const std::u16string& text) const;
    void PushHistory(const std::u16string& text);
    void NotifyTextChanged();
    void SendEvent(const char* name);
    bool Paste();

    std::vector<std::u16string> m_History;
    size_t m_HistoryPosition = 0;
    const graphics::CFont* m_Font = nullptr;
    std::u16string m_Text;
    uint32_t m_Justification = 0x20;
    uint32_t m_LineMode = 0x200;
    float m_TextOffsetX = 0.0f;
    CInsets m_TextInsets;
    unsigned m_MaxChars = 0;
    core::CColor m_Colors[3];
    boost::intrusive_ptr<CImageWidget> m_BackImage;
    boost::intrusive_ptr<CImageWidget> m_CaretImage;
    boost::intrusive_ptr<CScrollWidget> m_HorizontalBar;
    boost::intrusive_ptr<CScrollWidget> m_VerticalBar;
    bool m_Multiline = false;
    int m_Caret = 0;
    int m_SelectionStart = 0;
    int m_SelectionEnd = 0;
    bool m_Selecting = false;
};

} // namespace kt::gui
