// The text field's keys: a table from key to action. Keys of the first part act with or
// without Control; the letters only with Control.
#include "gui/desktop/Clipboard.h"
#include "gui/input/KeyMap.h"
#include "gui/widgets/EditWidget.h"
#include "graphics/text/Font.h"
#include "platform/text/CharClass.h"

#include <iterator>

namespace kt::gui {

// Each action gets the field and the decoded key press, edits the field's private members
// directly, and returns what OnKeyDown reports: true for handled, false to leave the key unused.
// Actions that change text edit m_Text in place and then pass it to SetTextKeepCaret, so the caret
// and selection must already suit the new text by that call.
struct CEditWidget::SKeyActions {
    // Shift and Control are decoded once for the actions; the raw Modifiers, KeyData and Pass are
    // kept because Enter hands them on to OnChar.
    struct SPress {
        int Key;
        bool Shift;
        bool Control;
        int Modifiers;
        int KeyData;
        bool Pass;
    };
    using Action = bool (*)(CEditWidget& edit, const SPress& press);
    // NeedsControl false means Control is ignored when matching, not forbidden, so an action such
    // as EraseBack can still read it from the press.
    struct SEntry {
        int Key;
        bool NeedsControl;
        Action Run;
    };

    static int Length(const CEditWidget& edit) { return static_cast<int>(edit.m_Text.size()); }
    static int LineGap(const CEditWidget& edit) { return edit.m_Font ? edit.m_Font->GetLineGap() : 0; }
    static int PixelHeight(const CEditWidget& edit) { return edit.m_Font ? edit.m_Font->GetPixelHeight() : 0; }
    static bool IsBreak(char16_t c) { return platform::IsPunctuationOrSpace(c); }
    // Needs start <= end: a negative difference would become a huge count and take everything up
    // to the end of the text.
    static std::u16string Selected(const CEditWidget& edit)
    {
        return edit.m_Text.substr(static_cast<size_t>(edit.m_SelectionStart),
                                  static_cast<size_t>(edit.m_SelectionEnd - edit.m_SelectionStart));
    }

