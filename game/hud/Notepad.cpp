/*
 * Runs the notepad: a book centred on the screen, its tabs, the bookmarks that select them and a
 * close button. m_Tabs holds pointers to the registered tabs and m_Bookmarks those that can be
 * reached, in the order they were added; m_Current indexes m_Bookmarks, with -1 for none. A tab
 * has to be registered before it can get a bookmark. While open, a click or a move goes first to
 * the current tab, then to the bookmarks and last to the close button. A save holds the bookmark
 * ids followed by each tab's own state.
 */
#include "game/hud/Notepad.h"

#include "core/diag/MessageBox.h"
#include "core/math/Matrix3.h"
#include "game/hud/Hud.h"
#include "game/hud/NotepadButton.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

namespace game {

namespace {

constexpr int kBookmarkFrames = 6;
constexpr int kCloseFrames = 3;
enum : int { CloseNormal = 0, CloseHover = 1, ClosePressed = 2 };

kt::graphics::CImage* FindImage(const char* name)
{
    kt::graphics::CImage* image = kt::graphics::CTextureManager::Instance().FindImage(name);
    if (!image)
        kt::core::ShowMessageBoxFormat("Error", "Can't load texture '%s'.", name);
    return image;
}

// Gives the width of one frame of a strip; a missing image counts as 0, so the layout still works
// with empty rectangles.
int Width(const kt::graphics::CImage* image, int frames = 1)
{
    return image ? image->GetWidth() / frames : 0;
}

int Height(const kt::graphics::CImage* image)
{
    return image ? image->GetHeight() : 0;
}

} // namespace

CNotepad::CNotepad()
{
    m_Book = FindImage("gui_notepad_book01");
    m_Patch = FindImage("gui_notepad_patch");
    m_BookmarkImage = FindImage("gui_notepad_bookmark");
    m_Font = kt::core::CFontManager::Instance().FindFont(kItemFont);
    if (!m_Font)
        kt::core::ShowMessageBoxFormat("Error", "Can't load font '%s'.", kItemFont);
    m_CloseImage = FindImage("gui_notepad_notepad_button_close");

    const kt::core::CPoint screen = GetLogicalScreenSize();
    const float bookWidth = static_cast<float>(Width(m_Book));
    const float bookHeight = static_cast<float>(Height(m_Book));
    // Half the space left over goes on each side: a 900-wide book on a 1024-wide screen starts at
    // 62.
    m_BookPosition = kt::core::CVector2((static_cast<float>(screen.X) - bookWidth) / 2.0f,
                                        (static_cast<float>(screen.Y) - bookHeight) / 2.0f);
    const int closeWidth = Width(m_CloseImage, kCloseFrames);
    m_CloseRect = kt::core::CRect(static_cast<int>(m_BookPosition.X + bookWidth) - closeWidth,
                                  static_cast<int>(m_BookPosition.Y), closeWidth, Height(m_CloseImage));
    m_NotesTab.Layout(m_BookPosition, kt::core::CVector2(bookWidth, bookHeight));
    // AddBookmark looks the tab up among the registered ones, so this order matters.
    RegisterTab(&m_NotesTab);
    AddBookmark(m_NotesTab.GetId().GetText());
}

void CNotepad::SetServices(IPlayServices* services)
{
    m_Services = services;
    m_NotesTab.SetServices(services);
}

CNotepadTab* CNotepad::FindTab(const char* id) const
{
    for (CNotepadTab* tab : m_Tabs) {
        if (tab->GetId() == id)
            return tab;
    }
    return nullptr;
}

CNotepadTab* CNotepad::CurrentTab() const
{
    return m_Current >= 0 ? m_Bookmarks[static_cast<size_t>(m_Current)].Tab : nullptr;
}

void CNotepad::PlaySound(const char* id)
{
    if (m_Services)
        m_Services->PlaySound(id);
}

// The pointer is kept as it is, so the tab must outlive the notepad's use of it. Ids have to be
// unique because FindTab returns the first match.
bool CNotepad::RegisterTab(CNotepadTab* tab)
{
    for (CNotepadTab* registered : m_Tabs) {
        if (registered == tab) {
            kt::core::ShowMessageBoxFormat("Error", "Can't register tab '%s'. It is already registered.",
                                           tab->GetId().GetText());
            return false;
        }
        if (registered->GetId() == tab->GetId()) {
            kt::core::ShowMessageBoxFormat("Error", "Can't register tab '%s'. Its id is not unique.",
                                           tab->GetId().GetText());
            return false;
        }
    }
    if (m_Tabs.size() >= static_cast<size_t>(kMaxTabs)) {
        // The bookmarks and the save have room for three.
        kt::core::ShowMessageBoxFormat("Error", "Can't register tab '%s'. The notepad holds %d tabs already.",
                                       tab->GetId().GetText(), kMaxTabs);
        return false;
    }
    m_Tabs.push_back(tab);
    return true;
}

// A tab that already has a bookmark and an unknown id are both ignored without a message.
void CNotepad::AddBookmark(const char* tabId)
{
    for (const SBookmark& bookmark : m_Bookmarks) {
        if (bookmark.Tab->GetId() == tabId)
            return;
    }
    CNotepadTab* tab = FindTab(tabId);
    if (!tab)
        return;
    const int index = static_cast<int>(m_Bookmarks.size());
    SBookmark bookmark;
    bookmark.Tab = tab;
    // The bookmarks stand below each other, 181 apart: 86, 267, 448.
    bookmark.Rect = kt::core::CRect(55, 86 + 181 * index, Width(m_BookmarkImage, kBookmarkFrames),
                                    Height(m_BookmarkImage));
    m_Bookmarks.push_back(bookmark);
    // The first bookmark becomes current at once, which calls the tab's OnOpen even while the
    // notepad is closed.
    if (index == 0)
        SelectBookmark(0);
}

// An index out of range changes nothing. The bookmark left behind keeps its state here;
// OnMouseMove sets it again once a move reaches the bookmarks.
void CNotepad::SelectBookmark(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Bookmarks.size()))
        return;
    m_Current = index;
    m_Bookmarks[static_cast<size_t>(index)].State = BookmarkSelected;
    m_Bookmarks[static_cast<size_t>(index)].Tab->OnOpen();
}

