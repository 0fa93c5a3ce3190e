/*
 * Simulates and draws the particles of one emitter. Load copies a declared definition, which the
 * setters then change for this emitter alone. Each Update first moves and ages the live particles
 * and then emits new ones, so a new particle is not moved in the step that made it. Live particles
 * fill the array from 0 to m_LiveCount - 1, and Draw walks just that part. Velocities and
 * accelerations work per second, while spin, growth, age and life use milliseconds. Random numbers
 * come from one seed shared by all emitters.
 */
#include "anim/ParticleEmitter.h"

#include "anim/ClipServices.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/diag/FillrateStatistics.h"
#include "core/diag/Log.h"
#include "core/math/Matrix3.h"
#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kt::misc {
namespace {

uint32_t g_Seed = 7;
bool g_FillStatistics = false;

const char* const kChannel = "particle";

// A float into an int without the undefined cases: NaN gives 0, the rest is clamped.
int ToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int16_t ToCoordinate(float value)
{
    return static_cast<int16_t>(std::clamp(ToInt(value), -32768, 32767));
}

uint8_t ToChannel(float value)
{
    return static_cast<uint8_t>(std::clamp(ToInt(value), 0, 255));
}

core::CVector2 Normalised(const core::CVector2& v)
{
    // Vectors with both parts within 0.0001 come back unchanged, not as a unit vector, so nothing
    // is divided by a length of 0.
    if (std::fabs(v.X) > 0.0001f || std::fabs(v.Y) > 0.0001f) {
        const float length = v.Length();
        if (length > 0.0f)
            return v / length;
    }
    return v;
}

// A particle's half life in ms; a life of 0 counts as 2 ms so nothing divides by 0.
float HalfLife(const CParticle& p)
{
    return p.Life > 1 ? p.Life / 2.0f : 1.0f;
}

} // namespace

float ParticleRandom()
{
    // The product wraps at 32 bits, and 15 of its bits make a result from 0 up to and including 1.
    // Seed 7 becomes 117649, whose bits give 1, so the result is about 0.00003. A seed of 0 stays
    // 0.
    g_Seed *= 16807u;
    return static_cast<float>(((g_Seed >> 16) & 0x7FFF) * 3.0518509447574615e-05);
}

float ParticleRandomRange(float a, float b)
{
    return a + ParticleRandom() * (b - a);
}

void SetParticleRandomSeed(uint32_t seed)
{
    g_Seed = seed;
}

void SetParticleFillStatistics(bool enabled)
{
    g_FillStatistics = enabled;
}

CParticleEmitter::CParticleEmitter(core::CTimer* timer) : m_Definition(core::DefaultParticleRecord())
{
    m_Timer.Attach(timer ? timer : anim::ClipTime().CreateTimer());
    m_PreviousPosition = m_Definition.Position;
}

CParticleEmitter::~CParticleEmitter()
{
    m_Timer.Reset();
}

bool CParticleEmitter::Load(const char* name)
{
    if (!name || !*name)
        return false;
    const ParticleEmitterDefinition* declared = core::CParticleDeclarations::Instance().Find(name);
    if (!declared) {
        core::CLog::Instance().Print(kChannel, core::LogError, "cannot load particle: %s", name);
        return false;
    }
    m_Definition = *declared;
    m_Moved = false;
    SetWindDirection(m_Definition.WindDirection);
    if (!m_Definition.TextureId.IsEmpty() && !SetTexture(m_Definition.TextureId.GetText())) {
        core::CLog::Instance().Print(kChannel, core::LogWarning, "texture not found: %s",
                                     m_Definition.TextureId.GetText());
        m_Image = nullptr;
    }
    const int32_t flags = m_Definition.Flags;
    // The window is how many seconds of emission need room at once: the longest life, or the
    // system's if that is shorter, and half as much again. A life of 2000 ms gives 3, and at 40
    // particles a second the capacity becomes 120. A burst makes Emission particles in one go, so
    // its window is 1.
    if (flags & ParticleBurst) {
        m_LifeWindow = 1.0f;
    } else {
        const float life = (flags & ParticleInfinite) ? m_Definition.LifeTimeMax
                                                      : std::min(m_Definition.LifeTimeMax, m_Definition.SystemLifeTime);
        m_LifeWindow = life / 1000.0f * 1.5f;
    }
    int capacity = ToInt(m_LifeWindow * m_Definition.Emission);
    // When the declared maximum is smaller it stays the limit, and the negative window keeps
    // SetEmission from raising it later.
    if (m_Definition.MaxLiveParticles < capacity) {
        capacity = m_Definition.MaxLiveParticles;
        m_LifeWindow = -1.0f;
    }
    SetCapacity(std::min(capacity, kMaxCapacity));
    return true;
}

