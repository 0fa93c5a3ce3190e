#pragma once
#include <cstdint>

namespace qe {
class CBinaryReader;
class CBinaryWriter;
}

namespace game {

// The hint button. For now only its state and its part of the save block: it stays
// ready and takes no input.
class CHintButton {
public:
    enum : int32_t { StateReady = 0, StateApplying = 1, StateRecharging = 2, StateHidden = 3 };
    static constexpr uint32_t kStateSize = 8;

    // Back to ready (level start and before a save is read).
    void Reset();
    void SetAvailability(bool available, bool ready);
    bool IsRecharging() const { return m_State == StateRecharging; }
    int32_t GetState() const { return m_State; }
    void DropGlows() {}
    void Layout() {}

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False for a state outside 0 to 3.
    bool LoadState(qe::CBinaryReader& reader);

private:
    int32_t m_State = StateReady;
    int32_t m_Elapsed = 0;
};

} // namespace game
