/*
 * Exercises the HUD's notepad and its button through the fixture's real HUD: paging, unread
 * marking, limits on notes and tabs, and the saved state of both. The helpers at the top build a
 * notepad block by hand, byte by byte, and the fixture's Load and Save pass such blocks through
 * the binary reader and writer. Comparing a hand-built block with a saved one pins the format, and
 * damaged blocks show what loading refuses. Clicks go in through the HUD and not the notepad
 * itself, so the routing by mode and the sounds played are covered too.
 */
#include "tests/game/hud/HudTestSupport.h"

#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

#include <cstring>

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the value in the machine's own byte order, with no conversion.
void Append32(Bytes& bytes, int32_t value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}

// Appends the whole fixed-size name object, not just its characters, so every name takes the same
// room whatever its length.
void AppendName(Bytes& bytes, const char* text)
{
    const kt::core::CNameString88 name(text);
    const auto* p = reinterpret_cast<const uint8_t*>(&name);
    bytes.insert(bytes.end(), p, p + sizeof name);
}

// A notepad block: tab count, bookmarks, then the notes tab's id, notes and shown index.
Bytes NotepadBlock(uint8_t tabs, const std::vector<const char*>& bookmarks, const std::vector<const char*>& notes,
                   int32_t count, int32_t shown)
{
    // Braces matter here: this makes a vector of exactly two bytes, where parentheses would mean a
    // repeat count and a value. The bookmark count follows the list given, while the tab count is
    // the caller's and may disagree with what follows.
    Bytes bytes{tabs, static_cast<uint8_t>(bookmarks.size())};
    for (const char* mark : bookmarks)
        AppendName(bytes, mark);
    AppendName(bytes, "notes");
    // The count is passed apart from the names, so a case can claim 91 or -1 notes while writing
    // none.
    Append32(bytes, count);
    for (const char* note : notes)
        AppendName(bytes, note);
    Append32(bytes, shown);
    return bytes;
}

class NotepadTest : public test::HudFixture {
protected:
    void SetUp() override
    {
        // The demo's note clips, loaded before the quest's folder becomes the current one,
        // so the test passes alone as well as after others.
        test::EnterDemoData();
        test::HudFixture::SetUp();
    }
    CNotepad& Notepad() { return m_Hud->GetNotepad(); }
    CNotesNotepadTab& Notes() { return Notepad().GetNotesTab(); }
    CNotepadButton& Button() { return m_Hud->GetNotepadButton(); }
    kt::core::CPoint Centre(const kt::core::CRect& r) { return {r.X + r.Width / 2, r.Y + r.Height / 2}; }
    bool Load(const Bytes& bytes)
    {
        // The reader gets the exact length, so a shortened block ends where the bytes do.
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Notepad().LoadState(reader);
    }
    Bytes Save()
    {
        qe::CBinaryWriter writer;
        // Room for the block must be set aside before SaveState writes into it.
        writer.Allocate(CNotepad::kStateSize);
        Notepad().SaveState(writer);
        // Two pointers in the braces select the range constructor, so the copy holds just the
        // bytes written, which can be fewer than were allocated.
        return {writer.GetData(), writer.GetData() + writer.GetLength()};
    }
};

