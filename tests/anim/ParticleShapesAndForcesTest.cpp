// Where particles are born (the emitter's shapes) and how the forces move them.
#include "ParticleTestSupport.h"

#include "graphics/Renderer.h"
#include "tests/graphics/TextureTestSupport.h"

#include <cmath>
#include <functional>

namespace kt::misc {
namespace {

using namespace anim::test;

class ParticleShapesTest : public ::testing::Test {
protected:
    void SetUp() override { SetParticleRandomSeed(7); }
    void TearDown() override { core::CParticleDeclarations::Instance().Clear(); }

    // A burst of still particles around (500, 400) from an emitter 200 x 100 of the type,
    // with the attributes given; their offsets from the emitter once born.
    std::vector<core::CVector2> Born(int type, const std::string& attributes, int count = 400)
    {
        std::vector<core::CVector2> offsets;
        const std::string n = std::to_string(count);
        EXPECT_TRUE(DeclareParticles("<particle id='shape' emission='" + n + "' max_life_particles='" + n +
                                     "' pos='500 400' life_time_min='10000' life_time_max='10000' size='1 1 1 0 0' "
                                     "emiter_size='200 100' emiter_type='" + std::to_string(type) + "' " +
                                     attributes + "/>"));
        CParticleEmitter emitter;
        if (!emitter.Load("shape"))
            return offsets;
        emitter.Update(16);
        EXPECT_EQ(emitter.GetParticleCount(), count);
        for (int i = 0; i < emitter.GetParticleCount(); ++i)
            offsets.push_back(emitter.GetParticles()[i].Position - core::CVector2(500, 400));
        return offsets;
    }

