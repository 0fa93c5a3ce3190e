// Widgets drawn through OpenGL and read back: the button's state pictures, its
// per-pixel hit test, and the drawn cursor.
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/desktop/CursorManager.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace kt::gui {
namespace {

using namespace graphics::test::colours;

class GlWidgetTest : public graphics::test::GlRendererTest {
protected:
    void SetUp() override
    {
        Open(1024, 768);
        if (IsSkipped())
            return;
        m_Files = std::make_unique<graphics::test::CDeclaredTextures>();
        // Four 20 x 10 frames: red, green, blue, yellow; the first five columns of the
        // red one are transparent.
        std::vector<uint32_t> strip(80 * 10);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 80; ++x) {
                const uint32_t frame[4] = {Red, Green, Blue, Yellow};
                strip[y * 80 + x] = x < 5 ? 0x00000000u : frame[x / 20];
            }
        }
        m_Files->Write("ui/strip.png", graphics::test::ArgbPng(80, 10, strip));
        m_Files->Write("ui/cursor.png", graphics::test::SolidPng(8, 8, White));
        ASSERT_TRUE(m_Files->Declare("<surfaces>" + graphics::test::SurfaceXml("ui/strip.png", 80, 10) +
                                     graphics::test::SurfaceXml("ui/cursor.png", 8, 8) +
                                     "</surfaces><group id=\"ui\">" +
                                     graphics::test::ImageXml("strip", "ui/strip.png", 80, 10) +
                                     graphics::test::ImageXml("cursor", "ui/cursor.png", 8, 8) + "</group>"));
        RegisterStandardWidgets();
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {R"(<GUI><window id="w"><button_widget id="b" button_template="t" x="100" y="100" abs_pos="true"
                  use_alpha="true"/></window></GUI>)",
             R"(<GUITemplates><button_template id="t" image="strip"/></GUITemplates>)"});
        ASSERT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
        m_Button = static_cast<CButtonWidget*>(m_Root->FindChild("b", false).get());
        ASSERT_NE(m_Button, nullptr);
    }
    void TearDown() override
    {
        if (m_KeptPointer) {
            CCursorManager& cursor = CCursorManager::Instance();
            cursor.SetHidden(false);
            cursor.SetSoftwareCursor(false);
            cursor.Find(CCursorManager::CursorPointer)->Image = *m_KeptPointer;
            CCursorManager::SetShell(nullptr);
        }
        m_Root.reset();
        m_Files.reset();
        GlRendererTest::TearDown();
    }

    // One frame of the tree after its update; the pixel in the middle of the button.
    uint32_t DrawButton()
    {
        m_Root->UpdateTree();
        EXPECT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(core::CColor(Black));
        m_Root->RenderWidget(*Renderer);
        Renderer->EndFrame();
        Read();
        return Pixel(112, 105);
    }

    // The pointer drawn by the manager as the 8 x 8 white square "cursor" centred on the
    // pointer the shell reports, until the test ends.
    CCursorManager& UseSquareSoftwareCursor(ICursorShell& shell)
    {
        CCursorManager::SetShell(&shell);
        CCursorManager& cursor = CCursorManager::Instance();
        CCursorRecord* pointer = cursor.Find(CCursorManager::CursorPointer);
        EXPECT_NE(pointer, nullptr);
        m_KeptPointer = pointer->Image;
        pointer->Image = graphics::CSprite("cursor");
        pointer->Image.SetTransform(core::CMatrix3::Translation(-4, -4));
        cursor.SetSoftwareCursor(true);
        cursor.SetCursor(CCursorManager::CursorPointer);
        cursor.Apply();
        return cursor;
    }
    // One frame with nothing but the cursor, read back.
    void DrawCursorFrame(CCursorManager& cursor)
    {
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(core::CColor(Black));
        cursor.Draw(*Renderer);
        Renderer->EndFrame();
        Read();
    }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Files;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
    CButtonWidget* m_Button = nullptr;
    std::optional<graphics::CSprite> m_KeptPointer;
};

TEST_F(GlWidgetTest, ButtonDrawsThePictureOfEachState)
{
    EXPECT_EQ(DrawButton(), Red);
    m_Root->OnMouseMove({112, 105}, 0, false);
    EXPECT_EQ(DrawButton(), Green);
    m_Root->OnMouseDown({112, 105}, 0, 0, false);
    EXPECT_EQ(DrawButton(), Blue);
    m_Root->OnMouseUp({112, 105}, 0, 0, false);
    EXPECT_EQ(DrawButton(), Green);
    m_Root->OnMouseMove({500, 500}, 0, true);
    EXPECT_EQ(DrawButton(), Red);
    m_Button->SetDisabled(true);
    EXPECT_EQ(DrawButton(), Yellow);
    EXPECT_EQ(Pixel(99, 105), Black);
    EXPECT_EQ(Pixel(120, 105), Black);
}

