/*
 * Renders clips and particle emitters into a real OpenGL window and checks single pixels against
 * positions worked out by hand. Textures are written and declared first, then the clips or
 * particles that name them, and only then is anything loaded and drawn. Each frame is cleared,
 * drawn, ended and read back, so pixel checks refer to the latest frame. Clips are placed by their
 * centre, mostly at (512, 384), the middle of the 1024 x 768 window.
 */
#include "ParticleTestSupport.h"

#include "anim/Clip.h"
#include "anim/ClipViewObject.h"
#include "anim/ParticleObject.h"
#include "tests/graphics/TextureTestSupport.h"

// Clips drawn through OpenGL and read back from the back buffer.
namespace kt::misc::anim {
namespace {

using namespace graphics::test::colours;
using graphics::test::ColourNear;

class GlClipTest : public graphics::test::GlRendererTest {
protected:
    void TearDown() override
    {
        // The textures go before the base teardown runs. Left to the fixture's destructor, they
        // would outlive it.
        Files.reset();
        GlRendererTest::TearDown();
    }
    void Frame(CClip& clip)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on with its pixel
        // checks.
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(core::CColor(Black));
        clip.Draw(*Renderer);
        Renderer->EndFrame();
        Read();
    }
    // A tolerance of 2 allows for rounding in blending and filtering, while checks for bare
    // background compare exactly.
    bool IsRed(int x, int y) const { return ColourNear(Pixel(x, y), Red, 2); }
    bool IsGreen(int x, int y) const { return ColourNear(Pixel(x, y), Green, 2); }

