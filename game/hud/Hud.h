#pragma once
#include "core/math/Vector2.h"
#include "game/hud/CursorItem.h"
#include "game/hud/Inventory.h"
#include "game/hud/TakeItemPopup.h"

#include <cstdint>
#include <deque>

namespace kt::graphics {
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

// The play screen's overlay. For now the calls the play screen makes on it (taking no
// input and drawing nothing) and its part of the save file: the block of an empty
// inventory, a ready hint button, the notepad with its one notes tab (empty,
// bookmarked) and its button, and nothing held, so that saves made now keep loading.
class CHud {
public:
    // The size the save file's header records: inventory, hint button, notepad with its
    // notes tab, notepad button.
    static constexpr uint32_t kStateSize = 1924 + 8 + 290 + 8744 + 4;
    // Inventory items and notes a block may hold; bookmarks of the notepad.
    static constexpr uint32_t kMaxItems = 20;
    static constexpr int32_t kMaxNotes = 90;
    static constexpr uint32_t kMaxBookmarks = 3;

    void SetSceneStack(CSceneStack& stack) { m_SceneStack = &stack; }
    // The play screen the HUD sits on.
    void SetPlayServices(IPlayServices& play) { m_Play = &play; }
    // Level start and before a save is read.
    void Reset() {}
    // The play screen is shown: the members lay themselves out.
    void OnShow() {}
    // The top view of the scene stack changed.
    void OnSceneChanged() {}
    void Update() {}
    void Render(kt::graphics::CRenderer&) {}
    bool OnMouseDown(const kt::core::CPoint&) { return false; }
    bool OnMouseMove(const kt::core::CPoint&) { return false; }
    // A scene click was offered: a remark when the pointer was over something that
    // wants another item.
    void RemarkOnClick() {}
    bool IsTutorialShown() const { return false; }
    // The area a tutorial restricts scene clicks to; null when none.
    const char* GetTutorialArea() const { return nullptr; }

    // The input modes: 1 scene, 2 mini-game, 3 hidden-object search, 4 notepad. Pushing
    // the mode on top changes nothing; every pop follows its owner's push.
    void PushMode(int mode)
    {
        if (GetMode() != mode)
            m_Modes.push_back(mode);
    }
    void PopMode()
    {
        if (m_Modes.size() > 1)
            m_Modes.pop_back();
    }
    int GetMode() const { return m_Modes.back(); }
    // While blocked (the search's punishment) the HUD's members take no input.
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
    bool IsInputBlocked() const { return m_InputBlocked; }
    CTakeItemPopup& GetTakeItemPopup() { return m_TakeItemPopup; }
    CInventory& GetInventory() { return m_Inventory; }
    CCursorItem& GetCursorItem() { return m_CursorItem; }

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False at the first field that is out of range or lies past the block.
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level);

private:
    CSceneStack* m_SceneStack = nullptr;
    IPlayServices* m_Play = nullptr;
    CInventory m_Inventory;
    CCursorItem m_CursorItem;
    CTakeItemPopup m_TakeItemPopup;
    std::deque<int> m_Modes{1};
    bool m_InputBlocked = false;
};

} // namespace game
