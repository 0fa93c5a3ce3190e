/*
 * Builds script images in memory from small quest XML texts and checks their bytes: sizes,
 * offsets, counts, flags and the order of blocks, arguments and commands. BuildScripts turns the
 * XML into one byte vector, CheckScriptImage passes over it, and the records are read through
 * typed references that point straight into that vector. The last two tests go the other way and
 * give the checker images that were cut short or had one field overwritten. Many offsets and sizes
 * are plain numbers, so a changed record layout fails here until they are updated.
 */
#include "tests/qe/QuestTestSupport.h"

#include "core/io/Checksum.h"
#include "qe/dump/Guid.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qe::scripts {
namespace {

using kt::core::CByteReader;
using qe::test::At;
using qe::test::BuildScripts;
using qe::test::OneSceneXml;

// An image is a 4-byte signature followed by levels, each a level record and then its scene
// sections. With a 108-byte level record the first section starts at 4 + 108 = 112.
constexpr size_t kSection = 4 + sizeof(SScriptLevelRecord); // the one scene's section
// The section header takes 80 bytes, so the first block record lies at 112 + 80 = 192. In the
// example quest that is the action block "open_exit".
constexpr size_t kFirstRecord = kSection + sizeof(SScriptSceneHeader);

// The text is handed over whether or not the image passes, so a test can print it beside a failed
// assertion. Tests that expect a refusal leave problem null and use the result alone.
bool Check(const std::vector<uint8_t>& image, std::string* problem = nullptr)
{
    std::string text;
    const bool ok = CheckScriptImage(CByteReader(image.data(), image.size()), text);
    if (problem)
        *problem = text;
    return ok;
}

// The reference points into the caller's vector, which must outlive it and must not be resized
// meanwhile.
const SScriptSceneHeader& Section(const std::vector<uint8_t>& image)
{
    return At<SScriptSceneHeader>(image, kSection);
}

// The records of one kind in the one scene's section.
std::vector<const SBlockHeader*> Records(const std::vector<uint8_t>& image, int kind)
{
    // Records of one kind lie back to back from GetStart(kind), which counts from the start of the
    // section and not of the image. They differ in length, so each step adds the record's own
    // ByteSize. The sizes are taken as they stand, which is why callers run Check first. The
    // pointers refer to the image and live no longer than it does.
    std::vector<const SBlockHeader*> records;
    size_t at = kSection + Section(image).GetStart(kind);
    for (int i = 0; i < Section(image).GetCount(kind); ++i) {
        records.push_back(&At<SBlockHeader>(image, at));
        at += records.back()->ByteSize;
    }
    return records;
}

// The bytes are read as a named command without a look at the command's kind, so the caller must
// already know that no group record lies there.
const SNamedCommandRecord& Named(const uint8_t* at)
{
    return *reinterpret_cast<const SNamedCommandRecord*>(at);
}

TEST(ScriptDump, ExampleImage)
{
    const std::vector<uint8_t> image = BuildScripts(qe::test::ExampleQuestXml());
    // The reads below use fixed offsets, so a wrong size has to stop the test here.
    ASSERT_EQ(image.size(), 4880u);
    EXPECT_EQ(std::memcmp(image.data(), "QSC\x01", 4), 0);
    std::string problem;
    ASSERT_TRUE(Check(image, &problem)) << problem;

    const auto& level = At<SScriptLevelRecord>(image, 4);
    EXPECT_STREQ(level.Name.GetText(), "level_01");
    EXPECT_EQ(level.SceneCount, 2);
    EXPECT_EQ(level.BlockCount, 5);
    // ByteSize includes the level record itself: 4 + 4076 = 4080 is where the second level's
    // record is read further down.
    EXPECT_EQ(level.ByteSize, 4076);

    const SScriptSceneHeader& hall = Section(image);
    EXPECT_EQ(hall.Guid.Get(), PackGuid("sHall"));
    // One entry per block kind, in the order of the kind numbers. These four blocks and the one in
    // the level's other scene give the BlockCount of 5.
    const int counts[BlockKindCount] = {1, 1, 1, 1, 0, 0, 0, 0, 0};
    for (int kind = 0; kind < BlockKindCount; ++kind)
        EXPECT_EQ(hall.GetCount(kind), counts[kind]) << kind;
    // The section size includes its 80-byte header. Together with the level record it takes 108 +
    // 3276 = 3384 of the level's 4076 bytes, which leaves 692 for the second scene.
    EXPECT_EQ(hall.GetByteSize(), 3276);

    const auto& action = At<SActionBlockRecord>(image, kFirstRecord);
    EXPECT_EQ(action.Header.Guid.Get(), PackGuid("bOpenExit"));
    EXPECT_STREQ(action.Header.Name.GetText(), "open_exit");
    EXPECT_STREQ(action.Object.GetText(), "exit_door");
    EXPECT_STREQ(action.ActiveObject.GetText(), "desk_closeup/key");
    EXPECT_EQ(action.ConditionCount, 1);
    EXPECT_EQ(action.UnblockCount, 0);
    EXPECT_EQ(action.Flags, ActionFlagCorrect | ActionFlagIncorrect);
    // Condition guids follow the fixed 312-byte record directly, 8 bytes each.
    EXPECT_EQ(At<SGuidField>(image, kFirstRecord + sizeof(SActionBlockRecord)).Get(), PackGuid("bTakeKey"));
    // The correct tree: a sequence of "remove" and "complete_level".
    const size_t tree = kFirstRecord + sizeof(SActionBlockRecord) + 8;
    const auto& sequence = At<SCommandGroupRecord>(image, tree);
    EXPECT_EQ(sequence.Header.Kind, CommandKindSequence);
    EXPECT_EQ(sequence.ChildCount, 2);
    // A group's size covers its own 12 bytes and all its children, 612 here, so a reader can step
    // over the whole tree at once.
    EXPECT_EQ(sequence.Header.ByteSize, 12u + 300 + 300);
    const SNamedCommandRecord& remove = Named(image.data() + tree + 12);
    EXPECT_STREQ(remove.Name.GetText(), "remove");
    EXPECT_EQ(remove.ArgumentCount, 1u);
    EXPECT_STREQ(remove.GetArguments()[0].Value.GetText(), "desk_closeup/key");

    EXPECT_EQ(At<SScriptLevelRecord>(image, 4080).BlockCount, 1);
    // The checksum also covers the bytes that no line above reads. After an intended change of the
    // format this value has to be renewed along with the sizes.
    EXPECT_EQ(kt::core::Crc32(image.data(), image.size()), 0xAFA8CD3Bu);
}

TEST(ScriptDump, SceneWithoutBlocks)
{
    // An empty scripts element, none at all, and one that holds no block must all give the same
    // section.
    for (const char* scripts : {"<scripts/>", "", "<scripts><note/></scripts>"}) {
        const auto image = BuildScripts(qe::test::QuestXml(
            "<scene id=\"s\" guid=\"S\"/>",
            std::string("<scene_content guid=\"S\"><objects/>") + scripts + "</scene_content>"));
        ASSERT_EQ(image.size(), 4 + 108 + 80u) << scripts;
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            // Ends count from the start of the section. Without records every kind ends where the
            // 80-byte header ends, so each range is empty.
            EXPECT_EQ(Section(image).GetEnd(kind), 80);
            EXPECT_EQ(Section(image).GetCount(kind), 0);
        }
        EXPECT_TRUE(Check(image));
    }
}

