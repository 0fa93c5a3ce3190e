#include "tests/qe/QuestTestSupport.h"

#include "tests/graphics/GraphicsTestSupport.h"

#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "platform/dialog/MessageBox.h"
#include "platform/fs/FileMapping.h"
#include "tests/platform/PlatformTestUtil.h"
#include "qe/dump/NameField.h"
#include "qe/dump/QuestSource.h"
#include "qe/world/QuestStructure.h"
#include "qe/scripts/ScriptStore.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace qe {
namespace {

using kt::test::CTempFolder;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;

// A game folder made the current folder for the test.
class QuestFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Old = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
    }
    void TearDown() override { std::filesystem::current_path(m_Old); }

    void WriteXml(const std::string& xml) { WriteDiskFile(m_Folder / "properties/quest.xml", xml); }
    std::string Read(const char* name) { return ReadDiskFile(m_Folder / name); }
    void Write(const char* name, const std::string& bytes) { WriteDiskFile(m_Folder / name, bytes); }

    CTempFolder m_Folder{"kt_quest"};
    std::filesystem::path m_Old;
};

std::string Bytes(const uint8_t* image, uint32_t size)
{
    return image ? std::string(reinterpret_cast<const char*>(image), size) : std::string();
}

TEST_F(QuestFolderTest, QuestBuiltSavedAndReadInPlace)
{
    WriteXml(test::ExampleQuestXml());
    CQuestStructure quest;
    quest.Load();
    ASSERT_TRUE(quest.IsBuilt());
    ASSERT_EQ(quest.GetSize(), 3528u);
    EXPECT_EQ(quest.GetLevelCount(), 2u);
    EXPECT_STREQ(quest.GetLevelRecord(1)->Name.GetText(), "level_02");
    EXPECT_EQ(quest.GetLevelRecord(2), nullptr);
    EXPECT_EQ(quest.FindLevelRecord("level_02"), quest.GetLevelRecord(1));
    EXPECT_EQ(quest.FindLevelRecord("level_2"), nullptr);
    const std::string built = Bytes(quest.GetImage(), quest.GetSize());

    // The dump ships with the game: readable as the umask allows.
    const mode_t oldMask = ::umask(027);
    const bool saved = quest.SaveDump();
    ::umask(oldMask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Read("properties/quest.bindump"), built);
    EXPECT_EQ(std::filesystem::status(m_Folder / "properties/quest.bindump").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);

    // The dump wins over the XML, read in place from the read-only file.
    WriteXml(test::OneSceneXml(""));
    quest.Load();
    EXPECT_FALSE(quest.IsBuilt());
    EXPECT_EQ(Bytes(quest.GetImage(), quest.GetSize()), built);
    EXPECT_EQ(quest.GetLevelCount(), 2u);
    EXPECT_FALSE(quest.SaveDump()); // only a built image is saved

    quest.BuildFromXml();
    EXPECT_TRUE(quest.IsBuilt());
    EXPECT_EQ(quest.GetLevelCount(), 1u);
    quest.Clear();
    EXPECT_EQ(quest.GetImage(), nullptr);
    EXPECT_EQ(quest.GetLevelCount(), 0u);
}

// A dump older than the quest XML beside it is played, with one line in the log that
// says so; a dump as new as the XML, or a moment older (a copied folder), says nothing.
TEST_F(QuestFolderTest, ADumpOlderThanItsXmlIsToldInTheLog)
{
    WriteXml(test::ExampleQuestXml());
    CQuestStructure built;
    built.BuildFromXml();
    ASSERT_TRUE(built.SaveDump());
    const auto xmlTime = std::filesystem::last_write_time(m_Folder / "properties/quest.xml");
    const std::string told = "properties/quest.bindump is older than properties/quest.xml";
    for (const auto& [dumpAge, tells] : {std::make_pair(std::chrono::seconds(-60), true),
                                         std::make_pair(std::chrono::seconds(-1), false),
                                         std::make_pair(std::chrono::seconds(0), false)}) {
        SCOPED_TRACE(std::to_string(dumpAge.count()) + " s");
        std::filesystem::last_write_time(m_Folder / "properties/quest.bindump", xmlTime + dumpAge);
        kt::graphics::test::CLogCapture log;
        CQuestStructure quest;
        quest.Load();
        EXPECT_FALSE(quest.IsBuilt());
        EXPECT_EQ(quest.GetLevelCount(), 2u);
        EXPECT_EQ(log.Contains(told), tells) << log.Text();
    }
}