bool CParticleEmitter::SetTexture(const char* imageName)
{
    graphics::CImage* image = imageName && *imageName ? graphics::CTextureManager::Instance().FindImage(imageName)
                                                      : nullptr;
    if (!image)
        return false;
    m_Image = image;
    // Load passes the definition's own text; comparing the pointers avoids assigning the string to
    // itself.
    if (imageName != m_Definition.TextureId.GetText())
        m_Definition.TextureId.Assign(imageName);
    m_Definition.TextureId.UpdateHash();
    return true;
}

void CParticleEmitter::Restart()
{
    if (m_Timer)
        m_Timer->SetElapsed(0);
    m_Age = 0;
    m_RestartPending = true;
    m_LiveCount = 0;
}

void CParticleEmitter::SetPaused(bool paused)
{
    if (m_Timer)
        m_Timer->SetPaused(paused);
}

bool CParticleEmitter::IsPaused() const
{
    return m_Timer && m_Timer->IsPaused();
}

void CParticleEmitter::Update(unsigned elapsedMs)
{
    Move(elapsedMs);
    Emit(elapsedMs);
}

// A paused timer stands still: nothing moves and nothing is emitted (not even a burst).
void CParticleEmitter::UpdateFromTimer()
{
    if (IsPaused())
        return;
    const int delta = m_Timer ? m_Timer->GetLastDelta() : 0;
    Update(delta > 0 ? unsigned(delta) : 0u);
}

void CParticleEmitter::Advance(int totalMs, int stepMs)
{
    if (totalMs <= 0)
        return;
    const int start = m_Timer ? m_Timer->GetElapsed() : 0;
    int done = 0;
    if (stepMs > 0) {
        // Full steps run while they stay short of the total, and the rest goes into a last update:
        // 100 ms in steps of 30 gives 30, 30, 30 and 10. A step of 0 or less makes one update of
        // the whole time. A paused timer does not hold this back, as Update is called directly.
        for (int s = stepMs; s < totalMs; s += stepMs) {
            if (m_Timer)
                m_Timer->SetElapsed(start + s);
            Update(unsigned(stepMs));
            done = s;
        }
    }
    if (m_Timer)
        m_Timer->SetElapsed(start + totalMs);
    Update(unsigned(totalMs - done));
}

