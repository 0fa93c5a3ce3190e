// The image box (a framed box holding a content widget it keeps alive) and the progress
// bar (a bar picture revealed from the left), logic and pixels.
#include "gui/widgets/FlashWidget.h"
#include "gui/widgets/ImageBoxWidget.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ProgressBarWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kt::gui {
namespace {

using namespace graphics::test::colours;
using testing::Text;

// Checks the image box and the progress bar in two ways. PictureBoxes loads widgets from XML, or
// makes them directly, and looks at sizes, positions, flags and events; GlProgressBar draws a bar
// for real and reads pixels back. In the first, textures are declared in SetUp, and a test calls
// Load, which creates the root, before it uses Find. In the second, a test sets the progress,
// calls Draw and then asks Pixel. Both fixtures let their widgets go before the textures.
class PictureBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Textures = std::make_unique<graphics::test::CDeclaredTextures>();
        // These sizes come back in the tests: a widget without a given width or height takes them
        // from its picture, 64 x 48 for the frame and 40 x 12 for the bar.
        ASSERT_TRUE(m_Textures->Declare("<surfaces>" + graphics::test::SurfaceXml("frame.png", 64, 48) +
                                        graphics::test::SurfaceXml("bar.png", 40, 12) + "</surfaces><group id=\"g\">" +
                                        graphics::test::ImageXml("frame", "frame.png", 64, 48) +
                                        graphics::test::ImageXml("bar", "bar.png", 40, 12) + "</group>"));
        RegisterStandardWidgets();
        // Has to come before Load, as the descriptions name probe_widget.
        testing::RegisterProbeKind();
    }
    void TearDown() override
    {
        m_Root.reset();
        m_Textures.reset();
    }
    void Load(const std::string& widgets)
    {
        // The four insets all differ, so two sides mixed up while loading would show.
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {"<GUI><window id=\"w\">" + widgets + "</window></GUI>",
             R"(<GUITemplates><imagebox_template id="box">
                  <named_object name="insets"><insets left="4" top="5" right="6" bottom="7"/></named_object>
                </imagebox_template></GUITemplates>)"});
        // Each call starts with a new root, and m_Root is null until the first one.
        m_Root = new testing::CTestRoot();
        // ASSERT leaves only Load, not the test that called it. The null checks after Find are
        // what stop such a test.
        ASSERT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
    }
    // The cast is unchecked, so T has to match the kind named in the XML. The pointer is good for
    // as long as m_Root holds the widget.
    template <typename T>
    T* Find(const char* id)
    {
        return static_cast<T*>(m_Root->FindChild(id, false).get());
    }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures;
    testing::CTestRootPtr m_Root;
};

TEST_F(PictureBoxes, ImageBoxLoadsItsFrameInsetsAndStretch)
{
    Load(R"(<image_box_widget id="own" imagebox_template="box" frame_image="frame" stretch="fill" abs_pos="true"/>
            <image_box_widget id="sized" frame_image="frame" width="100" stretch="odd" abs_pos="true"/>)");
    CImageBoxWidget* own = Find<CImageBoxWidget>("own");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Text(own->GetSize()), "64,48");
    EXPECT_EQ(own->GetFitMode(), CImageBoxWidget::StretchFill);
    EXPECT_EQ(own->GetInsets().Left, 4.0f);
    EXPECT_EQ(own->GetInsets().Bottom, 7.0f);
    EXPECT_EQ(own->GetFrame().GetFlags(), uint32_t(graphics::CSprite::FlagNineGrid));
    CImageBoxWidget* sized = Find<CImageBoxWidget>("sized");
    ASSERT_NE(sized, nullptr);
    // The given width wins, and the missing height is taken from the frame picture.
    EXPECT_EQ(Text(sized->GetSize()), "100,48");
    EXPECT_EQ(sized->GetFitMode(), CImageBoxWidget::StretchFit); // unknown names keep the mode
    // The frame sprite is stretched along with the box, from 64 to 100.
    EXPECT_EQ(sized->GetFrame().GetRect().Width, 100.0f);
    // 9 is no known mode, so the call leaves the current one in place.
    sized->SetFitMode(9);
    EXPECT_EQ(sized->GetFitMode(), CImageBoxWidget::StretchFit);
}