TEST_F(QuestFolderTest, BadQuestDumpsLeaveNoImage)
{
    WriteXml(test::ExampleQuestXml());
    const std::vector<uint8_t> image = test::BuildQuest(test::ExampleQuestXml());
    const std::string good(image.begin(), image.end());
    std::string version = good;
    version[3] = 1;
    std::string tampered = good;
    tampered[4 + 100] = 0x7f; // the first level's byte size
    for (const std::string& dump : {version, good.substr(0, 200), good.substr(0, 3), tampered}) {
        Write("properties/quest.bindump", dump);
        CQuestStructure quest;
        quest.Load();
        EXPECT_EQ(quest.GetImage(), nullptr);
        EXPECT_FALSE(quest.IsBuilt()); // not built from the XML behind a bad dump
        EXPECT_EQ(quest.GetLevelCount(), 0u);
        EXPECT_EQ(quest.FindLevelRecord("level_01"), nullptr);
    }
}

TEST_F(QuestFolderTest, NoDumpAndNoXmlGivesTheHeaderAlone)
{
    CQuestStructure quest;
    quest.Load();
    EXPECT_EQ(quest.GetSize(), 4u);
    EXPECT_EQ(quest.GetLevelCount(), 0u);
    scripts::CScriptStore store;
    store.Load();
    EXPECT_EQ(store.GetSize(), 4u);
}

TEST_F(QuestFolderTest, ScriptsBuiltSavedAndReadInPlace)
{
    WriteXml(test::ExampleQuestXml());
    scripts::CScriptStore store;
    store.Load();
    ASSERT_TRUE(store.IsBuilt());
    ASSERT_EQ(store.GetSize(), 4880u);
    EXPECT_EQ(store.GetSourceName(), "properties/quest.xml"); // what messages of its records name
    ASSERT_TRUE(store.SaveDump());
    const std::string built = Bytes(store.GetImage(), store.GetSize());
    EXPECT_EQ(Read("properties/quest_script.bindump"), built);

    store.Load();
    EXPECT_FALSE(store.IsBuilt());
    EXPECT_EQ(store.GetSourceName(), "properties/quest_script.bindump");
    EXPECT_FALSE(store.SaveDump());
    ASSERT_EQ(Bytes(store.GetImage(), store.GetSize()), built);
    const scripts::SScriptLevelRecord* level = store.FindLevelRecord("level_01");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(store.FindLevelRecord("level_02")->BlockCount, 1);
    // The environment block's object is stored without its hash: comparing it in the
    // read-only image must not try to cache one.
    const auto& section = *reinterpret_cast<const scripts::SScriptSceneHeader*>(level + 1);
    const auto& environment = *reinterpret_cast<const scripts::SEnvironmentBlockRecord*>(
        reinterpret_cast<const uint8_t*>(&section) + section.GetStart(scripts::BlockKindEnvironment));
    EXPECT_TRUE(SameName(environment.Object, "hall_bg"));
    EXPECT_TRUE(SameName(environment.Object, kt::core::CNameString88("hall_bg")));
    EXPECT_FALSE(SameName(environment.Object, "hall_bh"));
    EXPECT_EQ(reinterpret_cast<const kt::core::NameHeader&>(environment.Object).Hash, 0);
}

TEST_F(QuestFolderTest, BadScriptDumpsLeaveNoImage)
{
    WriteXml(test::ExampleQuestXml());
    const std::vector<uint8_t> image = test::BuildScripts(test::ExampleQuestXml());
    std::string version(image.begin(), image.end());
    version[3] = 2;
    for (const std::string& dump : {version, std::string(image.begin(), image.begin() + 500)}) {
        Write("properties/quest_script.bindump", dump);
        scripts::CScriptStore store;
        store.Load();
        EXPECT_EQ(store.GetImage(), nullptr);
        EXPECT_EQ(store.FindLevelRecord("level_01"), nullptr);
    }
}