    test::CDrivenClipTime m_Time;
    std::unique_ptr<graphics::test::CDeclaredTextures> Files;
};

TEST_F(GlClipTest, ClipsDrawTheirImagesPlacedMirroredAndNested)
{
    Open(1024, 768);
    Files = std::make_unique<graphics::test::CDeclaredTextures>();
    std::vector<uint32_t> pixels(20 * 20);
    // The remainder of i by 20 is the column, so the left ten columns are red and the right ten
    // green. The two halves make a mirrored picture visible.
    for (int i = 0; i < 400; ++i)
        pixels[i] = i % 20 < 10 ? Red : Green;
    Files->Write("pic.png", graphics::test::ArgbPng(20, 20, pixels));
    ASSERT_TRUE(Files->Declare("<surfaces>" + graphics::test::SurfaceXml("pic.png", 20, 20) + "</surfaces><group id='g'>" +
                               graphics::test::ImageXml("pic", "pic.png", 20, 20) + "</group>"));
    ASSERT_TRUE(test::DeclareClips(
        "<Clip id='card' w='100' h='100'><image id='i' i_id='pic' vis='true' p='50 50' "
        "py='-10 -10 10 -10 10 10 -10 10'/></Clip>"
        "<Clip id='holder' w='300' h='300'><clip id='v' clip_id='card' vis='true' p='150 150' "
        "py='-100 -100 100 -100 100 100 -100 100'/></Clip>"));

    CClip card;
    ASSERT_TRUE(card.Load("card", true));
    // The 20 x 20 picture sits at the card's centre and so covers x 502 to 522 and y 374 to 394.
    // Points 505 and 518 fall in its two halves; 525 and 397 lie just outside.
    card.SetPosition(core::CVector2(512, 384));
    Frame(card);
    EXPECT_TRUE(IsRed(505, 384));
    EXPECT_TRUE(IsGreen(518, 384));
    EXPECT_EQ(Pixel(525, 384), Black);
    EXPECT_EQ(Pixel(512, 397), Black);

    // The clip mirrored as a whole, then the element mirrored back.
    card.SetFlipFlags(1);
    Frame(card);
    EXPECT_TRUE(IsGreen(505, 384));
    EXPECT_TRUE(IsRed(518, 384));
    card.FindElement("i")->AddFlags(1);
    // Mirrored twice on the same axis, the picture is back the way it was, with red on the left.
    Frame(card);
    EXPECT_TRUE(IsRed(505, 384));

    // The clip colour multiplies what it draws.
    card.SetColor(core::CColor(255, 0, 255, 255));
    Frame(card);
    // The clip colour has no red, so the red half turns black while the green half keeps its full
    // value.
    EXPECT_TRUE(ColourNear(Pixel(505, 384), Black, 2));
    EXPECT_TRUE(IsGreen(518, 384));

    // A nested clip takes the size of its element's quad: twice the declared size here.
    CClip holder;
    ASSERT_TRUE(holder.Load("holder", true));
    holder.SetPosition(core::CVector2(512, 384));
    Frame(holder);
    // The 100 x 100 card fills a 200 x 200 quad, so the picture grows to 40 wide and covers 492 to
    // 532. Unscaled it would start at 502, and 495 would be black.
    EXPECT_TRUE(IsRed(495, 384));
    EXPECT_TRUE(IsGreen(528, 384));
    EXPECT_EQ(Pixel(540, 384), Black);
    // Clips clip to their declared rectangle: moved half out of the holder, the nested card
    // is cut at the holder's edge.
    static_cast<CClipViewObject*>(holder.FindElement("v"))->SetPosition(core::CVector2(300, 150));
    Frame(holder);
    // The card's centre is now 150 right of the holder's, at 662, which is also the holder's right
    // edge. The picture would span 642 to 682, so 655 shows and 670 is cut.
    EXPECT_TRUE(IsRed(655, 384));
    EXPECT_EQ(Pixel(670, 384), Black);
}

TEST_F(GlClipTest, ParticlesDrawTheirTextureAtTheirPositions)
{
    Open(1024, 768);
    Files = std::make_unique<graphics::test::CDeclaredTextures>();
    Files->Write("spark.png", graphics::test::SolidPng(8, 8, Red));
    ASSERT_TRUE(Files->Declare("<surfaces>" + graphics::test::SurfaceXml("spark.png", 8, 8) + "</surfaces><group id='g'>" +
                               graphics::test::ImageXml("spark", "spark.png", 8, 8) + "</group>"));
    // A fixed seed makes each run draw the same particles.
    SetParticleRandomSeed(7);
    ASSERT_TRUE(test::DeclareParticles("<particle id='dot' tex_id='spark' flags='4096' emission='3' "
                                       "max_life_particles='10' pos='300 300' life_time_min='10000' "
                                       "life_time_max='10000' size='1 1 1 0 0' start_color='-1' mid_color='-1' "
                                       "end_color='-1'/>"));
    CParticleEmitter emitter;
    ASSERT_TRUE(emitter.Load("dot"));
    ASSERT_NE(emitter.GetImage(), nullptr);
    // The whole burst of three appears in this one update, and lives of 10000 keep it there for
    // the frames below.
    emitter.Update(16);
    ASSERT_EQ(emitter.GetParticleCount(), 3);
    const auto frame = [&](uint32_t background) {
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(core::CColor(background));
        emitter.Draw(*Renderer);
        Renderer->EndFrame();
        Read();
    };
    frame(Black);
    EXPECT_TRUE(IsRed(300, 300));
    // The 8 x 8 texture centred on (300, 300) covers 296 to 304, so (297, 303) is near its corner
    // and 306 is outside.
    EXPECT_TRUE(IsRed(297, 303));
    EXPECT_EQ(Pixel(306, 300), Black);
    // Additive blending adds the texture to what lies beneath.
    emitter.SetFlags(emitter.GetFlags() | ParticleAdditive);
    frame(Blue);
    EXPECT_TRUE(ColourNear(Pixel(300, 300), 0xFFFF00FFu, 2));
    EXPECT_EQ(Pixel(306, 300), Blue);

    // Inside a clip with fixed emission the particles start at the element's anchor.
    ASSERT_TRUE(test::DeclareClips("<Clip id='fx' w='100' h='100'><particle id='p' p_id='dot' vis='true' "
                                   "fix_emit='true' p='50 50' py='-25 -25 25 -25 25 25 -25 25'/></Clip>"));
    CClip clip;
    ASSERT_TRUE(clip.Load("fx", true));
    clip.SetPosition(core::CVector2(512, 384));
    // The clock has to move before the update, or no time would pass for the emitter.
    m_Time.Advance(16);
    clip.Update();
    ASSERT_GT(static_cast<CParticleObject*>(clip.FindElement("p"))->GetEmitter().GetParticleCount(), 0);
    Frame(clip);
    // The anchor (50, 50) is the centre of the 100 x 100 clip and so lands on the clip's position,
    // not on the (300, 300) that the particle declares for itself.
    EXPECT_TRUE(IsRed(512, 384));
    EXPECT_EQ(Pixel(520, 384), Black);
    // The declarations are shared by the whole process, so they are emptied for the tests that
    // follow.
    core::CParticleDeclarations::Instance().Clear();
}

} // namespace
} // namespace kt::misc::anim