TEST_F(GlWidgetTest, TransparentPixelsOfTheNormalPictureMissWithUseAlpha)
{
    DrawButton();
    EXPECT_FALSE(m_Button->HitTest({2, 5}));
    EXPECT_TRUE(m_Button->HitTest({10, 5}));
    EXPECT_FALSE(m_Button->HitTest({25, 5})); // outside the rectangle
    // A press on the transparent part goes to whatever lies below.
    m_Root->OnMouseDown({102, 105}, 0, 0, false);
    EXPECT_EQ(m_Button->GetState(), CButtonWidget::StateNormal);
    m_Root->OnMouseDown({110, 105}, 0, 0, false);
    EXPECT_EQ(m_Button->GetState(), CButtonWidget::StatePressed);
}

// Its picture cut short, the button shows nothing but still takes a press anywhere on
// its rectangle.
TEST_F(GlWidgetTest, AButtonWhosePictureCannotBeReadIsPressedOnItsWholeRectangle)
{
    m_Files->Write("ui/strip.png", graphics::test::CutPng(80, 10));
    graphics::CTextureManager::Instance().FindImage("strip")->GetTexture()->Unload();
    EXPECT_EQ(DrawButton(), Black);
    EXPECT_TRUE(m_Button->HitTest({2, 5}));
    EXPECT_FALSE(m_Button->HitTest({25, 5})); // outside the rectangle
    m_Root->OnMouseDown({102, 105}, 0, 0, false);
    EXPECT_EQ(m_Button->GetState(), CButtonWidget::StatePressed);
}

class CPointerShell : public ICursorShell {
public:
    core::CPoint Pointer;
    bool Hidden = false;
    std::optional<SClientMapping> ClickMapping;
    void ShowCursor(bool show) override { Hidden = !show; }
    void SetCursorDescription(const CSystemCursor&, bool) override { Hidden = false; }
    bool GetClientCursorPosition(core::CPoint& point) override
    {
        point = Pointer;
        return true;
    }
    bool GetClickMapping(SClientMapping& mapping) override
    {
        if (ClickMapping)
            mapping = *ClickMapping;
        return ClickMapping.has_value();
    }
    bool IsApplicationActive() override { return true; }
};

TEST_F(GlWidgetTest, SoftwareCursorIsDrawnCentredOnThePointer)
{
    CPointerShell shell;
    CCursorManager& cursor = UseSquareSoftwareCursor(shell);
    EXPECT_TRUE(shell.Hidden); // the system cursor makes way
    shell.Pointer = {300, 200};
    DrawCursorFrame(cursor);
    EXPECT_EQ(Pixel(296, 196), White);
    EXPECT_EQ(Pixel(303, 203), White);
    EXPECT_EQ(Pixel(295, 200), Black);
    EXPECT_EQ(Pixel(304, 200), Black);

    // Hidden: nothing.
    cursor.SetHidden(true);
    DrawCursorFrame(cursor);
    EXPECT_EQ(Pixel(300, 200), Black);
}

// The window shows the 1024 x 768 frame otherwise than the renderer lays it out (a window
// the window manager sized after the switch, the frame stretched over it): the cursor is
// drawn where a click at the pointer goes, not where the renderer's own layout puts it.
TEST_F(GlWidgetTest, SoftwareCursorIsDrawnWhereAClickAtThePointerGoes)
{
    struct Case {
        const char* What;
        SClientMapping Mapping;
        core::CPoint Pointer;
        core::CPoint Drawn;
    };
    const Case cases[] = {
        {"the frame stretched over 1280 x 1024", {{0, 0, 1280, 1024}, {1.25f, 1024.0f / 768.0f}}, {750, 500},
         {600, 375}},
        {"the frame shrunk into 512 x 384", {{0, 0, 512, 384}, {0.5f, 0.5f}}, {150, 100}, {300, 200}},
        {"kept 4:3 between bars", {{128, 0, 768, 576}, {0.75f, 0.75f}}, {353, 150}, {300, 200}},
    };
    CPointerShell shell;
    CCursorManager& cursor = UseSquareSoftwareCursor(shell);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        shell.ClickMapping = c.Mapping;
        shell.Pointer = c.Pointer;
        core::CPoint place;
        ASSERT_TRUE(cursor.GetDrawnPlace(*Renderer, place));
        EXPECT_EQ(place, c.Drawn);
        DrawCursorFrame(cursor);
        EXPECT_EQ(Pixel(c.Drawn.X - 4, c.Drawn.Y - 4), White);
        EXPECT_EQ(Pixel(c.Drawn.X + 3, c.Drawn.Y + 3), White);
        EXPECT_EQ(Pixel(c.Drawn.X + 4, c.Drawn.Y), Black);
    }
    // Off the game area in a window: nothing.
    shell.ClickMapping = cases[2].Mapping;
    shell.Pointer = {100, 150};
    core::CPoint place;
    EXPECT_FALSE(cursor.GetDrawnPlace(*Renderer, place));
}

} // namespace
} // namespace kt::gui
