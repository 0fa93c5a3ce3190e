// The edit field: typing and its filter, caret and selection keys, the undo history, the
// clipboard keys (on a clipboard of the test's own), and the pointer.
#include "core/text/Utf.h"
#include "graphics/text/TextRender.h"
#include "gui/desktop/Clipboard.h"
#include "gui/widgets/EditWidget.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/input/KeyMap.h"
#include "gui/widgets/TextMeasurer.h"
#include "tests/graphics/text/TextTestSupport.h"
#include "tests/gui/WindowTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace kt::gui {
namespace {

using Lines = std::vector<std::string>;

// The layout font with digits, a hyphen, a full stop and an accented letter.
std::string EditFontXml()
{
    // Each added glyph takes the next 16 x 16 cell, 16 cells to a row from y = 32 down. The digit
    // 5 is slot 5, so its Rect is "80 32 88 44". The 13 glyphs added here fill one row; the font's
    // 256 x 64 texture has room for a second one, so a 33rd glyph would fall outside it.
    std::string xml = graphics::test::LayoutFontXml();
    std::string extra;
    int slot = 0;
    const auto add = [&](const std::string& code) {
        const int x = (slot % 16) * 16;
        const int y = 32 + (slot / 16) * 16;
        ++slot;
        extra += "  <Char Code=\"" + code + "\" Rect=\"" + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(x + 8) + " " + std::to_string(y + 12) + "\" Width=\"6\" TopOffset=\"1\"/>\n";
    };
    for (char c = '0'; c <= '9'; ++c)
        add(std::string(1, c));
    add("-");
    add(".");
    add("\xC3\xA9"); // é
    // The new Char elements go in front of the first Pair element, so the base font has to contain
    // one: without it find() gives npos and insert() throws.
    xml.insert(xml.find("  <Pair"), extra);
    return xml;
}

// A clipboard that keeps its text in memory.
class CFakeClipboard : public IClipboard {
public:
    std::u16string Text;
    bool Holds = false;
    // Makes SetText fail and leaves the earlier text in place, like a system clipboard that cannot
    // be opened.
    bool Refuses = false;
    bool GetText(std::u16string& out) override
    {
        // With nothing held the output is emptied as well, so a caller's old string does not pass
        // for clipboard text. A test that sets Text directly must set Holds too.
        out = Holds ? Text : std::u16string();
        return Holds;
    }
    bool SetText(const std::u16string& text) override
    {
        if (Refuses)
            return false;
        Text = text;
        Holds = true;
        return true;
    }
};

// The field under test sits in a test root, which records the events and focus requests the
// assertions read. Keys go straight to the field through Play, while the pointer tests go through
// the root.
class EditField : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clipboard is registered globally but lives in the fixture, so TearDown has to take
        // it out again before the fixture is destroyed.
        SetClipboard(&m_Clipboard);
        m_Edit = new CEditWidget(nullptr, nullptr, u"", &m_Font.Font, CInsets{2, 2, 2, 2}, "e", 0, 0);
        m_Edit->SetSize(300, 20);
        m_Root->AddChild(m_Edit);
    }
    void TearDown() override
    {
        SetClipboard(nullptr);
        // The switch and the refused characters are static and shared by all edit fields; left as
        // a test set them, they would change the tests that run after it.
        CEditWidget::SetClipboardEnabled(false);
        CEditWidget::SetRefusedCharacters(u"");
    }

    // Keys as a script: a character types it, "<name>" presses a named key, with "S-"
    // for Shift, "C-" for Control, "A-" for Alt and "W-" for Super before the name (or
    // before a letter: "<C-Z>").
    void Play(const std::u16string& script)
    {
        // Each "<" needs its ">", and "<" itself cannot be typed by a script.
        for (size_t i = 0; i < script.size(); ++i) {
            if (script[i] != u'<') {
                m_Edit->OnChar(script[i], 0, 0, false);
                continue;
            }
            const size_t end = script.find(u'>', i);
            std::u16string name = script.substr(i + 1, end - i - 1);
            // Puts i on the ">", so that the loop's own step moves on to the character behind it.
            i = end;
            int modifiers = 0;
            // Takes off one prefix per turn and collects its bit: "C-A-Enter" becomes "A-Enter"
            // with Control, then "Enter" with Control and Alt. A prefix letter missing from the
            // table is dropped without a modifier.
            while (name.size() > 2 && name[1] == u'-') {
                const struct {
                    char16_t letter;
                    int modifier;
                } prefixes[] = {{u'S', ModifierShift}, {u'C', ModifierControl}, {u'A', ModifierAlt}, {u'W', ModifierSuper}};
                for (const auto& prefix : prefixes) {
                    if (name[0] == prefix.letter)
                        modifiers |= prefix.modifier;
                }
                name = name.substr(2);
            }
            const struct {
                const char16_t* name;
                int key;
            } keys[] = {{u"L", KeyLeft},       {u"R", KeyRight},   {u"U", KeyUp},         {u"D", KeyDown},
                        {u"Home", KeyHome},    {u"End", KeyEnd},   {u"PgUp", KeyPageUp},  {u"PgDn", KeyPageDown},
                        {u"Del", KeyDelete},   {u"BS", KeyBackspace}, {u"Enter", KeyEnter}};
            // A single letter is its own key code, hence the capitals in "<C-Z>". The table below
            // then overrides it, so "L", "R", "U" and "D" are the arrows and a script cannot press
            // those four letters as keys. An unknown longer name gives key 0.
            int key = name.size() == 1 ? name[0] : 0;
            for (const auto& k : keys) {
                if (name == k.name)
                    key = k.key;
            }
            // Only key presses leave a result, not typed characters. The list grows over all Play
            // calls of a test, so clear it before comparing it whole.
            Results.push_back(m_Edit->OnKeyDown(key, modifiers, 0, false));
        }
    }
    size_t TextEvents() const { return m_Root->Count("text_changed"); }

    // The field keeps a pointer to this font. Members are destroyed in reverse order, so the font
    // must stay declared before the root and the field to outlive them.
    graphics::test::STestFont m_Font{EditFontXml(), 256, 64};
    CFakeClipboard m_Clipboard;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
    boost::intrusive_ptr<CEditWidget> m_Edit;
    std::vector<bool> Results;
};