void CParticleEmitter::Move(unsigned elapsedMs)
{
    const float t = float(elapsedMs);
    const float s = t / 1000.0f;
    const ParticleEmitterDefinition& d = m_Definition;
    const int32_t flags = d.Flags;
    for (int i = 0; i < m_LiveCount;) {
        CParticle& p = m_Particles[i];
        // The age stops at its maximum; wrapping round to a small number would make an old
        // particle young again.
        p.Age = p.Age > UINT32_MAX - elapsedMs ? UINT32_MAX : p.Age + elapsedMs;
        if (p.Life < p.Age) {
            // The last live particle fills the gap and i stays, so that one is aged in the next
            // pass. This keeps the live ones together but not in order. A particle whose age
            // equals its life still lives.
            p = m_Particles[m_LiveCount - 1];
            --m_LiveCount;
            continue;
        }
        // A step that crosses half life uses the second rate throughout: with a life of 1000, a
        // step from 490 to 510 counts wholly as second half.
        if (p.Age < unsigned(p.Life / 2)) {
            p.Angle += t * p.SpinFirst;
            p.Size += p.GrowthFirst * t;
        } else {
            p.Angle += t * p.SpinSecond;
            p.Size += p.GrowthSecond * t;
        }
        const core::CVector2 origin = (flags & ParticleAccelerateAboutEmitter)
                                          ? d.Position
                                          : core::CVector2(float(p.OriginX), float(p.OriginY));
        // r points away from the origin, and (-r.Y, r.X) is r turned by a quarter: (1, 0) gives
        // (0, 1), downwards on screen. Exactly at the origin both are zero.
        const core::CVector2 r = Normalised(p.Position - origin);
        core::CVector2 a = r * p.RadialAcceleration + core::CVector2(-r.Y, r.X) * p.TangentialAcceleration;
        // Wind acts alike on all sizes, grows with the size or shrinks with it. In the modes by
        // size, sizes near 0 get none, which also avoids dividing by 0; gravity below follows the
        // same pattern.
        if (flags & ParticleWind) {
            if (!(flags & ParticleWindBySize))
                a += d.Wind * p.Wind;
            else if (p.Size > 0.00001f)
                a += (flags & ParticleWindDividedBySize) ? d.Wind * p.Wind / p.Size : d.Wind * p.Size * p.Wind;
        }
        p.Velocity += a * s;
        if (!(flags & ParticleGravityBySize))
            p.Velocity.Y += p.Gravity * s;
        else if (p.Size > 0.00001f)
            p.Velocity.Y += (flags & ParticleGravityDividedBySize) ? p.Gravity * s / p.Size : s * p.Gravity * p.Size;
        p.Position += p.Velocity * s;
        ++i;
    }
    m_Age = m_Age > UINT32_MAX - elapsedMs ? UINT32_MAX : m_Age + elapsedMs;
    if (m_LiveCount == 0)
        m_Particles.clear();
}

void CParticleEmitter::Emit(unsigned elapsedMs)
{
    ParticleEmitterDefinition& d = m_Definition;
    const int32_t flags = d.Flags;
    int n = 0;
    if (flags & ParticleBurst) {
        // For a burst Emission is a number of particles, otherwise a rate per second.
        if (m_RestartPending)
            n = std::max(0, ToInt(d.Emission));
        m_RestartPending = false;
    } else if ((flags & ParticleInfinite) || float(m_Age) < d.SystemLifeTime) {
        m_Accumulator += float(elapsedMs);
        if (!(d.Emission > 0.0f) || (flags & ParticleEmissionSuspended)) {
            // Time is not saved up while nothing may be emitted, so resuming starts without a rush
            // of particles.
            m_Accumulator = 0.0f;
        } else {
            // At 40 a second the period is 25 ms: 60 ms gives 2 particles and carries 10 ms over,
            // so short frames do not lose emission.
            const float period = 1000.0f / d.Emission;
            n = std::max(0, ToInt(m_Accumulator / period));
            m_Accumulator -= float(n) * period;
        }
    }
    const core::CVector2 trail = m_PreviousPosition - d.Position;
    const int capacity = std::clamp(d.MaxLiveParticles, 0, kMaxCapacity);
    if (n > 0 && int(m_Particles.size()) < capacity)
        m_Particles.resize(size_t(capacity));
    for (int i = 0; i < n; ++i) {
        // Spreads the births over the step: 4 particles in 100 ms start with the ages 0, 25, 50
        // and 75.
        const float offset = float(i) / float(n) * float(elapsedMs);
        // Offsets only grow with i: once one is past the longest life, so are the rest
        // (an absurd rate must not walk billions of particles that are never made).
        if (offset > d.LifeTimeMax)
            break;
        // Particles without room are dropped, not made later; their time has already left the
        // accumulator.
        if (m_LiveCount >= capacity || m_LiveCount >= m_Particles.size())
            break;
        Spawn(m_Particles[m_LiveCount++], offset, i, n, trail);
    }
}

