/*
 * Checks the small squares that stand for a scene's blocks: where they are placed, which of two
 * lists holds them, what a click on them starts and how they are drawn. Each test starts from the
 * scene of MakeThree, where three blocks share one object. Boxes and lists exist as soon as that
 * scene has run a frame, while clicks and drawing also need SetTooltipsEnabled(true). The font
 * state belongs to the class and not to a level, so the fixture resets it around each test.
 */
#include "tests/qe/ScriptTestSupport.h"

#include "qe/scripts/BlockTooltips.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qe {
namespace {

using scripts::CActionBlock;
using scripts::CBlockTooltip;
using scripts::CBlockTooltips;
using test::Rect;

class BlockTooltipsTest : public test::ScriptHarness {
protected:
    void SetUp() override
    {
        ScriptHarness::SetUp();
        // Without this an earlier test could already have used up the one warning about the
        // missing font that a test below counts.
        CBlockTooltips::ForgetFont();
    }
    void TearDown() override
    {
        ScriptHarness::TearDown();
        CBlockTooltips::ForgetFont();
    }
    CBlockTooltips& Tooltips() { return m_Level->FindScene("s")->GetSceneScripts()->GetTooltips(); }
    // Looks in the available list first, then in the other; both are keyed by block. The tooltip
    // stays owned by its list, and the result is null when neither has the block.
    const CBlockTooltip* Find(const char* guid)
    {
        for (const auto* list : {&Tooltips().GetAvailable(), &Tooltips().GetUnavailable()}) {
            const auto found = list->find(Block(guid));
            if (found != list->end())
                return found->second.get();
        }
        return nullptr;
    }
    // The area o spans (100,100)-(140,140): its position is (120,120).
    void MakeThree()
    {
        // On o sit a (free), b (waits for k) and the door d. The block k has an object of its own,
        // and "lost" names an object that does not exist.
        MakeScene(Rect("o", 100, 100, 40, 40) + Rect("k", 300, 300, 20, 20),
                  "<action_block guid=\"a\" object=\"o\"><correct_commands><say text=\"a\"/></correct_commands>"
                  "</action_block>"
                  "<action_block guid=\"b\" object=\"o\"><condition_inputs><i guid=\"k\"/></condition_inputs>"
                  "<correct_commands><say text=\"b\"/></correct_commands></action_block>"
                  "<scene_block guid=\"d\" object=\"o\" scene=\"s\"/>"
                  "<action_block guid=\"k\" object=\"k\"><correct_commands><say text=\"k\"/></correct_commands>"
                  "</action_block>"
                  "<action_block guid=\"lost\" id=\"lost\" object=\"missing\"/>");
        Frame();
    }
};

TEST_F(BlockTooltipsTest, SquaresAroundASharedObject)
{
    // Has to exist before MakeThree, because the message about "lost" is logged while that runs.
    kt::graphics::test::CLogCapture log;
    MakeThree();
    // Made in activation order: at the object, 27 to its left, 27 to its right.
    EXPECT_EQ(Find("a")->Box.X, 108);
    // A square has a side of 25 and is centred with whole numbers: 120 - 25 / 2 = 120 - 12 = 108.
    // The step of 27 to a neighbour leaves a gap of 2.
    EXPECT_EQ(Find("a")->Box.Y, 108);
    EXPECT_EQ(Find("b")->Box.X, 108 - 27);
    EXPECT_EQ(Find("d")->Box.X, 108 + 27);
    EXPECT_EQ(Find("d")->Box.Y, 108);
    EXPECT_EQ(Find("d")->Box.Width, 25);
    EXPECT_EQ(Find("d")->Box.Height, 25);
    // The centre of k is (310,310), and 310 - 12 = 298.
    EXPECT_EQ(Find("k")->Box.X, 298);
    EXPECT_EQ(Find("b")->Available, 0);
    EXPECT_NE(Find("a")->Available, 0);
    EXPECT_NE(Find("d")->Available, 0);
    // A block whose object is missing: the box, and a square at the corner.
    EXPECT_TRUE(log.Contains("Can't find scene object in block 'lost'!"));
    EXPECT_EQ(Find("lost")->Box.X, 0);
}

TEST_F(BlockTooltipsTest, ABlockThatBecomesAvailableMovesToTheWhiteList)
{
    MakeThree();
    // Counted before the click, to show at the end that b moved between the lists and no square
    // was added or lost.
    const size_t total = Tooltips().GetAvailable().size() + Tooltips().GetUnavailable().size();
    EXPECT_EQ(Tooltips().GetUnavailable().count(Block("b")), 1u);
    ASSERT_TRUE(Click("s", 305, 305)); // k done: b's condition
    EXPECT_EQ(Tooltips().GetUnavailable().count(Block("b")), 0u);
    EXPECT_EQ(Tooltips().GetAvailable().count(Block("b")), 1u);
    EXPECT_EQ(Tooltips().GetAvailable().size() + Tooltips().GetUnavailable().size(), total);
}

TEST_F(BlockTooltipsTest, ClicksStartBlocksOnlyWhenEnabled)
{
    MakeThree();
    CScene* scene = m_Level->FindScene("s");
    // The point lies inside b's square, which spans 81 to 105 by 108 to 132, so only the switch
    // can make this fail.
    EXPECT_FALSE(scene->ClickTooltip({85, 110})); // off when the level starts
    m_Level->SetTooltipsEnabled(true);
    // The x of 109 is within a's square, but y 100 is above its top edge at 108.
    EXPECT_FALSE(scene->ClickTooltip({84 + 25, 100})); // outside every square
    // The red square of b (its condition not met) starts it all the same.
    ASSERT_TRUE(scene->ClickTooltip({81, 108}));
    EXPECT_EQ(Said(), "say(b) ");
    EXPECT_TRUE(BlockAs<CActionBlock>("b")->IsDone());
    // Right and bottom edges are outside.
    EXPECT_FALSE(scene->ClickTooltip({135 + 25, 120}));
    // The last pixel inside the door's square: it starts at 135, so 159 still hits and 160 above
    // did not.
    ASSERT_TRUE(scene->ClickTooltip({135 + 24, 108 + 24}));
    EXPECT_EQ(CallNames().back(), "open_scene");
}

TEST_F(BlockTooltipsTest, WithoutTheFontHoverFindsNothing)
{
    kt::graphics::test::CLogCapture log;
    MakeThree();
    m_Level->SetTooltipsEnabled(true);
    CScene* scene = m_Level->FindScene("s");
    // The point is within a's square and the squares are on, yet without the font the hover
    // reports nothing.
    EXPECT_FALSE(scene->UpdateCursorTarget({110, 110}, ""));
    CSceneObject* object = nullptr;
    EXPECT_EQ(scene->GetCursorTarget(object), 3); // the query ran: a is usable
    // Asked a second time only to see that the warning is not repeated.
    EXPECT_FALSE(scene->UpdateCursorTarget({110, 110}, ""));
    const std::string text = log.Text();
    const std::string warning = "Font 'cheatfont' is not found. Cheat's tooltips are disabled.";
    ASSERT_NE(text.find(warning), std::string::npos);
    EXPECT_EQ(text.find(warning), text.rfind(warning)); // once
}

// Squares drawn by the renderer, read back from the screen.
TEST_F(BlockTooltipsTest, SquaresOnScreen)
{
    using namespace kt::graphics;
    // This test needs real pixels, so it picks OpenGL before making the window and skips itself
    // when no window can be had.
    CDirect3DDevice::Instance().SetBackend(kt::platform::gpu::EBackend::OpenGl);
    kt::platform::CWindow window;
    std::string error;
    if (!window.Create("tooltips", 1024, 768, false, error))
        GTEST_SKIP() << "no OpenGL window: " << error;
    MakeThree();
    m_Level->SetTooltipsEnabled(true);
    {
        // The inner scope ends the renderer and its host before the graphics are released and the
        // window is destroyed below.
        kt::graphics::test::CTestHost host(&window);
        CRenderer renderer;
        renderer.SetHost(&host);
        renderer.SetSourceSize(1024, 768);
        renderer.SetMode(false, true, 1024, 768);
        ASSERT_TRUE(renderer.BeginFrame());
        // The arguments are alpha, red, green, blue: this is opaque blue, read back as 0xFF0000FF.
        renderer.Clear(kt::core::CColor(255, 0, 0, 255));
        m_Level->FindScene("s")->Render(renderer);
        renderer.EndFrame();
        std::unique_ptr<uint32_t[]> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(renderer.CaptureScreen(pixels, width, height, kt::core::CRect()));
        ASSERT_EQ(width, 1024);
        // Pixels lie row by row. Adding 12 to a square's corner gives its middle.
        const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; };
        EXPECT_EQ(at(108 + 12, 108 + 12), 0xFFFFFFFFu);         // a: white
        // The door and a are white as available blocks; b is red because its condition is not met.
        EXPECT_EQ(at(81 + 12, 108 + 12), 0xFFC80000u);          // b: red
        EXPECT_EQ(at(135 + 12, 108 + 12), 0xFFFFFFFFu);         // the door: white
        // The black outline on the left edge (a line may fall either side of it).
        EXPECT_TRUE(at(107, 108 + 12) == 0xFF000000u || at(108, 108 + 12) == 0xFF000000u);
        EXPECT_EQ(at(108 + 12, 108 - 3), 0xFF0000FFu);          // the background
        // The same scene is drawn again with the switch off, so the middle of a must now show the
        // clear colour.
        m_Level->SetTooltipsEnabled(false);
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.Clear(kt::core::CColor(255, 0, 0, 255));
        m_Level->FindScene("s")->Render(renderer);
        renderer.EndFrame();
        ASSERT_TRUE(renderer.CaptureScreen(pixels, width, height, kt::core::CRect()));
        EXPECT_EQ(at(108 + 12, 108 + 12), 0xFF0000FFu); // off: nothing drawn
    }
    // Graphics are released while the window they were made for still exists.
    kt::graphics::test::ReleaseGraphics();
    window.Destroy();
}

} // namespace
} // namespace qe
