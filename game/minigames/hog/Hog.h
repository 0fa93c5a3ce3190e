#pragma once
#include "anim/Clip.h"
#include "anim/ParticleEmitter.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"
#include "game/hud/TakeItemPopup.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/hog/MisclickPunishment.h"
#include "game/minigames/needs/SearchArguments.h"

#include <memory>
#include <vector>

namespace kt::graphics {
class CFont;
class CImage;
}

namespace qe {
class CSceneObject;
}

namespace game {

// The hidden-object search: the clickable objects of its scene named by the rules in
// HogNaming.h are the items to find, listed four by three along the bottom. A found item
// flies into its line, which is struck through; frantic clicking is punished; when the
// list is done the reward is presented and the player goes back to the previous scene.
// While active it is published for the take-item popup of its play screen, which hands
// it the finishing click once the reward has landed.
class CHog final : public CMinigame, public IActiveSearch {
public:
    static constexpr int kMaxItems = 12;
    static constexpr int kFlightMs = 1000;
    static constexpr int kHudMode = 3;
    static constexpr int32_t kStateVersion = 4;
    // What SaveState writes: the tag, the version, then three words per item.
    static constexpr uint32_t StateSize(int items) { return 96 + 4 + 12 * static_cast<uint32_t>(items); }

    struct CItem {
        bool Found = false;
        const char16_t* Label = nullptr;
        qe::CSceneObject* Object = nullptr;
        // The area named like the item followed by "*", which then takes its clicks.
        qe::CSceneObject* ClickArea = nullptr;
        int FoundParts = 0;
        int TotalParts = 1;
        // The part hit by the latest click of an item of several parts.
        qe::CSceneObject* CurrentPart = nullptr;
        bool Flying = false;
    };

    struct CFlyingItem {
        kt::graphics::CImage* Picture = nullptr;
        qe::CSceneObject* Moved = nullptr;
        int StartTime = 0;
        kt::core::CPoint Start;
        kt::core::CPoint Target;
        float Progress = 0.0f;
        int Item = 0;
    };

    CHog();
    ~CHog() override;

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    // A search cannot be skipped.
    void Skip() override {}
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(kt::graphics::CRenderer& renderer) override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;
    void OnActivated() override;
    void SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader) override;
    bool DescribeState(qe::CBinaryReader& reader, std::vector<SStateField>& fields) const override;

    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    const CItem& GetItem(int index) const { return m_Items[static_cast<size_t>(index)]; }
    int GetFoundCount() const { return m_FoundCount; }
    size_t GetFlightCount() const { return m_Flights.size(); }
    const CFlyingItem& GetFlight(size_t index) const { return m_Flights[index]; }
    // The line of the list as drawn: the label, with " (found/total)" for several parts.
    std::u16string GetLabelLine(int index) const;
    static kt::core::CPoint GetSlotPoint(int index);
    const kt::core::CRect& GetLeaveRect() const { return m_LeaveRect; }
    bool IsCompletionPending() const { return m_CompletionPending; }
    bool IsActive() const { return m_Active; }
    const CMisclickPunishment& GetPunishment() const { return m_Punishment; }
    qe::CSceneObject* GetReward() const { return m_Reward; }
    bool IsRewardComposite() const { return m_RewardComposite; }
    qe::CScene* GetLeaveScene() const { return m_LeaveScene; }
    qe::CSceneObject* GetLeaveArea() const { return m_LeaveArea; }

private:
    // An item's words in the save.
    struct SSavedItem {
        bool Flying;
        bool Found;
        int32_t Parts;
    };
    // Each item's words, read after the tag and the version; false for a state saved from
    // other scene data.
    bool ReadSavedItems(qe::CBinaryReader& reader, std::vector<SSavedItem>& read) const;
    void ResetItems();
    void FindReward(const needs::SSearchArguments& arguments);
    void BuildItems();
    void PlaceStrikeClip(int index);
    // The click of the search itself; true when it took the click.
    bool Click(const kt::core::CPoint& point);
    // The item's part under the point (the item itself for one part); null when missed.
    qe::CSceneObject* HitItem(CItem& item, const kt::core::CPoint& point);
    void TakeItem(int index, const kt::core::CPoint& point);
    void StartFlight(int index);
    void RunFlights();
    void Land(const CFlyingItem& flight);
    void TestCompletion();
    // The take-item popup shows the reward, which goes into the inventory.
    void PresentReward();
    void Leave();
    void EndPunishment();
    // What a hint for one item points at.
    qe::CSceneObject* GetHintObject(const CItem& item) const;
    IPlayServices* Play() const { return GetPlay(); }

    std::vector<CItem> m_Items;
    std::vector<CFlyingItem> m_Flights;
    int m_FoundCount = 0;
    std::vector<std::unique_ptr<kt::misc::anim::CClip>> m_StrikeClips;
    qe::CSceneObject* m_Reward = nullptr;
    bool m_RewardComposite = false;
    kt::misc::CParticleEmitter m_FindEffect;
    bool m_FindEffectVisible = false;
    bool m_CompletionPending = false;
    // The popup has shown the reward of the pending completion.
    bool m_RewardPresented = false;
    CMisclickPunishment m_Punishment;

    kt::core::CPoint m_ScreenSize;
    qe::CScene* m_LeaveScene = nullptr;
    qe::CSceneObject* m_LeaveArea = nullptr;
    int m_Index = 0;
    kt::graphics::CImage* m_Panel = nullptr;
    kt::graphics::CFont* m_Font = nullptr;
    kt::core::CRect m_LeaveRect;
    bool m_Active = false;
    bool m_ModePushed = false;
    // The popup the search is published for while active.
    CTakeItemPopup* m_Popup = nullptr;
};

} // namespace game
