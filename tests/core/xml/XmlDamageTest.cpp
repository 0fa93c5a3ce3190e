#include "core/xml/XmlDamage.h"
#include "core/xml/XmlParser.h"

#include <gtest/gtest.h>

#include <string>

namespace kt::core {
namespace {

// What the game and the tools say of a document, as the parser leaves it.
std::string Damage(const std::string& text)
{
    int open = 0;
    ParseXml(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &open);
    return DescribeXmlDamage("properties/f.xml", text.data(), uint32_t(text.size()), open);
}

TEST(XmlDamageTest, NamesTheElementLeftOpenAndItsLine)
{
    const struct {
        const char* What;
        std::string Text;
        std::string Said;
    } cases[] = {
        {"whole", "<?xml version='1.0'?>\n<a>\n  <b/>\n  <!-- <c> -->\n</a>\n", ""},
        // Its "/" dropped: every element after it becomes its child, and the root's end
        // tag closes it; the parser's count only sees the root open.
        {"a slash dropped",
         "<?xml version='1.0'?>\n<resources>\n  <group id='g'>\n    <image id='a'/>\n"
         "    <image id='gui_window' path='w.png'>\n    <image id='b'/>\n  </group>\n</resources>\n",
         "1 open elements (the element <image> opened at line 5 is never closed)"},
        // Of two left open, the first in the file.
        {"two left open", "<?xml version='1.0'?>\n<r>\n<a x='>'>\n<b>\n</r>\n",
         "2 open elements (the element <a> opened at line 3 is never closed)"},
        {"cut after a start tag", "<?xml version='1.0'?>\n<a>\n<b>\n<c/>",
         "2 open elements (the element <b> opened at line 3 is never closed)"},
        {"cut inside a tag", "<?xml version='1.0'?>\n<sounds>\n<sound id='a'/>\n<sound id='b' fi",
         "2 open elements (the element <sound> opened at line 4 is never closed)"},
        {"cut inside a value", "<?xml version='1.0'?>\n<sounds>\n<sound id='a\n",
         "2 open elements (the element <sound> opened at line 3 is never closed)"},
        {"a slash that ends the document", "<?xml version='1.0'?>\n<a>\n<b x='1' / y='2'/>\n</a>\n",
         "2 open elements (the element <b> opened at line 3 is never closed)"},
        {"cut before a name", "<?xml version='1.0'?>\n<a>\n  <b/>\n  <",
         "2 open elements (the element <a> opened at line 2 is never closed)"},
        // A cut comment counts as one more open element.
        {"cut inside a comment", "<?xml version='1.0'?>\n<a>\n<!-- <b>",
         "2 open elements (the element <a> opened at line 2 is never closed)"},
    };
    for (const auto& c : cases) {
        const std::string said = Damage(c.Text);
        if (c.Said.empty()) {
            EXPECT_EQ(said, "") << c.What;
            continue;
        }
        EXPECT_EQ(said, "properties/f.xml ends inside " + c.Said + "; the file is cut short or damaged") << c.What;
    }
}

// A document the parser refused: said with why and the line where it could tell.
TEST(XmlDamageTest, ARefusedDocumentSaysWhereItCould)
{
    const struct {
        std::string Text;
        std::string Said;
    } cases[] = {
        {"<?xml version='1.0'?>\n<cutscenes>\n<video en<<<<_skip='true'/></cutscenes>",
         "is not readable XML: a stray \"<\" inside the start tag <video> at line 3"},
        {"<?xml version='1.0'?>\n<a>\n<b\n c='1'\n<d/></a>",
         "is not readable XML: a stray \"<\" inside the start tag <b> at line 5"},
        {"<?xml version='1.0'?>\n<<a/>", "is not readable XML: a stray \"<\" inside the start tag at line 2"},
        {"<?xml version='1.0'?>\n</a>", "is not readable XML"},
        {"no declaration", "is not readable XML"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeUnreadableXml(c.Text.data(), uint32_t(c.Text.size())), c.Said) << c.Text;
}

TEST(XmlDamageTest, AnElementItCannotNameLeavesTheCountAlone)
{
    // The parser saw an open element; its tag has no name for the pass to give.
    const std::string text = "<?xml version='1.0'?><";
    EXPECT_EQ(DescribeXmlDamage("f.xml", text.data(), uint32_t(text.size()), 1),
              "f.xml ends inside 1 open elements; the file is cut short or damaged");
    EXPECT_EQ(DescribeXmlDamage("f.xml", nullptr, 0, 1),
              "f.xml ends inside 1 open elements; the file is cut short or damaged");
}

} // namespace
} // namespace kt::core