TEST_F(NotepadTest, NotesPageWithArrowsAndTheButtonShowsThemUnread)
{
    Notepad().AddNote("note_key", "notes");
    // Adding a note turns to it: index 0 after the first, 1 after the second. With a single note
    // there is nowhere to page, so both arrows are disabled.
    EXPECT_EQ(Notes().GetShownNote(), 0);
    EXPECT_EQ(Notes().GetArrowState(CNotesNotepadTab::ArrowLeft), CNotesNotepadTab::ArrowDisabled);
    EXPECT_EQ(Notes().GetArrowState(CNotesNotepadTab::ArrowRight), CNotesNotepadTab::ArrowDisabled);
    EXPECT_TRUE(Button().IsUnread());
    EXPECT_EQ(Button().GetState(), CNotepadButton::StateUnread);
    Notepad().AddNote("note_coach", "notes");
    EXPECT_EQ(Notes().GetShownNote(), 1);
    EXPECT_EQ(Notes().GetArrowState(CNotesNotepadTab::ArrowLeft), CNotesNotepadTab::ArrowNormal);
    EXPECT_EQ(Notes().GetArrowState(CNotesNotepadTab::ArrowRight), CNotesNotepadTab::ArrowDisabled);

    // The button opens the notepad over everything: mode 4, read again.
    ASSERT_TRUE(m_Hud->OnMouseDown(Centre(Button().GetRect())));
    EXPECT_EQ(m_Hud->GetMode(), CHud::ModeNotepad);
    EXPECT_TRUE(Notepad().IsOpen());
    EXPECT_FALSE(Button().IsUnread());
    // The whole list is compared, which also shows that adding the two notes played nothing.
    EXPECT_EQ(Play->Sounds, std::vector<std::string>{"notepad_notepad_open"});

    // Back a page: the left arrow is spent, the right one comes back.
    EXPECT_TRUE(m_Hud->OnMouseDown(Centre(Notes().GetArrowRect(CNotesNotepadTab::ArrowLeft))));
    EXPECT_EQ(Notes().GetShownNote(), 0);
    EXPECT_EQ(Notes().GetArrowState(CNotesNotepadTab::ArrowLeft), CNotesNotepadTab::ArrowDisabled);
    EXPECT_EQ(Notes().GetArrowState(CNotesNotepadTab::ArrowRight), CNotesNotepadTab::ArrowNormal);
    EXPECT_EQ(Play->Sounds.back(), "notepad_notepad_paging");
    // A disabled arrow and the page itself are taken without effect.
    EXPECT_TRUE(m_Hud->OnMouseDown(Centre(Notes().GetArrowRect(CNotesNotepadTab::ArrowLeft))));
    EXPECT_TRUE(m_Hud->OnMouseDown({512, 384}));
    EXPECT_TRUE(m_Hud->OnMouseMove({512, 384}));
    EXPECT_EQ(Notes().GetShownNote(), 0);
    // Still only the opening and the one paging sound: the spent arrow and the page swallowed
    // their clicks silently.
    EXPECT_EQ(Play->Sounds.size(), 2u);

    // The close button: the sound, mode 1 again.
    EXPECT_TRUE(m_Hud->OnMouseMove(Centre(Notepad().GetCloseRect())));
    EXPECT_EQ(Notepad().GetCloseFrame(), 1);
    EXPECT_TRUE(m_Hud->OnMouseDown(Centre(Notepad().GetCloseRect())));
    EXPECT_FALSE(Notepad().IsOpen());
    EXPECT_EQ(m_Hud->GetMode(), CHud::ModeScene);
    EXPECT_EQ(Play->Sounds.back(), "notepad_notepad_close");
}

// Flying notes land on the button in the bottom left corner, whichever look it shows
// (the button's clips hold their picture in their own frame).
TEST_F(NotepadTest, NotesLandOnTheButtonInEachLook)
{
    for (int32_t state : {CNotepadButton::StateNormal, CNotepadButton::StateOver, CNotepadButton::StateUnread,
                          CNotepadButton::StateUnreadOver}) {
        // The look is forced directly, without the hover or unread note that would normally lead
        // to it.
        Button().SetState(state);
        const kt::core::CVector2 target = Button().GetTargetPoint();
        EXPECT_NEAR(target.X, 60.0f, 0.5f) << state;
        EXPECT_NEAR(target.Y, 694.0f, 0.5f) << state;
    }
}

TEST_F(NotepadTest, ANinetyFirstNoteIsLeftOutWithALogLine)
{
    // The same note ninety times over: duplicates are kept and count towards the limit.
    for (int i = 0; i < 90; ++i)
        Notepad().AddNote("note_key", "notes");
    // Clearing the mark first lets the next check tell whether the refused note set it again.
    Button().SetUnread(false); // all read
    Notepad().AddNote("note_key", "notes");
    EXPECT_FALSE(Button().IsUnread()) << "nothing new to read";
    EXPECT_EQ(Notepad().GetNotes().size(), 90u);
    // Indices start at 0, so 89 is the ninetieth note; the refused one does not move the page.
    EXPECT_EQ(Notes().GetShownNote(), 89);
    EXPECT_TRUE(Log.Contains("Notepad: note 'note_key' not added, the notes tab holds 90 notes already"));
    // The full tab still saves within its room and loads back.
    const Bytes saved = Save();
    // One bookmark is saved where three have room, so two names of 96 bytes each stay unwritten.
    EXPECT_EQ(saved.size(), CNotepad::kStateSize - 2 * 96);
    EXPECT_TRUE(Load(saved));
}

TEST_F(NotepadTest, UnknownTabsAreReportedAndTheTabsAreBounded)
{
    // A note for an unknown tab is dropped, not moved to another tab, and leaves the button
    // unmarked.
    Notepad().AddNote("note_key", "diary");
    EXPECT_TRUE(Log.Contains("Notepad: can't find tab with id 'diary'."));
    EXPECT_TRUE(Notepad().GetNotes().empty());
    EXPECT_FALSE(Button().IsUnread());

    // Two separate refusals: the same tab object registered again, then a different object that
    // carries an id already taken.
    EXPECT_FALSE(Notepad().RegisterTab(&Notes()));
    EXPECT_TRUE(Log.Contains("Can't register tab 'notes'. It is already registered."));
    CNotepadTab other("notes", 0);
    EXPECT_FALSE(Notepad().RegisterTab(&other));
    EXPECT_TRUE(Log.Contains("Can't register tab 'notes'. Its id is not unique."));
    // With the notes tab already there, a and b fill the three places and c is turned away.
    CNotepadTab a("a", 0), b("b", 0), c("c", 0);
    EXPECT_TRUE(Notepad().RegisterTab(&a));
    EXPECT_TRUE(Notepad().RegisterTab(&b));
    EXPECT_FALSE(Notepad().RegisterTab(&c)) << "room for three bookmarks";
    EXPECT_EQ(Notepad().GetTabCount(), 3);
    EXPECT_EQ(Notepad().GetStateSize(), CNotepad::kStateSize + 2 * 96);
    Notepad().AddBookmark("b");
    Notepad().AddBookmark("b");
    EXPECT_EQ(Notepad().GetBookmarkCount(), 2);
}