core::CVector2 CParticleEmitter::SpawnOffset()
{
    const float w = m_Definition.EmitterSize.X;
    const float h = m_Definition.EmitterSize.Y;
    const bool outline = (m_Definition.Flags & ParticleSpawnOnOutline) != 0;
    // Offsets are measured from the emitter's centre. Type 0 is a rectangle and type 1 an ellipse;
    // other types use the centre itself.
    if (m_Definition.EmitterType == 0) {
        if (!outline) {
            const float y = ParticleRandom() * h - h / 2;
            const float x = ParticleRandom() * w - w / 2;
            return {x, y};
        }
        // Picks a point on the unrolled edge: top, right, bottom, then left. At 100 by 50 the edge
        // is 300 long, and 120 lies 20 along the right side, at (50, 5).
        const float dist = ParticleRandom() * (2 * w + 2 * h);
        if (dist < w)
            return {w / 2 - dist, -h / 2};
        if (dist < w + h)
            return {w / 2, h / 2 - (dist - w)};
        if (dist < 2 * w + h)
            return {-w / 2 + (dist - w - h), h / 2};
        if (dist < 2 * w + 2 * h)
            return {-w / 2, -h / 2 + (dist - 2 * w - h)};
        return {-w / 2, -h / 2};
    }
    if (m_Definition.EmitterType == 1) {
        if (!outline) {
            // Tries points of the bounding box until one lies in the ellipse; each try succeeds
            // about 79 times in 100. A width or height of 0 makes the test 0 / 0, which fails, so
            // the fallback below takes over.
            for (int attempt = 0; attempt < 3; ++attempt) {
                const float y = ParticleRandom() * h - h / 2;
                const float x = ParticleRandom() * w - w / 2;
                if (y * y / ((h / 2) * (h / 2)) + x * x / ((w / 2) * (w / 2)) <= 1.0f)
                    return {x, y};
            }
            // Picks a column of the ellipse by angle, then a height between -rise and rise, so the
            // point needs no further test.
            const float angle = ParticleRandom() * 3.145f;
            const float x = std::cos(angle) * w / 2;
            const float rise = std::fabs(std::sin(angle) * h / 2);
            return {x, rise - ParticleRandom() * 2 * rise};
        }
        const float angle = ParticleRandom() * 6.29f;
        return {std::cos(angle) * w / 2, std::sin(angle) * h / 2};
    }
    return {};
}

