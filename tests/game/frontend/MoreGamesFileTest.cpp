// The "omg.xml" reader and the rule for the links it may open.
#include "game/frontend/MoreGamesFile.h"
#include "platform/fs/FileMapping.h"
#include "game/frontend/PreviewArguments.h"
#include "game/frontend/WebLink.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using kt::core::testing::CLogCapture;

// The attributes go in exactly as given, unescaped, so a test decides their order, leaves some out
// or adds unknown ones.
std::string Url(const std::string& attributes, const std::string& link)
{
    return "<URL " + attributes + ">" + link + "</URL>";
}

// Builds a complete description with its elements side by side after the XML declaration, no root
// element around them. The links text lands verbatim between the links tags, so "" gives an empty
// element and free text gives one without any URL.
std::string Describe(const std::string& links, const std::string& image = "omg/more.png")
{
    return "<?xml version=\"1.0\"?>\n<ButtonTitle>More</ButtonTitle>\n<DialogTitle>More games</DialogTitle>\n"
           "<image>" +
           image + "</image>\n<links>" + links + "</links>\n";
}

// The height has a fraction that a float holds exactly, so the reading test can compare it with
// 40.5f by plain equality.
const std::string kArea = R"(x="10" y="20" width="300" height="40.5")";

TEST(MoreGamesFileTest, ReadsTitlesPictureAndLinks)
{
    CMoreGamesFile file;
    std::string error, warning;
    // The second link lists its attributes in reverse order and adds a class the format does not
    // use. It still reads as X 1 and Width 3, so coordinates are found by name, not by position,
    // and an extra attribute is passed over.
    const std::string text =
        Describe(Url(kArea, "https://example.org/x?a=1&amp;b=2") + "\n  " +
                 Url(R"(height="4" width="3" y="2" x="1" class="big")", " http://example.net/ "));
    ASSERT_TRUE(ParseMoreGames(text, file, error, warning)) << error;
    EXPECT_EQ(file.ButtonTitle, "More");
    EXPECT_EQ(file.DialogTitle, "More games");
    EXPECT_EQ(file.ImagePath, "omg/more.png");
    // An ASSERT, because the lines below index the first two links and would read past the end of
    // a shorter list.
    ASSERT_EQ(file.Links.size(), 2u);
    EXPECT_EQ(file.Links[0].X, 10.0f);
    EXPECT_EQ(file.Links[0].Height, 40.5f);
    // Taken unchanged: no entity decoding, white space kept.
    EXPECT_EQ(file.Links[0].Url, "https://example.org/x?a=1&amp;b=2");
    EXPECT_EQ(file.Links[1].Url, " http://example.net/ ");
    EXPECT_EQ(file.Links[1].X, 1.0f);
    EXPECT_EQ(file.Links[1].Width, 3.0f);
    EXPECT_TRUE(warning.empty()) << warning;
}

