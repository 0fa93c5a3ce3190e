// A game in several packs: the quest the game plays must hold every level of the quests
// the packs carry. An episode's quest that drops the game's levels is told once, with
// both quests named, as the packs are mounted.
#include "core/settings/SettingsGroup.h"
#include "game/shell/EpisodeQuests.h"
#include "qe/dump/QuestDump.h"
#include "tests/core/fs/FsFixtures.h"

namespace game {
namespace {

using namespace kt;
using namespace kt::core::testing;

std::string QuestXml(const std::vector<std::string>& levels)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure>";
    for (const std::string& level : levels)
        xml += "<level id=\"" + level + "\"><scene id=\"s_" + level + "\" guid=\"g" + level + "\" flags=\"1\"/></level>";
    return xml + "</Structure></quest>\n";
}

std::string QuestDump(const std::vector<std::string>& levels)
{
    const std::string xml = QuestXml(levels);
    core::CSettingsGroup document;
    EXPECT_TRUE(document.ParseXml(xml.c_str()));
    const std::vector<uint8_t> image = qe::BuildQuestImage(document);
    return std::string(image.begin(), image.end());
}

class EpisodeQuestsTest : public FileSystemFixture {};

TEST_F(EpisodeQuestsTest, AQuestDroppingTheLevelsOfAnotherPackIsTold)
{
    using Files = std::vector<std::pair<std::string, std::string>>;
    const std::string xml = "properties/quest.xml";
    const std::string dump = "properties/quest.bindump";
    const struct {
        const char* What;
        Files Game;
        Files Episode;
        const char* Told; // after "[gamepack][2]: the quest played, "; empty for nothing
    } cases[] = {
        {"an episode of its own level only", {{dump, QuestDump({"l1", "l2"})}}, {{dump, QuestDump({"l3"})}},
         "properties/quest.bindump in episode34.pack, lacks the levels l1 and l2 of properties/quest.bindump in "
         "game.pack: they are never played"},
        {"an episode carrying the whole quest", {{dump, QuestDump({"l1", "l2"})}},
         {{dump, QuestDump({"l1", "l2", "l3"})}}, ""},
        {"XML quests", {{xml, QuestXml({"l1", "l2"})}}, {{xml, QuestXml({"l2", "l3"})}},
         "properties/quest.xml in episode34.pack, lacks the level l1 of properties/quest.xml in game.pack: it is "
         "never played"},
        // The game reads any pack's dump before an XML: the episode's level is the one lost.
        {"an episode's quest never built", {{dump, QuestDump({"l1", "l2"})}, {xml, QuestXml({"l1", "l2"})}},
         {{xml, QuestXml({"l1", "l2", "l3"})}},
         "properties/quest.bindump in game.pack, lacks the level l3 of properties/quest.xml in episode34.pack: it "
         "is never played"},
        {"an episode of pictures", {{dump, QuestDump({"l1"})}}, {{"textures/a.png", "png"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        WritePack(Here("game.pack"), c.Game);
        WritePack(Here("episode34.pack"), c.Episode);
        CLogCapture log;
        core::CFileSystem& files = Start(nullptr);
        ASSERT_TRUE(files.AddPack("episode34.pack"));
        TellLevelsDroppedByEpisodes();
        if (*c.Told) {
            EXPECT_EQ(log.Count(std::string("[gamepack][2]: the quest played, ") + c.Told +
                                " (an episode pack carries the whole quest, every level's arrows and background "
                                "sounds)"),
                      1u)
                << log.Contents();
        }
        EXPECT_EQ(log.Count("[gamepack][2]"), *c.Told ? 1u : 0u) << log.Contents();
    }
}

} // namespace
} // namespace game
