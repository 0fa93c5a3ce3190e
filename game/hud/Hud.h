#pragma once
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"
#include "game/hud/CursorItem.h"
#include "game/hud/HintButton.h"
#include "game/hud/Inventory.h"
#include "game/hud/NavigationArrows.h"
#include "game/hud/Notepad.h"
#include "game/hud/NotepadButton.h"
#include "game/hud/ReplicaWindow.h"
#include "game/hud/SlideOutButton.h"
#include "game/hud/TakeItemPopup.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace kt::graphics {
class CImage;
class CFont;
class CRenderer;
}
namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CLevel;
}

namespace game {

class CSceneStack;
class IPlayServices;

// The play screen's overlay: dialogue, inventory, notepad and its button, the held item,
// navigation arrows, the menu button, the take-item popup, the hint button and a tutorial
// window. It draws with the renderer directly, and a stack of input modes decides which
// members are updated, drawn and offered pointer events.
class CHud {
public:
    enum EMode : int32_t { ModeScene = 1, ModeMinigame = 2, ModeHiddenObject = 3, ModeNotepad = 4 };
    // The size the save file's header records and the save is sized by: the longest
    // block the HUD writes (twenty items, the notes tab bookmarked and full, a hidden
    // held item), so the mini-games' block after it always keeps its room.
    static constexpr uint32_t kStateSize = CInventory::kLongestBlock + CHintButton::kStateSize +
                                           CNotepad::kLongestBlock + CNotepadButton::kLongestBlock +
                                           CCursorItem::kStateSize;
    static_assert(kStateSize == 11054, "the save file's header records this");
    // What saves made before recorded (the declared parts without the held item, and
    // the inventory without its composite counts); such a save is still read.
    static constexpr uint32_t kEarlierStateSize = 10970;

    CHud();
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    // The play screen's scene stack, kept for the members that map scene points.
    void SetSceneStack(CSceneStack& stack) { m_SceneStack = &stack; }
    // Binds the members to the play screen (its scene stack's top view, the scripts, the
    // mini-game host, sounds and the way back to the menu).
    void SetPlayServices(IPlayServices& play) { Bind(&play); }
    // Unbinds (a HUD outliving its play screen in tests).
    void Unbind() { Bind(nullptr); }
    // Level start and before a save is read: the hint button is ready, the inventory empty.
    void Reset();
    // Layout when the game window is shown.
    void OnShow();
    // The top view changed: glows go, the held item is let go.
    void OnSceneChanged();

    void Update();
    void Render(kt::graphics::CRenderer& renderer);
    // True when the HUD took the event.
    bool OnMouseDown(const kt::core::CPoint& point);
    bool OnMouseMove(const kt::core::CPoint& point);
    // The menu button's look at a move, before the mini-games that lie under it.
    bool OnMenuButtonMouseMove(const kt::core::CPoint& point);

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False at the first member whose part does not match the level or lies past the block.
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level);
    // Where each part's record ended in the block last loaded, counted from the block's
    // start, in the order the parts are saved: the save check compares each part with
    // its own record, whatever the length of those before it.
    const std::vector<uint32_t>& GetLoadedPartEnds() const { return m_LoadedPartEnds; }

    // Modes are pushed and popped in pairs by their owners; pushing the mode on top does
    // nothing. Mode 2 shows the inventory pinned; leaving it hides the inventory.
    void PushMode(int32_t mode);
    void PopMode();
    int32_t GetMode() const { return m_Modes.back(); }
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
    bool IsInputBlocked() const { return m_InputBlocked; }

    void ShowTutorial(int32_t stringId, const kt::core::CPoint& position);
    // Clears the text and the focus area.
    void HideTutorial();
    void SetTutorialArea(const char* areaName);
    // The only area scene clicks may hit while the tutorial shows; null when none.
    const char* GetTutorialArea() const { return m_TutorialArea ? m_TutorialArea->GetText() : nullptr; }
    bool IsTutorialShown() const { return m_TutorialText.has_value(); }

    // After a click offered to the scene: when the object under the pointer wants another
    // item (or one while none is held), the hero says one of four remarks, and the HUD's
    // second look at the same click leaves it on screen.
    void RemarkOnClick();

    CReplicaWindow& GetReplicaWindow() { return m_ReplicaWindow; }
    CInventory& GetInventory() { return m_Inventory; }
    CNotepad& GetNotepad() { return m_Notepad; }
    CCursorItem& GetCursorItem() { return m_CursorItem; }
    CNavigationArrows& GetNavigationArrows() { return m_NavigationArrows; }
    CSlideOutButton& GetMenuButton() { return m_MenuButton; }
    CTakeItemPopup& GetTakeItemPopup() { return m_TakeItemPopup; }
    CNotepadButton& GetNotepadButton() { return m_NotepadButton; }
    CHintButton& GetHintButton() { return m_HintButton; }

private:
    void Bind(IPlayServices* play);
    void RenderTutorial(kt::graphics::CRenderer& renderer);
    void RenderFlyingNote(kt::graphics::CRenderer& renderer);

    CReplicaWindow m_ReplicaWindow;
    CInventory m_Inventory;
    CNotepad m_Notepad;
    CCursorItem m_CursorItem;
    CNavigationArrows m_NavigationArrows;
    CSlideOutButton m_MenuButton;
    CTakeItemPopup m_TakeItemPopup;
    CNotepadButton m_NotepadButton;
    CHintButton m_HintButton;
    bool m_InputBlocked = false;
    std::deque<int32_t> m_Modes{ModeScene};
    IPlayServices* m_Services = nullptr;
    CSceneStack* m_SceneStack = nullptr;
    std::optional<int32_t> m_TutorialText;
    kt::core::CPoint m_TutorialPosition;
    std::optional<kt::core::CNameString88> m_TutorialArea;
    bool m_KeepRemark = false;
    std::vector<uint32_t> m_LoadedPartEnds;
    kt::graphics::CImage* m_TutorialImage = nullptr;
    kt::graphics::CFont* m_TutorialFont = nullptr;
};

} // namespace game