TEST(MoreGamesFileTest, RefusesWhatTheFixedLimitsOrTheFormatRule)
{
    // A row is one whole text and a fragment of the message it must give. Accepted rows carry an
    // empty fragment.
    struct Case {
        const char* Name;
        std::string Text;
        const char* Error; // empty: accepted
    };
    // One character over the limit: 259 is the longest path accepted, so 260 is the first length
    // refused.
    const std::string longPath(260, 'p');
    // The last letter takes two bytes in UTF-8. Counted in bytes the path would be refused at 260;
    // counted in characters it is 259 and passes.
    const std::string widePath = std::string(258, 'p') + "\xC3\xA9"; // 259 characters in 260 bytes
    // Rows differ from a sound description in one place, so the message can be tied to that place.
    // An incomplete link is no error in itself: after a sound link it ends the list and the file
    // is accepted, but as the sole link it leaves nothing, which gives the same "links holds no
    // link" as an element with plain text in it.
    const Case cases[] = {
        {"one link", Describe(Url(kArea, "https://example.org/")), ""},
        {"empty link", Describe(Url(kArea, "")), "a link is empty"},
        {"no links", Describe(""), "links is empty"},
        {"links without URL", Describe("nothing here"), "links holds no link"},
        {"no button title", "<DialogTitle>d</DialogTitle><image>a.png</image><links>" + Url(kArea, "https://a") +
                                "</links>",
         "must not be empty"},
        {"a 260-character path", Describe(Url(kArea, "https://a"), longPath), "longer than 259"},
        {"a path of 259 bytes", Describe(Url(kArea, "https://a"), std::string(259, 'p')), ""},
        {"wide letters count once", Describe(Url(kArea, "https://a"), widePath), ""},
        {"letters for x", Describe(Url(R"(x="abc" y="1" width="1" height="1")", "https://a")),
         "the x of a link is not a number: \"abc\""},
        {"a number and junk", Describe(Url(R"(x="1" y="2px" width="1" height="1")", "https://a")),
         "the y of a link"},
        {"not finite", Describe(Url(R"(x="1" y="1" width="inf" height="1")", "https://a")), "the width"},
        {"empty number", Describe(Url(R"(x="1" y="1" width="1" height="")", "https://a")), "the height"},
        {"spaces around a number", Describe(Url(R"(x=" 1 " y="1" width="1" height="1")", "https://a")), ""},
        // A link missing a coordinate ends the list; what came before stays.
        {"second link incomplete", Describe(Url(kArea, "https://a") + Url(R"(x="1" y="1")", "https://b")), ""},
        {"only link incomplete", Describe(Url(R"(x="1" y="1")", "https://b")), "links holds no link"},
        // Cut short: said so, not that what it never reached is empty.
        {"cut in the links", Describe(Url(kArea, "https://a")).substr(0, Describe(Url(kArea, "https://a")).find("</links>")),
         "<links> is never closed; the file is cut short or damaged"},
        {"cut in a title", "<ButtonTitle>a</ButtonTitle><DialogTitle>More ga",
         "<DialogTitle> is never closed; the file is cut short or damaged"},
    };
    for (const Case& c : cases) {
        CMoreGamesFile file;
        std::string error, warning;
        const bool accepted = ParseMoreGames(c.Text, file, error, warning);
        // An empty fragment stands for acceptance, so this one comparison covers both kinds of
        // row.
        EXPECT_EQ(accepted, *c.Error == '\0') << c.Name << ": " << error;
        // The message is searched for a fragment, not compared whole, so a row like "the y of a
        // link" does not depend on the rest of the sentence.
        if (*c.Error) {
            EXPECT_NE(error.find(c.Error), std::string::npos) << c.Name << ": " << error;
        }
    }
}

TEST(MoreGamesFileTest, KeepsTheFirstTwentyLinks)
{
    std::string links;
    // The index goes into both x and the address. With 25 links numbered from 0, the twentieth
    // ends in 19, so the address of the last one kept shows that the tail was dropped and not the
    // head.
    for (int i = 0; i < 25; ++i)
        links += Url("x=\"" + std::to_string(i) + "\" y=\"0\" width=\"1\" height=\"1\"",
                     "https://example.org/" + std::to_string(i));
    CMoreGamesFile file;
    std::string error, warning;
    ASSERT_TRUE(ParseMoreGames(Describe(links), file, error, warning)) << error;
    ASSERT_EQ(file.Links.size(), 20u);
    EXPECT_EQ(file.Links.back().Url, "https://example.org/19");
    EXPECT_EQ(warning, "more than 20 links; the first 20 are kept");
    // A 21st link that is broken does not matter either: it is never read.
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += Url(kArea, "https://a");
    warning.clear();
    EXPECT_TRUE(ParseMoreGames(Describe(twenty + Url(R"(x="no")", "")), file, error, warning));
    EXPECT_EQ(file.Links.size(), 20u);
}

