#pragma once

namespace game {

// The arrows that point at the scene's exits. For now they show nothing.
class CNavigationArrows {
public:
    void LoadClip() {}
    void OnSceneChanged() {}
};

} // namespace game