TEST_F(EditField, KeystrokesEditTheText)
{
    // The selection is given as its lower and upper end, whichever way it was made: from 3, one
    // step right and three left end at caret 1 with selection 1 to 3. Left with 2 to 5 selected
    // goes one step from the caret, to 4, and not to the selection's start. Ctrl+Backspace takes
    // the space before the word along, but Ctrl+Delete stops in front of the space.
    const struct {
        const char* what;
        std::u16string start;
        int caret;
        std::u16string script;
        std::u16string text;
        int caretAfter, selectionStart, selectionEnd;
    } cases[] = {
        {"typing", u"", 0, u"ab1 c", u"ab1 c", 5, 5, 5},
        {"refused characters", u"", 0, u"a-b.c\r\n\t", u"abc", 3, 3, 3},
        {"accented letters are letters", u"", 0, u"\u00e9t\u00e9", u"\u00e9t\u00e9", 3, 3, 3},
        {"no glyph, no character", u"", 0, u"a\u0416b", u"ab", 2, 2, 2},
        {"single-line Enter types nothing", u"ab", 2, u"<Enter>", u"ab", 2, 2, 2},
        {"Shift+Right extends from the anchor", u"abcdef", 2, u"<S-R><S-R><S-R>", u"abcdef", 5, 2, 5},
        {"Left collapses the selection", u"abcdef", 2, u"<S-R><S-R><S-R><L>", u"abcdef", 4, 4, 4},
        {"Shift+Left past the anchor", u"abcdef", 3, u"<S-R><S-L><S-L><S-L>", u"abcdef", 1, 1, 3},
        {"typing replaces the selection", u"abcdef", 1, u"<S-R><S-R>x", u"axdef", 2, 2, 2},
        {"Backspace", u"abc", 3, u"<BS>", u"ab", 2, 2, 2},
        {"Backspace at 0", u"abc", 0, u"<BS>", u"abc", 0, 0, 0},
        {"Ctrl+Backspace takes the word and its space", u"ab cd", 5, u"<C-BS>", u"ab", 2, 2, 2},
        {"Ctrl+Backspace without a break", u"abcd", 3, u"<C-BS>", u"d", 0, 0, 0},
        {"Delete", u"abc", 0, u"<Del>", u"bc", 0, 0, 0},
        {"Ctrl+Delete up to the break", u"ab cd", 0, u"<C-Del>", u" cd", 0, 0, 0},
        {"Delete a selection", u"abcd", 1, u"<S-R><S-R><Del>", u"ad", 1, 1, 1},
        {"Home and End", u"abcd", 2, u"<Home>x<End>y", u"xabcdy", 6, 6, 6},
        {"Shift+End selects to the end", u"abcd", 1, u"<S-End>", u"abcd", 4, 1, 4},
        {"Page keys", u"abcd", 2, u"<PgUp>x<PgDn>y", u"xabcdy", 6, 6, 6},
        {"Ctrl+A selects all", u"abcd", 2, u"<C-A>", u"abcd", 4, 0, 4},
        {"Ctrl+A then typing", u"abcd", 2, u"<C-A>z", u"z", 1, 1, 1},
    };
    for (const auto& c : cases) {
        // The cases share one field, so each sets all three. SetText leaves the caret at the end
        // of the text, so the caret must be set after it; the empty selection at the caret then
        // gives the Shift keys their anchor.
        m_Edit->SetText(c.start);
        m_Edit->SetCaret(c.caret, true);
        m_Edit->SetSelection(c.caret, c.caret);
        Play(c.script);
        EXPECT_EQ(core::WideToUtf8(m_Edit->GetText()), core::WideToUtf8(c.text)) << c.what;
        EXPECT_EQ(m_Edit->GetCaret(), c.caretAfter) << c.what;
        EXPECT_EQ(m_Edit->GetSelectionStart(), c.selectionStart) << c.what;
        EXPECT_EQ(m_Edit->GetSelectionEnd(), c.selectionEnd) << c.what;
    }
}