// The same three strings serve every read here, so each error compared below must have replaced
// the one from the read before it.
TEST(MoreGamesFileTest, AFileIsCutAfter8191Characters)
{
    kt::test::CTempFolder folder("kt_omg");
    std::string text, warning, error;
    // No file offers no more games, and says nothing; one that is there and cannot be
    // read says why.
    EXPECT_FALSE(ReadMoreGamesText((folder / "omg.xml").string(), text, warning, error));
    EXPECT_EQ(error, "");
    kt::test::WriteDiskFile(folder / "empty.xml", "");
    EXPECT_FALSE(ReadMoreGamesText((folder / "empty.xml").string(), text, warning, error));
    EXPECT_EQ(error, "the file is empty");
    std::filesystem::create_directories(folder / "folder.xml");
    EXPECT_FALSE(ReadMoreGamesText((folder / "folder.xml").string(), text, warning, error));
    EXPECT_EQ(error, "the file is a folder");
    kt::test::WriteDiskFile(folder / "locked.xml", "abc");
    // A file of mode 000 would still open for root, so the failure is set up by path instead and
    // does not depend on who runs the test. It stays set until cleared, hence the clearing
    // straight after the one read that needs it.
    kt::platform::MakeUnreadableForTests((folder / "locked.xml").string());
    EXPECT_FALSE(ReadMoreGamesText((folder / "locked.xml").string(), text, warning, error));
    kt::platform::ClearUnreadableForTests();
    EXPECT_EQ(error, "the file cannot be read: Permission denied");

    kt::test::WriteDiskFile(folder / "small.xml", "abc");
    ASSERT_TRUE(ReadMoreGamesText((folder / "small.xml").string(), text, warning, error));
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(warning.empty());

    // The links lie past the cut: what is left has no closing tag for them.
    const std::string head = Describe("");
    // The 9000 spaces alone are longer than 8191, so the cut falls among them whatever the length
    // of the titles before. What remains is a sound head and blanks, without even the opening
    // links tag.
    const std::string big = head.substr(0, head.find("<links>")) + std::string(9000, ' ') + "<links>" +
                            Url(kArea, "https://late.example") + "</links>";
    kt::test::WriteDiskFile(folder / "big.xml", big);
    // Cutting is no failure: the read succeeds with a warning. It is the parser, further down,
    // that refuses the shortened text for want of links.
    ASSERT_TRUE(ReadMoreGamesText((folder / "big.xml").string(), text, warning, error));
    EXPECT_EQ(text.size(), 8191u);
    EXPECT_EQ(warning, "longer than 8191 characters; the rest is ignored");
    CMoreGamesFile file;
    EXPECT_FALSE(ParseMoreGames(text, file, error, warning));
}

