#pragma once
#include "core/decl/ParticleDumpFormat.h"
#include "core/math/Color.h"
#include "core/math/Vector2.h"
#include "core/time/TimerHandle.h"

#include <cstdint>
#include <vector>

namespace kt::core {
class CTimer;
}

namespace kt::graphics {
class CImage;
class CRenderer;
}

namespace kt::misc {

using ParticleEmitterDefinition = core::SParticleRecord;

// The program's one random sequence for particles: seed = seed * 16807 (mod 2^32), a
// draw is bits 16 to 30 of the seed divided by 32767. The seed starts at 7.
float ParticleRandom();
float ParticleRandomRange(float a, float b);
void SetParticleRandomSeed(uint32_t seed);

// Every drawn particle is added to the fill-rate statistics (the game's debug level 2).
void SetParticleFillStatistics(bool enabled);

enum EParticleFlags : int32_t {
    ParticleAdditive = 0x200,
    ParticleInfinite = 0x800,
    ParticleBurst = 0x1000,
    ParticleOrientAlongMotion = 0x2000,
    ParticleEmissionSuspended = 0x8000,
    ParticleRandomSpin = 0x20000,
    ParticleGravityBySize = 0x40000,
    ParticleGravityDividedBySize = 0x80000,
    ParticleWind = 0x100000,
    ParticleWindBySize = 0x200000,
    ParticleWindDividedBySize = 0x400000,
    ParticleDragWithEmitter = 0x800000,
    ParticleSpawnOnOutline = 0x1000000,
    ParticleAccelerateAboutEmitter = 0x2000000,
};

struct CParticle {
    float Angle = 0.0f;
    float SpinFirst = 0.0f; // radians per ms, first and second half of life
    float SpinSecond = 0.0f;
    float Size = 0.0f;
    float GrowthFirst = 0.0f;
    float GrowthSecond = 0.0f;
    float Gravity = 0.0f;
    float Wind = 0.0f;
    float RadialAcceleration = 0.0f;
    float TangentialAcceleration = 0.0f;
    uint16_t Life = 0;
    // 32 bits: a long update must not wrap an old particle back to youth.
    uint32_t Age = 0;
    uint8_t Start[4] = {}; // R, G, B, A
    uint8_t Middle[4] = {};
    uint8_t End[4] = {};
    core::CVector2 Position;
    core::CVector2 Velocity; // pixels per second
    int16_t OriginX = 0;
    int16_t OriginY = 0;
};

// One particle effect: emission, particle lives, forces, colour and size over life,
// drawn straight into the primitive batcher. Particles live in one array sized to the
// capacity (at most 512); nothing is allocated while the effect runs.
class CParticleEmitter {
public:
    static constexpr int kMaxCapacity = 512;

    // Takes the timer whose last delta drives UpdateFromTimer; null makes one in the
    // clip time system's root group.
    explicit CParticleEmitter(core::CTimer* timer = nullptr);
    CParticleEmitter(const CParticleEmitter& other) = default;
    CParticleEmitter& operator=(const CParticleEmitter& other) = default;
    ~CParticleEmitter();

    bool Load(const char* name);
    bool SetTexture(const char* imageName);
    void Restart();
    void SetPaused(bool paused);
    bool IsPaused() const;
    void Update(unsigned elapsedMs);
    void UpdateFromTimer();
    void Advance(int totalMs, int stepMs);
    void Move(unsigned elapsedMs);
    void Emit(unsigned elapsedMs);
    void Draw(graphics::CRenderer& renderer);
    void MoveTo(const core::CVector2& position);
    void MoveTo(float x, float y) { MoveTo(core::CVector2(x, y)); }
    bool IsFinished() const;
    int GetParticleCount() const { return m_LiveCount; }
    const CParticle* GetParticles() const { return m_Particles.data(); }

    void SetEmission(float rate);
    void SetCapacity(int count);
    int GetCapacity() const { return m_Definition.MaxLiveParticles; }
    void SetEmitterSize(float width, float height);
    int32_t GetFlags() const { return m_Definition.Flags; }
    void SetFlags(int32_t flags) { m_Definition.Flags = flags; }
    const char* GetTextureName() const { return m_Definition.TextureId.GetText(); }
    void SetWindDirection(float angle);
    void SetRotationOffset(float angle) { m_RotationOffset = angle; }
    void SetSpriteScale(const core::CVector2& scale) { m_SpriteScale = scale; }
    const core::CVector2& GetSpriteScale() const { return m_SpriteScale; }
    void ClearMoved() { m_Moved = false; }
    void SetDirection(float degrees);
    void SetSpread(float degrees);
    void SetLifeTimeMax(float ms);
    void SetLifeTimeMin(float ms);
    void SetSizes(float start, float middle, float end, float variation, float randomAddition);
    void SetColors(const core::CColor& start, const core::CColor& middle, const core::CColor& end);
    void SetEmitterAngle(float angle) { m_Definition.EmitterAngle = angle; }
    void RequestRestart() { m_RestartPending = true; }

    const ParticleEmitterDefinition& GetDefinition() const { return m_Definition; }
    const core::CVector2& GetPosition() const { return m_Definition.Position; }
    float GetMotionAngle() const { return m_MotionAngle; }
    float GetAccumulator() const { return m_Accumulator; }
    core::CTimer* GetTimer() const { return m_Timer.Get(); }
    graphics::CImage* GetImage() const { return m_Image; }

private:
    void Spawn(CParticle& particle, float offsetMs, int index, int count, const core::CVector2& trail);
    core::CVector2 SpawnOffset();

    std::vector<CParticle> m_Particles;
    ParticleEmitterDefinition m_Definition;
    core::CTimerHandle m_Timer;
    graphics::CImage* m_Image = nullptr;
    float m_MotionAngle = 0.0f;
    unsigned m_Age = 0;
    core::CVector2 m_PreviousPosition;
    float m_LifeWindow = -1.0f;
    float m_Accumulator = 0.0f;
    float m_RotationOffset = 0.0f;
    core::CVector2 m_SpriteScale{1.0f, 1.0f};
    bool m_RestartPending = true;
    bool m_Moved = false;
    uint16_t m_LiveCount = 0;
};

} // namespace kt::misc