void CParticleEmitter::Spawn(CParticle& p, float offsetMs, int index, int count, const core::CVector2& trail)
{
    const ParticleEmitterDefinition& d = m_Definition;
    p = CParticle();
    p.Age = unsigned(std::max(0, ToInt(offsetMs)));
    const core::CVector2 q = SpawnOffset();
    const float length = q.Length();
    const core::CVector2 u = Normalised(q);
    // The motion angle and rotation offset are subtracted because the turn below runs against
    // theta: at a quarter turn (1, 0) becomes (0, -1). This way they turn the spawn area in the
    // same sense as the launch angle phi.
    const float theta = d.EmitterAngle - m_MotionAngle - m_RotationOffset;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const core::CVector2 turned(u.X * c + u.Y * s, u.Y * c - u.X * s);
    p.Position = d.Position + turned * length;
    // Higher indexes are older and lie further back towards the previous position: of 4, index 2
    // is placed halfway.
    if (m_Moved)
        p.Position += trail * (float(index) / float(count));
    // Move takes this point, cut to whole pixels, as the centre for radial and tangential
    // acceleration unless the flags choose the emitter.
    p.OriginX = ToCoordinate(p.Position.X);
    p.OriginY = ToCoordinate(p.Position.Y);

    p.RadialAcceleration = ParticleRandomRange(d.RadialAccelerationMin, d.RadialAccelerationMax);
    p.Gravity = ParticleRandomRange(d.GravityMin, d.GravityMax);
    p.Wind = (d.Flags & ParticleWind) ? ParticleRandomRange(d.WindMin, d.WindMax) : 0.0f;
    p.TangentialAcceleration = ParticleRandomRange(d.TangentialAccelerationMin, d.TangentialAccelerationMax);

    // The spread is centred on the direction: a spread of 1 gives angles from -0.5 to 0.5 around
    // it. Angle 0 goes straight up, and growing angles turn clockwise.
    const float phi = ParticleRandom() * d.Spread + (d.Direction + m_MotionAngle + m_RotationOffset - d.Spread / 2);
    const float speed = ParticleRandomRange(d.StartSpeedMin, d.StartSpeedMax);
    p.Velocity = core::CVector2(std::sin(phi) * speed, -std::cos(phi) * speed);

    const float life = ParticleRandomRange(d.LifeTimeMin, d.LifeTimeMax);
    // Life is stored as 16 bits of ms, so it is capped at 65500; a negative one becomes 0.
    p.Life = life >= 65500.0f ? 65500 : uint16_t(std::max(0, ToInt(life)));
    const float half = HalfLife(p);

    // Colours: R, G, B, A in storage; drawn A, R, G, B.
    const int order[4] = {3, 0, 1, 2};
    const auto channel = [](const core::CColor& colour, int i) {
        return float(i == 0 ? colour.R : i == 1 ? colour.G : i == 2 ? colour.B : colour.A);
    };
    float variation[4];
    for (int i : order)
        variation[i] = ParticleRandom() * channel(d.BaseVarColor, i);
    for (int i : order) {
        const float start = channel(d.StartColor, i);
        const float middle = channel(d.MidColor, i);
        // VarColor sets how far the start may move towards the middle colour: from 100 to 200 with
        // 51, it lies between 100 and 120 before the variation is added.
        p.Start[i] = ToChannel(ParticleRandomRange(start, start + (middle - start) * channel(d.VarColor, i) / 255.0f) +
                               variation[i]);
        p.Middle[i] = ToChannel(middle + variation[i]);
        p.End[i] = ToChannel(channel(d.EndColor, i) + variation[i]);
    }

    // The growth rates bring the size to Size[1] + vs at half life and Size[2] + vs at the end.
    // Sizes 1, 2 and 0 without variation over 1000 ms give 0.002 and then -0.004 per ms.
    const float vs = ParticleRandom() * d.Size[4];
    p.Size = ParticleRandomRange(d.Size[0], (d.Size[1] - d.Size[0]) * d.Size[3] + d.Size[0]) + vs;
    p.GrowthFirst = (vs + d.Size[1] - p.Size) / half;
    p.GrowthSecond = (d.Size[2] - d.Size[1]) / half;

    const float turn = m_MotionAngle + m_RotationOffset;
    const float va = ParticleRandom() * d.Spin[4];
    p.Angle = ParticleRandomRange(d.Spin[0] + turn, (d.Spin[1] - d.Spin[0]) * d.Spin[3] + d.Spin[0] + turn) + va;
    p.SpinFirst = (va + d.Spin[1] + turn - p.Angle) / half;
    p.SpinSecond = (d.Spin[2] - d.Spin[1]) / half;
    if ((d.Flags & ParticleRandomSpin) && ParticleRandom() > 0.5f) {
        p.SpinFirst = -p.SpinFirst;
        p.SpinSecond = -p.SpinSecond;
    }
}

void CParticleEmitter::MoveTo(const core::CVector2& position)
{
    const core::CVector2 d = position - m_Definition.Position;
    const int16_t dx = ToCoordinate(d.X);
    const int16_t dy = ToCoordinate(d.Y);
    const bool drag = (m_Definition.Flags & ParticleDragWithEmitter) != 0;
    for (CParticle& p : m_Particles) {
        p.OriginX = int16_t(p.OriginX + dx);
        p.OriginY = int16_t(p.OriginY + dy);
        if (drag)
            p.Position += d;
    }
    m_MotionAngle = 0.0f;
    // The angle is 0 for a move down, pi for up, -pi / 2 for right and pi / 2 for left. Added to
    // the launch direction, it makes direction 0 point back along the path: when the emitter moves
    // right, particles fly left.
    if ((m_Definition.Flags & ParticleOrientAlongMotion) && (std::fabs(d.X) > 0.0001f || std::fabs(d.Y) > 0.0001f)) {
        core::CVector2 n = Normalised(d);
        n.Y = -n.Y;
        const float lengths = n.Length();
        if (lengths >= 0.0001f)
            m_MotionAngle = std::acos(std::clamp(-n.Y / lengths, -1.0f, 1.0f));
        if (n.X > 0)
            m_MotionAngle = -m_MotionAngle;
    }
    // The first placement makes both positions equal, so no trail runs from the declared position
    // to it.
    if (m_Moved) {
        m_PreviousPosition = m_Definition.Position;
    } else {
        m_PreviousPosition = position;
        m_Moved = true;
    }
    m_Definition.Position = position;
}