TEST_F(PictureBoxes, ImageBoxSwallowsPointerInputAndReportsPresses)
{
    Load(R"(<probe_widget id="under" width="200" height="200" abs_pos="true"/>
            <image_box_widget id="box" frame_image="frame" x="10" y="10" layer="9" abs_pos="true">
              <probe_widget id="inside" width="20" height="20" abs_pos="true"/></image_box_widget>)");
    // The journal does not belong to the fixture, so entries from before the input are dropped.
    testing::Journal().clear();
    // The point lies over the 200 x 200 probe and over the box, which spans 10 to 74 across and 10
    // to 58 down. Neither probe may hear of any of the three inputs in either pass.
    for (bool pass : {false, true}) {
        m_Root->OnMouseDown({20, 20}, 1, 0, pass);
        m_Root->OnMouseMove({20, 20}, 0, pass);
        m_Root->OnMouseWheel({20, 20}, 1, 0, pass);
    }
    // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
    // journal.
    EXPECT_TRUE(testing::Journal().empty()) << testing::Journal().front();
    // The press is delivered in two passes but reported once, and moves and wheel steps are not
    // reported at all.
    ASSERT_EQ(m_Root->Events.size(), 1u);
    EXPECT_EQ(m_Root->Events[0].Name, "on_mouse_down");
    EXPECT_EQ(m_Root->Events[0].Sender, Find<CWidget>("box"));
}

TEST_F(PictureBoxes, ImageBoxCentresItsContentAndKeepsItAlive)
{
    boost::intrusive_ptr<CImageBoxWidget> box(new CImageBoxWidget("frame"));
    testing::CProbePtr content(new testing::CProbeWidget("content"));
    content->SetSize(100, 20);
    box->SetContent(content);
    // Centred in 64 x 48: (64 - 100) / 2 = -18 and (48 - 20) / 2 = 14.
    EXPECT_EQ(Text(content->GetPosition()), "-18,14"); // larger than the box: cut by the clip
    EXPECT_EQ(box->GetContent(), content.get());

    // The box keeps the content alive after its other owner lets go, and updates it.
    testing::CProbeWidget* raw = content.get();
    content.reset();
    box->OnUpdate();
    EXPECT_EQ(raw->Updates, 1);
    box->SetContent(nullptr);
    EXPECT_EQ(box->GetContent(), nullptr);
}