void CNotepad::Open()
{
    m_CloseFrame = CloseNormal;
    if (CNotepadTab* tab = CurrentTab()) {
        m_Bookmarks[static_cast<size_t>(m_Current)].State = BookmarkSelected;
        tab->OnOpen();
    }
    m_Open = true;
    PlaySound("notepad_notepad_open");
}

void CNotepad::Close()
{
    if (m_Services)
        m_Services->GetHud().PopMode();
    m_Open = false;
}

void CNotepad::Update()
{
    // Runs whether or not the book is open.
    if (CNotepadTab* tab = CurrentTab())
        tab->Update();
}

void CNotepad::RenderBookmarkLabel(kt::graphics::CRenderer& renderer)
{
    CNotepadTab* tab = CurrentTab();
    if (!tab || !m_Font)
        return;
    const SBookmark& bookmark = m_Bookmarks[static_cast<size_t>(m_Current)];
    // The label is 20 in from the bookmark's left edge, or 5 when selected: for the rectangle at
    // 55 that is 75 or 60.
    float x = static_cast<float>(bookmark.Rect.X + 20);
    if (bookmark.State == BookmarkSelected)
        x -= 15.0f;
    const float y = static_cast<float>(bookmark.Rect.Y) + static_cast<float>(bookmark.Rect.Height) / 2.0f;
    kt::graphics::CRenderer::PushTransformScope scope(renderer);
    // The title is turned by a quarter around its own start and then moved to the middle of the
    // bookmark's height.
    kt::core::CMatrix3 transform = kt::core::CMatrix3::Rotation(-1.570796f);
    transform *= kt::core::CMatrix3::Translation(x, y);
    renderer.MultiplyTransform(transform);
    renderer.DrawTextAtRaw(m_Font, tab->GetTitle().c_str(), 0.0f, 0.0f, 0, -1, 0, kt::core::CColor(),
                           kt::core::CColor(0, 0, 0, 0));
}

void CNotepad::Render(kt::graphics::CRenderer& renderer)
{
    if (!m_Open)
        return;
    DrawImageAt(renderer, m_Book, m_BookPosition.X, m_BookPosition.Y);
    RenderBookmarkLabel(renderer);
    if (CNotepadTab* tab = CurrentTab())
        tab->Render(renderer);
    DrawStripFrame(renderer, m_CloseImage, kCloseFrames, m_CloseFrame,
                   kt::core::CRectF(static_cast<float>(m_CloseRect.X), static_cast<float>(m_CloseRect.Y),
                                    static_cast<float>(m_CloseRect.Width), static_cast<float>(m_CloseRect.Height)));
}

