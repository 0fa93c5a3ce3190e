// The label: justification, measuring, the scale that fits its text, and loading.
#include "gui/widgets/LabelWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/text/TextTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kt::gui {
namespace {

using testing::Text;

// Returns the label in an owning pointer, as the root that loaded it ends with this function. The
// attributes are pasted into the XML as they are and must be well formed.
boost::intrusive_ptr<CLabelWidget> LoadLabel(const std::string& attributes, const std::string& templates = "")
{
    const core::CSettingsGroupPtr settings = testing::ParseSettings(
        {"<GUI><window id=\"w\"><label_widget id=\"l\" abs_pos=\"true\" " + attributes + "/></window></GUI>",
         "<GUITemplates>" + templates + "</GUITemplates>"});
    RegisterStandardWidgets();
    testing::CTestRootPtr root(new testing::CTestRoot());
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns one;
    // callers check the result instead.
    EXPECT_TRUE(LoadWindowDescription(*root, *settings, "w"));
    return boost::intrusive_ptr<CLabelWidget>(static_cast<CLabelWidget*>(root->FindChild("l", false).get()));
}

TEST(LabelWidget, JustificationWordsAndValuesGiveTextFlags)
{
    // Taken together, the two tables give each word its bit: left 0x20, centre 0x40 and right 0x80
    // across, top 0x100, centre 0x200 and bottom 0x400 down. "center" alone counts for both
    // directions (0x240), but next to "top" only for the horizontal one (0x140). Unknown words add
    // nothing.
    const struct {
        const char* words;
        uint32_t flags;
    } loaded[] = {
        {"right bottom", 0x480}, {"center", 0x240}, {"left", 0x20}, {"top center", 0x140},
        {"foo", 0},              {"", 0},
    };
    for (const auto& c : loaded) {
        const auto label = LoadLabel(std::string("justification=\"") + c.words + "\"");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetTextFlags(), c.flags) << c.words;
    }
    boost::intrusive_ptr<CLabelWidget> label(new CLabelWidget());
    const struct {
        int h, v;
        // -1, 0 and 1 stand for left or top, centre, and right or bottom. A value out of range
        // leaves its own direction without a flag and does not disturb the other: 1,7 still gives
        // 0x80. One label serves all rows, so each call must also clear the flags of the last.
        uint32_t flags;
    } set[] = {{-1, -1, 0x120}, {0, 0, 0x240}, {1, 1, 0x480}, {2, 5, 0}, {1, 7, 0x80}};
    for (const auto& c : set) {
        label->SetJustification(c.h, c.v);
        EXPECT_EQ(label->GetTextFlags(), c.flags) << c.h << "," << c.v;
    }
}

TEST(LabelWidget, WithoutAFontOnlyTheInsetsCount)
{
    boost::intrusive_ptr<CLabelWidget> label(new CLabelWidget());
    label->SetInsets(3, 4, 5, 6);
    label->SetText(u"text");
    // The first two insets add up to the width, 3 + 4 = 7, and the last two to the height, 5 + 6 =
    // 11. The text adds nothing.
    EXPECT_EQ(Text(label->GetPreferredSize()), "7,11");
    // A 0 x 0 label that is asked to fit its text loses the mode and grows instead.
    const auto loaded = LoadLabel("auto_scale=\"full\" text=\"abc\"");
    EXPECT_EQ(loaded->GetAutoScale(), CLabelWidget::AutoScaleNone);
    EXPECT_EQ(loaded->GetScale(), 1.0f);
}

class LabelWithFont : public ::testing::Test {
protected:
    graphics::test::STestFont m_Font{graphics::test::LayoutFontXml(), 256, 64};
};