TEST_F(PictureBoxes, ProgressIsClampedAndCutsTheBar)
{
    Load(R"(<progress_bar_widget id="p" frame="frame" progress="bar" abs_pos="true"/>
            <progress_bar_widget id="q" frame="frame" progress="bar" width="200" height="30" abs_pos="true"/>)");
    CProgressBarWidget* p = Find<CProgressBarWidget>("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->GetSize()), "40,12"); // the bar picture's
    CProgressBarWidget* q = Find<CProgressBarWidget>("q");
    ASSERT_NE(q, nullptr);
    // NaN compares false with everything, so it can slip through a clamp made of plain
    // comparisons; here it has to end as 0. The other stored values are exact in binary, which
    // allows EXPECT_EQ.
    const struct {
        float set;
        float stored;
    } cases[] = {{-1.0f, 0.0f}, {3.0f, 1.0f}, {0.25f, 0.25f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        q->SetProgress(c.set);
        EXPECT_EQ(q->GetProgress(), c.stored) << c.set;
    }
    q->SetProgress(0.25f);
    // The bar widget shrinks to 0.25 x 200 = 50, while its sprite keeps the full 200.
    EXPECT_EQ(Text(q->GetBar()->GetSize()), "50,30");
    EXPECT_EQ(Text(q->GetBar()->GetSprite().GetRect()), "0,0 200,30");
    EXPECT_EQ(Text(q->GetFrame()->GetSize()), "200,30");
    // Without this flag the sprite would be painted over its whole 200 and hide the frame.
    EXPECT_EQ(q->GetBar()->GetFlags() & WidgetClipped, WidgetClipped);
    EXPECT_EQ(q->GetBar()->GetSprite().GetFlags(), uint32_t(graphics::CSprite::FlagNineGrid));
}

// The bar picture is drawn at the full width and cut, not squeezed into the progress.
class GlProgressBar : public graphics::test::GlRendererTest {
protected:
    void SetUp() override
    {
        Open(1024, 768);
        // A skip raised inside Open returns only from Open, so SetUp has to stop here itself.
        if (IsSkipped())
            return;
        RegisterStandardWidgets();
        m_Files = std::make_unique<graphics::test::CDeclaredTextures>();
        // Thirds red, green, yellow: a nine grid keeps the outer thirds and repeats the
        // middle one, so the yellow edge shows where the bar picture ends.
        std::vector<uint32_t> bar(30 * 12);
        // i % 30 is the column: 0 to 9 red, 10 to 19 green, 20 to 29 yellow, the same in all 12
        // rows.
        for (size_t i = 0; i < bar.size(); ++i)
            bar[i] = i % 30 < 10 ? Red : i % 30 < 20 ? Green : Yellow;
        m_Files->Write("ui/bar.png", graphics::test::ArgbPng(30, 12, bar));
        // The frame is plain blue, so blue marks the part of the widget that the bar does not
        // cover.
        m_Files->Write("ui/frame.png", graphics::test::SolidPng(40, 12, Blue));
        ASSERT_TRUE(m_Files->Declare("<surfaces>" + graphics::test::SurfaceXml("ui/bar.png", 30, 12) +
                                     graphics::test::SurfaceXml("ui/frame.png", 40, 12) +
                                     "</surfaces><group id=\"ui\">" +
                                     graphics::test::ImageXml("bar", "ui/bar.png", 30, 12) +
                                     graphics::test::ImageXml("frame", "ui/frame.png", 40, 12) + "</group>"));
        m_Bar = new CProgressBarWidget();
        m_Bar->SetPictures(graphics::CSprite("frame"), graphics::CSprite("bar"));
        // At 200 wide the picture shows red from 0 to 10, green to 190 and yellow to 200.
        m_Bar->SetSize(200, 30);
        m_Root->AddChild(m_Bar);
    }
    // Also runs after a skipped SetUp, when the pointers are still null and the resets do nothing.
    // The base fixture comes last, once widgets and textures are gone.
    void TearDown() override
    {
        m_Root.reset();
        m_Bar.reset();
        m_Files.reset();
        GlRendererTest::TearDown();
    }
    // One whole frame: update, draw, read back. Pixel answers from the last frame read, so a
    // change of progress shows only after another Draw.
    void Draw()
    {
        m_Root->UpdateTree();
        EXPECT_TRUE(Renderer->BeginFrame());
        // Black is used by neither picture, so it marks pixels that no widget has painted.
        Renderer->Clear(core::CColor(Black));
        m_Root->RenderWidget(*Renderer);
        Renderer->EndFrame();
        Read();
    }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Files;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
    boost::intrusive_ptr<CProgressBarWidget> m_Bar;
};

TEST_F(GlProgressBar, RevealsTheFullSizePictureFromTheLeft)
{
    m_Bar->SetProgress(0.25f);
    Draw();
    EXPECT_EQ(Pixel(5, 15), Red);
    EXPECT_EQ(Pixel(45, 15), Green); // squeezed into 50 its yellow edge would lie here
    EXPECT_EQ(Pixel(55, 15), Blue);  // past the cut: the frame
    // The cut moves to 0.75 x 200 = 150, between the next two points. Column 250 is past the
    // widget itself.
    m_Bar->SetProgress(0.75f);
    Draw();
    EXPECT_EQ(Pixel(145, 15), Green);
    EXPECT_EQ(Pixel(155, 15), Blue);
    EXPECT_EQ(Pixel(250, 15), Black);
    // At 1 nothing is cut, so the yellow end from 190 on appears. Row 29 is the widget's last and
    // row 31 lies below it.
    m_Bar->SetProgress(1.0f);
    Draw();
    EXPECT_EQ(Pixel(195, 15), Yellow);
    EXPECT_EQ(Pixel(195, 29), Yellow);
    EXPECT_EQ(Pixel(195, 31), Black);
}

TEST_F(GlProgressBar, AFlashWidgetWithoutAPlayerTakesItsSizeAndDrawsNothing)
{
    const CWidgetPtr made(CWidgetFactory::Instance().Create("flash_widget"));
    ASSERT_NE(made, nullptr);
    auto* flash = static_cast<CFlashWidget*>(made.get());
    EXPECT_EQ(Text(flash->GetSize()), "0,0");
    flash->SetSize(100, 50);
    // The load fails, yet the widget takes the movie's size over the 100 x 50 set before.
    EXPECT_FALSE(flash->LoadMovie(u"movie.swf", 640, 480, ""));
    EXPECT_EQ(Text(flash->GetSize()), "640,480");
    // The bar would paint the checked point, (20, 20), so it is hidden to leave only the flash
    // widget there.
    m_Bar->AddFlags(WidgetHidden);
    m_Root->AddChild(made);
    m_Root->UpdateTree();
    Draw();
    EXPECT_EQ(Pixel(20, 20), Black);
}

} // namespace
} // namespace kt::gui
