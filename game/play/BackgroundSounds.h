#pragma once

namespace qe {
class CLevel;
class CScene;
}

namespace game {

// The ambient sounds of the level's locations. For now silent.
class CBackgroundSounds {
public:
    void Load(qe::CLevel*, qe::CScene*) {}
    void Update() {}
};

// Occasional sounds picked at random. For now silent; the commands can still stop
// them and let them play again.
class CRandomBackgroundSounds {
public:
    void Load(qe::CLevel*) {}
    void Update() {}
    void Stop(float) { m_Stopped = true; }
    void Resume() { m_Stopped = false; }
    bool IsStopped() const { return m_Stopped; }

private:
    bool m_Stopped = false;
};

} // namespace game
