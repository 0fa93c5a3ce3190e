#pragma once

namespace kt::sound {

// Stand-in for the audio manager until sound plays: nothing to update, pause or load.
class CAudioManager {
public:
    static CAudioManager& Instance();

    void Update() {}
    void SetAllPaused(bool paused) {}
    void SetLoadOnDemand(bool onDemand) {}

private:
    CAudioManager() = default;
};

} // namespace kt::sound
