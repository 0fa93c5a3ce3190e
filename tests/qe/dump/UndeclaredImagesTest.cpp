/*
 * Builds quests in memory and checks which image objects are reported for naming a texture that
 * the caller does not know. The helper runs the search over the quest's bytes, answers each
 * question about a name from a set, and turns every finding into its full message. The tests
 * therefore compare wording, order and count through plain strings.
 */
#include "qe/dump/UndeclaredImages.h"
#include "tests/qe/QuestTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qe {
namespace {

std::vector<std::string> Describe(const std::vector<uint8_t>& image, const std::set<std::string>& declared)
{
    std::vector<std::string> told;
    for (const SUndeclaredImage& found :
         FindUndeclaredImages(image.data(), uint32_t(image.size()),
                              [&declared](const char* name) { return declared.count(name) != 0; }))
        told.push_back(found.Describe("properties/quest.xml"));
    return told;
}

// Each texture name no declaration holds is told once, at its first image, inside groups
// too; an image without a name and clips are not asked about.
TEST(UndeclaredImages, EachNameIsToldOnceWithItsPlace)
{
    const std::vector<uint8_t> image = test::BuildQuest(test::QuestXml(
        "<scene id=\"hall\" guid=\"H\" flags=\"1\"/><scene id=\"yard\" guid=\"Y\"/>",
        "<scene_content guid=\"H\"><objects><image id=\"bg\" guid=\"a\" image_id=\"hall_bg\"/>"
        "<group id=\"doors\" guid=\"b\"><image id=\"door\" guid=\"c\" image_id=\"nosuch\"/>"
        "<image id=\"blank\" guid=\"d\" image_id=\"\"/></group>"
        "<clip id=\"fire\" guid=\"e\" clip_id=\"nosuch_clip\"/></objects></scene_content>"
        "<scene_content guid=\"Y\"><objects><image id=\"gate\" guid=\"f\" image_id=\"nosuch\"/>"
        "<image id=\"sky\" guid=\"g\" image_id=\"no_sky\"/></objects></scene_content>"));
    // "nosuch" is named by "door" in the hall and again by "gate" in the yard, so only "door" is
    // told. Comparing whole vectors also fixes the order.
    EXPECT_EQ(Describe(image, {"hall_bg"}),
              (std::vector<std::string>{"properties/quest.xml: level \"L\", scene \"hall\", image \"door\" names the "
                                        "texture \"nosuch\", which no texture declaration holds",
                                        "properties/quest.xml: level \"L\", scene \"yard\", image \"sky\" names the "
                                        "texture \"no_sky\", which no texture declaration holds"}));
    // Nothing is left although "nosuch_clip" and the empty name are still not in the set.
    EXPECT_TRUE(Describe(image, {"hall_bg", "nosuch", "no_sky"}).empty());
}

TEST(UndeclaredImages, TheExampleQuestNamesItsPictures)
{
    const std::vector<uint8_t> image = test::BuildQuest(test::ExampleQuestXml());
    EXPECT_EQ(Describe(image, {}).size(), 5u);
    // Together with the count of five above, this shows that exactly these names are reported,
    // each once.
    EXPECT_TRUE(Describe(image, {"demo_desk_light", "demo_hall_bg", "demo_key", "demo_desk_bg", "demo_garden_bg"})
                    .empty());
}

} // namespace
} // namespace qe
