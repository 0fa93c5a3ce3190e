#include "ParticleTestSupport.h"

#include "core/time/Timer.h"

#include <cmath>

namespace kt::misc {
namespace {

using namespace anim::test;

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override { SetParticleRandomSeed(7); }
    void TearDown() override { core::CParticleDeclarations::Instance().Clear(); }

    CDrivenClipTime m_Time;
    CLogCapture m_Log;
};

TEST_F(ParticleEmitterTest, TheSequenceStartsFromSeven)
{
    const double expected[] = {3.0518509447574615e-05, 0.9207739485427737, 0.28922391403466463,
                               0.08941923268139362};
    for (double value : expected)
        EXPECT_FLOAT_EQ(ParticleRandom(), float(value));
    CReferenceRandom reference;
    SetParticleRandomSeed(7);
    for (int i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ(ParticleRandom(), float(reference.Next())) << i;
    SetParticleRandomSeed(7);
    EXPECT_FLOAT_EQ(ParticleRandomRange(10, 20), 10.0f + 10.0f * float(expected[0]));
}

// Three particles of a burst from (100, 100), then five steps of 100 ms under gravity 50:
// where the rules put them, from the draws the rules take in their order (20 a particle:
// spawn y and x, radial, gravity, tangential, direction, speed, life, four colour
// variations, four start colours, size addition and size, spin addition and angle).
TEST_F(ParticleEmitterTest, SeededBurstLandsWhereTheRulesPutIt)
{
    ASSERT_TRUE(DeclareParticles("<particle id='jet' flags='4096' emission='3' max_life_particles='100' "
                                 "pos='100 100' spread='1' start_speed_min='100' start_speed_max='200' "
                                 "grav_min='50' grav_max='50' life_time_min='10000' life_time_max='10000' "
                                 "size='1 1 1 0 0'/>"));
    CParticleEmitter emitter;
    ASSERT_TRUE(emitter.Load("jet"));
    EXPECT_TRUE(emitter.IsFinished()); // a burst before its first update
    emitter.Update(16);
    ASSERT_EQ(emitter.GetParticleCount(), 3);
    EXPECT_FALSE(emitter.IsFinished());
    for (int step = 0; step < 5; ++step)
        emitter.Update(100);
    const std::vector<double> draws = CReferenceRandom().Take(60);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const double phi = draws[20 * k + 5] * 1.0 - 0.5;
        const double speed = 100.0 + draws[20 * k + 6] * 100.0;
        const double x = 100.0 + std::sin(phi) * speed * 0.5;
        const double y = 100.0 - std::cos(phi) * speed * 0.5 + 0.1 * 5 * (1 + 2 + 3 + 4 + 5);
        const CParticle& p = emitter.GetParticles()[k];
        EXPECT_NEAR(p.Position.X, x, 0.01);
        EXPECT_NEAR(p.Position.Y, y, 0.01);
        EXPECT_EQ(p.Life, 10000);
        EXPECT_EQ(p.Age, unsigned(k * 16 / 3) + 500);
    }
    // A restart bursts again.
    emitter.Restart();
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    emitter.Update(16);
    EXPECT_EQ(emitter.GetParticleCount(), 3);
}

TEST_F(ParticleEmitterTest, EmissionAccumulatesAcrossUpdates)
{
    ASSERT_TRUE(DeclareParticles("<particle id='steady' flags='2048' emission='30' max_life_particles='100' "
                                 "life_time_min='1000' life_time_max='1000'/>"));
    CParticleEmitter emitter;
    ASSERT_TRUE(emitter.Load("steady"));
    const int expected[] = {0, 0, 1};
    for (int count : expected) {
        emitter.Update(16);
        EXPECT_EQ(emitter.GetParticleCount(), count);
    }
    EXPECT_NEAR(emitter.GetAccumulator(), 14.67f, 0.01f);
    EXPECT_FALSE(emitter.IsFinished()); // infinite
}

TEST_F(ParticleEmitterTest, CapacityFollowsEmissionAndLife)
{
    struct SCase {
        float Emission;
        float LifeMax;
        float SystemLife;
        int MaxLive;
        int Flags;
        int Capacity;
    };
    const SCase cases[] = {
        {100, 2000, 5000, 10000, 0, 300}, {100, 2000, 5000, 50, 0, 50},     {1000, 2000, 5000, 10000, 0, 512},
        {100, 2000, 1000, 10000, 0, 150}, {100, 2000, 1000, 10000, 0x800, 300}, {40, 2000, 0, 10000, 0x1000, 40},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Emission << " " << c.LifeMax << " " << c.Flags);
        ASSERT_TRUE(DeclareParticles("<particle id='e' emission='" + std::to_string(c.Emission) +
                                     "' life_time_max='" + std::to_string(c.LifeMax) + "' system_life_time='" +
                                     std::to_string(c.SystemLife) + "' max_life_particles='" +
                                     std::to_string(c.MaxLive) + "' flags='" + std::to_string(c.Flags) + "'/>"));
        CParticleEmitter emitter;
        ASSERT_TRUE(emitter.Load("e"));
        EXPECT_EQ(emitter.GetCapacity(), c.Capacity);
    }
}

