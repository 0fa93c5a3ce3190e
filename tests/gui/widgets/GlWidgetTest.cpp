// Widgets drawn through OpenGL and read back: the button's state pictures, its
// per-pixel hit test, and the drawn cursor.
#include "gui/widgets/ButtonWidget.h"
#include "gui/desktop/CursorManager.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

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

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Files;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
    CButtonWidget* m_Button = nullptr;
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

class CPointerShell : public ICursorShell {
public:
    core::CPoint Pointer;
    bool Hidden = false;
    void ShowCursor(bool show) override { Hidden = !show; }
    void SetCursorDescription(const CSystemCursor&, bool) override { Hidden = false; }
    bool GetClientCursorPosition(core::CPoint& point) override
    {
        point = Pointer;
        return true;
    }
    bool IsApplicationActive() override { return true; }
};

TEST_F(GlWidgetTest, SoftwareCursorIsDrawnCentredOnThePointer)
{
    CPointerShell shell;
    CCursorManager::SetShell(&shell);
    CCursorManager& cursor = CCursorManager::Instance();
    CCursorRecord* pointer = cursor.Find(CCursorManager::CursorPointer);
    ASSERT_NE(pointer, nullptr);
    const graphics::CSprite kept = pointer->Image;
    pointer->Image = graphics::CSprite("cursor");
    pointer->Image.SetTransform(core::CMatrix3::Translation(-4, -4));

    cursor.SetSoftwareCursor(true);
    cursor.SetCursor(CCursorManager::CursorPointer);
    cursor.Apply();
    EXPECT_TRUE(shell.Hidden); // the system cursor makes way
    shell.Pointer = {300, 200};
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->Clear(core::CColor(Black));
    cursor.Draw(*Renderer);
    Renderer->EndFrame();
    Read();
    EXPECT_EQ(Pixel(296, 196), White);
    EXPECT_EQ(Pixel(303, 203), White);
    EXPECT_EQ(Pixel(295, 200), Black);
    EXPECT_EQ(Pixel(304, 200), Black);

    // Hidden: nothing.
    cursor.SetHidden(true);
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->Clear(core::CColor(Black));
    cursor.Draw(*Renderer);
    Renderer->EndFrame();
    Read();
    EXPECT_EQ(Pixel(300, 200), Black);

    cursor.SetHidden(false);
    cursor.SetSoftwareCursor(false);
    pointer->Image = kept;
    CCursorManager::SetShell(nullptr);
}

} // namespace
} // namespace kt::gui
