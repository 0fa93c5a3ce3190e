#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "game/hud/NotesNotepadTab.h"

#include <cstdint>
#include <vector>

namespace kt::graphics {
class CFont;
class CImage;
class CRenderer;
}
namespace qe {
class CBinaryReader;
class CBinaryWriter;
}

namespace game {

class CNotepadButton;
class IPlayServices;

// The hero's journal: a book over the play screen with up to three tabs behind
// bookmarks. The game registers one, the notes tab. While open (HUD mode 4) it takes
// every pointer event until its close button is pressed.
class CNotepad {
public:
    static constexpr int kMaxTabs = 3;
    enum : int { BookmarkNormal = 0, BookmarkHover = 1, BookmarkSelected = 2 };
    // The tab and bookmark counts and three bookmark records, then the tabs' own parts.
    static constexpr uint32_t kOwnStateSize = 2 + kMaxTabs * 96;
    // With the notes tab, what the save file's header records.
    static constexpr uint32_t kStateSize = kOwnStateSize + CNotesNotepadTab::kStateSize;
    // The block written with the one notes tab: the counts, its bookmark and the tab.
    static constexpr uint32_t kLongestBlock = 2 + 96 + CNotesNotepadTab::kStateSize;

    CNotepad();
    CNotepad(const CNotepad&) = delete;
    CNotepad& operator=(const CNotepad&) = delete;

    // The play screen: sounds, and the HUD's mode popped on closing.
    void SetServices(IPlayServices* services);
    // The button that shows a note unread.
    void SetButton(CNotepadButton* button) { m_Button = button; }

    void Open();
    void Close();
    bool IsOpen() const { return m_Open; }
    void Update();
    void Render(kt::graphics::CRenderer& renderer);
    bool OnMouseDown(const kt::core::CPoint& point);
    bool OnMouseMove(const kt::core::CPoint& point);

    // Adds to the tab of that id (reported when there is none).
    void AddNote(const char* noteName, const char* tabId);
    // False, with a message, for a tab registered already, an id in use, or a fourth tab.
    bool RegisterTab(CNotepadTab* tab);
    void AddBookmark(const char* tabId);
    void SelectBookmark(int index);

    uint32_t GetStateSize() const;
    void SaveState(qe::CBinaryWriter& writer) const;
    // False for another number of tabs, more bookmarks than tabs or a bookmark naming no
    // registered tab, or a tab's part that does not load.
    bool LoadState(qe::CBinaryReader& reader);

    CNotesNotepadTab& GetNotesTab() { return m_NotesTab; }
    const std::vector<kt::core::CNameString88>& GetNotes() const { return m_NotesTab.GetNotes(); }
    int GetTabCount() const { return static_cast<int>(m_Tabs.size()); }
    int GetBookmarkCount() const { return static_cast<int>(m_Bookmarks.size()); }
    int GetCurrentBookmark() const { return m_Current; }
    int GetBookmarkState(int index) const { return m_Bookmarks[static_cast<size_t>(index)].State; }
    const kt::core::CRect& GetBookmarkRect(int index) const { return m_Bookmarks[static_cast<size_t>(index)].Rect; }
    const kt::core::CRect& GetCloseRect() const { return m_CloseRect; }
    int GetCloseFrame() const { return m_CloseFrame; }
    const kt::core::CVector2& GetBookPosition() const { return m_BookPosition; }

private:
    struct SBookmark {
        int State = BookmarkNormal;
        kt::core::CRect Rect;
        CNotepadTab* Tab = nullptr;
    };
    CNotepadTab* FindTab(const char* id) const;
    CNotepadTab* CurrentTab() const;
    void PlaySound(const char* id);
    void RenderBookmarkLabel(kt::graphics::CRenderer& renderer);

    kt::graphics::CImage* m_Book = nullptr;
    kt::core::CVector2 m_BookPosition;
    kt::graphics::CImage* m_Patch = nullptr;
    kt::graphics::CImage* m_BookmarkImage = nullptr;
    kt::graphics::CFont* m_Font = nullptr;
    std::vector<CNotepadTab*> m_Tabs;
    std::vector<SBookmark> m_Bookmarks;
    int m_Current = -1;
    bool m_Open = false;
    int m_CloseFrame = 0;
    kt::graphics::CImage* m_CloseImage = nullptr;
    kt::core::CRect m_CloseRect;
    CNotesNotepadTab m_NotesTab;
    IPlayServices* m_Services = nullptr;
    CNotepadButton* m_Button = nullptr;
};

} // namespace game