TEST(ScriptDump, SceneEvents)
{
    const auto image = BuildScripts(OneSceneXml(
        "", "<scene_event_block guid=\"e1\" event=\"open\"><commands><hide object=\"s/x\"/></commands>"
            "</scene_event_block><scene_event_block guid=\"e2\" event=\"close\"/>"));
    ASSERT_TRUE(Check(image));
    const auto records = Records(image, BlockKindSceneEvent);
    ASSERT_EQ(records.size(), 2u);
    // The two bits are independent: one says that the event is "open", the other that a command
    // tree follows. A close event without commands therefore has no bit set.
    EXPECT_EQ(reinterpret_cast<const SSceneEventBlockRecord*>(records[0])->Flags,
              SceneEventFlagOpen | SceneEventFlagCommands);
    EXPECT_EQ(reinterpret_cast<const SSceneEventBlockRecord*>(records[1])->Flags, 0);
    EXPECT_EQ(records[1]->ByteSize, 216);
}

// Arguments: the element's attributes in byte order of their names, then each child's
// first attribute (by the same order) in document order.
TEST(ScriptDump, CommandArgumentOrder)
{
    // Capitals sort before small letters in byte order, so z, b, B are stored as B, b, z. The
    // child p gives only its "a", which sorts before "v", and q, without attributes, still takes a
    // slot with an empty name and value.
    const auto image = BuildScripts(OneSceneXml(
        "", "<auto_action_block guid=\"a\"><commands><cmd z=\"1\" b=\"2\" B=\"3\"><p v=\"x\" a=\"first\"/><q/>"
            "</cmd></commands></auto_action_block>"
            "<auto_action_block guid=\"b\"><commands><bare/></commands></auto_action_block>"));
    ASSERT_TRUE(Check(image));
    const auto records = Records(image, BlockKindAutoAction);
    ASSERT_EQ(records.size(), 2u);
    // The tree starts right after the 120-byte auto action record.
    const SNamedCommandRecord& cmd = Named(reinterpret_cast<const uint8_t*>(records[0]) + 120);
    ASSERT_EQ(cmd.ArgumentCount, 5u);
    // The 300 bytes already include room for one argument, so only the four further ones add 192
    // each: 1068 in all. A command without arguments still takes the full 300, as "bare" shows
    // below.
    EXPECT_EQ(cmd.Header.ByteSize, 300u + 4 * 192);
    const char* names[] = {"B", "b", "z", "a", ""};
    const char* values[] = {"3", "2", "1", "first", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(cmd.GetArguments()[i].Name.GetText(), names[i]) << i;
        EXPECT_STREQ(cmd.GetArguments()[i].Value.GetText(), values[i]) << i;
    }
    const SNamedCommandRecord& bare = Named(reinterpret_cast<const uint8_t*>(records[1]) + 120);
    EXPECT_EQ(bare.ArgumentCount, 0u);
    EXPECT_EQ(bare.Header.ByteSize, 300u);
    EXPECT_EQ(records[1]->ByteSize, 420);
}