// How a data file of the current folder is damaged: written as bytes, or one of the
// forms a file that is there cannot be read in.
void Damage(const std::string& file, const std::string& form, const std::string& bytes)
{
    std::filesystem::remove_all(file);
    if (form == "a folder") {
        std::filesystem::create_directories(file + "/inside");
    } else if (form == "unreadable") {
        WriteDiskFile(file, bytes);
        ::chmod(file.c_str(), 0);
        // Root reads a file of mode 000 all the same: its open fails as another user's.
        kt::platform::MakeUnreadableForTests(file);
    } else if (form != "missing") {
        WriteDiskFile(file, bytes);
    }
}

std::string Cut(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}

// What the game does at its start: both images from one reading of the XML.
void LoadBoth(CQuestStructure& quest, scripts::CScriptStore& store)
{
    CQuestXmlSource xml;
    quest.Load(xml);
    store.Load(xml);
}

// A quest XML read in part, of another kind or not at all, with no dump beside it: no
// level of it, and the problem names the file (the line of what was left open).
TEST_F(QuestFolderTest, AQuestXmlThatCannotBeReadWholeGivesNoLevel)
{
    const std::string quest = test::ExampleQuestXml();
    const std::string open = test::OneSceneXml("<image id=\"a\" guid=\"A\" image_id=\"x\">");
    const std::string sounds = "<?xml version=\"1.0\"?>\n<sounds><sound id=\"creak\" file=\"a.ogg\"/></sounds>\n";
    const std::string file = "properties/quest.xml";
    struct SRow {
        const char* Form;
        std::string Bytes;
        std::string Problem; // a start when it ends with "..."
    };
    const std::vector<SRow> table = {
        {"cut in half", Cut(quest), file + " ends inside ..."},
        {"an element left open", open,
         file + " ends inside 1 open elements (the element <image> opened at line 2 is never closed); the file is "
                "cut short or damaged"},
        {"not XML", "<<<>>>", file + " is not readable XML"},
        {"of another kind", sounds, file + " holds <sounds>, not a quest: its root element has no <Structure>"},
        {"empty", "", file + " is empty"},
        {"a folder", "", file + " is a folder"},
        {"unreadable", quest, file + " cannot be read: Permission denied"},
        {"missing", "", file + " is missing"},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.Form);
        Damage(file, row.Form, row.Bytes);
        CQuestStructure quest;
        scripts::CScriptStore store;
        LoadBoth(quest, store);
        kt::platform::ClearUnreadableForTests();
        EXPECT_EQ(quest.GetLevelCount(), 0u);
        EXPECT_EQ(store.FindLevelRecord("level_01"), nullptr);
        EXPECT_EQ(store.FindLevelRecord("L"), nullptr);
        const std::string& problem = quest.GetProblem();
        if (row.Problem.size() > 3 && row.Problem.compare(row.Problem.size() - 3, 3, "...") == 0) {
            EXPECT_EQ(problem.substr(0, row.Problem.size() - 3), row.Problem.substr(0, row.Problem.size() - 3));
            EXPECT_NE(problem.find("is never closed); the file is cut short or damaged"), std::string::npos) << problem;
        } else {
            EXPECT_EQ(problem, row.Problem);
        }
        EXPECT_EQ(store.GetProblem(), problem);
    }
}

