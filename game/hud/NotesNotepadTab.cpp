/*
 * Keeps the collected notes as clip names and shows one at a time, with a page number and two
 * arrows. The parts meet in m_Shown, the index of the note, or -1 for none: adding a note or
 * pressing an arrow goes through ShowNote, which loads the clip, moves the index and has
 * UpdateArrows disable an arrow with nowhere to go. Loading a save restores the names and the
 * index but not the clip, which OnOpen loads. Layout sets the positions that drawing and hit tests
 * share.
 */
#include "game/hud/NotesNotepadTab.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "core/diag/MessageBox.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

#include <string>

namespace game {

namespace {

const char* const kFont = kItemFont;
const char* const kFeeler = "gui_notepad_feeler";
const char* const kArrowImages[2] = {"gui_notepad_arrow_left", "gui_notepad_arrow_right"};
const kt::core::CVector2 kNotePosition(507.0f, 393.0f);
// An arrow image is a strip of four frames side by side, and the arrow's state, 0 to 3, is the
// number of the frame drawn.
constexpr int kArrowFrames = 4;

// A missing image counts as zero wide, so the layout arithmetic needs no null checks.
float Width(const kt::graphics::CImage* image)
{
    return image ? static_cast<float>(image->GetWidth()) : 0.0f;
}

float Height(const kt::graphics::CImage* image)
{
    return image ? static_cast<float>(image->GetHeight()) : 0.0f;
}

} // namespace

CNotesNotepadTab::CNotesNotepadTab() : CNotepadTab("notes", 1210)
{
    m_Font = kt::core::CFontManager::Instance().FindFont(kFont);
    if (!m_Font)
        kt::core::ShowMessageBox("Error", "Can't load font 'tahoma14item'.");
    kt::graphics::CTextureManager& textures = kt::graphics::CTextureManager::Instance();
    m_Feeler = textures.FindImage(kFeeler);
    if (!m_Feeler)
        kt::core::ShowMessageBox("Error", "Can't load texture 'gui_notepad_feeler'.");
    for (int i = 0; i < 2; ++i) {
        m_Arrows[i].Image = textures.FindImage(kArrowImages[i]);
        if (!m_Arrows[i].Image)
            kt::core::ShowMessageBoxFormat("Error", "Can't load texture '%s'.", kArrowImages[i]);
    }
}

void CNotesNotepadTab::Layout(const kt::core::CVector2& position, const kt::core::CVector2& size)
{
    // Centred across the book, with its middle on the book's bottom edge: for a book at (100, 50)
    // of 800 by 600 and a feeler of 200 by 60 this gives (400, 620).
    m_FeelerPosition = kt::core::CVector2(position.X + size.X / 2.0f - Width(m_Feeler) / 2.0f,
                                          position.Y + size.Y - Height(m_Feeler) / 2.0f);
    SArrow& left = m_Arrows[ArrowLeft];
    SArrow& right = m_Arrows[ArrowRight];
    // A quarter of the strip is one frame, so the left arrow ends 12 inside the feeler's left
    // edge, just as the right one starts 12 inside its right edge.
    left.Position = kt::core::CVector2(m_FeelerPosition.X - Width(left.Image) / 4.0f + 12.0f, m_FeelerPosition.Y - 25.0f);
    right.Position = kt::core::CVector2(m_FeelerPosition.X + Width(m_Feeler) - 12.0f, m_FeelerPosition.Y - 25.0f);
    left.State = ArrowDisabled;
    right.State = ArrowDisabled;
}

kt::core::CRect CNotesNotepadTab::GetArrowRect(int arrow) const
{
    // One frame of the strip as it is drawn, not the whole image.
    const SArrow& a = m_Arrows[arrow];
    return kt::core::CRect(static_cast<int>(a.Position.X), static_cast<int>(a.Position.Y),
                           static_cast<int>(Width(a.Image) / kArrowFrames), static_cast<int>(Height(a.Image)));
}

bool CNotesNotepadTab::AddNote(const char* name)
{
    if (m_Notes.size() >= static_cast<size_t>(kMaxNotes)) {
        // The save holds 90 notes: a further one is left out rather than lost later.
        kt::core::CLog::Instance().Print("game", kt::core::LogError,
                                         "Notepad: note '%s' not added, the notes tab holds %d notes already", name,
                                         kMaxNotes);
        return false;
    }
    m_Notes.emplace_back(name);
    // The new note becomes the shown page at once: the fifth note has index 4.
    ShowNote(static_cast<int32_t>(m_Notes.size()) - 1);
    return true;
}

void CNotesNotepadTab::ShowNote(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_Notes.size()))
        return;
    const char* name = m_Notes[static_cast<size_t>(index)].GetText();
    // A clip that does not load is reported, but the index still moves, so the player can page
    // past it.
    if (!m_NoteClip.Load(name, true))
        kt::core::ShowMessageBoxFormat("Error", "NotesNotepadTab can't load note clip '%s'.", name);
    m_NoteClip.SetPosition(kNotePosition);
    m_Shown = index;
    UpdateArrows();
}