TEST(ScriptDump, NestedCommandSizes)
{
    // Sizes add up from the inside: the first sequence has 12 + 2 x 300 = 612 bytes, the parallel
    // group 12 + 612 + 300 + 12 = 936, and the whole record 120 + 936 + 8 = 1064.
    const auto image = BuildScripts(OneSceneXml(
        "", "<auto_action_block guid=\"a\"><commands><parallel><sequence><x/><y/></sequence><z/><sequence/>"
            "</parallel></commands><unblock_inputs><i guid=\"u\"/></unblock_inputs></auto_action_block>"));
    ASSERT_TRUE(Check(image));
    const uint8_t* record = reinterpret_cast<const uint8_t*>(Records(image, BlockKindAutoAction)[0]);
    const auto& auto_ = *reinterpret_cast<const SAutoActionBlockRecord*>(record);
    EXPECT_EQ(auto_.Flags, CommandsPresent);
    const auto& parallel = *reinterpret_cast<const SCommandGroupRecord*>(record + 120);
    EXPECT_EQ(parallel.Header.Kind, CommandKindParallel);
    // Only direct children count; x and y belong to the inner sequence. The empty sequence counts
    // too and takes its bare 12 bytes.
    EXPECT_EQ(parallel.ChildCount, 3);
    EXPECT_EQ(parallel.Header.ByteSize, 12u + (12 + 600) + 300 + 12);
    EXPECT_EQ(reinterpret_cast<const SCommandGroupRecord*>(record + 132)->Header.ByteSize, 612u);
    // The tree comes before the unblock list.
    EXPECT_EQ(auto_.UnblockCount, 1);
    EXPECT_EQ(reinterpret_cast<const SGuidField*>(record + 120 + parallel.Header.ByteSize)->Get(), PackGuid("u"));
    EXPECT_EQ(auto_.Header.ByteSize, int32_t(120 + parallel.Header.ByteSize + 8));
}