bool CNotepad::OnMouseDown(const kt::core::CPoint& point)
{
    if (!m_Open)
        return false;
    CNotepadTab* tab = CurrentTab();
    // The tab comes first, so a click it takes does not reach the bookmarks or the button. From
    // here on each path returns true: an open notepad lets no click through.
    if (tab && tab->OnMouseDown(point.X, point.Y))
        return true;
    for (int i = 0; i < static_cast<int>(m_Bookmarks.size()); ++i) {
        if (m_Bookmarks[static_cast<size_t>(i)].Rect.Contains(point.X, point.Y)) {
            if (i != m_Current)
                SelectBookmark(i);
            return true;
        }
    }
    if (!m_CloseRect.Contains(point.X, point.Y))
        return true;
    PlaySound("notepad_notepad_close");
    m_CloseFrame = ClosePressed;
    Close();
    return true;
}

bool CNotepad::OnMouseMove(const kt::core::CPoint& point)
{
    if (!m_Open)
        return false;
    // Reset first, so a move taken by the tab or a bookmark leaves the button in its normal frame.
    m_CloseFrame = CloseNormal;
    CNotepadTab* tab = CurrentTab();
    if (tab && tab->OnMouseMove(point.X, point.Y))
        return true;
    bool hovered = false;
    for (int i = 0; i < static_cast<int>(m_Bookmarks.size()); ++i) {
        if (i == m_Current)
            continue;
        SBookmark& bookmark = m_Bookmarks[static_cast<size_t>(i)];
        bookmark.State = bookmark.Rect.Contains(point.X, point.Y) ? BookmarkHover : BookmarkNormal;
        hovered = hovered || bookmark.State == BookmarkHover;
    }
    if (hovered)
        return true;
    if (m_CloseRect.Contains(point.X, point.Y))
        m_CloseFrame = CloseHover;
    return true;
}

// The button shows something unread only when a note was taken.
void CNotepad::AddNote(const char* noteName, const char* tabId)
{
    CNotepadTab* tab = FindTab(tabId);
    // Only the notes tab takes notes.
    if (tab != &m_NotesTab) {
        kt::core::ShowMessageBoxFormat("Error", "Notepad: can't find tab with id '%s'.", tabId);
        return;
    }
    if (m_NotesTab.AddNote(noteName) && m_Button)
        m_Button->SetUnread(true);
}

uint32_t CNotepad::GetStateSize() const
{
    // kOwnStateSize stands for what SaveState writes before the tabs, so a change there needs a
    // change in it.
    uint32_t size = kOwnStateSize;
    for (const CNotepadTab* tab : m_Tabs)
        size += tab->GetStateSize();
    return size;
}

void CNotepad::SaveState(qe::CBinaryWriter& writer) const
{
    // LoadState reads in this order: both counts, the bookmark ids, then the tabs in order of
    // registration.
    writer.WriteByte(static_cast<uint8_t>(m_Tabs.size()));
    writer.WriteByte(static_cast<uint8_t>(m_Bookmarks.size()));
    for (const SBookmark& bookmark : m_Bookmarks)
        writer.WriteName(bookmark.Tab->GetId());
    for (const CNotepadTab* tab : m_Tabs)
        tab->SaveState(writer);
}

bool CNotepad::LoadState(qe::CBinaryReader& reader)
{
    const uint8_t tabs = reader.ReadByte();
    const uint8_t count = reader.ReadByte();
    // Each bookmark names a registered tab, so there are never more than tabs.
    if (reader.HasFailed() || tabs != m_Tabs.size() || count > m_Tabs.size())
        return false;
    // The names are read and checked before anything is changed, so an unknown id fails with the
    // notepad as it was.
    std::vector<kt::core::CNameString88> names(count);
    for (auto& name : names) {
        if (!reader.ReadName(name) || !FindTab(name.GetText()))
            return false;
    }
    // The tabs load before the bookmarks are rebuilt, since adding the first one calls its tab's
    // OnOpen, which then runs on the loaded state. A tab that fails ends the load with the old
    // bookmarks still in place.
    for (CNotepadTab* tab : m_Tabs) {
        if (!tab->LoadState(reader))
            return false;
    }
    m_Bookmarks.clear();
    // Which bookmark was open is not saved: the first one becomes current, or none if the list is
    // empty.
    m_Current = -1;
    for (const auto& name : names)
        AddBookmark(name.GetText());
    return true;
}

} // namespace game
