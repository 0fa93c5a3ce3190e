/*
 * Runs particle and text elements of clips against a clock that the test moves by hand. A particle
 * test declares its particles and clip as XML, loads a CClip, then advances the time and calls
 * Update in steps, because elements react to keypoints in Update. The text tests set text, font
 * and layout directly and look at the resulting quad, position and keypoints. Expected numbers
 * follow from the declared sizes, rates and times in each test.
 */
#include "ElementProbe.h"
#include "ParticleTestSupport.h"

#include "anim/Clip.h"
#include "anim/ParticleObject.h"
#include "anim/TextObject.h"
#include "graphics/text/TextRender.h"
#include "tests/graphics/text/TextTestSupport.h"

#include <algorithm>
#include <cmath>

namespace kt::misc::anim {
namespace {

using namespace test;

class ClipElementsTest : public ::testing::Test {
protected:
    // A fixed seed makes the random part of the emitters the same on each run.
    void SetUp() override { SetParticleRandomSeed(7); }
    void TearDown() override { core::CParticleDeclarations::Instance().Clear(); }

    CDrivenClipTime m_Time;
    CLogCapture m_Log;
};

TEST_F(ClipElementsTest, ParticleElementPlacesItsEmitterAndWaitsForItsStartKeypoint)
{
    ASSERT_TRUE(DeclareParticles("<particle id='fizz' flags='2048' emission='100' max_life_particles='100' "
                                 "life_time_min='5000' life_time_max='5000' emiter_size='20 10'/>"));
    ASSERT_TRUE(DeclareClips("<Clip id='glass' w='100' h='100'>"
                             "<particle id='fixed' p_id='fizz' vis='true' fix_emit='true' p='40 50' "
                             "py='-20 -10 20 -10 20 10 -20 10'>"
                             "<kp t='0' p='40 50' py='-20 -10 20 -10 20 10 -20 10'/>"
                             "<kp t='500' cf='1' p='40 50' py='-50 -25 50 -25 50 25 -50 25'/></particle>"
                             "<particle id='carried' p_id='fizz' vis='true' scale='true' p='10 10' "
                             "py='-100 -50 100 -50 100 50 -100 50'/></Clip>"));
    CClip clip;
    ASSERT_TRUE(clip.Load("glass", true));
    auto* fixed = static_cast<CParticleObject*>(clip.FindElement("fixed"));
    auto* carried = static_cast<CParticleObject*>(clip.FindElement("carried"));
    ASSERT_TRUE(fixed && carried);
    EXPECT_STREQ(fixed->GetResourceName().GetText(), "fizz");
    // Fixed emission: the emitter sits at the element's anchor.
    EXPECT_EQ(fixed->GetEmitter().GetPosition().X, 40.0f);
    EXPECT_TRUE(fixed->GetEmitter().IsPaused()); // a keypoint starts it
    // Scale mode without fixed emission keeps the declared rate and area, drawn scaled.
    EXPECT_EQ(carried->GetEmitter().GetPosition().X, 0.0f);
    EXPECT_EQ(carried->GetEmitter().GetDefinition().Emission, 100.0f);
    EXPECT_EQ(carried->GetEmitter().GetDefinition().EmitterSize.X, 20.0f);
    EXPECT_FLOAT_EQ(carried->GetScale().X, 4.0f); // 200 over the base of at least 50

    // Four steps take the clip to 400 ms, still short of the start keypoint at 500, so only the
    // element without keypoints may have particles.
    for (int t = 0; t < 400; t += 100) {
        m_Time.Advance(100);
        clip.Update();
    }
    EXPECT_EQ(fixed->GetEmitter().GetParticleCount(), 0);
    EXPECT_GT(carried->GetEmitter().GetParticleCount(), 0);
    m_Time.Advance(100);
    clip.Update(); // the start keypoint at 500
    EXPECT_FALSE(fixed->GetEmitter().IsPaused());
    m_Time.Advance(100);
    clip.Update();
    EXPECT_GT(fixed->GetEmitter().GetParticleCount(), 0);
    // Growing the quad raises the rate by the area (scale mode off).
    EXPECT_NEAR(fixed->GetEmitter().GetDefinition().Emission, 100.0f * 2.0f * 1.0f, 0.01f);
    EXPECT_NEAR(fixed->GetEmitter().GetDefinition().EmitterSize.X, 40.0f, 0.01f);

    // A copied clip takes over the particles alive at that moment but runs them on a timer of its
    // own, so the two go on independently.
    CClip copy(clip);
    auto* copied = static_cast<CParticleObject*>(copy.FindElement("fixed"));
    EXPECT_EQ(copied->GetEmitter().GetParticleCount(), fixed->GetEmitter().GetParticleCount());
    EXPECT_NE(copied->GetEmitter().GetTimer(), fixed->GetEmitter().GetTimer());
}

// The control flags of a keypoint at 500 ms, for an emitter running 100 particles a second
// from the clip's start: 1 starts an emitter that waits for it (and only then), 2 starts it
// again, 4 stops it (cleared and paused).
TEST_F(ClipElementsTest, ParticleControlBitsStartRestartAndStopTheEmitter)
{
    struct SCase {
        int Flags;
        bool WaitsAtFirst;
        bool PausedAfter;
        int MinParticles; // at 700 ms
        int MaxParticles;
        unsigned OldestAtMost; // ms
    };
    // At 100 particles a second an emitter that ran from the start has about 70 at 700 ms, and one
    // started or restarted at 500 has about 20, none older than 200 ms. The ranges leave room for
    // the stepping.
    const SCase cases[] = {
        {0, false, false, 60, 80, 700},
        {1, true, false, 15, 25, 200},
        {2, false, false, 15, 25, 200},
        {3, true, false, 15, 25, 200}, // bit 1 wins: a start, not a restart
        {4, false, true, 0, 0, 0},
    };
    // A life of 5000 ms and a limit of 1000 particles keep deaths and the cap out of the counts,
    // so a count shows only how long the emitter has run.
    ASSERT_TRUE(DeclareParticles("<particle id='fizz' flags='2048' emission='100' max_life_particles='1000' "
                                 "life_time_min='5000' life_time_max='5000'/>"));
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "control flags " << c.Flags);
        // The flags are part of the XML, so the clip is declared anew for each case. Its quad of
        // 50 by 50 equals the least base and leaves the rate at 100.
        ASSERT_TRUE(DeclareClips("<Clip id='glass' w='100' h='100'><particle id='p' p_id='fizz' vis='true' "
                                 "fix_emit='true' p='50 50' py='-25 -25 25 -25 25 25 -25 25'>"
                                 "<kp t='0' p='50 50' py='-25 -25 25 -25 25 25 -25 25'/>"
                                 "<kp t='500' cf='" + std::to_string(c.Flags) +
                                 "' p='50 50' py='-25 -25 25 -25 25 25 -25 25'/></particle></Clip>"));
        CClip clip;
        ASSERT_TRUE(clip.Load("glass", true));
        auto* element = static_cast<CParticleObject*>(clip.FindElement("p"));
        ASSERT_NE(element, nullptr);
        const CParticleEmitter& emitter = element->GetEmitter();
        // The times of a case count from its own Load, as the driven clock runs on from one case
        // to the next.
        for (int t = 0; t < 400; t += 100) {
            m_Time.Advance(100);
            clip.Update();
        }
        EXPECT_EQ(emitter.IsPaused(), c.WaitsAtFirst);
        EXPECT_EQ(emitter.GetParticleCount() == 0, c.WaitsAtFirst);
        for (int t = 400; t < 700; t += 100) {
            m_Time.Advance(100);
            clip.Update();
        }
        EXPECT_EQ(emitter.IsPaused(), c.PausedAfter);
        EXPECT_GE(emitter.GetParticleCount(), c.MinParticles);
        EXPECT_LE(emitter.GetParticleCount(), c.MaxParticles);
        unsigned oldest = 0;
        for (int i = 0; i < emitter.GetParticleCount(); ++i)
            oldest = std::max(oldest, emitter.GetParticles()[i].Age);
        // The age tells a real restart from an emitter that merely has few particles: after one,
        // nothing from before 500 ms may be left.
        EXPECT_LE(oldest, c.OldestAtMost);
    }
}

