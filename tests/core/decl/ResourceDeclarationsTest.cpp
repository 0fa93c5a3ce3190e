/*
 * Loads small font XML documents into a CResourceDeclarations tree and checks which fonts and
 * groups come out, and with what values. Most tests go through the fixture's Load, which writes
 * the text to disk, starts the file system and parses into m_Tree. Repeated loads add to the same
 * tree, while duplicate ids are tracked per file. The last two tests need no files: they build
 * groups and fonts directly to check lookup and equality.
 */
#include "core/decl/ResourceDeclarations.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

namespace kt::core {
namespace {

using namespace testing;

// Holds one tree for the length of a test. Load drops the result of LoadFile, so a test that cares
// about success calls LoadFile itself.
class ResourceDeclarationsTest : public FileSystemFixture {
protected:
    // Loads the document as "properties/fonts.xml" from disk.
    void Load(const std::string& xml, const char* group = nullptr)
    {
        WriteDiskFile(Here("properties/fonts.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml);
        Start(nullptr);
        // With a null group the fonts go to the top of the tree; otherwise they go to the group of
        // that name.
        m_Tree.LoadFile("properties/fonts.xml", group);
    }
    CResourceDeclarations m_Tree;
};

TEST_F(ResourceDeclarationsTest, FontInsideAGroup)
{
    Load("<fonts><group id='menu'><font id='title' image='font_title' file='fonts\\title.fnt' color='-1'/>"
         "</group></fonts>");
    ASSERT_EQ(m_Tree.GetGroups().size(), 1u);
    const CDeclarationGroup& menu = m_Tree.GetGroups().front();
    EXPECT_STREQ(menu.GetName().GetText(), "menu");
    ASSERT_EQ(menu.GetDeclarations().size(), 1u);
    const FontDeclaration& font = menu.GetDeclarations()[0];
    EXPECT_STREQ(font.id.GetText(), "title");
    EXPECT_STREQ(font.image.GetText(), "font_title");
    // The XML holds a single backslash, which is turned into a forward slash as the attribute is
    // stored.
    EXPECT_EQ(font.file, "fonts/title.fnt");
    // -1 has all 32 bits set, so alpha and the three colours are each 255.
    EXPECT_EQ(font.color, CColor(255, 255, 255, 255));
    EXPECT_STREQ(font.group.GetText(), "menu");
    EXPECT_TRUE(m_Tree.GetDeclarations().empty());
}

TEST_F(ResourceDeclarationsTest, Colors)
{
    // Colours are decimal ARGB, signed or unsigned: -16777216 and 4278190080 share the bits
    // 0xFF000000. A missing attribute means opaque white, but an unreadable one gives 0, not that
    // default.
    const struct {
        const char* attribute; // null: none given
        uint32_t argb;
    } cases[] = {
        {nullptr, 0xFFFFFFFFu}, {"-1", 0xFFFFFFFFu},         {"4294967295", 0xFFFFFFFFu},
        {"0", 0x00000000u},     {"-16777216", 0xFF000000u},  {"2164195328", 0x80FF0000u},
        {"junk", 0x00000000u},
    };
    for (const auto& c : cases) {
        // A new tree per case, so index 0 is the font just loaded.
        CResourceDeclarations tree;
        const std::string color = c.attribute ? std::string(" color='") + c.attribute + "'" : "";
        WriteDiskFile(Here("f.xml"), "<?xml version=\"1.0\"?><fonts><font id='a'" + color + "/></fonts>");
        Start(nullptr);
        tree.LoadFile("f.xml", nullptr);
        ASSERT_EQ(tree.GetDeclarations().size(), 1u);
        EXPECT_EQ(tree.GetDeclarations()[0].color.ToArgb(), c.argb) << (c.attribute ? c.attribute : "none");
    }
}

TEST_F(ResourceDeclarationsTest, FontsAtTheTopAndNamesInAnyCase)
{
    // Element and attribute names match in any case. <other> is not a known element, so the font
    // inside it is dropped too.
    Load("<Fonts ID='root'><FONT Id='a' IMAGE='ia'/><Group id='g' flags='7'><Font id='b'/></Group>"
         "<other><font id='lost'/></other></Fonts>");
    EXPECT_STREQ(m_Tree.GetName().GetText(), "root"); // the outermost element names the target group
    ASSERT_EQ(m_Tree.GetDeclarations().size(), 1u);
    EXPECT_STREQ(m_Tree.GetDeclarations()[0].id.GetText(), "a");
    EXPECT_STREQ(m_Tree.GetDeclarations()[0].image.GetText(), "ia");
    ASSERT_EQ(m_Tree.GetGroups().size(), 1u);
    // The flags='7' in the XML is not taken over.
    EXPECT_EQ(m_Tree.GetGroups().front().GetFlags(), 0u);
    ASSERT_EQ(m_Tree.GetGroups().front().GetDeclarations().size(), 1u);
    EXPECT_STREQ(m_Tree.GetGroups().front().GetDeclarations()[0].id.GetText(), "b");
}

TEST_F(ResourceDeclarationsTest, DuplicateIdKeepsTheFirstAndWarnsOnce)
{
    CLogCapture log;
    // Ids are unique over the whole file, not per group: the second "same" is dropped although it
    // sits in another group, and its neighbour "other" still loads.
    Load("<fonts><font id='same' image='first'/><group id='g'><font id='same' image='second'/>"
         "<font id='other'/></group></fonts>");
    ASSERT_EQ(m_Tree.GetDeclarations().size(), 1u);
    EXPECT_STREQ(m_Tree.GetDeclarations()[0].image.GetText(), "first");
    ASSERT_EQ(m_Tree.GetGroups().front().GetDeclarations().size(), 1u);
    EXPECT_STREQ(m_Tree.GetGroups().front().GetDeclarations()[0].id.GetText(), "other");
    EXPECT_EQ(log.Count("[resdecl][2]: Resource declaration \"same\" already loaded."), 1u);

    // Each file starts a new id set: a second file may declare "same" again.
    WriteDiskFile(Here("more.xml"), "<?xml version=\"1.0\"?><fonts><font id='same' image='third'/></fonts>");
    m_Tree.LoadFile("more.xml", nullptr);
    EXPECT_EQ(m_Tree.GetDeclarations().size(), 2u);
}

TEST_F(ResourceDeclarationsTest, NestingWithoutAParentGroupIsIgnored)
{
    // A font cannot hold children, so everything inside "outer" is skipped, even a group with its
    // own font. Loading picks up again at "next", once "outer" is closed.
    Load("<fonts><font id='outer'><font id='inner'/><group id='inner_group'><font id='deeper'/></group></font>"
         "<font id='next'/></fonts>");
    ASSERT_EQ(m_Tree.GetDeclarations().size(), 2u);
    EXPECT_STREQ(m_Tree.GetDeclarations()[0].id.GetText(), "outer");
    EXPECT_STREQ(m_Tree.GetDeclarations()[1].id.GetText(), "next");
    EXPECT_TRUE(m_Tree.GetGroups().empty());
}

TEST_F(ResourceDeclarationsTest, NamedTargetGroup)
{
    // A given group name wins over the id of the outermost element, so "ignored" appears nowhere.
    Load("<fonts id='ignored'><font id='a'/></fonts>", "extra");
    WriteDiskFile(Here("more.xml"), "<?xml version=\"1.0\"?><fonts><font id='b'/></fonts>");
    // The second load finds the existing "extra" and adds to it, which is why one group ends up
    // with both fonts.
    m_Tree.LoadFile("more.xml", "extra");
    ASSERT_EQ(m_Tree.GetGroups().size(), 1u);
    const CDeclarationGroup& extra = m_Tree.GetGroups().front();
    EXPECT_STREQ(extra.GetName().GetText(), "extra");
    EXPECT_EQ(extra.GetDeclarations().size(), 2u);
    EXPECT_TRUE(m_Tree.GetDeclarations().empty());
}

TEST_F(ResourceDeclarationsTest, MissingAndMalformedFiles)
{
    Start(nullptr);
    EXPECT_FALSE(m_Tree.LoadFile("properties/none.xml", nullptr));
    EXPECT_TRUE(m_Tree.GetDeclarations().empty());
    // Random bytes: no XML at all, and the caller is told.
    WriteDiskFile(Here("properties/noise.xml"), std::string("\x13\xF0 binary noise \x01"));
    Start(nullptr);
    EXPECT_FALSE(m_Tree.LoadFile("properties/noise.xml", nullptr));
    EXPECT_TRUE(m_Tree.GetDeclarations().empty());
    // Cut short: what was read before the end stays.
    Load("<fonts><font id='kept'/><font id='cut' ima");
    // Leaves open whether the half-read "cut" is kept; just the complete font before it is
    // required.
    ASSERT_GE(m_Tree.GetDeclarations().size(), 1u);
    EXPECT_STREQ(m_Tree.GetDeclarations()[0].id.GetText(), "kept");
}

TEST_F(ResourceDeclarationsTest, LongIdsAreCutToTheNameCapacity)
{
    // Unlike MakeDumpName, which refuses a long text, loading shortens it to 87 characters and a
    // terminator.
    Load("<fonts><font id='" + std::string(200, 'x') + "'/></fonts>");
    ASSERT_EQ(m_Tree.GetDeclarations().size(), 1u);
    EXPECT_EQ(std::string(m_Tree.GetDeclarations()[0].id.GetText()), std::string(87, 'x'));
}

// Puts a "b" both inside "a" and directly under the tree. The nested one comes first in a
// depth-first walk, so the test fails unless direct children are looked at before going deeper.
// The flag decides whether deeper groups are searched at all: "c" is found with true and not with
// false.
TEST(DeclarationGroup, FindGroupPrefersDirectChildren)
{
    CResourceDeclarations tree;
    CDeclarationGroup& a = tree.AddGroup();
    a.SetName(CInternedName(CNameString88("a")));
    CDeclarationGroup& nested = a.AddGroup();
    nested.SetName(CInternedName(CNameString88("b")));
    // Its address is compared after another group is added to the tree, so AddGroup must not move
    // groups that already exist.
    CDeclarationGroup& nestedOnly = a.AddGroup();
    nestedOnly.SetName(CInternedName(CNameString88("c")));
    CDeclarationGroup& b = tree.AddGroup();
    b.SetName(CInternedName(CNameString88("b")));

    EXPECT_EQ(tree.FindGroup("b", true), &b);
    EXPECT_EQ(tree.FindGroup("b", false), &b);
    EXPECT_EQ(tree.FindGroup("c", true), &nestedOnly);
    EXPECT_EQ(tree.FindGroup("c", false), nullptr);
    EXPECT_EQ(tree.FindGroup("z", true), nullptr);
}

TEST(FontDeclaration, Equality)
{
    FontDeclaration a, b;
    a.SetAttribute({"id", 2}, {"f", 1});
    // The attribute name differs in case alone, so both fonts must end up with the same id.
    b.SetAttribute({"ID", 2}, {"f", 1});
    EXPECT_EQ(a, b);
    // Stored as "x/y", which is why the two become equal again once a gets the forward slash.
    b.SetAttribute({"file", 4}, {"x\\y", 3});
    EXPECT_NE(a, b);
    a.SetAttribute({"file", 4}, {"x/y", 3});
    EXPECT_EQ(a, b);
    // 255 is 0x000000FF, while b still has the default 0xFFFFFFFF, so colour counts in the
    // comparison.
    a.SetAttribute({"color", 5}, {"255", 3});
    EXPECT_NE(a, b);
}

} // namespace
} // namespace kt::core
