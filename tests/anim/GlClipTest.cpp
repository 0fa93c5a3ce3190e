#include "AnimTestSupport.h"

#include "anim/Clip.h"
#include "anim/ClipViewObject.h"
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
        Files.reset();
        GlRendererTest::TearDown();
    }
    void Frame(CClip& clip)
    {
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(core::CColor(Black));
        clip.Draw(*Renderer);
        Renderer->EndFrame();
        Read();
    }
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
    Frame(card);
    EXPECT_TRUE(IsRed(505, 384));

    // The clip colour multiplies what it draws.
    card.SetColor(core::CColor(255, 0, 255, 255));
    Frame(card);
    EXPECT_TRUE(ColourNear(Pixel(505, 384), Black, 2));
    EXPECT_TRUE(IsGreen(518, 384));

    // A nested clip takes the size of its element's quad: twice the declared size here.
    CClip holder;
    ASSERT_TRUE(holder.Load("holder", true));
    holder.SetPosition(core::CVector2(512, 384));
    Frame(holder);
    EXPECT_TRUE(IsRed(495, 384));
    EXPECT_TRUE(IsGreen(528, 384));
    EXPECT_EQ(Pixel(540, 384), Black);
    // Clips clip to their declared rectangle: moved half out of the holder, the nested card
    // is cut at the holder's edge.
    static_cast<CClipViewObject*>(holder.FindElement("v"))->SetPosition(core::CVector2(300, 150));
    Frame(holder);
    EXPECT_TRUE(IsRed(655, 384));
    EXPECT_EQ(Pixel(670, 384), Black);
}

} // namespace
} // namespace kt::misc::anim