TEST_F(ClipElementsTest, TextFlagsMapOntoTheLayoutFlags)
{
    const struct {
        uint32_t TextFlags;
        uint32_t LayoutFlags;
    } cases[] = {{0x1492, 0x248}, {0x3, 0x60}, {0x1001, 0x28}, {0x24, 0x480}, {0xFC0, 0}};
    // The flags are translated bit by bit. 0x1492 gives 0x8 for 0x1000, 0x40 for 0x2 and 0x200 for
    // 0x10; its bits 0x400 and 0x80 add nothing, as the case 0xFC0 shows.
    for (const auto& c : cases) {
        CTextObject text;
        text.SetTextFlags(c.TextFlags);
        EXPECT_EQ(text.GetLayoutFlags(), c.LayoutFlags) << std::hex << c.TextFlags;
    }
}

class TextElementTest : public ClipElementsTest {
protected:
    // A member of the fixture, so it outlives the text elements in the test bodies that are given
    // its address.
    graphics::test::STestFont m_Font{graphics::test::LayoutFontXml(), 256, 64};
};

TEST_F(TextElementTest, GrowingTextWidensTheQuadAndEveryKeypointAboutTheirCentre)
{
    // 1170 is 0x492, without the wrap bit 0x1000, so text that is too long widens the layout
    // instead of breaking into lines.
    ASSERT_TRUE(DeclareClips("<Clip id='sign' w='200' h='100'><text id='t' vis='true' tx_fl='1170' bnd='0 0 20 14' "
                             "p='100 50' py='-10 -7 10 -7 10 7 -10 7'>"
                             "<kp t='0' p='100 50' py='-10 -7 10 -7 10 7 -10 7'/>"
                             "<kp t='1000' p='100 50' py='-20 -14 20 -14 20 14 -20 14'/></text></Clip>"));
    CClip clip;
    ASSERT_TRUE(clip.Load("sign", true));
    auto* text = static_cast<CTextObject*>(clip.FindElement("t"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLayoutRect().Width, 20.0f); // no font: nothing fitted

    text->SetFont(&m_Font.Font);
    text->SetText("mm");
    EXPECT_EQ(text->GetLayoutRect().Width, 20.0f); // fits: nothing changes
    EXPECT_FLOAT_EQ(text->GetQuad().Corners[0].X, -10.0f);

    text->SetText("mmmmmm");
    core::CPoint size;
    // Measures with 0x240, the layout flags that 0x492 maps to, so the expected width comes from
    // the same rules the element uses.
    ASSERT_TRUE(graphics::CTextRender().MeasureText(&m_Font.Font, u"mmmmmm", core::CRect(0, 0, 20, 14), 0x240, 0, size));
    ASSERT_GT(size.X, 20);
    const float factor = float(size.X) / 20.0f;
    // The layout grows to the measured width, and the quad and keypoints by the ratio to the old
    // 20, so their proportions to each other stay.
    EXPECT_EQ(text->GetLayoutRect().Width, float(size.X));
    EXPECT_FLOAT_EQ(text->GetQuad().Corners[0].X, -10.0f * factor);
    EXPECT_FLOAT_EQ(text->GetQuad().Corners[1].X, 10.0f * factor);
    EXPECT_FLOAT_EQ(text->GetQuad().Corners[2].Y, 7.0f); // height unchanged
    EXPECT_FLOAT_EQ(text->GetPosition().X, 100.0f);
    const ClipKeypoint* keypoints = text->GetKeypoints();
    EXPECT_FLOAT_EQ(keypoints[1].Quad.Corners[2].X, 20.0f * factor);
    // The record is the shared declaration. The element must widen keypoints of its own, or other
    // clips made from the same record would grow too.
    EXPECT_NE(keypoints, text->GetRecord()->GetVariablePart()); // the declaration is not written
    EXPECT_FLOAT_EQ(text->GetRecord()->GetVariablePart()[1].Quad.Corners[2].X, 20.0f);
}

TEST_F(TextElementTest, WrappedTextGrowsDownAndEmptyTextKeepsItsSize)
{
    CTextObject text;
    text.SetTextFlags(0x1000 | 0x1 | 0x8 | 0x200); // wrap, left, top, grow from the top
    text.SetQuad(core::CQuad(-15, -7, 30, 14));
    text.SetLayoutRect(core::CRectF(0, 0, 30, 14), false);
    // The font is set before the text because fitting needs one; without a font the layout keeps
    // its size.
    text.SetFont(&m_Font.Font);
    text.SetText("");
    EXPECT_EQ(text.GetLayoutRect().Height, 14.0f);
    text.SetText("mm mm mm mm");
    EXPECT_EQ(text.GetLayoutRect().Width, 30.0f);
    EXPECT_GT(text.GetLayoutRect().Height, 14.0f);
    // The top edge stays where it was on screen.
    EXPECT_FLOAT_EQ(text.GetPosition().Y + text.GetQuad().Corners[0].Y, -7.0f);

    // Without extents nothing divides by zero: the quad takes the layout's size.
    CTextObject bare;
    bare.SetLayoutRect(core::CRectF(0, 0, 40, 20), true);
    bare.ResetQuad();
    // The quad lies about its centre, so a layout 40 wide puts the right-hand corners at 20.
    EXPECT_FLOAT_EQ(bare.GetQuad().Corners[2].X, 20.0f);
    // Here layout and quad are both empty, the case where a ratio of the two would be 0 / 0 and
    // give NaN.
    CTextObject empty;
    empty.ResetQuad();
    EXPECT_FALSE(std::isnan(empty.GetQuad().Corners[0].X));
}

} // namespace
} // namespace kt::misc::anim
