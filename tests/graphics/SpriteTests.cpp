/*
 * Draws sprites through the renderer and compares the vertices with values worked out by hand;
 * timers, copies and rectangles are checked through the sprite's own getters. The fixture owns the
 * images, while a sprite merely points at one. Drawn() flushes, collects and then clears the
 * recorded draws, so one frame can check many cases in turn. Sprite settings carry over from one
 * draw to the next, which is why the loops set them again for each case.
 */
#include "GraphicsTestSupport.h"

#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"
#include "graphics/ImageInfo.h"
#include "graphics/Sprite.h"

#include <chrono>
#include <thread>

// Sprites on the null device: the vertices each kind of draw hands to the device.
namespace kt::graphics {
namespace {

using test::NullRendererTest;

class SpriteTest : public NullRendererTest {
protected:
    void TearDown() override
    {
        // Sprites are locals of the test bodies and already gone, so none still points at an image
        // freed here.
        m_Images.clear();
        NullRendererTest::TearDown();
    }
    // An image over a 64 x 32 texture; frames of equal width side by side, the first
    // frames delays long each when animated.
    CImage* MakeImage(int frames = 1, int delays = 0)
    {
        CTexture* texture = CTextureManager::Instance().CreateDynamicTexture(64, 32);
        m_Images.push_back(std::make_unique<CImage>());
        CImage* image = m_Images.back().get();
        image->SetTexture(texture);
        CImageInfo* table = CImageInfo::Allocate(frames);
        // Two frames are 32 pixels wide, four are 16. Counts that divide 64 evenly keep this width
        // in step with the rectangles below.
        table->FrameWidth = static_cast<uint16_t>(64 / frames);
        table->FrameHeight = 32;
        for (int i = 0; i < frames; ++i) {
            table->GetFrameRects()[i] = {float(i) / frames, 0.0f, float(i + 1) / frames, 1.0f};
            table->Order[i] = static_cast<uint8_t>(i);
            table->Delays[i] = 100;
        }
        table->AnimationType = core::TexAnimLoop;
        // This count, not the number of frames, makes the image animate: the tests treat 0 or 1
        // delays as still and 2 or more as animated, though every frame has its 100 filled in.
        table->DelayCount = static_cast<uint8_t>(delays);
        table->OrderCount = static_cast<uint8_t>(frames);
        table->TotalDuration = static_cast<int16_t>(100 * frames);
        image->SetInfo(table, true);
        return image;
    }
    // The vertices drawn since the last call.
    std::vector<CVertex> Drawn()
    {
        Renderer->Flush();
        std::vector<CVertex> all;
        for (const auto& draw : Draws())
            all.insert(all.end(), draw.Vertices.begin(), draw.Vertices.end());
        // Cleared so that the next call returns new vertices alone.
        Device()->ClearDraws();
        return all;
    }

private:
    std::vector<std::unique_ptr<CImage>> m_Images;
};

TEST_F(SpriteTest, RectanglesTakeTheImageSize)
{
    CImage* image = MakeImage();
    CSprite sprite(image);
    EXPECT_EQ(sprite.GetRect().Width, 64.0f);
    EXPECT_EQ(sprite.GetRect().Height, 32.0f);
    // A width or height of 0 stands for the image's own, each side separately: (5, 0) further down
    // gives 5 x 32.
    sprite.SetRect(10, 20, 0, 0);
    EXPECT_EQ(sprite.GetRect().X, 10.0f);
    EXPECT_EQ(sprite.GetRect().Y, 20.0f);
    EXPECT_EQ(sprite.GetRect().Width, 64.0f);
    EXPECT_EQ(sprite.GetRect().Height, 32.0f);
    sprite.SetRect(1, 2, 5, 0);
    EXPECT_EQ(sprite.GetRect().Width, 5.0f);
    EXPECT_EQ(sprite.GetRect().Height, 32.0f);
    EXPECT_EQ(sprite.GetSize(), core::CPoint(64, 32));

    // The cast picks the constructor that takes an image over the one that takes a name. Without
    // an image there is no size to fall back on, so zeros stay zero, and drawing does nothing.
    CSprite none(static_cast<CImage*>(nullptr));
    none.SetRect(1, 2, 0, 0);
    EXPECT_EQ(none.GetRect().Width, 0.0f);
    EXPECT_EQ(none.GetSize(), core::CPoint());
    EXPECT_FALSE(none.IsAnimated());
    EXPECT_EQ(none.GetSpeed(), 1.0f);
    EXPECT_EQ(CSprite("not declared").GetImage(), nullptr);
    ASSERT_TRUE(Renderer->BeginFrame());
    none.Draw(*Renderer);
    none.DrawAt(*Renderer, 5, 5);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(SpriteTest, SourceRectanglesOfStillImagesOnly)
{
    CImage* image = MakeImage(2);
    CSprite sprite(image);
    // The first frame in texels.
    EXPECT_EQ(sprite.GetSourceRect(), core::CShortRect(core::CRect(0, 0, 32, 32)));
    sprite.SetSourceRect(core::CRect(2, 3, 10, 12));
    EXPECT_TRUE(sprite.HasSourceRect());
    EXPECT_EQ(sprite.GetSourceRect(), core::CShortRect(core::CRect(2, 3, 10, 12)));
    // A negative width takes the source rectangle away again, and the whole frame is used.
    sprite.SetSourceRect(core::CRect(2, 3, -1, 12));
    EXPECT_FALSE(sprite.HasSourceRect());

    // With two delays the image animates. Its timer chooses the frame, so a source rectangle is
    // ignored.
    CSprite animated(MakeImage(2, 2));
    animated.SetSourceRect(core::CRect(2, 3, 10, 12));
    EXPECT_FALSE(animated.HasSourceRect());

    // Drawn from the source rectangle's texels.
    sprite.SetSourceRect(core::CRect(16, 8, 32, 16));
    ASSERT_TRUE(Renderer->BeginFrame());
    sprite.DrawAt(*Renderer, 0, 0);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // The source starts at texel (16, 8) of 64 x 32 and is 32 x 16: U runs from 16/64 to 48/64 and
    // V from 8/32 to 24/32.
    EXPECT_EQ(v[0].U, 0.25f);
    EXPECT_EQ(v[0].V, 0.25f);
    EXPECT_EQ(v[5].U, 0.75f);
    EXPECT_EQ(v[5].V, 0.75f);
    EXPECT_EQ(v[5].X, 32 - 0.5f); // at the image's size
}

TEST_F(SpriteTest, ScaleTransformAndWholePixels)
{
    CImage* image = MakeImage();
    CSprite sprite(image);
    ASSERT_TRUE(Renderer->BeginFrame());

    sprite.SetScale(0.0f);
    sprite.Draw(*Renderer);
    EXPECT_TRUE(Drawn().empty());

    struct SCase {
        const char* Name;
        float Scale;
        uint32_t Flags;
        core::CMatrix3 Transform;
        float Left, Top, Right, Bottom;
    };
    // Scaling keeps the top-left corner: doubled, the right edge is 10.25 + 2 * 64 = 138.25. Whole
    // pixels drops the fraction of the position, so 20.75 becomes 20 and not 21, and 1.5 * 64 = 96
    // ends at 106.
    const SCase cases[] = {
        {"plain", 1.0f, 0, core::CMatrix3(), 10.25f, 20.75f, 74.25f, 52.75f},
        {"doubled", 2.0f, 0, core::CMatrix3(), 10.25f, 20.75f, 138.25f, 84.75f},
        {"whole pixels", 1.5f, CSprite::FlagWholePixels, core::CMatrix3(), 10, 20, 106, 68},
        {"moved", 1.0f, 0, core::CMatrix3::Translation(100, 50), 110.25f, 70.75f, 174.25f, 102.75f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        sprite.SetRect(10.25f, 20.75f, 0, 0);
        sprite.SetScale(c.Scale);
        sprite.SetFlags(c.Flags);
        sprite.SetTransform(c.Transform);
        sprite.Draw(*Renderer);
        const std::vector<CVertex> v = Drawn();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_FLOAT_EQ(v[0].X, c.Left - 0.5f);
        EXPECT_FLOAT_EQ(v[0].Y, c.Top - 0.5f);
        EXPECT_FLOAT_EQ(v[5].X, c.Right - 0.5f);
        EXPECT_FLOAT_EQ(v[5].Y, c.Bottom - 0.5f);
        EXPECT_EQ(Renderer->GetTransform().m20, 0.0f); // popped after the draw
    }

    // The colour reaches the vertices; a given transform replaces the sprite's own.
    sprite.SetColor(core::CColor(0x80FF0000u));
    sprite.SetScale(1.0f);
    sprite.SetFlags(0);
    // The sprite still holds the last case's translation by (100, 50). The left edge at 0 + 1 -
    // 0.5 = 0.5 and the bottom at 8 + 2 - 0.5 = 9.5 show that it is not added.
    sprite.DrawInRectTransformed(*Renderer, core::CRectF(0, 0, 8, 8), core::CMatrix3::Translation(1, 2));
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].Diffuse, 0x80FF0000u);
    EXPECT_FLOAT_EQ(v[0].X, 0.5f);
    EXPECT_FLOAT_EQ(v[5].Y, 9.5f);
}

TEST_F(SpriteTest, NineGridFlagDrawsTheGrid)
{
    CImage* image = MakeImage();
    CSprite sprite(image);
    ASSERT_TRUE(Renderer->BeginFrame());
    // 64 x 32: cells of 64/3 x 32/3. Into 120 x 60: the corners, 3 repeats and a
    // cropped rest in each direction (6 x 6 cells).
    sprite.SetRect(0, 0, 120, 60);
    sprite.Draw(*Renderer);
    EXPECT_EQ(Drawn().size(), 6u);
    sprite.SetFlags(CSprite::FlagNineGrid);
    sprite.Draw(*Renderer);
    const std::vector<CVertex> grid = Drawn();
    // Across, the two corners take 42.67 of 120, and the 77.33 left hold 3 repeats of 21.33 and a
    // cropped one: 6 columns. The height works out the same way, and each cell has 6 vertices.
    ASSERT_EQ(grid.size(), 6u * 6u * 6u);
    EXPECT_NEAR(grid[1].X, 64.0f / 3 - 0.5f, 1e-4f); // the top-left corner keeps its size
    EXPECT_NEAR(grid[1].U, 1.0f / 3, 1e-6f);
    // The last vertex is the bottom-right corner of the last cell, so the cropped cells must end
    // the grid exactly at 120 x 60.
    EXPECT_NEAR(grid.back().X, 120 - 0.5f, 1e-4f);
    EXPECT_NEAR(grid.back().Y, 60 - 0.5f, 1e-4f);
    EXPECT_EQ(grid.back().V, 1.0f);

    // With a source rectangle the grid is cut from it.
    sprite.SetSourceRect(core::CRect(0, 0, 30, 30));
    sprite.SetRect(0, 0, 30, 30);
    sprite.Draw(*Renderer);
    EXPECT_EQ(Drawn().size(), 6u); // the source's own size: one rectangle
    sprite.SetRect(0, 0, 50, 30);
    sprite.Draw(*Renderer);
    EXPECT_EQ(Drawn().size(), 5u * 3u * 6u); // 10-pixel cells: 5 across, 3 down
}

TEST_F(SpriteTest, AnimatedImagesDrawTheFrameOfTheirTimer)
{
    CImage* still = MakeImage(4, 1);
    CImage* animated = MakeImage(4, 4);
    CSprite sprite(animated);
    ASSERT_NE(sprite.GetTimer(), nullptr);
    EXPECT_TRUE(sprite.IsAnimated());
    ASSERT_TRUE(Renderer->BeginFrame());
    struct SCase {
        int Elapsed;
        float U;
    };
    // Frames last 100 each: 150 is in frame 1 (U 0.25), 399 in frame 3, and 420 wraps at 400 to
    // frame 0. The wrap happens when the frame is chosen; the timer itself still reads 420.
    for (const SCase& c : {SCase{0, 0.0f}, SCase{150, 0.25f}, SCase{399, 0.75f}, SCase{420, 0.0f}}) {
        sprite.SetElapsed(c.Elapsed);
        EXPECT_EQ(sprite.GetTimer()->GetElapsed(), c.Elapsed);
        sprite.Draw(*Renderer);
        const std::vector<CVertex> v = Drawn();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_EQ(v[0].U, c.U) << c.Elapsed;
    }
    sprite.SetFrame(2);
    // Setting a frame moves the timer to that frame's start, the sum of the delays before it: 100
    // + 100.
    EXPECT_EQ(sprite.GetTimer()->GetElapsed(), 200);
    EXPECT_EQ(sprite.GetCurrentFrame(), 2);
    sprite.SetSpeed(3.0f);
    EXPECT_EQ(sprite.GetSpeed(), 3.0f);

    // The timer lives exactly while the image animates.
    sprite.SetImage(still, false);
    EXPECT_NE(sprite.GetTimer(), nullptr);
    // The second argument decides about an existing timer: false left it in place for a still
    // image, true drops it. For an animated image a missing timer is made even with false.
    sprite.SetImage(still, true);
    EXPECT_EQ(sprite.GetTimer(), nullptr);
    EXPECT_EQ(sprite.GetCurrentFrame(), 0);
    sprite.SetImage(animated, false);
    ASSERT_NE(sprite.GetTimer(), nullptr);
    EXPECT_EQ(sprite.GetTimer()->GetElapsed(), 0);
    // Speed and time are moved off their defaults first, so that the restart by true shows in
    // both.
    sprite.SetSpeed(2.0f);
    sprite.SetElapsed(50);
    sprite.SetImage(animated, true);
    EXPECT_EQ(sprite.GetTimer()->GetElapsed(), 0);
    EXPECT_EQ(sprite.GetSpeed(), 1.0f);
}

TEST_F(SpriteTest, CopiesAreIndependent)
{
    CImage* animated = MakeImage(4, 4);
    CSprite sprite(animated);
    sprite.SetElapsed(120);
    sprite.SetColor(core::CColor(0xFF00FF00u));
    CSprite copy(sprite);
    ASSERT_NE(copy.GetTimer(), nullptr);
    // Each sprite has its own timer, started from the same elapsed time; pausing one therefore
    // leaves the other running.
    EXPECT_NE(copy.GetTimer(), sprite.GetTimer());
    EXPECT_EQ(copy.GetTimer()->GetElapsed(), 120);
    EXPECT_EQ(copy.GetColor(), sprite.GetColor());

    copy.SetPaused(true);
    EXPECT_TRUE(copy.GetTimer()->IsPaused());
    EXPECT_FALSE(sprite.GetTimer()->IsPaused());
    // Game time moves the original only.
    core::CTimeSystem& time = core::CTimeSystem::Instance();
    // Brings game time up to date before the first reading, so that the next Update adds the
    // sleep. The sleep may last longer than asked, hence a comparison and not an exact value.
    time.Update();
    const int before = sprite.GetTimer()->GetElapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    time.Update();
    EXPECT_GT(sprite.GetTimer()->GetElapsed(), before);
    EXPECT_EQ(copy.GetTimer()->GetElapsed(), 120);

    CSprite still(MakeImage());
    still.SetSourceRect(core::CRect(1, 2, 3, 4));
    CSprite stillCopy(MakeImage(2));
    // The target had another image and no source rectangle. It takes over both, and changing its
    // rectangle afterwards must not reach the sprite it was copied from.
    stillCopy = still;
    stillCopy.SetSourceRect(core::CRect(5, 6, 7, 8));
    EXPECT_EQ(still.GetSourceRect(), core::CShortRect(core::CRect(1, 2, 3, 4)));
    stillCopy = CSprite(MakeImage());
    EXPECT_FALSE(stillCopy.HasSourceRect());
    // Assigning a still sprite over an animated one also removes the timer.
    copy = still;
    EXPECT_EQ(copy.GetTimer(), nullptr);
}

} // namespace
} // namespace kt::graphics