TEST_F(NotepadTest, BlockRoundTripsAndCraftedBlocksAreRefused)
{
    Notepad().AddNote("note_key", "notes");
    Notepad().AddNote("note_coach", "notes");
    Notepad().AddNote("note_key", "notes");
    // The middle of three notes is chosen so that the shown index differs from the last note and
    // both arrows have somewhere to go.
    Notes().ShowNote(1);
    const Bytes saved = Save();
    // Equality is byte for byte, including whatever fills the names after their text.
    EXPECT_EQ(saved, NotepadBlock(1, {"notes"}, {"note_key", "note_coach", "note_key"}, 3, 1));

    // A shown index of -1 goes with an empty tab. With one note, index 0 loads while 1 and -2 are
    // refused.
    const struct {
        const char* what;
        Bytes block;
        bool loads;
    } cases[] = {
        {"empty tab", NotepadBlock(1, {"notes"}, {}, 0, -1), true},
        {"no bookmark", NotepadBlock(1, {}, {"note_key"}, 1, 0), true},
        {"two tabs", NotepadBlock(2, {"notes"}, {}, 0, -1), false},
        {"more bookmarks than tabs", NotepadBlock(1, {"notes", "notes"}, {}, 0, -1), false},
        {"bookmark of no tab", NotepadBlock(1, {"diary"}, {}, 0, -1), false},
        {"91 notes", NotepadBlock(1, {"notes"}, {}, 91, -1), false},
        {"negative count", NotepadBlock(1, {"notes"}, {}, -1, -1), false},
        {"shown below none", NotepadBlock(1, {"notes"}, {"note_key"}, 1, -2), false},
        {"shown past the notes", NotepadBlock(1, {"notes"}, {"note_key"}, 1, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Load(c.block), c.loads) << c.what;
    // Cuts the good block at 0, 37, 74 bytes and so on, always short of its full size, so each
    // piece must be refused.
    for (size_t size = 0; size < saved.size(); size += 37)
        EXPECT_FALSE(Load(Bytes(saved.begin(), saved.begin() + static_cast<long>(size)))) << size;

    // Loaded, the three notes are back and opening shows the second.
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(Notepad().GetNotes().size(), 3u);
    EXPECT_STREQ(Notepad().GetNotes()[1].GetText(), "note_coach");
    EXPECT_EQ(Notepad().GetCurrentBookmark(), 0);
    Notepad().Open();
    EXPECT_EQ(Notes().GetShownNote(), 1);
    EXPECT_STREQ(Notes().GetNoteClip().GetName().GetText(), "note_coach");
    EXPECT_EQ(Notes().GetArrowState(CNotesNotepadTab::ArrowLeft), CNotesNotepadTab::ArrowNormal);
    EXPECT_EQ(Notes().GetArrowState(CNotesNotepadTab::ArrowRight), CNotesNotepadTab::ArrowNormal);
}

TEST_F(NotepadTest, ButtonBlockAndHiding)
{
    // The block is two 32-bit values, unread then state. Unread must be 0 or 1; states 0 and 6 lie
    // just outside the accepted range, and state 5 is the hidden button.
    const struct {
        int32_t unread, state;
        bool loads;
        bool visible;
    } cases[] = {{0, 1, true, true}, {1, 3, true, true}, {0, 5, true, false},
                 {2, 1, false, true}, {0, 0, false, true}, {0, 6, false, true}};
    for (const auto& c : cases) {
        // Made visible before each case, because the block with state 5 hides the button and a
        // refused block is expected to leave it showing.
        Button().SetVisible(true);
        Bytes bytes;
        Append32(bytes, c.unread);
        Append32(bytes, c.state);
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(Button().LoadState(reader), c.loads) << c.unread << " " << c.state;
        EXPECT_EQ(Button().IsVisible(), c.visible) << c.unread << " " << c.state;
    }
    // Hidden, the button takes neither clicks nor moves.
    Button().SetVisible(false);
    EXPECT_FALSE(m_Hud->OnMouseDown(Centre(Button().GetRect())));
    EXPECT_FALSE(Notepad().IsOpen());
    Button().SetVisible(true);
    EXPECT_TRUE(m_Hud->OnMouseMove(Centre(Button().GetRect())));
    // The last block accepted had unread 0, so hovering gives the plain over look and not
    // StateUnreadOver.
    EXPECT_EQ(Button().GetState(), CNotepadButton::StateOver);
}

} // namespace
} // namespace game
