/*
 * Feeds a small parsed template tree to ReportUndeclaredTemplateFonts and checks both of its
 * outputs: the messages it returns and the lines it logs. The caller passes in the test for a
 * declared font, so no font declarations have to be loaded. Messages are expected in document
 * order.
 */
#include "gui/layout/TemplateFontCheck.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

namespace kt::gui {
namespace {

// A template naming a font no declaration holds: told once per template, with the file,
// also when widgets take the template again and again.
TEST(TemplateFontCheckTest, EachTemplateNamingAnUndeclaredFontIsToldOnce)
{
    core::CSettingsGroup root;
    // Two of the four templates are reported: tip directly and box through its nested label. The
    // font of title passes the predicate, and plain names no font.
    const std::string xml = "<?xml version='1.0'?><GUITemplates>"
                            "<label_template id='title' font='big'/><label_template id='tip' font='nosuch'/>"
                            "<checkbox_template id='box'><label font='nosuch'/></checkbox_template>"
                            "<button_template id='plain'/></GUITemplates>";
    ASSERT_TRUE(root.ParseXml(xml.c_str()));
    core::testing::CLogCapture log;
    // The font arrives as a C string; wrapping it compares the characters, not the addresses.
    const auto declared = [](const char* font) { return std::string(font) == "big"; };
    const std::vector<std::string> said =
        ReportUndeclaredTemplateFonts(*root.GetChild("GUITemplates"), "properties/guitemplates.xml", declared);
    const std::vector<std::string> expected = {
        "properties/guitemplates.xml: <label_template id=\"tip\"> names the font \"nosuch\", which no font "
        "declaration holds",
        "properties/guitemplates.xml: <checkbox_template id=\"box\"> <label> names the font \"nosuch\", which no font declaration holds",
    };
    EXPECT_EQ(said, expected);
    EXPECT_EQ(log.Count(expected[0]), 1u);
    EXPECT_EQ(log.Count("names the font"), 2u);
}

} // namespace
} // namespace kt::gui