    CDrivenClipTime m_Time;
    CLogCapture m_Log;
};

constexpr int kBurst = 0x1000;
constexpr int kOutline = 0x1000000;

// How far outside the ellipse of half axes 100 and 50 a point lies (1 on it).
float EllipseValue(const core::CVector2& p)
{
    return (p.X / 100) * (p.X / 100) + (p.Y / 50) * (p.Y / 50);
}

TEST_F(ParticleShapesTest, ParticlesAreBornInsideOrOnTheEmittersShape)
{
    const float e = 0.01f;
    struct SCase {
        const char* Name;
        int Type;
        int Flags;
        const char* Angle;
        std::function<bool(const core::CVector2&)> Holds;
    };
    const SCase cases[] = {
        {"rectangle", 0, kBurst, "0", [e](const core::CVector2& p) { return std::fabs(p.X) <= 100 + e && std::fabs(p.Y) <= 50 + e; }},
        {"rectangle turned a quarter", 0, kBurst, "1.5707963",
         [e](const core::CVector2& p) { return std::fabs(p.X) <= 50 + e && std::fabs(p.Y) <= 100 + e; }},
        {"rectangle outline", 0, kBurst | kOutline, "0",
         [e](const core::CVector2& p) {
             const bool side = std::fabs(std::fabs(p.X) - 100) < e && std::fabs(p.Y) <= 50 + e;
             const bool edge = std::fabs(std::fabs(p.Y) - 50) < e && std::fabs(p.X) <= 100 + e;
             return side || edge;
         }},
        // Three misses in a row take the fallback, which stays inside too.
        {"ellipse", 1, kBurst, "0", [](const core::CVector2& p) { return EllipseValue(p) <= 1.0001f; }},
        {"ellipse outline", 1, kBurst | kOutline, "0",
         [](const core::CVector2& p) { return std::fabs(EllipseValue(p) - 1) < 0.001f; }},
        {"no shape of that number: the emitter's point", 5, kBurst, "0",
         [](const core::CVector2& p) { return p.Length() < 0.0001f; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetParticleRandomSeed(7);
        const auto offsets = Born(c.Type, "flags='" + std::to_string(c.Flags) + "' emiter_angle='" + c.Angle + "'");
        ASSERT_FALSE(offsets.empty());
        for (const core::CVector2& p : offsets)
            ASSERT_TRUE(c.Holds(p)) << p.X << ", " << p.Y;
    }
}

// The outline of the rectangle is walked all round, the filled shapes are filled (points
// spread over the quarters, not heaped at the centre or on the rim).
TEST_F(ParticleShapesTest, ShapesAreCoveredAllRound)
{
    const auto outline = Born(0, "flags='" + std::to_string(kBurst | kOutline) + "'");
    int sides[4] = {};
    for (const core::CVector2& p : outline) {
        if (std::fabs(p.Y + 50) < 0.01f)
            ++sides[0];
        else if (std::fabs(p.X - 100) < 0.01f)
            ++sides[1];
        else if (std::fabs(p.Y - 50) < 0.01f)
            ++sides[2];
        else
            ++sides[3];
    }
    for (int side : sides)
        EXPECT_GT(side, 40); // 400 over a rim of 600: each side about its share

    SetParticleRandomSeed(7);
    const auto ellipse = Born(1, "flags='" + std::to_string(kBurst) + "'");
    int quarters[4] = {};
    int inner = 0;
    for (const core::CVector2& p : ellipse) {
        ++quarters[(p.X >= 0 ? 1 : 0) + (p.Y >= 0 ? 2 : 0)];
        inner += EllipseValue(p) < 0.25f ? 1 : 0;
    }
    for (int quarter : quarters)
        EXPECT_GT(quarter, 60);
    EXPECT_GT(inner, 40); // a quarter of the area within half the radii
}

class ParticleForcesTest : public ParticleShapesTest {};

// One particle from (100, 100), then three steps of 100 ms: where each force alone puts
// it. Velocities change before positions within a step, so a constant acceleration a
// moves it 0.01 a x (1 + 2 + 3).
TEST_F(ParticleForcesTest, EachForceMovesTheParticleItsWay)
{
    constexpr int kWind = 0x100000, kWindBySize = 0x200000, kWindDivided = 0x400000;
    constexpr int kGravityBySize = 0x40000, kGravityDivided = 0x80000;
    struct SCase {
        const char* Name;
        int Flags;
        std::string Attributes;
        float X;
        float Y;
    };
    const SCase cases[] = {
        {"gravity", 0, "grav_min='100' grav_max='100'", 100, 106},
        {"gravity by size", kGravityBySize, "grav_min='100' grav_max='100' size='2 2 2 0 0'", 100, 112},
        {"gravity divided by size", kGravityBySize | kGravityDivided, "grav_min='100' grav_max='100' size='2 2 2 0 0'",
         100, 103},
        {"wind along x", kWind, "wind_min='100' wind_max='100' wind_direction='0'", 106, 100},
        {"wind down", kWind, "wind_min='100' wind_max='100' wind_direction='1.5707963'", 100, 106},
        {"wind without its flag", 0, "wind_min='100' wind_max='100' wind_direction='0'", 100, 100},
        {"wind by size", kWind | kWindBySize, "wind_min='100' wind_max='100' size='2 2 2 0 0'", 112, 100},
        {"wind divided by size", kWind | kWindBySize | kWindDivided, "wind_min='100' wind_max='100' size='2 2 2 0 0'",
         103, 100},
        // Thrown up at 100 a second: radial acceleration acts along the line from the
        // particle's birthplace, once it has left it.
        {"radial outwards", 0, "start_speed_min='100' start_speed_max='100' rad_acc_min='100' rad_acc_max='100'", 100,
         100 - 33},
        {"radial inwards", 0, "start_speed_min='100' start_speed_max='100' rad_acc_min='-100' rad_acc_max='-100'", 100,
         100 - 27},
        // Tangential acceleration turns it across that line: to the right of "up".
        {"tangential", 0, "start_speed_min='100' start_speed_max='100' tang_acc_min='100' tang_acc_max='100'", 102.999f,
         70.050f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string size = c.Attributes.find("size=") == std::string::npos ? " size='1 1 1 0 0'" : "";
        ASSERT_TRUE(DeclareParticles("<particle id='one' flags='" + std::to_string(kBurst | c.Flags) +
                                     "' emission='1' max_life_particles='1' pos='100 100' life_time_min='10000' "
                                     "life_time_max='10000' " +
                                     c.Attributes + size + "/>"));
        CParticleEmitter emitter;
        ASSERT_TRUE(emitter.Load("one"));
        emitter.Update(16);
        ASSERT_EQ(emitter.GetParticleCount(), 1);
        for (int step = 0; step < 3; ++step)
            emitter.Update(100);
        const CParticle& p = emitter.GetParticles()[0];
        EXPECT_NEAR(p.Position.X, c.X, 0.01);
        EXPECT_NEAR(p.Position.Y, c.Y, 0.01);
    }
}

// The colour runs from start to middle over the first half of the life and from middle
// to end over the second; drawing multiplies it by the renderer's colour.
class ParticleColourTest : public graphics::test::NullRendererTest {
protected:
    void TearDown() override
    {
        core::CParticleDeclarations::Instance().Clear();
        Files.reset();
        NullRendererTest::TearDown();
    }
    // The colour of the one particle's vertices in a frame (0 when nothing was drawn).
    uint32_t DrawnColour(CParticleEmitter& emitter, const core::CColor& tint)
    {
        Device()->ClearDraws();
        EXPECT_TRUE(Renderer->BeginFrame());
        Renderer->SetColor(tint);
        emitter.Draw(*Renderer);
        Renderer->EndFrame();
        for (const auto& draw : Draws()) {
            if (!draw.Vertices.empty() && draw.Texture)
                return draw.Vertices[0].Diffuse;
        }
        return 0;
    }

    CDrivenClipTime m_Time;
    std::unique_ptr<graphics::test::CDeclaredTextures> Files;
};

TEST_F(ParticleColourTest, ColourFollowsTheLifeAndTheRenderersColour)
{
    Files = std::make_unique<graphics::test::CDeclaredTextures>();
    Files->Write("spark.png", graphics::test::SolidPng(4, 4, 0xFFFFFFFFu));
    ASSERT_TRUE(Files->Declare("<surfaces>" + graphics::test::SurfaceXml("spark.png", 4, 4) + "</surfaces><group id='g'>" +
                               graphics::test::ImageXml("spark", "spark.png", 4, 4) + "</group>"));
    // Start opaque red, middle half-transparent green, end clear blue; no variation.
    const std::string colours = "start_color='" + std::to_string(int32_t(0xFFFF0000u)) + "' mid_color='" +
                                std::to_string(int32_t(0x8000FF00u)) + "' end_color='" +
                                std::to_string(int32_t(0x000000FFu)) + "' var_color='0' base_var_color='0'";
    ASSERT_TRUE(DeclareParticles("<particle id='glow' tex_id='spark' flags='4096' emission='1' "
                                 "max_life_particles='1' pos='300 300' life_time_min='1000' life_time_max='1000' "
                                 "size='1 1 1 0 0' " +
                                 colours + "/>"));
    CParticleEmitter emitter;
    ASSERT_TRUE(emitter.Load("glow"));
    ASSERT_NE(emitter.GetImage(), nullptr);
    emitter.Update(16);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    const core::CColor white(0xFFFFFFFFu);
    struct SCase {
        int Step; // ms more of life
        core::CColor Tint;
        uint32_t Drawn; // 0xAARRGGBB
    };
    const SCase cases[] = {
        {0, white, 0xFFFF0000u},                       // born: the start colour
        {250, white, 0xBF7F7F00u},                     // a quarter: half way to the middle
        {250, white, 0x8000FF00u},                     // half: the middle
        {0, core::CColor(0x80FF8000u), 0x40008000u},   // tinted: alpha and green halved, blue gone
        {250, white, 0x40007F7Fu},                     // three quarters: half way to the end
        {250, white, 0x000000FFu},                     // the end of its life
    };
    for (const SCase& c : cases) {
        emitter.Update(unsigned(c.Step));
        SCOPED_TRACE(::testing::Message() << "age " << emitter.GetParticles()[0].Age);
        EXPECT_EQ(DrawnColour(emitter, c.Tint), c.Drawn) << std::hex << DrawnColour(emitter, c.Tint);
    }
}

} // namespace
} // namespace kt::misc