    static bool Sideways(CEditWidget& edit, const SPress& press)
    {
        // Without a selection both ends are first set to the caret, so that Shift extends from
        // where the caret stands now and not from an old position.
        if (!edit.HasSelection())
            edit.m_SelectionStart = edit.m_SelectionEnd = edit.m_Caret;
        edit.MoveCaret(edit.m_Caret + (press.Key == KeyLeft ? -1 : 1), press.Shift);
        return true;
    }
    // Finds the new index by geometry: it aims at the middle of the row above. With a cell at Y
    // 40, a line gap of 2 and a height of 16, the point is at 40 - 2 - 8 = 30, halfway down a row
    // spanning 22 to 38.
    static bool LineUp(CEditWidget& edit, const SPress& press)
    {
        const core::CRect cell = edit.CaretCell(edit.m_Caret);
        edit.MoveCaret(
            edit.IndexAtPoint({cell.X + cell.Width / 2, cell.Y - LineGap(edit) - PixelHeight(edit) / 2}), press.Shift);
        return true;
    }
    static bool LineDown(CEditWidget& edit, const SPress& press)
    {
        const int length = Length(edit);
        const core::CRect cell = edit.CaretCell(edit.m_Caret);
        const core::CRect last = edit.CaretCell(length);
        // On the last row there is nothing below to aim at, so the caret goes to the end of the
        // text.
        if (cell.Y == last.Y)
            edit.MoveCaret(length, press.Shift);
        else
            edit.MoveCaret(edit.IndexAtPoint({cell.X + cell.Width / 2, cell.Y + PixelHeight(edit) + LineGap(edit) +
                                                                           PixelHeight(edit) / 2}),
                           press.Shift);
        return true;
    }
    // Works on line feeds, not on displayed rows. In "ab\ncd" with the caret at 4, the search back
    // from 3 finds the feed at 2 and the caret goes to 3; from 3 it stays there.
    static bool LineStart(CEditWidget& edit, const SPress& press)
    {
        if (!edit.m_Text.empty()) {
            // At caret 0 the search is skipped, since -1 cast to size_t would make rfind search
            // the whole text.
            const size_t feed = edit.m_Caret > 0 ? edit.m_Text.rfind(u'\n', static_cast<size_t>(edit.m_Caret - 1))
                                                 : std::u16string::npos;
            edit.MoveCaret(feed == std::u16string::npos ? 0 : static_cast<int>(feed) + 1, press.Shift);
        }
        return true;
    }
    static bool LineEnd(CEditWidget& edit, const SPress& press)
    {
        if (!edit.m_Text.empty()) {
            // A feed right at the caret counts, so a caret already at the end of its line stays.
            const size_t feed = edit.m_Text.find(u'\n', static_cast<size_t>(edit.m_Caret));
            edit.MoveCaret(feed == std::u16string::npos ? Length(edit) : static_cast<int>(feed), press.Shift);
        }
        return true;
    }
    static bool TextStart(CEditWidget& edit, const SPress& press)
    {
        edit.MoveCaret(0, press.Shift);
        return true;
    }
    static bool TextEnd(CEditWidget& edit, const SPress& press)
    {
        edit.MoveCaret(Length(edit), press.Shift);
        return true;
    }
    // With Control, back to the previous break.
    static bool EraseBack(CEditWidget& edit, const SPress& press)
    {
        if (edit.HasSelection()) {
            edit.DeleteSelection();
        } else if (edit.m_Caret > 0) {
            int from = edit.m_Caret - 1;
            // The break that stops the loop is erased too: in "ab cd" with the caret at 5, from
            // stops at 2 and "ab" is left. A break directly before the caret goes alone.
            if (press.Control) {
                while (from > 0 && !IsBreak(edit.m_Text[static_cast<size_t>(from)]))
                    --from;
            }
            edit.m_Text.erase(static_cast<size_t>(from), static_cast<size_t>(edit.m_Caret - from));
            edit.m_Caret = from;
            // The old selection ends could lie past the shortened text, so both follow the caret.
            edit.m_SelectionStart = edit.m_SelectionEnd = edit.m_Caret;
        }
        edit.SetTextKeepCaret(edit.m_Text);
        return true;
    }
    // With Control, on to the next break; a selection goes to the clipboard as it goes.
    static bool EraseForward(CEditWidget& edit, const SPress& press)
    {
        const int length = Length(edit);
        if (!edit.HasSelection()) {
            if (edit.m_Caret < length) {
                int to = edit.m_Caret + 1;
                // Unlike EraseBack, the break that stops the loop stays: "ab cd" with the caret at
                // 0 becomes " cd". The character at the caret goes even if it is a break itself.
                if (press.Control) {
                    while (to < length && !IsBreak(edit.m_Text[static_cast<size_t>(to)]))
                        ++to;
                }
                edit.m_Text.erase(static_cast<size_t>(edit.m_Caret), static_cast<size_t>(to - edit.m_Caret));
            }
        } else {
            // The copy has to come before DeleteSelection, while the text and the selection
            // indices still match.
            if (IsClipboardEnabled())
                SetClipboardText(Selected(edit));
            edit.DeleteSelection();
        }
        edit.SetTextKeepCaret(edit.m_Text);
        return true;
    }
    static bool Enter(CEditWidget& edit, const SPress& press)
    {
        // A chord is left unhandled; otherwise Enter counts as handled whatever OnChar returns,
        // and even without a parent.
        if (IsChord(press.Modifiers))
            return false;
        if (edit.m_Multiline)
            edit.OnChar(u'\n', press.Modifiers, press.KeyData, press.Pass);
        else if (edit.m_Parent)
            edit.m_Parent->SetFocusedWidget(&edit);
        return true;
    }
    static bool SelectAll(CEditWidget& edit, const SPress&)
    {
        const int length = Length(edit);
        edit.m_SelectionStart = 0;
        edit.m_SelectionEnd = length;
        edit.SetCaret(length, true);
        return true;
    }
    // The selection, or the whole text without one.
    static bool Copy(CEditWidget& edit, const SPress&)
    {
        if (!IsClipboardEnabled())
            return false;
        SetClipboardText(edit.HasSelection() ? Selected(edit) : edit.m_Text);
        return true;
    }
    // Without a selection the whole text is taken, as in Copy, and the caret and both selection
    // ends go to 0 to fit the emptied text.
    static bool Cut(CEditWidget& edit, const SPress&)
    {
        if (!IsClipboardEnabled())
            return false;
        if (edit.HasSelection()) {
            SetClipboardText(Selected(edit));
            edit.DeleteSelection();
        } else {
            SetClipboardText(edit.m_Text);
            edit.m_Text.clear();
            edit.m_Caret = edit.m_SelectionStart = edit.m_SelectionEnd = 0;
        }
        edit.SetTextKeepCaret(edit.m_Text);
        return true;
    }
    static bool Paste(CEditWidget& edit, const SPress&) { return IsClipboardEnabled() && edit.Paste(); }
    // m_HistoryPosition is one more than the index of the current entry. From position 3 it drops
    // to 2 and m_History[1] is shown; at position 1 there is no earlier entry and nothing changes.
    static bool Undo(CEditWidget& edit, const SPress&)
    {
        // The position moves first: the text taken is then the entry before it, which
        // the history keeps as it is.
        if (edit.m_HistoryPosition >= 2) {
            --edit.m_HistoryPosition;
            edit.SetTextKeepCaret(edit.m_History[edit.m_HistoryPosition - 1]);
        }
        return true;
    }
    static bool Redo(CEditWidget& edit, const SPress&)
    {
        // A position equal to the history's size means the newest entry is current, so there is
        // nothing to redo.
        if (edit.m_HistoryPosition < edit.m_History.size()) {
            ++edit.m_HistoryPosition;
            edit.SetTextKeepCaret(edit.m_History[edit.m_HistoryPosition - 1]);
        }
        return true;
    }

    // Each key appears once, so the order of the entries does not matter.
    static constexpr SEntry kTable[] = {
        {KeyLeft, false, Sideways},       {KeyRight, false, Sideways},     {KeyUp, false, LineUp},
        {KeyDown, false, LineDown},       {KeyHome, false, LineStart},     {KeyEnd, false, LineEnd},
        {KeyPageUp, false, TextStart},    {KeyPageDown, false, TextEnd},   {KeyBackspace, false, EraseBack},
        {KeyDelete, false, EraseForward}, {KeyEnter, false, Enter},        {'A', true, SelectAll},
        {'C', true, Copy},                {'X', true, Cut},                {'V', true, Paste},
        {'Z', true, Undo},                {'Y', true, Redo},
    };
};

bool CEditWidget::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    const SKeyActions::SPress press{key, (modifiers & ModifierShift) != 0, (modifiers & ModifierControl) != 0,
                                    modifiers, keyData, pass};
    // A letter without Control matches no entry and returns false, as does a key that is not in
    // the table.
    for (const SKeyActions::SEntry& entry : SKeyActions::kTable) {
        if (entry.Key == key && (press.Control || !entry.NeedsControl))
            return entry.Run(*this, press);
    }
    return false;
}

} // namespace kt::gui
