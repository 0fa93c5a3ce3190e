/*
 * Builds quest images from XML text and tests them from two sides: the bytes the builder lays down
 * and what the image check accepts. An image is a 4-byte header, then levels, each holding its
 * scenes, each holding its objects, with every record directly behind the one before, so the tests
 * can reach records by plain byte offsets. Example quest offsets are written out as numbers, while
 * the small quests made from snippets go through a helper that finds their first object. Most
 * tests also run the check on what they built, so builder and check have to agree on the layout.
 * The last tests start from a good image, cut or alter it, and expect a refusal.
 */
#include "tests/qe/QuestTestSupport.h"

#include "core/io/Checksum.h"
#include "qe/dump/Guid.h"
#include "qe/dump/QuestDumpFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qe {
namespace {

using kt::core::CByteReader;
using kt::core::CColor;
using test::At;
using test::BuildQuest;
using test::OneSceneXml;

// Runs the image check and hands its text to the caller whatever the verdict, so a failing
// expectation can print the reason. Tests that expect a refusal leave problem null.
bool Check(const std::vector<uint8_t>& image, std::string* problem = nullptr)
{
    std::string text;
    const bool ok = CheckQuestImage(CByteReader(image.data(), image.size()), text);
    if (problem)
        *problem = text;
    return ok;
}

// The first object of the first scene of the first level of a one-scene quest.
const SQuestObjectHeader& FirstObject(const std::vector<uint8_t>& image)
{
    // Skips the 4-byte header, one level record (104 bytes) and one scene record (144), which
    // lands on offset 252. The reference points into the vector's bytes and nothing is
    // bounds-checked: keep the image in a named variable, and give the first scene at least one
    // object.
    return At<SQuestObjectHeader>(image, 4 + sizeof(SQuestLevelRecord) + sizeof(SQuestSceneRecord));
}

// Each character gives a 6-bit code, the first character in the lowest bits: "/" is 0, the digits
// start at 1, "A" at 11, and "z" and "+" end the range at 62 and 63. So "0A" is 1 + (11 << 6) =
// 705. Ten characters fill 60 of the 64 bits, which leaves 4 for the eleventh. As "/" is 0, the
// texts "/" and "" pack to the same number.
TEST(Guid, PackingTable)
{
    const struct {
        const char* text;
        uint64_t guid;
    } cases[] = {
        {"1", 2},
        {"A", 11},
        {"0A", 1 + (11 << 6)},
        {"/", 0},
        {"+", 63},
        {"z", 62},
        {"a_b", PackGuid("a/b")}, // "_" counts as "/": an authoring trap the tool reports
        {"", 0},
        // The 11th character keeps its low 4 bits; the 12th adds nothing.
        {"//////////+", uint64_t(15) << 60},
        {"//////////++", uint64_t(15) << 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackGuid(c.text), c.guid) << c.text;
    // The edges of the digit and capital ranges, and a character outside the alphabet, which gets
    // the same code as "/".
    EXPECT_EQ(GuidCharCode('9'), 10u);
    EXPECT_EQ(GuidCharCode('Z'), 36u);
    EXPECT_EQ(GuidCharCode('-'), 0u);
}

// The example quest, field by field at its offsets, then its whole bytes.
TEST(QuestDump, ExampleImageByteForByte)
{
    // The references taken below all point into this vector, so it must stay unchanged until the
    // end of the test.
    const std::vector<uint8_t> image = BuildQuest(test::ExampleQuestXml());
    ASSERT_EQ(image.size(), 3528u);
    EXPECT_EQ(std::memcmp(image.data(), "QST\x02", 4), 0);
    std::string problem;
    EXPECT_TRUE(Check(image, &problem)) << problem;

    // Sizes include the record itself, so each one leads to the next neighbour: this level starts
    // at 4 and takes 2660 bytes, which puts the second at 2664; that one takes 864 and ends at
    // 3528, the image's size.
    const auto& level1 = At<SQuestLevelRecord>(image, 4);
    EXPECT_STREQ(level1.Name.GetText(), "level_01");
    EXPECT_NE(reinterpret_cast<const kt::core::NameHeader&>(level1.Name).Hash, 0);
    EXPECT_EQ(level1.SceneCount, 2);
    EXPECT_EQ(level1.ByteSize, 2660);

    // The first scene follows the 104-byte level record at 4 + 104 = 108. Its 1720 bytes lead to
    // the next scene at 1828.
    const auto& hall = At<SQuestSceneRecord>(image, 108);
    EXPECT_STREQ(hall.Name.GetText(), "hall");
    EXPECT_EQ(hall.Guid.Get(), PackGuid("sHall"));
    EXPECT_EQ(hall.Flags, 1);
    EXPECT_EQ(hall.Width, 1024);
    EXPECT_EQ(hall.Height, 768);
    EXPECT_EQ(hall.WorkArea[2], 1024);
    EXPECT_EQ(hall.ObjectCount, 5);
    EXPECT_EQ(hall.ByteSize, 1720);

    const auto& exit = At<SQuestObjectHeader>(image, 252);
    EXPECT_STREQ(exit.Name.GetText(), "exit_door");
    EXPECT_EQ(exit.Kind, ObjectKindArea);
    EXPECT_EQ(exit.HintLength, 0);
    // With no hint the payload follows the 216-byte object header at once: 252 + 216 = 468. An
    // area's points start 24 bytes into the payload, 8 bytes each, so this object ends at 468 + 24
    // + 32 = 524.
    const auto& area = At<SQuestAreaPayload>(image, 468);
    ASSERT_EQ(area.PointCount, 4);
    EXPECT_EQ(area.GetPoints()[2].X, 950.0f);
    EXPECT_EQ(area.GetPoints()[2].Y, 600.0f);

    const auto& light = At<SQuestObjectHeader>(image, 796);
    EXPECT_STREQ(light.Name.GetText(), "desk_area_light");
    EXPECT_EQ(light.ObjectFlags, 2);
    EXPECT_EQ(light.Kind, ObjectKindImage);
    const auto& lightImage = At<SQuestImagePayload>(image, 796 + 216);
    EXPECT_STREQ(lightImage.ImageId.GetText(), "demo_desk_light");
    EXPECT_EQ(lightImage.Color, CColor(255, 255, 255, 255));
    EXPECT_EQ(lightImage.Offset.X, 250.0f);
    EXPECT_EQ(lightImage.Size.Y, 200.0f);

    const auto& candle = At<SQuestObjectHeader>(image, 1140);
    EXPECT_EQ(candle.Kind, ObjectKindClip);
    EXPECT_EQ(At<SQuestClipPayload>(image, 1140 + 216).Playing, 1);

    const auto& desk = At<SQuestSceneRecord>(image, 1828);
    EXPECT_STREQ(desk.Name.GetText(), "desk_closeup");
    EXPECT_EQ(desk.Flags, 2);
    EXPECT_EQ(desk.ByteSize, 836);
    // The hint sits between header and payload. "20" and its terminator make 3 bytes, padded to 4,
    // so the payload moves from 2188 to 2192.
    const auto& key = At<SQuestObjectHeader>(image, 1972);
    EXPECT_EQ(key.HintLength, 4);
    EXPECT_EQ(std::memcmp(image.data() + 1972 + 216, "20\0\0", 4), 0);
    EXPECT_STREQ(At<SQuestImagePayload>(image, 2192).ImageId.GetText(), "demo_key");

    const auto& level2 = At<SQuestLevelRecord>(image, 2664);
    EXPECT_STREQ(level2.Name.GetText(), "level_02");
    EXPECT_EQ(level2.ByteSize, 864);
    EXPECT_EQ(At<SQuestSceneRecord>(image, 2768).ByteSize, 760);

    // Everything else (reserved bytes, the hashes of every name) pinned at once.
    EXPECT_EQ(kt::core::Crc32(image.data(), image.size()), 0x4919DC70u);
}

// The stored length counts the terminator and is rounded up to a multiple of 4: "abc" needs 4
// bytes, "abcd" needs 5 and gets 8, "abcdefgh" needs 9 and gets 12. An empty hint is stored like
// an absent one, with length 0 and no bytes.
TEST(QuestDump, HintPadding)
{
    const struct {
        const char* hint; // null: no hint attribute
        uint16_t length;
    } cases[] = {{nullptr, 0}, {"", 0}, {"abc", 4}, {"abcd", 8}, {"abcde", 8}, {"abcdefgh", 12}};
    for (const auto& c : cases) {
        const std::string attribute = c.hint ? std::string(" hint=\"") + c.hint + "\"" : "";
        const std::vector<uint8_t> image = BuildQuest(OneSceneXml("<image id=\"i\"" + attribute + "/>"));
        const SQuestObjectHeader& object = FirstObject(image);
        EXPECT_EQ(object.HintLength, c.length) << (c.hint ? c.hint : "none");
        if (c.length) {
            EXPECT_STREQ(object.GetHint(), c.hint);
            for (size_t i = std::strlen(c.hint); i < c.length; ++i)
                EXPECT_EQ(object.GetHint()[i], 0);
        }
        EXPECT_TRUE(Check(image));
        // Header, level, scene, object header, padded hint and the 128-byte image payload: with
        // "abc" that is 4 + 104 + 144 + 216 + 4 + 128 = 600.
        EXPECT_EQ(image.size(), 4 + 104 + 144 + 216 + c.length + 128u);
    }
}

// After "#" come alpha, red, green and blue, and parts left out read as 255. Without "#" the text
// is one decimal number with alpha in its top byte: 16711680 is 0x00FF0000, so red is 255 and
// alpha 0. Empty and absent both give all zeros, not white.
TEST(QuestDump, ColourTexts)
{
    const struct {
        const char* attribute;
        CColor color;
    } cases[] = {
        {" color=\"#128\"", CColor(128, 255, 255, 255)},
        {" color=\"#128 1 2 3\"", CColor(128, 1, 2, 3)},
        {" color=\"16711680\"", CColor(0, 255, 0, 0)},
        {" color=\"-1\"", CColor(255, 255, 255, 255)},
        {" color=\"\"", CColor(0, 0, 0, 0)},
        {"", CColor(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> image = BuildQuest(OneSceneXml(std::string("<clip id=\"c\"") + c.attribute + "/>"));
        const auto& clip = *reinterpret_cast<const SQuestClipPayload*>(FirstObject(image).GetPayload());
        EXPECT_EQ(clip.Color, c.color) << c.attribute;
    }
}

// Bit 0 means play and bit 1 means loop. The default differs by kind when the attribute is absent:
// a clip plays, a video does not. Hence the first row is not the same as animation_flags="0".
TEST(QuestDump, AnimationFlags)
{
    const struct {
        const char* attribute;
        uint8_t clipPlaying, videoPlay, videoLoop;
    } cases[] = {
        {"", 1, 0, 0},
        {" animation_flags=\"0\"", 0, 0, 0},
        {" animation_flags=\"1\"", 1, 1, 0},
        {" animation_flags=\"2\"", 0, 0, 1},
        {" animation_flags=\"3\"", 1, 1, 1},
    };
    for (const auto& c : cases) {
        const auto clipImage = BuildQuest(OneSceneXml(std::string("<clip id=\"c\"") + c.attribute + "/>"));
        EXPECT_EQ(reinterpret_cast<const SQuestClipPayload*>(FirstObject(clipImage).GetPayload())->Playing,
                  c.clipPlaying)
            << c.attribute;
        const auto videoImage = BuildQuest(OneSceneXml(std::string("<video id=\"v\"") + c.attribute + "/>"));
        const auto& video = *reinterpret_cast<const SQuestVideoPayload*>(FirstObject(videoImage).GetPayload());
        EXPECT_EQ(video.PlayOnActivate, c.videoPlay) << c.attribute;
        EXPECT_EQ(video.Loop, c.videoLoop) << c.attribute;
    }
}

TEST(QuestDump, PayloadFields)
{
    const auto image = BuildQuest(OneSceneXml(
        "<video id=\"v\" guid=\"V1\" object_flags=\"5\" ctype=\"custom\" video_id=\"intro.webm\" "
        "alpha_video_id=\"intro_a.webm\" color=\"#\" offset=\"1.5 2\" size=\"30 40\" angle=\"0.25\" flip_h=\"true\" "
        "flip_v=\"yes\"/>"));
    const SQuestObjectHeader& object = FirstObject(image);
    EXPECT_EQ(object.Kind, ObjectKindVideo);
    EXPECT_EQ(object.ObjectFlags, 5);
    EXPECT_EQ(object.Guid.Get(), PackGuid("V1"));
    EXPECT_STREQ(object.CustomType.GetText(), "custom");
    const auto& video = *reinterpret_cast<const SQuestVideoPayload*>(object.GetPayload());
    EXPECT_STREQ(video.VideoId.GetText(), "intro.webm");
    EXPECT_STREQ(video.AlphaVideoId.GetText(), "intro_a.webm");
    // The alpha video's name is stored without its hash; the video's with it.
    EXPECT_EQ(reinterpret_cast<const kt::core::NameHeader&>(video.AlphaVideoId).Hash, 0);
    EXPECT_NE(reinterpret_cast<const kt::core::NameHeader&>(video.VideoId).Hash, 0);
    EXPECT_EQ(video.Offset.X, 1.5f);
    EXPECT_EQ(video.Size.Y, 40.0f);
    EXPECT_EQ(video.Angle, 0.25f);
    EXPECT_EQ(video.FlipH, 1);
    EXPECT_EQ(video.FlipV, 0); // only "true" is true
}

// Scenes inside a folder group count as the level's own, so 3 + 1 = 4, and the note is no scene.
// Object groups are kept as records instead: the outer one counts its two direct children, not the
// area inside the inner group.
TEST(QuestDump, FolderLevelsAndNestedGroups)
{
    const std::string scene = "<scene id=\"a\" guid=\"A\"/>";
    const auto image = BuildQuest(test::QuestXml(
        "<group>" + scene + scene + scene + "</group>" + scene + "<note/>",
        "<scene_content guid=\"A\"><objects><group id=\"g\"><image id=\"i\"/><group id=\"inner\"><area "
        "id=\"a\"><point offset=\"1 2\"/><point offset=\"3 4\"/></area></group></group><bogus id=\"x\"/>"
        "<image id=\"after\"/></objects></scene_content>"));
    ASSERT_TRUE(Check(image));
    EXPECT_EQ(At<SQuestLevelRecord>(image, 4).SceneCount, 4);

    const SQuestObjectHeader& group = FirstObject(image);
    ASSERT_EQ(group.Kind, ObjectKindGroup);
    const auto& payload = *reinterpret_cast<const SQuestGroupPayload*>(group.GetPayload());
    EXPECT_EQ(payload.ChildCount, 2);
    // image 344 + inner group (216 + 8 + area 216 + 24 + 16) covered by the outer size.
    EXPECT_EQ(payload.ByteSize, 8 + 344 + 480);
    // Stepping on from a group passes over everything nested in it, so the next record is the
    // group's sibling. This relies on the group's ByteSize covering all its descendants.
    const SQuestObjectHeader* unknown = NextObjectRecord(&group);
    EXPECT_EQ(unknown->Kind, ObjectKindNone); // header only
    const SQuestObjectHeader* after = NextObjectRecord(unknown);
    EXPECT_STREQ(after->Name.GetText(), "after");
}

// Texts that a name field cannot hold are cut, never written past the field.
TEST(QuestDump, LongNamesAreCut)
{
    // The name field holds 88 bytes of text, so 87 characters and the terminator fit, and 120 must
    // be cut.
    const std::string longName(120, 'n');
    const auto image = BuildQuest(OneSceneXml("<image id=\"" + longName + "\" image_id=\"" + longName + "\"/>"));
    ASSERT_TRUE(Check(image));
    const SQuestObjectHeader& object = FirstObject(image);
    EXPECT_EQ(object.Name.GetLength(), 87u);
    EXPECT_TRUE(object.Name.IsValid());
    EXPECT_EQ(reinterpret_cast<const SQuestImagePayload*>(object.GetPayload())->ImageId.GetLength(), 87u);
}

// What does not fit a record's 16-bit length is left out, and the counts say so; long
// point lists pass through the staging area in several chunks.
TEST(QuestDump, OversizeRecords)
{
    const std::string longHint(70000, 'h');
    std::string points;
    // 20000 points of 8 bytes are 160000 bytes, well beyond what 16 bits can count. The area is
    // still kept, since its extent comes from the 32-bit point count, while the 70000-byte hint
    // has only a 16-bit length and costs its whole object.
    for (int i = 0; i < 20000; ++i)
        points += "<point offset=\"" + std::to_string(i) + " 1\"/>";
    const auto image = BuildQuest(OneSceneXml("<image id=\"dropped\" hint=\"" + longHint + "\"/><area id=\"big\">" +
                                              points + "<note/></area><image id=\"kept\"/>"));
    std::string problem;
    ASSERT_TRUE(Check(image, &problem)) << problem;
    const auto& scene = At<SQuestSceneRecord>(image, 108);
    EXPECT_EQ(scene.ObjectCount, 2);
    const SQuestObjectHeader& area = FirstObject(image);
    EXPECT_STREQ(area.Name.GetText(), "big");
    const auto& payload = *reinterpret_cast<const SQuestAreaPayload*>(area.GetPayload());
    ASSERT_EQ(payload.PointCount, 20000); // "note" is no point
    EXPECT_EQ(payload.GetPoints()[19999].X, 19999.0f);
    EXPECT_STREQ(NextObjectRecord(&area)->Name.GetText(), "kept");
}

// A scene with no matching scene_content still gets its 144-byte record, with no objects, so the
// next scene starts at 108 + 144 = 252.
TEST(QuestDump, SceneWithoutContentIsEmpty)
{
    const auto image = BuildQuest(test::QuestXml("<scene id=\"lost\" guid=\"Q\"/><scene id=\"s\" guid=\"S\"/>",
                                                 "<scene_content guid=\"S\"><objects><image id=\"i\"/></objects>"
                                                 "</scene_content>"));
    ASSERT_TRUE(Check(image));
    const auto& lost = At<SQuestSceneRecord>(image, 108);
    EXPECT_EQ(lost.ObjectCount, 0);
    EXPECT_EQ(lost.ByteSize, 144);
    EXPECT_EQ(At<SQuestSceneRecord>(image, 252).ObjectCount, 1);
}

// A document without a structure and a text that is no XML at all both end as an image with no
// levels, not as an empty vector.
TEST(QuestDump, NoStructureGivesTheHeaderAlone)
{
    EXPECT_EQ(BuildQuest("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quest/>").size(), 4u);
    EXPECT_EQ(BuildQuest("not xml").size(), 4u);
}

TEST(QuestDumpCheck, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> image = BuildQuest(test::ExampleQuestXml());
    // Cutting at a level boundary leaves a whole (shorter) quest.
    for (size_t size = 0; size < image.size(); ++size) {
        // The check is given exactly the bytes that remain, from none at all up to one short of
        // the whole. The two accepted sizes are the bare header and the header with the first
        // level, 4 + 2660.
        const std::vector<uint8_t> cut(image.begin(), image.begin() + size);
        EXPECT_EQ(Check(cut), size == 4 || size == 2664) << size;
    }
}

TEST(QuestDumpCheck, TamperedFieldsAreRefused)
{
    const std::vector<uint8_t> original = BuildQuest(test::ExampleQuestXml());
    // Values are picked to break one rule at a time. A hint length of 4000 is a multiple of 4, so
    // it passes the padding rule and has to fail on its extent; 3 stays within the scene and has
    // to fail on the padding.
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
        int width;
    } cases[] = {
        {"level byte size past the end", 4 + 100, 5000, 4},
        {"level byte size below its record", 4 + 100, 8, 4},
        {"level byte size not a multiple of 4", 4 + 100, 2662, 4},
        {"negative scene count", 4 + 96, -1, 4},
        {"one scene too many", 4 + 96, 3, 4},
        {"scene byte size past its level", 108 + 136, 3000, 4},
        {"one object too many", 108 + 132, 6, 4},
        {"area point count past its scene", 468 + 20, 1000, 4},
        {"negative point count", 468 + 20, -3, 4},
        {"unknown kind", 252 + 210, 9, 2},
        {"hint length not padded", 1972 + 208, 3, 2},
        {"hint past its scene", 1972 + 208, 4000, 2},
        {"name length past its field", 252, 200, 2},
        {"name capacity", 252 + 2, 40, 2},
        {"name hash", 252 + 4, 1234, 2},
        {"unterminated name", 252 + 8 + 9, 'x', 1},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image = original;
        // Copies the low bytes of the value, which come first on a little-endian machine. The
        // width must match the field: a 4-byte write at the hint length (208) would also overwrite
        // the kind at 210.
        std::memcpy(image.data() + c.offset, &c.value, c.width);
        EXPECT_FALSE(Check(image)) << c.what;
    }
    std::vector<uint8_t> version = original;
    // The fourth byte of the header is the version, 2 in the images built here.
    version[3] = 3;
    EXPECT_FALSE(Check(version));
}

TEST(QuestDumpCheck, HintWithoutTerminatorIsRefused)
{
    std::vector<uint8_t> image = BuildQuest(OneSceneXml("<image id=\"i\" hint=\"abc\"/>"));
    ASSERT_TRUE(Check(image));
    // The hint starts right behind the object header, so its fourth byte is the terminator. Its
    // stored length of 4 stays valid, and only the missing zero is left to refuse.
    image[4 + 104 + 144 + 216 + 3] = 'd';
    EXPECT_FALSE(Check(image));
}

} // namespace
} // namespace qe
