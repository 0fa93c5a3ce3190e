// The image widget: the picture fitted into the widget's rectangle, and its loading.
#include "gui/widgets/ImageWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace kt::gui {
namespace {

using testing::Text;

// A declared 100 x 50 picture "wide".
class ImageWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The picture covers only part of its 128 x 64 surface, so a widget that took its size
        // from the surface would show up. No picture file is written: the declaration is enough
        // for the sizes.
        m_Textures = std::make_unique<graphics::test::CDeclaredTextures>();
        ASSERT_TRUE(m_Textures->Declare("<surfaces>" + graphics::test::SurfaceXml("p.png", 128, 64) +
                                        "</surfaces><group id=\"g\">" +
                                        graphics::test::ImageXml("wide", "p.png", 100, 50) + "</group>"));
    }
    void TearDown() override { m_Textures.reset(); }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures;
};

TEST_F(ImageWidgetTest, FitModesPlaceThePicture)
{
    // Fit takes the smaller of the two ratios: in 300 x 300 that is 3 (against 6), giving 300 x
    // 150 with (300 - 150) / 2 = 75 above it. Shrink does the same but does not enlarge. Centre
    // does not scale at all, so in 50 x 50 the picture sticks out by 25 on either side.
    const struct {
        int mode;
        float w, h;
        const char* rect;
    } cases[] = {
        {CImageWidget::FitStretch, 300, 300, "0,0 300,300"},
        {CImageWidget::FitFit, 300, 300, "0,75 300,150"},
        {CImageWidget::FitShrink, 300, 300, "100,125 100,50"},
        {CImageWidget::FitCentre, 300, 300, "100,125 100,50"},
        {CImageWidget::FitFit, 50, 50, "0,12.5 50,25"},
        {CImageWidget::FitShrink, 50, 50, "0,12.5 50,25"},
        {CImageWidget::FitCentre, 50, 50, "-25,0 100,50"},
        {7, 60, 40, "0,0 60,40"}, // unknown modes stretch
    };
    for (const auto& c : cases) {
        // A new widget for each case, because a fit builds on the one before it.
        boost::intrusive_ptr<CImageWidget> image(new CImageWidget("wide"));
        EXPECT_EQ(Text(image->GetSize()), "100,50");
        image->SetFitMode(c.mode);
        image->SetSize(c.w, c.h);
        EXPECT_EQ(Text(image->GetSprite().GetRect()), c.rect) << c.mode << " in " << c.w << "x" << c.h;
    }
    // The fit starts from the last one: a shrunk picture stays small when the widget grows.
    boost::intrusive_ptr<CImageWidget> image(new CImageWidget("wide"));
    image->SetFitMode(CImageWidget::FitShrink);
    image->SetSize(50, 50);
    image->SetSize(300, 300);
    // The first SetSize shrank the picture to 50 x 25; in 300 x 300 it is only centred again, at
    // (300 - 50) / 2 = 125 and (300 - 25) / 2 = 137.5.
    EXPECT_EQ(Text(image->GetSprite().GetRect()), "125,137.5 50,25");
    EXPECT_EQ(Text(image->GetPreferredSize()), "0,0");
    image->SetFitMode(CImageWidget::FitCentre);
    // Only the mode has changed, yet the widget now asks for room: for the picture as last fitted,
    // 50 x 25, not for its full 100 x 50.
    EXPECT_EQ(Text(image->GetPreferredSize()), "50,25");
}

TEST_F(ImageWidgetTest, LoadedImageTakesThePictureSizeWhereNoneIsGiven)
{
    const core::CSettingsGroupPtr settings = testing::ParseSettings(
        {R"(<GUI><window id="w"><image_widget id="own" image="wide" abs_pos="true"/>
            <image_widget id="narrow" image="wide" width="40" abs_pos="true"/>
            <image_widget id="none" abs_pos="true"/></window></GUI>)",
         "<GUITemplates/>"});
    RegisterStandardWidgets();
    testing::CTestRootPtr root(new testing::CTestRoot());
    ASSERT_TRUE(LoadWindowDescription(*root, *settings, "w"));
    // The root keeps the widgets alive, so the plain pointer is good as long as root is. The cast
    // is unchecked: the id must belong to an image_widget.
    const auto image = [&](const char* id) { return static_cast<CImageWidget*>(root->FindChild(id, false).get()); };
    ASSERT_NE(image("own"), nullptr);
    EXPECT_EQ(Text(image("own")->GetSize()), "100,50");
    // Width and height are filled in separately: the given 40 stays, and the height is the
    // picture's full 50, not one scaled to match.
    EXPECT_EQ(Text(image("narrow")->GetSize()), "40,50");
    EXPECT_EQ(Text(image("none")->GetSize()), "0,0");
    // It takes no input: a press goes to whatever lies below.
    EXPECT_TRUE(image("own")->GetFlags() & WidgetDisabled);
}

} // namespace
} // namespace kt::gui