// Members of a group's columns are blocks of their own kind at the group's place.
TEST(ScriptDump, ColumnMembers)
{
    const auto image = BuildScripts(OneSceneXml(
        "", "<action_block guid=\"a1\" id=\"first\"/>"
            "<group guid=\"g1\"><unblock_inputs><i guid=\"a1\"/></unblock_inputs><column><action_block guid=\"m1\"/>"
            "<action_block guid=\"m2\"/></column><column><environment_block guid=\"e1\"/></column></group>"
            "<action_block guid=\"a2\"/>"
            "<cycle guid=\"c1\"><loop_blocks><i guid=\"m1\"/></loop_blocks><column><or_block guid=\"o1\">"
            "<inputs><i guid=\"a1\"/><i guid=\"a2\"/></inputs></or_block></column></cycle>"));
    std::string problem;
    ASSERT_TRUE(Check(image, &problem)) << problem;
    std::vector<uint64_t> actions;
    for (const SBlockHeader* record : Records(image, BlockKindAction))
        actions.push_back(record->Guid.Get());
    // m1 and m2 stand between a1 and a2 because the group does, although they are nested deeper in
    // the XML.
    EXPECT_EQ(actions, (std::vector<uint64_t>{PackGuid("a1"), PackGuid("m1"), PackGuid("m2"), PackGuid("a2")}));
    ASSERT_EQ(Records(image, BlockKindEnvironment).size(), 1u);

    const auto* group = reinterpret_cast<const SGroupBlockRecord*>(Records(image, BlockKindGroup)[0]);
    EXPECT_EQ(group->UnblockCount, 1);
    EXPECT_EQ(group->MemberCount, 3u);
    // One guid array follows the record, first the unblock guids and then the members of all
    // columns. With one unblock guid, index 0 is a1 and indexes 1 to 3 are m1, m2 and e1.
    const auto* guids = reinterpret_cast<const SGuidField*>(group + 1);
    EXPECT_EQ(guids[0].Get(), PackGuid("a1"));
    EXPECT_EQ(guids[3].Get(), PackGuid("e1"));
    EXPECT_EQ(group->Header.ByteSize, 120 + 4 * 8);

    const auto* cycle = reinterpret_cast<const SCycleBlockRecord*>(Records(image, BlockKindCycle)[0]);
    // The loop may name a block that the cycle does not contain: m1 is a member of g1, while the
    // cycle's one member is o1.
    EXPECT_EQ(cycle->LoopCount, 1);
    EXPECT_EQ(cycle->MemberCount, 1);
    const auto* orBlock = reinterpret_cast<const SOrBlockRecord*>(Records(image, BlockKindOr)[0]);
    EXPECT_EQ(orBlock->InputCount, 2u);
    // Members count once, under their own kind: four actions, one environment block, one group,
    // one cycle and one or block.
    EXPECT_EQ(At<SScriptLevelRecord>(image, 4).BlockCount, 8);
}