TEST(WebLinkTest, OnlyCleanWebAddressesReachTheOpener)
{
    // The link is a std::string and not a C string, so that a row can hold a zero byte in its
    // middle.
    struct Case {
        std::string Link;
        const char* Opened; // null: refused
    };
    // White space around an address is trimmed and the scheme matches in either case, yet is
    // passed on as written. "http:x" shows that the scheme and its colon are enough. A blank, tab,
    // zero byte or 0x7F inside refuses the link. The last two rows sit on the length limit: the
    // address before the padding has 20 characters, so they come to 2048, which is accepted, and
    // 2049, which is not.
    const Case cases[] = {
        {"https://example.org/x?a=1&b=2", "https://example.org/x?a=1&b=2"},
        {"  HTTP://example.org/\r\n", "HTTP://example.org/"},
        {"http:x", "http:x"},
        {"file:///etc/passwd", nullptr},
        {"calc.exe", nullptr},
        {"  -h", nullptr},
        {"http://a b", nullptr},
        {"javascript:x", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"https://a\tb", nullptr},
        {std::string("https://a\0b", 11), nullptr},
        {"https://example.org/\x7F", nullptr},
        {"", nullptr},
        {"https://example.org/" + std::string(2048 - 20, 'a'), "length 2048"},
        {"https://example.org/" + std::string(2049 - 20, 'a'), nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        // A fresh capture for each row, so the count of one refusal below belongs to this link
        // alone.
        CLogCapture log;
        // Stands in for the system's opener: it records what it is handed and reports success, so
        // nothing is really opened.
        const bool result = OpenWebLink(c.Link, [&](const std::string& address, std::string&) {
            opened.push_back(address);
            return true;
        });
        EXPECT_EQ(result, c.Opened != nullptr) << c.Link;
        if (!c.Opened) {
            EXPECT_TRUE(opened.empty()) << c.Link;
            EXPECT_EQ(log.Count("link refused"), 1u) << c.Link;
        } else {
            // One call with one address: the opener passes it on as one argument.
            ASSERT_EQ(opened.size(), 1u) << c.Link;
            // "length 2048" is a marker, not an address: that row compares the size instead of
            // spelling out the long text.
            if (std::string(c.Opened) == "length 2048")
                EXPECT_EQ(opened[0].size(), 2048u);
            else
                EXPECT_EQ(opened[0], c.Opened);
        }
    }
}

TEST(WebLinkTest, ARefusedLinkIsLoggedOnOneLine)
{
    CLogCapture log;
    // The opener may be null here because a refused link does not get as far as calling it. The
    // line break in the link appears in the log as the characters \x0A, so the words after it
    // cannot pass for an entry of their own.
    EXPECT_FALSE(OpenWebLink("file:///x\n[00:00:00:000][game][3]: forged", nullptr));
    EXPECT_EQ(log.Count("forged"), 1u);
    EXPECT_EQ(log.Count("\\x0A"), 1u);
    // An opener that cannot start says why.
    EXPECT_FALSE(OpenWebLink("https://example.org/", [](const std::string&, std::string& error) {
        error = "no opener installed";
        return false;
    }));
    EXPECT_EQ(log.Count("no opener installed"), 1u);
}

TEST(PreviewArgumentsTest, ExactlyTheFourArgumentsAskForAPreview)
{
    struct Case {
        std::vector<std::string> Arguments;
        const char* WindowId; // empty: no preview
    };
    // The longest value accepted. One more character, in the id or in the template, makes 255 and
    // means no preview.
    const std::string longest(254, 'w');
    // A preview needs five entries counting the program's name, with the two options in this order
    // and a window id that is not empty. The row marked "254" stands for the longest id, which the
    // loop puts in its place.
    const Case cases[] = {
        {{"game", "-widget_id", "options_window", "-widget_template", "x"}, "options_window"},
        {{"/opt/my games/adventure", "-widget_id", "a", "-widget_template", "b"}, "a"},
        {{"game", "-widget_id", longest, "-widget_template", "t"}, "254"},
        {{"game", "-widget_id", longest + "w", "-widget_template", "t"}, ""},
        {{"game", "-widget_id", "a", "-widget_template", longest + "t"}, ""},
        {{"game", "-widget_id", "a", "-widget_template"}, ""},
        {{"game", "-widget_id", "a", "-widget_template", "b", "extra"}, ""},
        {{"game", "-widget_id", "", "-widget_template", "b"}, ""},
        {{"game", "-widget_template", "b", "-widget_id", "a"}, ""},
        {{"game"}, ""},
    };
    for (const Case& c : cases) {
        // The pointers lead into the row's own strings, which outlive the call. No null entry
        // follows the last one, so the count passed along has to be right.
        std::vector<const char*> argv;
        for (const std::string& argument : c.Arguments)
            argv.push_back(argument.c_str());
        // The arguments are kept between calls. Rows that ask for no preview follow rows that do,
        // so a refused command line must also wipe the window id stored before it.
        SetPreviewArguments(static_cast<int>(argv.size()), argv.data());
        const std::string expected = std::string(c.WindowId) == "254" ? longest : c.WindowId;
        EXPECT_EQ(IsPreviewMode(), !expected.empty()) << c.Arguments.size() << " " << c.WindowId;
        EXPECT_EQ(GetPreviewArguments().WindowId, expected);
    }
    // Leaves no preview set for the tests that run after this one, and shows that a count of zero
    // with a null array is accepted.
    SetPreviewArguments(0, nullptr);
    EXPECT_FALSE(IsPreviewMode());
}

} // namespace
} // namespace game