// A character typed with Ctrl, Alt or Super held is part of a chord and goes into no
// field (Alt+b is no "b"); with Shift it is typed, and so is AltGr's, which comes with no
// modifier the widgets know.
TEST_F(EditField, ACharacterOfAChordTypesNothing)
{
    const struct {
        const char* what;
        int modifiers;
        char16_t character;
        bool typed;
    } cases[] = {
        {"b alone", 0, u'b', true},
        {"Shift+c, Caps Lock on", ModifierShift, u'c', true},
        {"AltGr's é", 0, u'\u00e9', true},
        {"Alt+b", ModifierAlt, u'b', false},
        {"Ctrl+b", ModifierControl, u'b', false},
        {"Super+b", ModifierSuper, u'b', false},
        {"Shift+Alt+c", ModifierShift | ModifierAlt, u'c', false},
    };
    CEditWidget::SetRefusedCharacters(u"");
    for (const auto& c : cases) {
        m_Edit->SetText(u"x");
        m_Edit->SetCaret(1, true);
        m_Edit->SetSelection(1, 1);
        // The return value says whether the field took the character. The text is checked too,
        // since a chord must both be passed on and leave the "x" alone.
        EXPECT_EQ(m_Edit->OnChar(c.character, c.modifiers, 0, false), c.typed) << c.what;
        EXPECT_EQ(m_Edit->GetText(), c.typed ? u"x" + std::u16string(1, c.character) : u"x") << c.what;
    }
}