TEST(ScriptDump, DoorsAndMinigames)
{
    const auto image = BuildScripts(OneSceneXml(
        "", "<scene_block guid=\"d\" object=\"door\" scene=\"next\"><unblock_inputs><i guid=\"x\"/></unblock_inputs>"
            "<preopen_commands><a/></preopen_commands><postopen_commands><b/></postopen_commands></scene_block>"
            "<scene_block guid=\"d2\" object=\"door2\" scene=\"other\"/>"
            "<minigame_block guid=\"m\" minigame=\"keys\" pos=\"1 2\" ignored_by_hint=\"true\"><arguments>"
            "<arg key=\"count\" value=\"3\"/><arg key=\"time\" value=\"500\"/></arguments>"
            "<condition_inputs><i guid=\"x\"/></condition_inputs><commands><c/></commands></minigame_block>"));
    ASSERT_TRUE(Check(image));
    const auto* door = reinterpret_cast<const SSceneBlockRecord*>(Records(image, BlockKindScene)[0]);
    EXPECT_STREQ(door->Object.GetText(), "door");
    EXPECT_STREQ(door->Scene.GetText(), "next");
    EXPECT_EQ(reinterpret_cast<const kt::core::NameHeader&>(door->Scene).Hash, 0); // stored without its hash
    EXPECT_EQ(door->Flags, SceneFlagPreOpen | SceneFlagPostOpen);
    // The record, one unblock guid and the pre-open command come first, so the post-open tree
    // starts at 620.
    EXPECT_EQ(door->PostOpenOffset, 312 + 8 + 300);
    EXPECT_STREQ(Named(reinterpret_cast<const uint8_t*>(door) + door->PostOpenOffset).Name.GetText(), "b");
    const auto* plain = reinterpret_cast<const SSceneBlockRecord*>(Records(image, BlockKindScene)[1]);
    EXPECT_EQ(plain->Flags, 0);
    // Without post-open commands the offset is still filled in and points just past the fixed
    // record. Flags, not the offset, tells whether a tree is there.
    EXPECT_EQ(plain->PostOpenOffset, 312);

    const auto* game = reinterpret_cast<const SMinigameBlockRecord*>(Records(image, BlockKindMinigame)[0]);
    EXPECT_STREQ(game->Minigame.GetText(), "keys");
    ASSERT_EQ(game->ArgumentCount, 2);
    EXPECT_STREQ(game->GetArguments()[1].Name.GetText(), "time");
    EXPECT_STREQ(game->GetArguments()[1].Value.GetText(), "500");
    EXPECT_EQ(game->ConditionCount, 1);
    // Two arguments of 192 bytes and one condition guid lie before the tree: 224 + 384 + 8 = 616.
    EXPECT_EQ(game->CommandsOffset, 224 + 2 * 192 + 8);
    EXPECT_EQ(game->Flags, MinigameFlagCommands | MinigameFlagIgnoredByHint);
    EXPECT_EQ(game->Header.ByteSize, 224 + 2 * 192 + 8 + 300);
}

TEST(ScriptDump, CommandListsOfActionsAndReactions)
{
    const auto image = BuildScripts(OneSceneXml(
        "", "<action_block guid=\"a\" object=\"o\" ignored_by_hint=\"true\"><commands active_object=\"s/k\"><x/>"
            "</commands><commands active_object=\"s/j\"/></action_block>"
            "<environment_block guid=\"e\" object=\"o\"><commands><y/></commands></environment_block>"));
    ASSERT_TRUE(Check(image));
    const auto* action = reinterpret_cast<const SActionBlockRecord*>(Records(image, BlockKindAction)[0]);
    // Lists made for particular held items set neither the correct nor the incorrect flag; those
    // stand for trees of their own.
    EXPECT_EQ(action->Flags, ActionFlagIgnoredByHint);
    ASSERT_EQ(action->CommandListCount, 2);
    const auto* list = reinterpret_cast<const SCommandListHeader*>(action + 1);
    EXPECT_STREQ(list->ActiveObject.GetText(), "s/k");
    EXPECT_EQ(list->HasTree, 1);
    // A list is a 104-byte header and then its tree, here one 300-byte command. Adding ByteSize
    // leads to the next list, and an empty list is the header alone.
    EXPECT_EQ(list->ByteSize, 404);
    const auto* empty = reinterpret_cast<const SCommandListHeader*>(reinterpret_cast<const uint8_t*>(list) + 404);
    EXPECT_EQ(empty->HasTree, 0);
    EXPECT_EQ(empty->ByteSize, 104);
    const auto* environment =
        reinterpret_cast<const SEnvironmentBlockRecord*>(Records(image, BlockKindEnvironment)[0]);
    EXPECT_EQ(environment->CommandListCount, 1);
}

