#include "tests/game/hud/HudTestSupport.h"

#include "gui/desktop/CursorManager.h"
#include "platform/window/Window.h"

#include <memory>
#include <string>
#include <vector>

// The HUD drawn with OpenGL and read back: what the player sees of the inventory strip,
// a speech bubble and the item on the pointer. The colours are those of the demo's
// recipes, drawn over black.
namespace game {
namespace {

using kt::graphics::test::ColourNear;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kKeyGold = 0xFFE0B040u;     // quest_key.txt: the key
constexpr uint32_t kKeyHole = 0xFF7A5A18u;     // the middle of its bow
constexpr uint32_t kMedalInside = 0xFFF4D878u; // quest_medal.txt: the medal's inner disc
constexpr uint32_t kBubble = 0xFFF4ECD8u;      // hud_bubble.txt, hud_bubble_arrow.txt
constexpr uint32_t kStrip = 0xFF49301Bu;       // hud_strip.txt: its gradient, 43 rows down

class GlHudTest : public test::HudFixture {
protected:
    std::string LevelXml() const override
    {
        return qe::test::OneSceneXml(
            "<group id='key' guid='K' hint='35'><image id='__inv' guid='K1' image_id='demo_key' color='#' "
            "offset='300 200' size='64 32'/></group>"
            "<group id='medal' guid='M' hint='34'><image id='__inv' guid='M1' image_id='demo_medal' color='#' "
            "offset='512 300' size='64 64'/></group>");
    }
    bool OpenRenderer() override
    {
        kt::graphics::CDirect3DDevice::Instance().SetBackend(kt::platform::gpu::EBackend::OpenGl);
        std::string error;
        if (!m_Window.Create("HUD test", 1024, 768, false, error))
            return false;
        m_WindowHost = std::make_unique<kt::graphics::test::CTestHost>(&m_Window);
        Renderer = std::make_unique<kt::graphics::CRenderer>();
        Renderer->SetHost(m_WindowHost.get());
        Renderer->SetSourceSize(1024, 768);
        Renderer->SetMode(false, true, 1024, 768);
        return kt::graphics::CDirect3DDevice::Instance().GetDevice() != nullptr;
    }
    void TearDown() override
    {
        HudFixture::TearDown();
        m_WindowHost.reset();
        m_Window.Destroy();
        kt::gui::CCursorManager::Instance().SetMousePosition(kt::core::CPoint());
    }

    // The HUD alone over black, read back.
    void Frame()
    {
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(kt::core::CColor(kBlack));
        m_Hud->Render(*Renderer);
        Renderer->EndFrame();
        std::unique_ptr<uint32_t[]> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(Renderer->CaptureScreen(pixels, width, height, kt::core::CRect()));
        ASSERT_EQ(width, 1024);
        ASSERT_EQ(height, 768);
        m_Pixels.assign(pixels.get(), pixels.get() + size_t(width) * height);
    }
    uint32_t Pixel(int x, int y) const { return m_Pixels[size_t(y) * 1024 + x]; }
    // Pixels of the rectangle further than the tolerance from the colour.
    int CountUnlike(const kt::core::CRect& rect, uint32_t colour, int tolerance) const
    {
        int count = 0;
        for (int y = rect.Y; y < rect.Y + rect.Height; ++y)
            for (int x = rect.X; x < rect.X + rect.Width; ++x)
                count += ColourNear(Pixel(x, y), colour, tolerance) ? 0 : 1;
        return count;
    }

private:
    kt::platform::CWindow m_Window;
    std::unique_ptr<kt::graphics::test::CTestHost> m_WindowHost;
    std::vector<uint32_t> m_Pixels;
};

TEST_F(GlHudTest, TheStripABubbleAndTheHeldItemReachTheScreen)
{
    CInventory& inventory = m_Hud->GetInventory();
    inventory.AddItem(Object("medal"), false);
    // Hidden, the strip's top edge is below the point looked at.
    const kt::core::CPoint strip(176, 700);
    inventory.Hide(true);
    Run(2000);
    Frame();
    EXPECT_TRUE(ColourNear(Pixel(strip.X, strip.Y), kBlack, 8));

    inventory.Show(true);
    Run(2000);
    ASSERT_EQ(inventory.GetPanelY(), CInventory::kShownY);
    m_Hud->GetReplicaWindow().SayBubbleRaw(u"Hello there", 200, 300);
    kt::gui::CCursorManager::Instance().SetMousePosition({600, 300});
    m_Hud->GetCursorItem().TakeObject(Object("key"), true);
    Frame();

    // The strip, and the medal in its first cell.
    EXPECT_TRUE(ColourNear(Pixel(strip.X, strip.Y), kStrip, 12));
    const kt::core::CVector2 cell = inventory.GetCellScreenPosition(0);
    EXPECT_TRUE(ColourNear(Pixel(int(cell.X), int(cell.Y) + 8), kMedalInside, 8));

    // The key centred on the pointer: its bow's hole left of it, its shaft right of it,
    // nothing below it.
    EXPECT_TRUE(ColourNear(Pixel(580, 300), kKeyHole, 8));
    EXPECT_TRUE(ColourNear(Pixel(608, 300), kKeyGold, 8));
    EXPECT_TRUE(ColourNear(Pixel(600, 330), kBlack, 8));

    // The bubble: its arrow at the point said, its body above, the text inside, black
    // beside it.
    const CReplicaWindow& replica = m_Hud->GetReplicaWindow();
    const kt::core::CRect arrow = replica.GetArrowRect();
    const kt::core::CRect frame = replica.GetFrameRect();
    EXPECT_EQ(arrow.X, 200);
    EXPECT_EQ(arrow.Y + arrow.Height, 300);
    EXPECT_TRUE(ColourNear(Pixel(arrow.X + 2, arrow.Y + arrow.Height / 2), kBubble, 8));
    EXPECT_TRUE(ColourNear(Pixel(frame.X + 12, frame.Y + frame.Height / 2), kBubble, 8));
    EXPECT_TRUE(ColourNear(Pixel(frame.X - 4, frame.Y + frame.Height / 2), kBlack, 8));
    // The demo font's glyphs are near white: faint on the bubble, but there.
    EXPECT_GT(CountUnlike(replica.GetTextRect(), kBubble, 10), 20);
}

} // namespace
} // namespace game
