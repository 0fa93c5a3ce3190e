/*
 * Checks the settings tree that is filled from XML: how elements, attributes and keys are stored
 * and searched, who owns whom, and how files are loaded. The first tests parse text straight into
 * a group, while the loading tests write real files or packs, start the file system and then
 * compare the tree with the captured log. Repeated loads into one group append to it. The Find
 * methods report a miss with null and the Get methods with a shared empty group, and many checks
 * depend on that difference.
 */
#include "core/settings/SettingsGroup.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/core/settings/SettingsTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace kt::core {
namespace {

using testing::NameOf;
using testing::ParseInto;

// A named_object element leaves no node of its own. Its children move up to the enclosing group
// and carry its name as their key.
TEST(SettingsNamedObject, KeysChildrenOfTheEnclosingGroup)
{
    CSettingsGroup root;
    // The second element is written in mixed case to show that the tag and its name attribute are
    // matched without regard to case. The three children counted below are window, panel and
    // button.
    ASSERT_TRUE(ParseInto(root, "<root><named_object name='main'><window a='1'/><panel/></named_object>"
                                "<Named_Object NAME='other' skip='x'><button/></Named_Object></root>"));
    const CSettingsGroupPtr top = root.GetChild("root");
    ASSERT_EQ(top->CountChildren(), 3u);
    EXPECT_EQ(top->CountChildren("named_object"), 0u);
    // Both window and panel sit under "main"; the search returns the first of them in document
    // order.
    EXPECT_EQ(NameOf(top->FindNamedChild("main")), "window");
    EXPECT_EQ(top->FindNamedChild("main")->GetParent(), top.get());
    EXPECT_EQ(top->FindNamedChild("main")->GetValue("a"), "1");
    // Every element directly inside one "named_object" carries its key.
    EXPECT_EQ(NameOf(top->FindNamedChild("other")), "button");
    EXPECT_EQ(NameOf(top->GetFirstChild()->GetNextSibling()), "panel");
    EXPECT_EQ(top->FindNamedChild("missing"), nullptr);
    EXPECT_EQ(top->GetNamedChild("missing"), CSettingsGroup::EmptyGroup());
}

TEST(SettingsNamedObject, OutermostOrNestedNamedObjectsStayInsideTheTree)
{
    // When named_object elements are nested, the innermost name is the key: w answers to "j" in
    // the second case and to "b" in the third. The parent is the nearest real element, or the
    // group loaded into when there is none.
    const struct {
        const char* body;
        const char* key;
        const char* parent; // empty: the load target
    } cases[] = {
        {"<named_object name='k'><w/></named_object>", "k", ""},
        {"<named_object name='k'><named_object name='j'><w/></named_object></named_object>", "j", ""},
        {"<r><named_object name='a'><named_object name='b'><w/></named_object></named_object></r>", "b", "r"},
    };
    for (const auto& c : cases) {
        CSettingsGroup root;
        ASSERT_TRUE(ParseInto(root, c.body)) << c.body;
        // The raw pointer outlives the temporary smart pointer because root still owns the child.
        CSettingsGroup* parent = *c.parent ? root.FindChild(c.parent).get() : &root;
        ASSERT_TRUE(parent) << c.body;
        CSettingsGroupPtr w = parent->FindNamedChild(c.key);
        ASSERT_TRUE(w) << c.body;
        EXPECT_EQ(NameOf(w), "w");
        EXPECT_EQ(w->GetParent(), parent) << c.body;
    }
}

TEST(SettingsNamedObject, RecursiveSearchLooksIntoAKeyedChildFirst)
{
    CSettingsGroup root;
    // The first child is box, keyed "outer", with inner keyed "x" inside it. The second child is
    // late, also keyed "x". A recursive search finishes the subtree of box before moving on, so it
    // finds inner; a flat search sees only the direct children and finds late.
    ASSERT_TRUE(ParseInto(root, "<named_object name='outer'><box><named_object name='x'><inner/>"
                                "</named_object></box></named_object><named_object name='x'><late/></named_object>"));
    EXPECT_EQ(NameOf(root.FindNamedChild("x", true)), "inner");
    EXPECT_EQ(NameOf(root.FindNamedChild("x", false)), "late");
}

TEST(SettingsAttributes, SortedByByteOrderKeepingDuplicates)
{
    CSettingsGroup root;
    // Names are compared byte by byte, so "B" (0x42) sorts before "b" (0x62) and the two are
    // different attributes.
    ASSERT_TRUE(ParseInto(root, "<a z='1' b='2' B='3' b='4'/>"));
    const CSettingsGroupPtr a = root.GetChild("a");
    ASSERT_EQ(a->GetAttributeCount(), 4u);
    const char* expected[] = {"B", "b", "b", "z"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_STREQ(a->GetAttributeAt(i).GetText(), expected[i]) << i;
    EXPECT_TRUE(a->GetAttributeAt(4).IsEmpty());
    // The search meets the first "b" (inserted first) at the middle of [B b b z].
    EXPECT_EQ(a->GetValue("b"), "2");
    EXPECT_EQ(a->GetValue("B"), "3");
    EXPECT_EQ(a->GetValue("z"), "1");
    EXPECT_EQ(a->FindAttribute("y"), nullptr);
    // Compares addresses: a missing attribute yields a reference to one shared empty value, not to
    // a temporary.
    EXPECT_EQ(&a->GetValue("y"), &CSettingsGroup::EmptyValue());

    // SetAttribute adds an entry even when the name exists. The list becomes [B a b b b z], which
    // is why the count is 6 and index 4 is still "b".
    a->SetAttribute("b", "5");
    a->SetAttribute("a", "6");
    ASSERT_EQ(a->GetAttributeCount(), 6u);
    EXPECT_STREQ(a->GetAttributeAt(1).GetText(), "a");
    EXPECT_STREQ(a->GetAttributeAt(4).GetText(), "b");
}

// A recursive search goes into each child's subtree before it looks at the next sibling, so
// document order decides which match wins, not depth.
TEST(SettingsNavigation, RecursiveSearchesGoDepthFirst)
{
    CSettingsGroup root;
    ASSERT_TRUE(ParseInto(root, "<r><a><x id='inner'/></a><x id='direct'/><x id='second' k='v'/>"
                                "<b><x id='deep' k='v'/></b></r>"));
    const CSettingsGroupPtr r = root.GetChild("r");
    // The x inside a comes before the x directly under r, so the recursive search returns the
    // deeper one.
    EXPECT_EQ(r->GetChild("x", true)->GetValue("id"), "inner");
    EXPECT_EQ(r->GetChild("x", false)->GetValue("id"), "direct");
    // Counting covers direct children only: two of the four are x, and those inside a and b are
    // left out.
    EXPECT_EQ(r->CountChildren("x"), 2u);
    EXPECT_EQ(r->CountChildren(), 4u);
    EXPECT_EQ(r->FindChild("nothing", true), nullptr);
    EXPECT_EQ(r->GetChild("nothing", true), CSettingsGroup::EmptyGroup());

    // The first direct x has no k attribute and is passed over. The last check of this test shows
    // that attribute values are compared with regard to case.
    EXPECT_EQ(r->GetChildWithAttribute("x", "k", "v")->GetValue("id"), "second");
    EXPECT_EQ(r->GetChildWithAttribute("x", "id", "deep", true)->GetValue("id"), "deep");
    EXPECT_EQ(r->FindChildWithAttribute("x", "id", "deep", false), nullptr);
    EXPECT_EQ(r->FindChildWithAttribute("x", "k", "V", true), nullptr);
}

TEST(SettingsNavigation, SiblingsEndAtTheLastChildAndAtARoot)
{
    CSettingsGroup root;
    ASSERT_TRUE(ParseInto(root, "<r><a/><b/><c/></r>"));
    const CSettingsGroupPtr r = root.GetChild("r");
    CSettingsGroupPtr child = r->GetFirstChild();
    std::string order;
    // The loop has to compare with the empty group, since GetNextSibling doesn't end the list with
    // null.
    for (; child != CSettingsGroup::EmptyGroup(); child = child->GetNextSibling())
        order += NameOf(child);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(r->GetChild("c")->FindNextSibling(), nullptr);
    // Here r is the only child of root, and root has no parent at all; both cases end in the same
    // empty group.
    EXPECT_EQ(r->GetNextSibling(), CSettingsGroup::EmptyGroup());
    EXPECT_EQ(root.GetNextSibling(), CSettingsGroup::EmptyGroup());
    EXPECT_EQ(r->GetChild("a")->GetFirstChild(), CSettingsGroup::EmptyGroup());
    EXPECT_EQ(r->GetChild("a")->FindFirstChild(), nullptr);
}

TEST(SettingsTree, ChildrenOutlivingTheirParentLoseTheParentPointer)
{
    // Shared ownership keeps this child alive after the tree above it is destroyed. Its parent
    // pointer doesn't own anything, so it must be cleared then or it would dangle.
    CSettingsGroupPtr kept;
    {
        CSettingsGroup root;
        ASSERT_TRUE(ParseInto(root, "<r><a/><b/></r>"));
        kept = root.GetChild("r")->GetChild("a");
        ASSERT_NE(kept->GetParent(), nullptr);
    }
    EXPECT_EQ(kept->GetParent(), nullptr);
    // Without a parent there is no list of siblings to walk, so the result is the empty group
    // although b once followed.
    EXPECT_EQ(kept->GetNextSibling(), CSettingsGroup::EmptyGroup());
}

TEST(SettingsTree, RemoveChildDetachesItAndItsKey)
{
    CSettingsGroup root;
    ASSERT_TRUE(ParseInto(root, "<named_object name='k'><a/></named_object><b/>"));
    // Holding the pointer here keeps the element alive after its removal, so it can still be
    // examined and passed to RemoveChild a second time.
    const CSettingsGroupPtr a = root.GetChild("a");
    root.RemoveChild(a.get());
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(root.CountChildren(), 1u);
    // The key has to go together with the child, otherwise a search by name would still reach an
    // element outside the tree.
    EXPECT_EQ(root.FindNamedChild("k"), nullptr);
    root.RemoveChild(a.get()); // absent: nothing happens
    EXPECT_EQ(NameOf(root.GetFirstChild()), "b");
}

TEST(SettingsTree, CopyToKeepsKeysAndTheTargetsChildren)
{
    CSettingsGroup source;
    ASSERT_TRUE(ParseInto(source, "<src k='1'><named_object name='key'><a x='1'><deep/></a></named_object><b/></src>"));
    CSettingsGroup target;
    ASSERT_TRUE(ParseInto(target, "<old/>"));
    target.SetAttribute("stale", "1");
    // The name and the attributes of the target are replaced, so "stale" disappears, but children
    // are appended after its own: old, then a and b, three in all.
    source.GetChild("src")->CopyTo(target);

    EXPECT_STREQ(target.GetName().GetText(), "src");
    EXPECT_EQ(target.GetValue("k"), "1");
    EXPECT_FALSE(target.HasAttribute("stale"));
    ASSERT_EQ(target.CountChildren(), 3u);
    EXPECT_EQ(NameOf(target.GetFirstChild()), "old");
    const CSettingsGroupPtr copied = target.FindNamedChild("key");
    ASSERT_TRUE(copied);
    // The copy must point to its new parent, not to the group it was copied from.
    EXPECT_EQ(copied->GetParent(), &target);
    EXPECT_EQ(NameOf(copied->GetFirstChild()), "deep");
    // A deep copy: the source is untouched by changes to the copy.
    copied->SetAttribute("x", "2");
    // The copy now has a second x, because setting adds; the source still has its single one.
    EXPECT_EQ(source.GetChild("a", true)->GetAttributeCount(), 1u);
    EXPECT_NE(copied, source.GetChild("a", true));
}

TEST(SettingsTree, OverlongNamesAreCutTo87Characters)
{
    const std::string longName(120, 'n');
    const std::string cut(87, 'n');
    CSettingsGroup root;
    // The same 120 characters serve as element name, attribute name and key, so the cut is checked
    // in all three places.
    ASSERT_TRUE(ParseInto(root, "<" + longName + " " + longName + "='v'/><named_object name='" + longName +
                                    "'><w/></named_object>"));
    const CSettingsGroupPtr element = root.GetFirstChild();
    EXPECT_EQ(NameOf(element), cut);
    EXPECT_EQ(element->GetValue(cut.c_str()), "v");
    // A stored name of 87 characters could never equal an uncut search name of 120, so the lookup
    // has to shorten its argument too.
    EXPECT_EQ(element->GetValue(longName.c_str()), "v"); // the key is cut the same way
    EXPECT_EQ(NameOf(root.FindNamedChild(cut.c_str())), "w");
}

TEST(SettingsTree, ElementTextIsIgnoredAndValuesKeepTheirBytes)
{
    CSettingsGroup root;
    // The entity becomes a plain ampersand, while the two bytes of the UTF-8 letter stay as they
    // are. The text around b creates no nodes, so b is the only child.
    ASSERT_TRUE(ParseInto(root, "<a v='x &amp; y' u='caf\xC3\xA9'>text<b/>more</a>"));
    const CSettingsGroupPtr a = root.GetChild("a");
    EXPECT_EQ(a->GetValue("v"), "x & y");
    EXPECT_EQ(a->GetValue("u"), "caf\xC3\xA9");
    EXPECT_EQ(a->CountChildren(), 1u);
}

TEST(SettingsTree, RefusedOrDeepDocumentsNeverCrash)
{
    CSettingsGroup root;
    EXPECT_FALSE(root.ParseXml("<a/>")); // no declaration
    EXPECT_FALSE(root.ParseXml(nullptr));
    std::string deep;
    for (int i = 0; i < 80; ++i)
        deep += "<d>";
    // The parse is refused, yet the elements read before that stay in the tree, so the search
    // below still finds a d.
    EXPECT_FALSE(ParseInto(root, deep));
    EXPECT_EQ(root.GetChild("d", true)->GetName().GetLength(), 1u);
}

// Shared by the tests that load files from disk or from a pack. The helper expects the load to
// succeed exactly when no unread path is given.
class SettingsLoading : public testing::FileSystemFixture {
protected:
    // Loads gui.xml in German: the file not loaded with why (empty when it is loaded),
    // and the line logged once.
    void ExpectGuiLoad(const std::string& unreadPath, const std::string& unreadWhat, const std::string& logged)
    {
        testing::CLogCapture log;
        // The German locale makes copies under !langs/de take precedence over the plain files.
        Start("de_DE.UTF-8");
        CSettingsGroup root;
        SUnreadFile unread;
        EXPECT_EQ(root.LoadXml("properties/gui.xml", nullptr, nullptr, &unread), unreadPath.empty());
        EXPECT_EQ(unread.Path, unreadPath);
        EXPECT_EQ(unread.What, unreadWhat);
        // Exactly one such line is wanted, so neither a missing nor a repeated message passes.
        EXPECT_EQ(log.Count(logged), 1u) << log.Contents();
        EXPECT_EQ(log.Count("[core][3]: properties/gui.xml is not readable"), 0u) << "the intact file blamed";
    }
};

TEST_F(SettingsLoading, LoadingTheSameFileTwiceAppendsItsElements)
{
    testing::WriteDiskFile(Here("game.xml"), "<?xml version='1.0'?><game product='one'/>");
    testing::CLogCapture log;
    // Started without a locale, as this test needs no language folder.
    Start(nullptr);
    CSettingsGroup root;
    EXPECT_TRUE(root.LoadXml("game.xml"));
    // The char16_t overload takes the path from the current folder. It must add to the same tree
    // and log the same line as the narrow one, hence the counts of 2.
    EXPECT_TRUE(root.LoadXml(u"game.xml")); // relative: from the current folder
    EXPECT_EQ(root.CountChildren("game"), 2u);
    EXPECT_EQ(root.GetChild("game"), root.GetFirstChild());
    EXPECT_EQ(log.Count("[core][0]: CSettings::LoadXml loading game.xml"), 2u);
    EXPECT_EQ(log.Count("LoadXml failed"), 0u);
}

TEST_F(SettingsLoading, NarrowPathsGoThroughPacksAndLanguageFolders)
{
    // Here gui.xml exists only in the pack, while game.xml exists both plain and as a German copy.
    // The children follow the order of loading: first from_pack, then german, and the plain file
    // isn't used.
    testing::WritePack(Here("game.pack"), {{"properties/gui.xml", "<?xml version='1.0'?><from_pack/>"}});
    testing::WriteDiskFile(Here("!langs/de/game.xml"), "<?xml version='1.0'?><german/>");
    testing::WriteDiskFile(Here("game.xml"), "<?xml version='1.0'?><plain/>");
    Start("de_DE.UTF-8");
    CSettingsGroup root;
    EXPECT_TRUE(root.LoadXml("properties/gui.xml"));
    EXPECT_TRUE(root.LoadXml("game.xml"));
    EXPECT_EQ(NameOf(root.GetFirstChild()), "from_pack");
    EXPECT_EQ(NameOf(root.GetFirstChild()->GetNextSibling()), "german");
}

const std::string kStray = "is not readable XML: a stray \"<\" inside the start tag <window> at line 3";

// Every file not loaded is named as the file read, with why: a damaged language copy
// beside an intact gui.xml is the one named; an empty copy is told (by the file system)
// and the file beside it loaded.
TEST_F(SettingsLoading, AFileNotLoadedIsNamedAsTheFileReadWithWhy)
{
    const std::string gui = "properties/gui.xml";
    const std::string copy = "!langs/de/" + gui;
    const std::string whole = "<?xml version='1.0'?><GUI><window id='w'/></GUI>";
    // A cut document still counts as loaded: GUI and window are both open where it ends, which
    // gives "2 open elements", and no unread file is reported. A copy that isn't XML fails the
    // load without falling back to the intact file, whereas an empty copy does fall back.
    const struct {
        const char* what;
        const char* file; // written, beside the intact gui.xml when it is the copy
        const char* bytes;
        std::string unreadPath; // empty when the document is loaded
        std::string unreadWhat;
        std::string logged;
    } cases[] = {
        {"copy cut", "!langs/de/properties/gui.xml", "<?xml version='1.0'?><GUI><window id='w'", "", "",
         "[core][3]: CSettings::LoadXml: " + copy + " ends inside 2 open elements"},
        {"copy not XML", "!langs/de/properties/gui.xml", "\x89PNG no markup", copy, "is not readable XML",
         "[core][3]: CSettings::LoadXml failed on file " + gui + ": " + copy + " is not readable XML"},
        // The reason and the line reach the reader, and the first line logged names the copy.
        {"copy with a stray <", "!langs/de/properties/gui.xml", "<?xml version='1.0'?>\n<GUI>\n<window id='w' <b/>", copy,
         kStray, "[core][3]: " + copy + " " + kStray},
        {"copy empty", "!langs/de/properties/gui.xml", "", "", "",
         "[gamepack][3]: " + copy + " is empty; " + gui + " is read in its place"},
        {"empty", "properties/gui.xml", "", gui, "is empty",
         "[core][3]: CSettings::LoadXml failed on file " + gui + ": " + gui + " is empty"},
        {"missing", nullptr, nullptr, gui, "is missing",
         "[core][3]: CSettings::LoadXml failed on file " + gui + ": " + gui + " is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are removed before each case, so a file written for the last one can't be
        // picked up by the next.
        std::filesystem::remove_all(Here("properties"));
        std::filesystem::remove_all(Here("!langs"));
        // A case without a file writes nothing at all, which is how "missing" is set up.
        if (c.file) {
            // The intact gui.xml is written only if the damaged file is the language copy;
            // otherwise the damaged bytes are gui.xml itself.
            if (std::string(c.file) != gui)
                testing::WriteDiskFile(Here(gui), whole);
            testing::WriteDiskFile(Here(c.file), c.bytes);
        }
        ExpectGuiLoad(c.unreadPath, c.unreadWhat, c.logged);
    }
}

// The same inside a pack: the entry read is named with its pack.
TEST_F(SettingsLoading, AnEntryOfAPackNotLoadedIsNamedWithItsPack)
{
    const std::string gui = "properties/gui.xml";
    const std::string whole = "<?xml version='1.0'?><GUI><window id='w'/></GUI>";
    const std::string stray = "<?xml version='1.0'?>\n<GUI>\n<window id='w' <b/>";
    // No loose files are written here, so what is loaded comes from the pack. The rules match
    // those on disk: a damaged copy is reported, a cut entry is accepted, and an empty copy gives
    // way to the plain entry of the same pack.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string unreadPath; // empty when the document is loaded
        std::string unreadWhat;
        std::string logged;
    } cases[] = {
        {"with a stray <", {{gui, stray}}, gui + " in game.pack", kStray,
         "[core][3]: " + gui + " in game.pack " + kStray},
        {"its copy with a stray <", {{"!langs/de/" + gui, stray}, {gui, whole}}, "!langs/de/" + gui + " in game.pack",
         kStray, "[core][3]: !langs/de/" + gui + " in game.pack " + kStray},
        {"cut", {{gui, "<?xml version='1.0'?><GUI><window id='w'"}}, "", "",
         "[core][3]: CSettings::LoadXml: " + gui + " in game.pack ends inside 2 open elements"},
        {"empty", {{gui, ""}}, gui + " in game.pack", "is empty",
         "[core][3]: CSettings::LoadXml failed on file " + gui + ": " + gui + " in game.pack is empty"},
        {"its copy empty", {{"!langs/de/" + gui, ""}, {gui, whole}}, "", "",
         "[gamepack][3]: !langs/de/" + gui + " in game.pack is empty; " + gui + " in game.pack is read in its place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::WritePack(Here("game.pack"), c.entries);
        ExpectGuiLoad(c.unreadPath, c.unreadWhat, c.logged);
    }
}

TEST_F(SettingsLoading, MissingOrBadFilesAreLoggedAndKeepWhatWasRead)
{
    testing::WriteDiskFile(Here("bad.xml"), "no declaration here");
    // The cut falls inside an attribute value of b. By then a is complete, so only b is open and
    // the count in the message is 1.
    testing::WriteDiskFile(Here("cut.xml"), "<?xml version='1.0'?><a x='1'/><b y='unterminated");
    testing::CLogCapture log;
    Start(nullptr);
    CSettingsGroup root;
    EXPECT_FALSE(root.LoadXml("missing.xml"));
    EXPECT_FALSE(root.LoadXml("bad.xml"));
    EXPECT_FALSE(root.LoadXml(u"missing.xml"));
    // One line for each overload that was given the missing path.
    EXPECT_EQ(log.Count("[core][3]: CSettings::LoadXml failed on file missing.xml"), 2u);
    EXPECT_EQ(log.Count("[core][3]: CSettings::LoadXml failed on file bad.xml"), 1u);
    // A document cut short is accepted with what came before the cut, and named.
    EXPECT_TRUE(root.LoadXml("cut.xml"));
    EXPECT_EQ(root.GetChild("a")->GetValue("x"), "1");
    EXPECT_EQ(log.Count("[core][3]: CSettings::LoadXml: cut.xml ends inside 1 open elements (the element <b> "
                        "opened at line 1 is never closed); the file is cut short or damaged, what it held so far "
                        "is used"),
              1u);
    // Two elements are open at the end, a and b, since c closes itself. The message names the
    // innermost one, b.
    testing::WriteDiskFile(Here("nested.xml"), "<?xml version='1.0'?><a><b><c/>");
    EXPECT_TRUE(root.LoadXml(u"nested.xml"));
    EXPECT_EQ(log.Count("[core][3]: CSettings::LoadXml: nested.xml ends inside 2 open elements (the element <b> "
                        "opened at line 1 is never closed); the file is cut short or damaged, what it held so far "
                        "is used"),
              1u);
    // A whole file says nothing more.
    const size_t lines = log.Count("ends inside");
    testing::WriteDiskFile(Here("whole.xml"), "<?xml version='1.0'?><a><b/></a>");
    EXPECT_TRUE(root.LoadXml("whole.xml"));
    EXPECT_EQ(log.Count("ends inside"), lines);
}

TEST_F(SettingsLoading, FileSetsCopyTheSectionsOfEveryMatchingFile)
{
    // The "other" element is there to be skipped: only the contents of "section" may reach the
    // target.
    testing::WriteDiskFile(Here("sets/one.xml"), "<?xml version='1.0'?><section><a/></section><other><x/></other>");
    testing::WriteDiskFile(Here("sets/two.xml"), "<?xml version='1.0'?><section><b k='1'/></section>");
    testing::WriteDiskFile(Here("fallback/f.xml"), "<?xml version='1.0'?><section><f/></section>");
    Start(nullptr);
    CSettingsGroup target;
    // The first pattern finds files, so the fallback isn't used. The children of every matching
    // section are gathered under one new child called "all".
    EXPECT_TRUE(CSettingsGroup::LoadFileSet(target, u"sets/*.xml", u"fallback/*.xml", "all", "section", false));
    const CSettingsGroupPtr all = target.GetChild("all");
    std::string names;
    for (CSettingsGroupPtr c = all->GetFirstChild(); c != CSettingsGroup::EmptyGroup(); c = c->GetNextSibling())
        names += NameOf(c);
    // Checks the number of names and not their order, so the test doesn't depend on the order in
    // which the folder is listed. The names are one letter long, so x or f slipping in would make
    // it 3.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_NE(names.find('a'), std::string::npos);
    EXPECT_EQ(all->GetChild("b")->GetValue("k"), "1");

    CSettingsGroup swapped;
    // The last argument swaps the two patterns, so f from the fallback folder now comes first.
    CSettingsGroup::LoadFileSet(swapped, u"sets/*.xml", u"fallback/*.xml", "all", "section", true);
    EXPECT_EQ(NameOf(swapped.GetChild("all")->GetFirstChild()), "f");
    CSettingsGroup none;
    // With no match for either pattern, the number of files loaded is 0.
    EXPECT_EQ(none.LoadFiles(u"nothing/*.xml", u"none/*.xml"), 0u);
}

} // namespace
} // namespace kt::core