TEST_F(EditField, MaximumLengthAndEvents)
{
    // The ninth letter does not fit and sends no event, so there are eight events for nine
    // keystrokes.
    m_Edit->SetMaxChars(8);
    Play(u"abcdefghi");
    EXPECT_EQ(m_Edit->GetText(), u"abcdefgh");
    EXPECT_EQ(TextEvents(), 8u);
    // The limit cuts a text set by the program as well, and the caret goes to the end of what is
    // left.
    m_Edit->SetText(u"abcdefghijkl");
    EXPECT_EQ(m_Edit->GetText(), u"abcdefgh");
    EXPECT_EQ(m_Edit->GetCaret(), 8);
    m_Root->Events.clear();
    // The field is full and has one line, so neither keystroke changes the text, and without a
    // change there must be no event.
    Play(u"<Enter>-");
    EXPECT_EQ(TextEvents(), 0u);
    // Enter in a single line asks for the focus instead.
    EXPECT_EQ(m_Root->FocusRequest, m_Edit.get());
    CEditWidget::SetRefusedCharacters(u"q");
    // A limit of 0 means no limit: "q" is refused by the new list, and "r" goes in as the ninth
    // character.
    m_Edit->SetMaxChars(0);
    Play(u"qr");
    EXPECT_EQ(m_Edit->GetText(), u"abcdefghr");
}

TEST_F(EditField, MultiLineEnterAndHomeEnd)
{
    m_Edit->SetMultiline(true);
    m_Edit->SetSize(300, 60);
    // Home and End work on the caret's own line. After "ab", Enter and "cd", Home goes to 3, just
    // behind the line feed, and not to 0; "x" goes in there, and End leads to 6 for the "y".
    Play(u"ab<Enter>cd<Home>x<End>y");
    EXPECT_EQ(m_Edit->GetText(), u"ab\nxcdy");
    // From the end of "xcdy" the line above is too short, so the caret stops at its end, 2, in
    // front of the line feed.
    Play(u"<U>");
    EXPECT_EQ(m_Edit->GetCaret(), 2);
    Play(u"<D>"); // below the middle of "b": behind "c"
    EXPECT_EQ(m_Edit->GetCaret(), 5);
    Play(u"<D>"); // on the last line: to the end
    EXPECT_EQ(m_Edit->GetCaret(), 7);
    // Enter with Ctrl, Alt or Super held is a chord and starts no line; Shift+Enter does.
    Play(u"<C-Enter><A-Enter><W-Enter><C-A-Enter>");
    EXPECT_EQ(m_Edit->GetText(), u"ab\nxcdy");
    Play(u"<S-Enter>");
    EXPECT_EQ(m_Edit->GetText(), u"ab\nxcdy\n");
}

struct SUndoCase {
    const char* Label;
    std::u16string Script;
    std::u16string Text;
};

// Each typed letter adds one text to the history: "abc" leaves "a", "ab" and "abc". Two undos lead
// to "a", and further ones stay there, as the empty field before the first letter is not recorded.
// Typing "x" at that point replaces "ab" and "abc" by "ax", so a redo finds nothing. A redo past
// the newest text does nothing either, and the next undo goes back from "abc" to "ab".
const SUndoCase kUndoCases[] = {
    {"undo twice leaves the first letter", u"abc<C-Z><C-Z>", u"a"},
    {"the first text is never an undo target", u"abc<C-Z><C-Z><C-Z><C-Z>", u"a"},
    {"typing drops what was undone", u"abc<C-Z><C-Z>x<C-Y>", u"ax"},
    {"redo goes forward one step each", u"abc<C-Z><C-Z><C-Y>", u"ab"},
    {"redo to the end and back", u"abc<C-Z><C-Z><C-Y><C-Y><C-Y><C-Z>", u"ab"},
    {"redo keeps the history", u"ab<C-Z><C-Y><C-Z><C-Y><C-Z>", u"a"},
};

// Every case gets a fixture of its own, and with it a field whose history is empty.
class EditUndo : public EditField, public ::testing::WithParamInterface<SUndoCase> {};