// A dump that is there is the game's data whatever it holds: one that is damaged or
// cannot be read is refused, never passed over for the XML beside it.
TEST_F(QuestFolderTest, ADumpThatIsThereButUnusableIsRefused)
{
    WriteXml(test::ExampleQuestXml());
    const std::vector<uint8_t> questImage = test::BuildQuest(test::ExampleQuestXml());
    const std::vector<uint8_t> scriptImage = test::BuildScripts(test::ExampleQuestXml());
    const auto overwritten = [](std::string bytes) {
        for (size_t i = 12; i < 412 && i < bytes.size(); ++i)
            bytes[i] = char(0xA5 ^ i);
        return bytes;
    };
    for (const auto& [file, image] : {std::make_pair(std::string("properties/quest.bindump"), questImage),
                                      std::make_pair(std::string("properties/quest_script.bindump"), scriptImage)}) {
        const std::string good(image.begin(), image.end());
        const std::vector<std::pair<std::string, std::string>> table = {
            {"cut in half", file + " is refused: "},
            {"overwritten", file + " is refused: "},
            {"empty", file + " is empty"},
            {"a folder", file + " is a folder"},
            {"unreadable", file + " cannot be read: Permission denied"},
        };
        for (const auto& [form, problem] : table) {
            SCOPED_TRACE(file + " " + form);
            Damage(file, form, form == "cut in half" ? Cut(good) : form == "overwritten" ? overwritten(good)
                                                                 : form == "empty"        ? ""
                                                                                          : good);
            CQuestStructure quest;
            scripts::CScriptStore store;
            LoadBoth(quest, store);
            kt::platform::ClearUnreadableForTests();
            const bool isQuest = file == "properties/quest.bindump";
            const std::string& told = isQuest ? quest.GetProblem() : store.GetProblem();
            EXPECT_EQ(told.substr(0, problem.size()), problem);
            EXPECT_EQ(isQuest ? quest.GetImage() : store.GetImage(), nullptr);
            EXPECT_FALSE(isQuest ? quest.IsBuilt() : store.IsBuilt());
            // The other one is whole, built from the XML.
            EXPECT_TRUE(isQuest ? store.GetProblem().empty() : quest.GetProblem().empty());
            std::filesystem::remove_all(m_Folder / file);
        }
    }
}

// A damaged language copy beside the intact quest file is named as the copy, with why,
// in the problem and in the box; the intact file is never blamed. A dump of this version
// damaged inside says so in its box, never that its version is another. An empty copy
// is told as damage, and the intact file beside it is read in its place.
TEST_F(QuestFolderTest, ADamagedLanguageCopyIsNamedAsTheCopy)
{
    const std::string quest = test::ExampleQuestXml();
    const std::vector<uint8_t> questImage = test::BuildQuest(quest);
    const std::vector<uint8_t> scriptImage = test::BuildScripts(quest);
    const std::string questDump(questImage.begin(), questImage.end());
    const std::string scriptDump(scriptImage.begin(), scriptImage.end());
    std::string overwritten = questDump;
    for (size_t i = 12; i < 412; ++i)
        overwritten[i] = char(0xA5 ^ i);
    struct SRow {
        const char* Form;
        std::string File; // under properties/
        std::string Base; // the intact file beside the copy
        std::string Copy;
        std::string Problem; // the start of the problem and of the box; empty when the base is read
        std::string Box;     // the box, when it is not the problem
    };
    const std::string copy = "!langs/de/properties/";
    const std::vector<SRow> table = {
        {"quest dump cut", "quest.bindump", questDump, Cut(questDump), copy + "quest.bindump is refused: ", ""},
        {"quest dump overwritten inside", "quest.bindump", questDump, overwritten, copy + "quest.bindump is refused: ",
         ""},
        {"quest dump of another kind", "quest.bindump", questDump, "<?xml version='1.0'?><quest/>",
         copy + "quest.bindump is refused: wrong header",
         "quest.bindump is corrupted or has incompatible version.Supported version 2, version in bindump 109.\n"},
        {"script dump cut", "quest_script.bindump", scriptDump, Cut(scriptDump),
         copy + "quest_script.bindump is refused: ", ""},
        {"script dump empty", "quest_script.bindump", scriptDump, "", "", ""},
        {"quest xml cut", "quest.xml", quest, Cut(quest), copy + "quest.xml ends inside ", ""},
        {"quest xml not XML", "quest.xml", quest, "<<<>>>", copy + "quest.xml is not readable XML", ""},
        {"quest xml empty", "quest.xml", quest, "", "", ""},
    };
    const kt::platform::testing::ScopedEnv german("LC_ALL", "de_DE.UTF-8");
    std::vector<std::string> boxes;
    kt::core::SetMessageBoxesSuppressed(false);
    kt::platform::SetMessageBoxHandler([&](const std::string&, const std::string& text) { boxes.push_back(text); });
    for (const SRow& row : table) {
        SCOPED_TRACE(row.Form);
        std::filesystem::remove_all(m_Folder / "properties");
        std::filesystem::remove_all(m_Folder / "!langs");
        WriteXml(quest);
        Write(("properties/" + row.File).c_str(), row.Base);
        Write((copy + row.File).c_str(), row.Copy);
        boxes.clear();
        kt::core::CFileSystem::Destroy(); // made again in German
        CQuestStructure questStore;
        scripts::CScriptStore scriptStore;
        LoadBoth(questStore, scriptStore);
        const std::string& problem =
            row.File == "quest_script.bindump" ? scriptStore.GetProblem() : questStore.GetProblem();
        if (row.Problem.empty()) {
            EXPECT_EQ(problem, "");
            EXPECT_NE(questStore.FindLevelRecord("level_01"), nullptr);
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            continue;
        }
        EXPECT_EQ(problem.substr(0, row.Problem.size()), row.Problem);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], row.Box.empty() ? problem : row.Box);
    }
    kt::platform::SetMessageBoxHandler(nullptr);
    kt::core::SetMessageBoxesSuppressed(true);
    kt::core::CFileSystem::Destroy();
}