bool CParticleEmitter::IsFinished() const
{
    // A burst counts as finished whenever nothing lives, also before its first particles.
    if (m_Definition.Flags & ParticleBurst)
        return m_LiveCount == 0;
    if (m_Definition.Flags & ParticleInfinite)
        return false;
    return m_Definition.SystemLifeTime < float(m_Age) && m_LiveCount == 0;
}

void CParticleEmitter::SetEmission(float rate)
{
    if (!(rate > 0.0f)) {
        m_Definition.Emission = 0.0f;
        return;
    }
    // The maximum is only ever raised here: with a window of 3, a rate of 60 needs 180 places, and
    // a lower rate afterwards keeps them.
    if (m_LifeWindow > 0.0f) {
        const int wanted = ToInt(rate * m_LifeWindow);
        if (m_Definition.MaxLiveParticles < wanted)
            m_Definition.MaxLiveParticles = std::min(wanted, kMaxCapacity);
    }
    m_Definition.Emission = rate;
}

void CParticleEmitter::SetCapacity(int count)
{
    m_Definition.MaxLiveParticles = count < 0 ? 0 : count;
}

void CParticleEmitter::SetEmitterSize(float width, float height)
{
    m_Definition.EmitterSize = core::CVector2(width, height);
}

void CParticleEmitter::SetWindDirection(float angle)
{
    m_Definition.WindDirection = angle;
    // A unit vector from an angle in radians; each particle's own Wind gives the strength.
    m_Definition.Wind = core::CVector2(std::cos(angle), std::sin(angle));
}

void CParticleEmitter::SetDirection(float degrees)
{
    // Degrees become radians with 6.29 as the full turn: 90 gives 1.5725.
    m_Definition.Direction = degrees / 360.0f * 6.29f;
}

void CParticleEmitter::SetSpread(float degrees)
{
    m_Definition.Spread = degrees / 360.0f * 6.29f;
}

void CParticleEmitter::SetLifeTimeMax(float ms)
{
    m_Definition.LifeTimeMax = ms > 0.0f ? ms : 0.0f;
}

void CParticleEmitter::SetLifeTimeMin(float ms)
{
    m_Definition.LifeTimeMin = ms > 0.0f ? ms : 0.0f;
}

void CParticleEmitter::SetSizes(float start, float middle, float end, float variation, float randomAddition)
{
    m_Definition.Size[0] = std::max(start, 0.0f);
    m_Definition.Size[1] = std::max(middle, 0.0f);
    m_Definition.Size[2] = std::max(end, 0.0f);
    m_Definition.Size[3] = std::max(variation, 0.0f);
    m_Definition.Size[4] = randomAddition;
}

void CParticleEmitter::SetColors(const core::CColor& start, const core::CColor& middle, const core::CColor& end)
{
    m_Definition.StartColor = start;
    m_Definition.MidColor = middle;
    m_Definition.EndColor = end;
}