TEST_F(ParticleEmitterTest, LivesAreClampedAndAgesNeverWrap)
{
    ASSERT_TRUE(DeclareParticles("<particle id='old' flags='4096' emission='2' max_life_particles='10' "
                                 "life_time_min='70000' life_time_max='70000' size='1 2 3 0 0' spin='0 1 2 0 0'/>"
                                 "<particle id='brief' flags='4096' emission='2' max_life_particles='10' "
                                 "size='1 2 3 0 0' spin='0 1 2 0 0'/>"));
    CParticleEmitter emitter;
    ASSERT_TRUE(emitter.Load("old"));
    emitter.Update(1);
    ASSERT_EQ(emitter.GetParticleCount(), 2);
    EXPECT_EQ(emitter.GetParticles()[0].Life, 65500);
    emitter.Update(60000);
    EXPECT_EQ(emitter.GetParticleCount(), 2);
    emitter.Update(10000); // 70001 ms old: a 16-bit age would have wrapped to 4465
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    EXPECT_TRUE(emitter.IsFinished());

    // A life of 0 gives finite rates and the particle dies on the next step; the second
    // of the burst would be born 0.5 ms in, past its life, and is never made.
    ASSERT_TRUE(emitter.Load("brief"));
    emitter.Restart();
    emitter.Update(1);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    const CParticle& p = emitter.GetParticles()[0];
    EXPECT_TRUE(std::isfinite(p.GrowthFirst) && std::isfinite(p.SpinSecond));
    emitter.Update(16);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
}

TEST_F(ParticleEmitterTest, AbsurdRatesStopAtWhatCanLive)
{
    // A burst of 2^31 particles that live no time: only the first is born within its life,
    // and the rest are not walked one by one.
    ASSERT_TRUE(DeclareParticles("<particle id='flood' flags='4096' emission='1e30' max_life_particles='100'/>"));
    CParticleEmitter emitter;
    ASSERT_TRUE(emitter.Load("flood"));
    emitter.Update(16);
    EXPECT_EQ(emitter.GetParticleCount(), 1);
}

TEST_F(ParticleEmitterTest, ParticlesOfOneUpdateSpreadAlongTheEmittersPath)
{
    ASSERT_TRUE(DeclareParticles("<particle id='trail' flags='2048' emission='1000' max_life_particles='500' "
                                 "life_time_min='5000' life_time_max='5000'/>"));
    CParticleEmitter emitter;
    ASSERT_TRUE(emitter.Load("trail"));
    emitter.MoveTo(0, 0); // the first move draws no trail
    emitter.Update(10);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[9].Position.X, 0.0f);
    emitter.MoveTo(100, 0);
    emitter.Update(10);
    ASSERT_EQ(emitter.GetParticleCount(), 20);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(emitter.GetParticles()[10 + i].Position.X, 100.0f - 10.0f * i, 0.001f) << i;
}

TEST_F(ParticleEmitterTest, MovingAlongTurnsTheEmission)
{
    ASSERT_TRUE(DeclareParticles("<particle id='turn' flags='8192'/>"));
    CParticleEmitter emitter;
    ASSERT_TRUE(emitter.Load("turn"));
    emitter.MoveTo(0, 0);
    emitter.MoveTo(10, 0); // to the right: a quarter turn anticlockwise
    EXPECT_NEAR(emitter.GetMotionAngle(), -float(M_PI / 2), 0.001f);
    emitter.MoveTo(10, 0);
    EXPECT_EQ(emitter.GetMotionAngle(), 0.0f);
}

TEST_F(ParticleEmitterTest, UnknownNamesAndTexturesAreReported)
{
    ASSERT_TRUE(DeclareParticles("<particle id='bare' tex_id='nowhere' flags='4096' emission='5' max_life_particles='10'/>"));
    CParticleEmitter emitter;
    EXPECT_FALSE(emitter.Load(""));
    EXPECT_FALSE(emitter.Load("nope"));
    EXPECT_TRUE(m_Log.Contains("cannot load particle: nope"));
    EXPECT_TRUE(emitter.Load("bare"));
    EXPECT_TRUE(m_Log.Contains("texture not found: nowhere"));
    EXPECT_EQ(emitter.GetImage(), nullptr);

    // A paused timer stands still: no emission, not even a burst.
    emitter.Restart();
    emitter.SetPaused(true);
    m_Time.Advance(16);
    emitter.UpdateFromTimer();
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    emitter.SetPaused(false);
    m_Time.Advance(16);
    emitter.UpdateFromTimer();
    EXPECT_GT(emitter.GetParticleCount(), 0);
}

} // namespace
} // namespace kt::misc