TEST_F(LabelWithFont, ScaleFitsTheTextByMode)
{
    // Measures the text at scale 1; the label sizes below are multiples of it, so the expected
    // scales do not depend on the font's metrics.
    boost::intrusive_ptr<CLabelWidget> probe(new CLabelWidget(&m_Font.Font, u"abcdef", "", 0, 0));
    const core::CVector2 text = probe->GetPreferredSize();
    ASSERT_GT(text.X, 0.0f);
    ASSERT_GT(text.Y, 0.0f);

    // Full scales both ways, Minor only down and Major only up. At half the text's width Major
    // therefore stays at 1, and at double the width Minor does.
    const struct {
        int32_t mode;
        float widthFactor; // the label's width against the text's
        float scale;
    } cases[] = {
        {CLabelWidget::AutoScaleFull, 0.5f, 0.5f},  {CLabelWidget::AutoScaleMinor, 0.5f, 0.5f},
        {CLabelWidget::AutoScaleMajor, 0.5f, 1.0f}, {CLabelWidget::AutoScaleFull, 2.0f, 2.0f},
        {CLabelWidget::AutoScaleMinor, 2.0f, 1.0f}, {CLabelWidget::AutoScaleMajor, 2.0f, 2.0f},
    };
    for (const auto& c : cases) {
        boost::intrusive_ptr<CLabelWidget> label(new CLabelWidget(&m_Font.Font, u"abcdef", "", 0, 0));
        // Tall enough that the width decides.
        label->SetSize(text.X * c.widthFactor, text.Y * 10.0f);
        // The size has to be set by now, since a label without one drops the mode when asked to
        // fit.
        label->SetAutoScale(c.mode);
        EXPECT_FLOAT_EQ(label->GetScale(), c.scale) << c.mode << " at " << c.widthFactor;
        EXPECT_FLOAT_EQ(label->GetTransform().m00, c.scale);
        // The text rectangle is laid out in the unscaled width.
        EXPECT_NEAR(label->GetTextRect().Width, text.X * c.widthFactor / c.scale, 1.0f);
    }

    boost::intrusive_ptr<CLabelWidget> label(new CLabelWidget(&m_Font.Font, u"abcdef", "", 0, 0));
    // Font scales are held between 0.1 and 100. The lower bound keeps a scale of 0 out of the
    // transform.
    label->SetFontScale(500.0f);
    EXPECT_EQ(label->GetScale(), 100.0f);
    label->SetFontScale(0.0f);
    EXPECT_FLOAT_EQ(label->GetScale(), 0.1f);
    EXPECT_FLOAT_EQ(label->GetTransform().m00, 0.1f);
    // An unknown mode switches scaling off.
    label->SetAutoScale(9);
    EXPECT_EQ(label->GetAutoScale(), CLabelWidget::AutoScaleNone);
}

TEST_F(LabelWithFont, EmptyTextKeepsTheScale)
{
    boost::intrusive_ptr<CLabelWidget> label(new CLabelWidget(&m_Font.Font, u"abc", "", 0, 0));
    label->SetSize(200, 100);
    label->SetAutoScale(CLabelWidget::AutoScaleFull);
    const float fitted = label->GetScale();
    // Must differ from 1, or the check below could not tell a kept scale from one set back to its
    // default.
    ASSERT_GT(fitted, 1.0f);
    // An empty text has no width to fit, and dividing by it would give an infinite scale, so the
    // last one stays.
    label->SetText(u"");
    EXPECT_EQ(label->GetScale(), fitted);
    EXPECT_TRUE(std::isfinite(label->GetTransform().m00));
}

TEST_F(LabelWithFont, WithoutAutoScaleTheLabelGrowsToItsText)
{
    boost::intrusive_ptr<CLabelWidget> label(new CLabelWidget(&m_Font.Font, u"ab", "", 0, 0));
    const core::CVector2 small = label->GetSize();
    label->SetText(u"abcdefgh");
    EXPECT_GT(label->GetSize().X, small.X);
    const core::CVector2 large = label->GetSize();
    label->SetText(u"a"); // only grows
    EXPECT_EQ(Text(label->GetSize()), Text(large));
    // With true the label may also shrink, which SetText alone did not do.
    label->AdjustSize(true);
    EXPECT_LT(label->GetSize().X, large.X);
}

} // namespace
} // namespace kt::gui