void CParticleEmitter::Draw(graphics::CRenderer& renderer)
{
    if (!m_Image || !m_Image->GetTexture() || m_LiveCount == 0)
        return;
    graphics::CRenderState& state = renderer.GetRenderState();
    const core::CMatrix3 m = core::CMatrix3::Multiply(renderer.GetTransform(), state.GetScreenMatrix());
    graphics::CPrimitiveBatcher& batcher = renderer.GetBatcher();
    const auto& texture = m_Image->GetTexture()->GetDeviceTexture();
    if (!texture)
        return;
    batcher.SetBlendMode((m_Definition.Flags & ParticleAdditive) ? graphics::BlendAdditive : graphics::BlendNormal);
    batcher.SetTexture(0, texture);
    batcher.SetPixelShader(state.GetShaderHandle(state.GetPixelShader()));

    const float width = float(m_Image->GetWidth()) * m_SpriteScale.X;
    const float height = float(m_Image->GetHeight()) * m_SpriteScale.Y;
    const float hw = width / 2;
    const float hh = height / 2;
    const bool animated = m_Image->GetInfo() && m_Image->GetInfo()->AnimationType > 1;
    const graphics::CUvRect still = m_Image->GetUVRect();
    const core::CColor& tint = renderer.GetColor();
    const float tr = tint.R / 255.0f, tg = tint.G / 255.0f, tb = tint.B / 255.0f, ta = tint.A / 255.0f;
    const bool clip = !renderer.GetSnapToPixels();
    constexpr int Room = graphics::ClippedCapacity(6);
    graphics::CVertex vertices[Room];
    for (int i = 0; i < m_LiveCount; ++i) {
        const CParticle& p = m_Particles[i];
        if (p.Size < 0.1f)
            continue;
        if (g_FillStatistics) {
            diag::CFillrateStatistics::Instance().AddParticleFill(m_Definition.Id.GetText(), p.Size * p.Size * width * height, 1);
            diag::CFillrateStatistics::Instance().AddSourcePixels(
                m_Definition.Id.GetText(), float(m_Image->GetWidth()) * float(m_Image->GetHeight()), 1);
        }
        const graphics::CUvRect uv = animated ? m_Image->GetFrameUV(m_Image->GetFrameAtTime(int(p.Age))) : still;
        const float x = p.Position.X;
        const float y = p.Position.Y;
        core::CMatrix3 matrix = m;
        if (std::fabs(p.Angle) > 0.01f) {
            // Moves the particle's centre to the origin, turns it there, moves it back and then
            // applies the screen transform; another order would swing it around a different point.
            matrix = core::CMatrix3::Translation(-x, -y);
            matrix *= core::CMatrix3::Rotation(p.Angle);
            matrix *= core::CMatrix3::Translation(x, y);
            matrix *= m;
        }
        const float half = HalfLife(p);
        const uint8_t* from = p.Start;
        const uint8_t* to = p.Middle;
        // An age of 750 in a life of 1000 lies halfway between the middle and end colours.
        float t = float(p.Age) / half;
        if (float(p.Age) >= half) {
            from = p.Middle;
            to = p.End;
            t = (float(p.Age) - half) / half;
        }
        // Emit can give a particle a starting age above its own life. It may be drawn before the
        // next Move removes it, and the clamp then holds it at the end colour.
        t = std::min(t, 1.0f);
        const auto mix = [&](int c, float scale) {
            return uint32_t(ToChannel((from[c] + (to[c] - from[c]) * t) * scale));
        };
        const uint32_t argb = mix(3, ta) << 24 | mix(0, tr) << 16 | mix(1, tg) << 8 | mix(2, tb);
        const float left = x - hw * p.Size, right = x + hw * p.Size;
        const float top = y - hh * p.Size, bottom = y + hh * p.Size;
        const core::CVector2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        const float us[4] = {uv.Left, uv.Right, uv.Right, uv.Left};
        const float vs[4] = {uv.Top, uv.Top, uv.Bottom, uv.Bottom};
        const int triangles[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) {
            const int corner = triangles[k];
            const core::CVector2 at = corners[corner].Transformed(matrix);
            graphics::CVertex& v = vertices[k];
            v = graphics::CVertex();
            v.X = at.X;
            v.Y = at.Y;
            v.Diffuse = argb;
            v.U = us[corner];
            v.V = vs[corner];
        }
        int count = 6;
        // Clipping can change the number of vertices, which is why the buffer has Room places;
        // with fewer than 3 left there is no triangle to draw.
        if (clip)
            state.ClipPolygon(vertices, count, Room);
        if (count >= 3)
            batcher.AddPrimitives(graphics::EPrimitiveType::TriangleList, vertices, count);
    }
}

} // namespace kt::misc
