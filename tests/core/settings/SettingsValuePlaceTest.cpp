/*
 * Checks that a value which cannot be read is reported with the place it came from. The first test
 * writes each document to disk, loads it into a CSettingsGroup, runs one row's typed reads and
 * compares three things: the value held afterwards, the log, and standard error. The second looks
 * at the places themselves, through GetSourceLine and DescribeSource, for nested elements, named
 * texts, copies and groups made in code.
 */
#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/core/settings/SettingsTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kt::core {
namespace {

using testing::ParseInto;

// Ends the messages about int, unsigned int and float values. Those about yes/no values and
// vectors end with the value used instead.
const std::string kIgnored = "; the attribute is ignored";

class SettingsValuePlace : public testing::FileSystemFixture {};

// A number the game reads from each of its files, written as text: the log and standard
// error name the file and the line of the element, and the reader gives what it gives
// for an absent attribute.
TEST_F(SettingsValuePlace, AValueThatCannotBeReadNamesItsFileAndLine)
{
    // Rows with wide set load by whole path, and their message then names the file by that path;
    // the others name it by the relative path given to LoadXml.
    const std::string absoluteSettings = (m_Folder.Path() / "settings.xml").string();
    const struct {
        const char* file;
        bool wide; // read from disk by its whole path, as the player's files are
        const char* body;
        std::function<std::string(const CSettingsGroup& root)> read; // what the game then holds
        std::string said;
        const char* held;
    } cases[] = {
        {"game.xml", false, "<settings company='c'\n  version='two'/>",
         [](const CSettingsGroup& root) {
             uint32_t version = 0;
             root.GetChild("settings")->Read("version", version);
             return std::to_string(version);
         },
         "game.xml:2: value \"two\" of attribute version in <settings> is not a valid unsigned int" + kIgnored, "0"},
        {"settings.xml", true, "<GameSettings screen_mode='full' preserve_aspect_ratio='true'/>",
         [](const CSettingsGroup& root) {
             // Starts at 1, not 0, so the expected "1" shows that Read left the variable alone.
             int mode = 1;
             root.GetFirstChild()->Read("screen_mode", mode);
             return std::to_string(mode);
         },
         absoluteSettings + ":2: value \"full\" of attribute screen_mode in <GameSettings> is not a valid int" +
             kIgnored,
         "1"},
        {"properties/navigation_arrows.xml", false,
         "<arrows>\n<level id='L'>\n<scene id='hall'>\n<arrow crossscene_id='study' pos='900 300' angle='left'/>"
         "</scene></level></arrows>",
         [](const CSettingsGroup& root) {
             return std::to_string(root.GetChild("arrow", true)->GetInt("angle"));
         },
         "properties/navigation_arrows.xml:5: value \"left\" of attribute angle in <arrow> is not a valid int" +
             kIgnored,
         "0"},
        {"properties/navigation_arrows.xml", false,
         "<arrows><level id='L'><scene id='hall'>\n\n<arrow crossscene_id='study' pos='900' angle='90'/>"
         "</scene></level></arrows>",
         [](const CSettingsGroup& root) {
             // The one number given is kept as X and Y becomes 0. The casts to int make the text
             // "900 0", without decimals.
             const CVector2 pos = root.GetChild("arrow", true)->ReadVector2("pos");
             return std::to_string(int(pos.X)) + " " + std::to_string(int(pos.Y));
         },
         "properties/navigation_arrows.xml:4: value \"900\" of attribute pos in <arrow> is not two numbers "
         "\"x y\"; (900, 0) is used",
         "900 0"},
        {"properties/background_sounds.xml", false,
         "<background_sounds><level id='L'>\n<sound id='rain'>\n<scene id='hall' vol='loud'/>"
         "</sound></level></background_sounds>",
         [](const CSettingsGroup& root) {
             // std::to_string writes a float with six decimals, hence "0.000000".
             return std::to_string(root.GetChild("scene", true)->GetFloat("vol"));
         },
         "properties/background_sounds.xml:4: value \"loud\" of attribute vol in <scene> is not a valid float" +
             kIgnored,
         "0.000000"},
        {"properties/gui.xml", false, "<GUI>\n<window id='menu'>\n<button_widget width='wide' height='20'/></window></GUI>",
         [](const CSettingsGroup& root) {
             // Already 0 before the read, so this row proves the message more than the untouched
             // output; the screen_mode row proves the latter.
             float width = 0.0f;
             root.GetChild("button_widget", true)->Read("width", width);
             return std::to_string(width);
         },
         "properties/gui.xml:4: value \"wide\" of attribute width in <button_widget> is not a valid float" + kIgnored,
         "0.000000"},
        // A yes/no that is neither is false, and said.
        {"properties/cutscenes.xml", false,
         "<cutscenes>\n<cutscene id='intro'>\n<video path='a.webm' enable_skip='maybe'/></cutscene></cutscenes>",
         [](const CSettingsGroup& root) { return std::to_string(root.GetChild("video", true)->GetBool("enable_skip")); },
         "properties/cutscenes.xml:4: value \"maybe\" of attribute enable_skip in <video> is not \"true\" or "
         "\"false\"; false is used",
         "0"},
        {"settings.xml", true, "<Profile name='Ann'\n custom_cursors='yes' tutorial_enabled='true'/>",
         [](const CSettingsGroup& root) {
             // Both start as the opposite of what is expected, so "01" shows that each Read wrote
             // its output: "yes" gave false and "true" gave true. The good value adds no message.
             bool cursors = true;
             bool tutorial = false;
             root.GetFirstChild()->Read("custom_cursors", cursors);
             root.GetFirstChild()->Read("tutorial_enabled", tutorial);
             return std::to_string(cursors) + std::to_string(tutorial);
         },
         absoluteSettings + ":2: value \"yes\" of attribute custom_cursors in <Profile> is not \"true\" or "
                            "\"false\"; false is used",
         "01"},
    };
    for (const auto& c : cases) {
        // Written afresh for each row, because settings.xml and navigation_arrows.xml each serve
        // two rows with different contents.
        testing::WriteDiskFile(Here(c.file), std::string("<?xml version='1.0'?>\n") + c.body);
        // Made anew for each row and before the load, so the count of 1 below covers this row's
        // loading and reading together.
        testing::CLogCapture log;
        Start(nullptr);
        CSettingsGroup root;
        ASSERT_TRUE(c.wide ? root.LoadXml(Utf8ToWide(Here(c.file).string())) : root.LoadXml(c.file));
        ::testing::internal::CaptureStderr();
        // Standard error is captured around the reads alone, so a message found there comes from
        // them and not from Start or the load. GoogleTest allows one such capture at a time, so it
        // must be ended by GetCapturedStderr before the next row.
        const std::string held = c.read(root);
        const std::string stderrText = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(held, c.held) << c.said;
        // The log must hold the message exactly once; standard error only has to contain it
        // somewhere.
        EXPECT_EQ(log.Count("[core][3]: " + c.said), 1u) << log.Contents();
        EXPECT_NE(stderrText.find(c.said), std::string::npos) << stderrText;
    }
}

// The line of the start tag, however the elements are nested and the attributes spread;
// a text parsed without a name says its line alone, a copy keeps the place it copies,
// and a group made in code has none.
TEST(SettingsValuePlaceOfGroups, LinesNamesAndCopies)
{
    CSettingsGroup root;
    ASSERT_TRUE(ParseInto(root, "<a>\n  <b\n   x='1'/><c/>\r\n<!-- two\nlines -->\n<d/></a>\n<e/>"));
    const struct {
        const char* name;
        int line;
    } lines[] = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 6}, {"e", 7}};
    for (const auto& l : lines) {
        const CSettingsGroupPtr group = root.GetChild(l.name, true);
        EXPECT_EQ(group->GetSourceLine(), l.line) << l.name;
        EXPECT_EQ(group->DescribeSource(), "line " + std::to_string(l.line)) << l.name;
    }
    CSettingsGroup named;
    const std::string text = "<?xml version='1.0'?>\n<x/>";
    ASSERT_TRUE(named.ParseXml(text.data(), uint32_t(text.size()), nullptr, "props/x.xml"));
    EXPECT_EQ(named.GetChild("x")->DescribeSource(), "props/x.xml:2");

    CSettingsGroup copy;
    // The copy takes on the place of a itself, and its children keep theirs, so a message about a
    // copied group still points to the original text.
    root.GetChild("a")->CopyTo(copy);
    EXPECT_EQ(copy.DescribeSource(), "line 1");
    EXPECT_EQ(copy.GetChild("d")->DescribeSource(), "line 6");
    EXPECT_EQ(CSettingsGroup("made").DescribeSource(), "");
    EXPECT_EQ(CSettingsGroup("made").GetSourceFile(), "");
}

} // namespace
} // namespace kt::core