// An arrow turns normal only if it was disabled, so a hover or pressed look survives a page turn.
// With three notes and m_Shown at 1 both arrows work; at 2 the right one is disabled, as 2 + 1 is
// the count. With m_Shown at -1 only the right one works, and it leads to note 0.
void CNotesNotepadTab::UpdateArrows()
{
    SArrow& left = m_Arrows[ArrowLeft];
    SArrow& right = m_Arrows[ArrowRight];
    if (m_Notes.size() < 2) {
        left.State = ArrowDisabled;
        right.State = ArrowDisabled;
        return;
    }
    if (m_Shown <= 0)
        left.State = ArrowDisabled;
    else if (left.State == ArrowDisabled)
        left.State = ArrowNormal;
    if (m_Shown + 1 == static_cast<int32_t>(m_Notes.size()))
        right.State = ArrowDisabled;
    else if (right.State == ArrowDisabled)
        right.State = ArrowNormal;
}

void CNotesNotepadTab::OnOpen()
{
    if (!m_Notes.empty() && m_Shown >= 0)
        ShowNote(m_Shown);
}

void CNotesNotepadTab::Update()
{
    m_NoteClip.Update();
}

void CNotesNotepadTab::Render(kt::graphics::CRenderer& renderer)
{
    if (m_Shown >= 0)
        m_NoteClip.Draw(renderer);
    DrawImageAt(renderer, m_Feeler, m_FeelerPosition.X, m_FeelerPosition.Y);
    if (m_Shown >= 0 && m_Font) {
        // Pages count from 1 on the screen: index 0 is drawn as "1".
        const std::u16string page = kt::core::Utf8ToWide(std::to_string(m_Shown + 1));
        renderer.DrawTextAtRaw(m_Font, page.c_str(), m_FeelerPosition.X + Width(m_Feeler) / 2.0f,
                               m_FeelerPosition.Y + Height(m_Feeler) / 2.0f, 0, 0, 0, kt::core::CColor(),
                               kt::core::CColor(0, 0, 0, 0));
    }
    for (const SArrow& arrow : m_Arrows) {
        if (!arrow.Image)
            continue;
        const float width = Width(arrow.Image) / kArrowFrames;
        DrawStripFrame(renderer, arrow.Image, kArrowFrames, arrow.State,
                       kt::core::CRectF(arrow.Position.X, arrow.Position.Y, width, Height(arrow.Image)));
    }
}

bool CNotesNotepadTab::OnMouseDown(int x, int y)
{
    if (m_Notes.empty())
        return false;
    for (int i = 0; i < 2; ++i) {
        // Skipping disabled arrows also keeps the index in range, since an arrow is disabled at
        // its own end of the notes.
        if (m_Arrows[i].State == ArrowDisabled || !GetArrowRect(i).Contains(x, y))
            continue;
        // Set before ShowNote, whose UpdateArrows may disable this arrow on the first or last
        // page; set afterwards, it would bring the arrow back to life there.
        m_Arrows[i].State = ArrowPressed;
        ShowNote(i == ArrowLeft ? m_Shown - 1 : m_Shown + 1);
        if (m_Services)
            m_Services->PlaySound("notepad_notepad_paging");
        return true;
    }
    return false;
}

bool CNotesNotepadTab::OnMouseMove(int x, int y)
{
    if (m_Notes.empty())
        return false;
    for (int i = 0; i < 2; ++i) {
        // This is also where a pressed arrow goes back to hover or normal, on the first move after
        // the press.
        if (m_Arrows[i].State != ArrowDisabled)
            m_Arrows[i].State = GetArrowRect(i).Contains(x, y) ? ArrowHover : ArrowNormal;
    }
    return false;
}

void CNotesNotepadTab::SaveState(qe::CBinaryWriter& writer) const
{
    CNotepadTab::SaveState(writer);
    // Only the notes held are written, so the block can be shorter than kStateSize, which allows
    // for 90.
    writer.WriteInt32(static_cast<int32_t>(m_Notes.size()));
    for (const auto& note : m_Notes)
        writer.WriteName(note);
    writer.WriteInt32(m_Shown);
}

bool CNotesNotepadTab::LoadState(qe::CBinaryReader& reader)
{
    // The id is read but not compared: the notes tab takes any tab's record.
    kt::core::CNameString88 id;
    if (!reader.ReadName(id))
        return false;
    const int32_t count = reader.ReadInt32();
    // Checked before the list is sized, so that a damaged count cannot ask for a negative or huge
    // one.
    if (reader.HasFailed() || count < 0 || count > kMaxNotes)
        return false;
    // Read into a list of its own, so that a failure part way leaves the tab's notes and index as
    // they were.
    std::vector<kt::core::CNameString88> notes(static_cast<size_t>(count));
    for (auto& note : notes) {
        if (!reader.ReadName(note))
            return false;
    }
    const int32_t shown = reader.ReadInt32();
    // A negative index other than "none" would index before the notes.
    if (reader.HasFailed() || shown < -1 || shown >= count)
        return false;
    m_Notes = std::move(notes);
    m_Shown = shown;
    // UpdateArrows keeps a hover or pressed look, so both arrows are disabled first to start
    // afresh from the loaded index.
    m_Arrows[ArrowLeft].State = ArrowDisabled;
    m_Arrows[ArrowRight].State = ArrowDisabled;
    UpdateArrows();
    return true;
}

} // namespace game