TEST_P(EditUndo, AndRedo)
{
    Play(GetParam().Script);
    EXPECT_EQ(core::WideToUtf8(m_Edit->GetText()), core::WideToUtf8(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(History, EditUndo, ::testing::ValuesIn(kUndoCases), kt::test::SLabelName());

TEST_F(EditField, HistoryHoldsFortyTextsAndUndoStopsAtTheOldest)
{
    std::u16string typed;
    for (int i = 0; i < 45; ++i)
        typed.push_back(static_cast<char16_t>(u'a' + i % 26));
    Play(typed);
    // More undos than the 39 steps between 40 texts, so the surplus ones show that undo stops at
    // the oldest text.
    for (int i = 0; i < 60; ++i)
        Play(u"<C-Z>");
    // 40 texts: of 6 to 45 letters; the oldest is the last undo target.
    EXPECT_EQ(m_Edit->GetText(), typed.substr(0, 6));
    Play(u"<C-Y>");
    EXPECT_EQ(m_Edit->GetText(), typed.substr(0, 7));
    // Again more than there are steps: redo must stop at the newest text, all 45 letters.
    for (int i = 0; i < 60; ++i)
        Play(u"<C-Y>");
    EXPECT_EQ(m_Edit->GetText(), typed);
}

TEST_F(EditField, ClipboardKeysFollowTheSwitch)
{
    m_Edit->SetText(u"hello");
    // A text unlike the field's own, so that a copy or a paste slipping through would show.
    m_Clipboard.Text = u"zz";
    m_Clipboard.Holds = true;
    Results.clear();
    // With the switch off the keys are reported as not handled, besides leaving text and clipboard
    // alone.
    Play(u"<C-C><C-V><C-X>");
    EXPECT_EQ(Results, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(m_Edit->GetText(), u"hello");
    EXPECT_EQ(m_Clipboard.Text, u"zz");

    CEditWidget::SetClipboardEnabled(true);
    Play(u"<C-C>"); // nothing selected: the whole text
    EXPECT_EQ(m_Clipboard.Text, u"hello");
    // SetText left the caret at the end, 5, and copying did not move it, so two steps to the left
    // select "lo".
    Play(u"<S-L><S-L><C-X>");
    EXPECT_EQ(m_Clipboard.Text, u"lo");
    EXPECT_EQ(m_Edit->GetText(), u"hel");
    Play(u"<Home><C-V>");
    EXPECT_EQ(m_Edit->GetText(), u"lohel");
    EXPECT_EQ(m_Edit->GetCaret(), 2);
    Play(u"<C-X>"); // nothing selected: the whole text goes
    EXPECT_EQ(m_Edit->GetText(), u"");
    EXPECT_EQ(m_Clipboard.Text, u"lohel");
    m_Edit->SetText(u"abcd");
    // With the switch on, deleting a selection also cuts: the removed "d" ends up on the
    // clipboard.
    Play(u"<S-L><Del>");
    EXPECT_EQ(m_Clipboard.Text, u"d");
}

TEST_F(EditField, PasteIsFilteredAndOnlyWhatFitsGoesIn)
{
    CEditWidget::SetClipboardEnabled(true);
    m_Clipboard.Holds = true;
    // Room is counted after the selection is gone. "xyz" with a limit of 6 has room for 3, so
    // "abc" of "abcde" goes in behind "x" and the caret stands at 1 + 3 = 4. With 4 of 4
    // characters used, the selected "xy" frees 2 places for "ab".
    const struct {
        const char* what;
        unsigned max;
        std::u16string start;
        int caret;
        std::u16string pasted;
        std::u16string text;
        int caretAfter;
    } cases[] = {
        {"line feeds and refused characters stay out", 0, u"xy", 1, u"ab\r\ncd-e", u"xabcdey", 6},
        {"the field's tail is kept", 6, u"xyz", 1, u"abcde", u"xabcyz", 4},
        {"a full field takes nothing", 3, u"xyz", 1, u"abc", u"xyz", 1},
        {"a selection makes room", 4, u"wxyz", 1, u"ab", u"wabz", 3},
    };
    for (const auto& c : cases) {
        // The limit comes before the text: the last case's "wxyz" would otherwise be cut to the 3
        // characters the case before it allowed.
        m_Edit->SetMaxChars(c.max);
        m_Edit->SetText(c.start);
        m_Edit->SetCaret(c.caret, true);
        m_Edit->SetSelection(c.caret, c.caret);
        // The case is picked by its label, so change both together. Without the selection the
        // field would be full and the paste would take nothing.
        if (std::string(c.what) == "a selection makes room")
            Play(u"<S-R><S-R>");
        m_Clipboard.Text = c.pasted;
        Play(u"<C-V>");
        EXPECT_EQ(core::WideToUtf8(m_Edit->GetText()), core::WideToUtf8(c.text)) << c.what;
        EXPECT_EQ(m_Edit->GetCaret(), c.caretAfter) << c.what;
    }
}

TEST_F(EditField, ClickFocusesAndPutsTheCaretAtTheNearerEdge)
{
    m_Edit->SetText(u"abcdef");
    core::CRect cell;
    // The cell of "c", character 2: its left edge is caret position 2 and its right edge is 3. The
    // clicks below land one pixel inside either edge.
    ASSERT_TRUE(GetTextMeasurer().GetCharRect(&m_Font.Font, u"abcdef", m_Edit->GetTextRect(), 0x220, 0, 2, cell));
    const int middle = cell.Y + cell.Height / 2;
    m_Root->OnMouseDown({cell.X + 1, middle}, 0, 0, false);
    EXPECT_EQ(m_Root->FocusRequest, m_Edit.get());
    EXPECT_EQ(m_Edit->GetCaret(), 2);
    m_Root->OnMouseUp({cell.X + 1, middle}, 0, 0, false);
    m_Root->OnMouseDown({cell.X + cell.Width - 1, middle}, 0, 0, false);
    EXPECT_EQ(m_Edit->GetCaret(), 3);
    // A drag selects.
    m_Root->OnMouseMove({cell.X + cell.Width * 3 - 1, middle}, 0, false);
    // The pointer went three cell widths on from the left of "c", to just inside the right edge of
    // "e". The press had put the anchor at 3, so "de" is selected.
    EXPECT_EQ(m_Edit->GetSelectionStart(), 3);
    EXPECT_EQ(m_Edit->GetSelectionEnd(), 5);
    m_Root->OnMouseUp({0, 0}, 0, 0, true);
    // After the release, moving the pointer must not drag the selection along any more.
    m_Root->OnMouseMove({0, middle}, 0, true);
    EXPECT_EQ(m_Edit->GetSelectionEnd(), 5);

    m_Root->Events.clear();
    m_Edit->SetFocused(true);
    EXPECT_FALSE(m_Edit->GetCaretImage()->GetFlags() & WidgetHidden);
    m_Edit->SetFocused(false);
    EXPECT_TRUE(m_Edit->GetCaretImage()->GetFlags() & WidgetHidden);
    // Losing the focus drops the selection as well as hiding the caret.
    EXPECT_EQ(m_Edit->GetSelectionStart(), m_Edit->GetSelectionEnd());
    ASSERT_EQ(m_Root->Events.size(), 2u);
    EXPECT_EQ(m_Root->Events[0].Name, "got_focus");
    EXPECT_EQ(m_Root->Events[1].Name, "lost_focus");
}

TEST_F(EditField, SetClipboardTextReportsARefusal)
{
    m_Clipboard.Refuses = true;
    EXPECT_FALSE(SetClipboardText(u"x"));
    m_Clipboard.Refuses = false;
    // The length is given so that the zero and "cd" get into the string; from the bare literal it
    // would end at the zero by itself, and the check below would prove nothing.
    EXPECT_TRUE(SetClipboardText(std::u16string(u"ab\0cd", 5)));
    EXPECT_EQ(m_Clipboard.Text, u"ab"); // up to the first zero
}

} // namespace
} // namespace kt::gui