// What a record cannot hold is left out whole, with the counts and flags saying so.
TEST(ScriptDump, OversizeElementsAreLeftOut)
{
    // Each child gives one argument, so as a command this would take 108 + 700 x 192 = 134508
    // bytes.
    std::string wide;
    for (int i = 0; i < 700; ++i)
        wide += "<p v=\"" + std::to_string(i) + "\"/>";
    std::string inputs;
    // One more than a 16-bit count can hold: UnblockCount is two bytes wide, and 65536 would wrap
    // to 0.
    for (int i = 0; i < 65536; ++i)
        inputs += "<i/>";
    const auto image = BuildScripts(OneSceneXml(
        "", "<auto_action_block guid=\"a\"><commands><wide>" + wide + "</wide></commands></auto_action_block>"
            "<auto_action_block guid=\"b\"><commands><sequence><ok/><wide>" + wide +
            "</wide></sequence></commands></auto_action_block>"
            "<minigame_block guid=\"m\"><arguments>" + wide + "</arguments></minigame_block>"
            "<group guid=\"g\"><unblock_inputs>" + inputs + "</unblock_inputs></group>"
            "<group guid=\"h\"/>"));
    std::string problem;
    ASSERT_TRUE(Check(image, &problem)) << problem;
    const auto autos = Records(image, BlockKindAutoAction);
    ASSERT_EQ(autos.size(), 2u);
    // The dropped command was the whole tree, so the block stays and its flags say that it has no
    // commands.
    EXPECT_EQ(reinterpret_cast<const SAutoActionBlockRecord*>(autos[0])->Flags, 0);
    // Here only the oversize child goes, and the sequence keeps "ok" with a count of 1.
    EXPECT_EQ(reinterpret_cast<const SCommandGroupRecord*>(reinterpret_cast<const uint8_t*>(autos[1]) + 120)
                  ->ChildCount,
              1);
    // When a minigame's arguments or a group's inputs do not fit, the block itself is left out.
    // The group h after g shows that the build carries on.
    EXPECT_TRUE(Records(image, BlockKindMinigame).empty());
    const auto groups = Records(image, BlockKindGroup);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->Guid.Get(), PackGuid("h"));
    EXPECT_EQ(At<SScriptLevelRecord>(image, 4).BlockCount, 3);
}

TEST(ScriptDumpCheck, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> image = BuildScripts(qe::test::ExampleQuestXml());
    for (size_t size = 0; size < image.size(); ++size) {
        const std::vector<uint8_t> cut(image.begin(), image.begin() + size);
        // Two cuts end on a level boundary and pass: 4 bytes are the signature with no level, and
        // 4080 bytes hold the complete first level.
        EXPECT_EQ(Check(cut), size == 4 || size == 4080) << size;
    }
}

TEST(ScriptDumpCheck, TamperedFieldsAreRefused)
{
    const std::vector<uint8_t> original = BuildScripts(qe::test::ExampleQuestXml());
    const size_t record = kFirstRecord; // the action block "open_exit"
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
        int width;
    } cases[] = {
        {"level block count", 4 + 100, 6, 4},
        {"level byte size", 4 + 104, 9000, 4},
        {"scene count", 4 + 96, 3, 4},
        {"section action count", kSection + 8, 2, 4},
        {"section ends out of order", kSection + 16, 60, 4},
        {"section size past its level", kSection + 76, 5000, 4},
        {"block byte size below its record", record + 8, 200, 4},
        {"block byte size past its kind", record + 8, 3000, 4},
        {"condition count", record + 304, 900, 2},
        {"unblock count", record + 306, 500, 2},
        {"command list count", record + 310, 1, 2},
        {"command kind", record + 312 + 8 + 4, 7, 4},
        {"command child count", record + 312 + 8 + 8, 3, 4},
        {"command byte size", record + 312 + 8, 2000, 4},
        {"named argument count", record + 312 + 8 + 12 + 104, 2, 4},
        {"block name", record + 12, 99, 2},
    };
    // Each case starts from a new copy, so a refusal can come only from the one field it changes.
    for (const auto& c : cases) {
        std::vector<uint8_t> image = original;
        // Copies the low bytes of the value, given a little-endian machine. The width matters: the
        // counts at 304 and 306 are neighbours, and four bytes would overwrite both.
        std::memcpy(image.data() + c.offset, &c.value, c.width);
        EXPECT_FALSE(Check(image)) << c.what;
    }
}

} // namespace
} // namespace qe::scripts