// A level given twice would be played again each time it ends: the quest is refused at
// the start, from the XML and from a dump made of it, naming the file read and the level.
TEST_F(QuestFolderTest, ALevelGivenTwiceIsRefused)
{
    std::string twice = test::ExampleQuestXml();
    const size_t first = twice.find("<level id=\"level_01\">");
    const size_t end = twice.find("</level>", first) + 8;
    ASSERT_NE(first, std::string::npos);
    twice.insert(twice.find("</Structure>"), twice.substr(first, end - first));
    const std::vector<uint8_t> image = test::BuildQuest(twice);
    std::vector<std::string> boxes;
    kt::core::SetMessageBoxesSuppressed(false);
    kt::platform::SetMessageBoxHandler([&](const std::string&, const std::string& text) { boxes.push_back(text); });
    for (const bool dump : {false, true}) {
        SCOPED_TRACE(dump ? "dump" : "xml");
        WriteXml(twice);
        if (dump)
            Write("properties/quest.bindump", std::string(image.begin(), image.end()));
        boxes.clear();
        CQuestStructure quest;
        scripts::CScriptStore store;
        LoadBoth(quest, store);
        const std::string problem = std::string(dump ? "properties/quest.bindump" : "properties/quest.xml") +
                                    " is refused: level \"level_01\" is given twice";
        EXPECT_EQ(quest.GetProblem(), problem);
        EXPECT_EQ(boxes, std::vector<std::string>{problem});
    }
    kt::platform::SetMessageBoxHandler(nullptr);
    kt::core::SetMessageBoxesSuppressed(true);
    // The quest with each level once plays.
    WriteXml(test::ExampleQuestXml());
    std::filesystem::remove(m_Folder / "properties/quest.bindump");
    CQuestStructure quest;
    quest.Load();
    EXPECT_EQ(quest.GetProblem(), "");
}

TEST(NameField, CutsAndHashes)
{
    kt::core::CNameString88 field;
    MakeNameField(field, std::string(100, 'x').c_str(), true, "test");
    EXPECT_EQ(field.GetLength(), 87u);
    EXPECT_TRUE(field.IsValid());
    EXPECT_NE(reinterpret_cast<const kt::core::NameHeader&>(field).Hash, 0);
    MakeNameField(field, nullptr, false, "test");
    EXPECT_TRUE(field.IsEmpty());
    EXPECT_EQ(reinterpret_cast<const kt::core::NameHeader&>(field).Hash, 0);
}

// The dumps the build wrote beside the program are what the game builds from the demo
// XML itself.
TEST(DemoQuest, BuiltDumpsMatchTheXml)
{
    kt::core::CSettingsGroup document;
    ASSERT_TRUE(document.ParseXml(ReadDiskFile(std::string(kt::test::DemoDir()) + "/properties/quest.xml").c_str()));
    const std::vector<uint8_t> quest = BuildQuestImage(document);
    const std::vector<uint8_t> scripts = scripts::BuildScriptImage(document);
    EXPECT_EQ(ReadDiskFile(std::string(kt::test::BuildDir()) + "/properties/quest.bindump"),
              std::string(quest.begin(), quest.end()));
    EXPECT_EQ(ReadDiskFile(std::string(kt::test::BuildDir()) + "/properties/quest_script.bindump"),
              std::string(scripts.begin(), scripts.end()));
}

} // namespace
} // namespace qe
