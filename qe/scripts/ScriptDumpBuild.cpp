/*
 * Turns the quest XML tree into one byte image: a short file header, then per level a record, per
 * scene a section header, and per section its blocks grouped by kind, each block followed by its
 * guid lists and command trees. Writing is a single depth-first pass over the tree. A record is
 * placed in the builder's staging area, filled and flushed; its counts, flags and sizes are then
 * patched through the handle that Flush returns, once the contents behind it are written. Sizes
 * and offsets are differences of the builder's running total, so the order of the writes is the
 * layout. A block that cannot be stored is undone whole, while an oversized named command is
 * skipped and its block stays.
 */
#include "qe/scripts/ScriptDump.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include "core/diag/Log.h"
#include "qe/dump/DumpBuilder.h"
#include "qe/dump/Guid.h"
#include "qe/dump/NameField.h"
#include "qe/dump/QuestXml.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace qe::scripts {

// The position is the block kind: KindOf returns the index of the matching name and
// WriteBlockRecord switches on it, so "group" at index 6 has to be BlockKindGroup. Reordering the
// names without the enum would write blocks in the wrong record layout.
const char* const kBlockElementNames[BlockKindCount] = {
    "action_block",  "environment_block", "auto_action_block", "scene_block", "minigame_block",
    "scene_event_block", "group", "cycle", "or_block"};

namespace {

// Attribute names made once: a name made for every read costs more than the search.
const CNameString88 kKey_active_object("active_object");
const CNameString88 kKey_event("event");
const CNameString88 kKey_guid("guid");
const CNameString88 kKey_id("id");
const CNameString88 kKey_ignored_by_hint("ignored_by_hint");
const CNameString88 kKey_key("key");
const CNameString88 kKey_minigame("minigame");
const CNameString88 kKey_object("object");
const CNameString88 kKey_scene("scene");
const CNameString88 kKey_value("value");

using kt::core::CSettingsGroup;

// The first child of that name wins and later ones of the same name are ignored. The pointer
// belongs to the settings tree; null means there is no such child.
const CSettingsGroup* FindPart(const CSettingsGroup& element, const char* name)
{
    for (const auto& child : element.GetChildren()) {
        if (CQuestXml::IsNamed(*child, name))
            return child.get();
    }
    return nullptr;
}

// The first child of the named child: the tree of a command element.
const CSettingsGroup* FindTree(const CSettingsGroup& element, const char* name)
{
    // An element that is present but empty gives null just like an absent one, and children after
    // the first are not looked at. Several commands therefore need a "sequence" or "parallel" as
    // the one root.
    const CSettingsGroup* part = FindPart(element, name);
    return part && !part->GetChildren().empty() ? part->GetChildren().front().get() : nullptr;
}

// A block that cannot be stored: left out whole.
struct SRefused {
    // Not owned: every throw passes a string literal, so the text is still there when WriteBlock
    // logs it after unwinding.
    const char* Why;
};

// Holds the state of one build. Methods that write a record take their start from the builder's
// total before placing it, so the stored ByteSize covers the record itself and all that is nested
// in it.
class CScriptImageWriter {
public:
    explicit CScriptImageWriter(const CSettingsGroup& document) : m_Xml(document), m_Builder(Bound(document))
    {
        // The kind names are interned once per writer, so KindOf can compare names for each
        // element without making them again.
        for (int kind = 0; kind < BlockKindCount; ++kind)
            m_Kinds[kind] = kt::core::CInternedName(CNameString88(kBlockElementNames[kind]));
    }

    std::vector<uint8_t> Build()
    {
        // Four bytes: three letters without a terminator, then the version in the last one. With
        // no levels these four bytes are the whole image.
        uint8_t* header = m_Builder.PlaceBytes(4);
        std::memcpy(header, "QSC", 3);
        header[3] = kScriptDumpVersion;
        m_Builder.Flush();
        for (const CSettingsGroup* level : m_Xml.GetLevels())
            WriteLevel(*level);
        return m_Builder.Join();
    }

private:
    // No element makes more than the largest block record, and an attribute no more than
    // one argument pair.
    static size_t Bound(const CSettingsGroup& document)
    {
        const CDumpBuilder::SCounts counts = CDumpBuilder::Count(document);
        return counts.Elements * sizeof(SSceneBlockRecord) + counts.Attributes * sizeof(SNamePair);
    }

    // Writes the level record first and its totals last, since the number of stored blocks is
    // known only after every section has been written.
    void WriteLevel(const CSettingsGroup& element)
    {
        const uint64_t start = m_Builder.GetTotal();
        auto* placed = m_Builder.Place<SScriptLevelRecord>();
        MakeNameField(placed->Name, CQuestXml::Text(element, kKey_id), true, "quest.xml: level id");
        // From here on only the handle is used. The placed pointer refers to the staging area,
        // which the sections below reuse for their own records.
        auto level = m_Builder.Flush<SScriptLevelRecord>();
        int32_t scenes = 0;
        int32_t blocks = 0;
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(element)) {
            blocks += WriteSection(*scene);
            ++scenes;
        }
        // Every scene counts, even one without blocks, while BlockCount holds only the blocks
        // really stored. A level of three scenes with 4, 0 and 2 stored blocks gets 3 and 6.
        level->SceneCount = scenes;
        level->BlockCount = blocks;
        level->ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
    }

    // The number of blocks written.
    int32_t WriteSection(const CSettingsGroup& scene)
    {
        // Null does not drop the scene: its section is still written, with all counts zero and
        // every end equal to the size of the section header.
        const CSettingsGroup* scripts = m_Xml.FindContentPart(scene, "scripts");
        if (!scripts)
            kt::core::CLog::Instance().Print("quest", kt::core::LogWarning,
                                             "quest.xml: scene \"%s\" (guid \"%s\") has no scene_content with "
                                             "scripts; it has no blocks",
                                             CQuestXml::Text(scene, kKey_id), CQuestXml::Text(scene, kKey_guid));
        const uint64_t start = m_Builder.GetTotal();
        m_Builder.Place<SScriptSceneHeader>()->Guid.Set(PackGuid(CQuestXml::Text(scene, kKey_guid)));
        auto header = m_Builder.Flush<SScriptSceneHeader>();
        // One walk sorts the blocks by kind, in the order each kind is written: a
        // child of the kind's name, then the kind's members of that child's columns.
        std::vector<const CSettingsGroup*> blocks[BlockKindCount];
        if (scripts) {
            for (const auto& child : scripts->GetChildren()) {
                // Elements that are no block kind are passed over without a log line, but their
                // columns are still searched below.
                const int kind = KindOf(*child);
                if (kind >= 0)
                    blocks[kind].push_back(child.get());
                // The search goes one level deep. A group inside a column is stored as a block
                // itself, but blocks in that inner group's own columns are not gathered here.
                for (const auto& column : child->GetChildren()) {
                    if (column->GetName() != m_Column)
                        continue;
                    for (const auto& member : column->GetChildren()) {
                        const int memberKind = KindOf(*member);
                        if (memberKind >= 0)
                            blocks[memberKind].push_back(member.get());
                    }
                }
            }
        }
        int32_t total = 0;
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            int32_t count = 0;
            // Only stored blocks count, so the count agrees with the records even when some were
            // refused.
            for (const CSettingsGroup* block : blocks[kind])
                count += WriteBlock(kind, *block) ? 1 : 0;
            header->SetCount(kind, count);
            // Ends are measured from the start of the section header, and a kind begins where the
            // previous one ends. If the header took 100 bytes and the action blocks 300, the
            // action end is 400; with no environment blocks their end is 400 too, an empty range.
            header->SetEnd(kind, static_cast<int32_t>(m_Builder.GetTotal() - start));
            total += count;
        }
        return total;
    }

    // The only place that catches SRefused, so a refusal costs one block and the rest of the
    // section goes on. False keeps the block out of the section's count.
    bool WriteBlock(int kind, const CSettingsGroup& element)
    {
        // Taken before anything of the block is placed, so that rewinding drops the record
        // together with the inputs and trees already flushed behind it. Without it a half-written
        // block would shift all the records that follow.
        const CDumpBuilder::SMark mark = m_Builder.Mark();
        try {
            WriteBlockRecord(kind, element);
            return true;
        } catch (const SRefused& refused) {
            kt::core::CLog::Instance().Print("quest", kt::core::LogError,
                                             "quest.xml: %s \"%s\" (guid \"%s\") is left out: %s",
                                             kBlockElementNames[kind], CQuestXml::Text(element, kKey_id),
                                             CQuestXml::Text(element, kKey_guid), refused.Why);
            m_Builder.Rewind(mark);
            return false;
        }
    }

    // Fills the part common to all kinds and leaves the record staged, so the caller can set the
    // fields of its own kind before flushing.
    template <typename T>
    T* PlaceBlock(const CSettingsGroup& element)
    {
        auto* record = m_Builder.Place<T>();
        // Relies on every block record starting with its SBlockHeader; a field put in front of it
        // would be overwritten.
        SBlockHeader& header = reinterpret_cast<SBlockHeader&>(*record);
        header.Guid.Set(PackGuid(CQuestXml::Text(element, kKey_guid)));
        MakeNameField(header.Name, CQuestXml::Text(element, kKey_id), true, "quest.xml: block id");
        return record;
    }

    static void Name(CNameString88& field, const CSettingsGroup& element, const CNameString88& attribute,
                     bool hashed)
    {
        MakeNameField(field, CQuestXml::Text(element, attribute), hashed, attribute.GetText());
    }

    // Throws instead of wrapping: 65535 passes, while 65536 would be stored as 0 by the cast alone
    // and the count would disagree with the data behind it.
    static uint16_t Count16(uint64_t value, const char* what)
    {
        if (value > UINT16_MAX)
            throw SRefused{what};
        return static_cast<uint16_t>(value);
    }

    // Throws when the record is over: the builder's staging area holds one record.
    template <typename T>
    T* PlaceOrRefuse(const char* what)
    {
        // Null from Place means the staging area has no room left. Flushing to make room is no
        // option here, because the caller still fills the record at the front of the staged bytes.
        T* placed = m_Builder.Place<T>();
        if (!placed)
            throw SRefused{what};
        return placed;
    }

    // Writes one block: fixed record first, then the variable parts in an order that differs by
    // kind. Those parts carry no label, so a change of order here changes the format. It may throw
    // SRefused at any point and leaves the undoing to WriteBlock.
    void WriteBlockRecord(int kind, const CSettingsGroup& element)
    {
        const uint64_t start = m_Builder.GetTotal();
        // The distance from the block's start to the next byte written. A block starting at 1000
        // with the total at 1240 gives 240. Only what lies before the offset is limited to 65535
        // bytes; the tree that starts there may run past it.
        const auto offset = [&] { return Count16(m_Builder.GetTotal() - start, "its record passes 65535 bytes"); };
        switch (kind) {
        case BlockKindAction: {
            auto* placed = PlaceBlock<SActionBlockRecord>(element);
            Name(placed->Object, element, kKey_object, true);
            Name(placed->ActiveObject, element, kKey_active_object, true);
            auto record = m_Builder.Flush<SActionBlockRecord>();
            record->ConditionCount = Count16(WriteInputs(element, "condition_inputs"), "too many condition inputs");
            record->UnblockCount = Count16(WriteInputs(element, "unblock_inputs"), "too many unblock inputs");
            // The two trees are written one after the other, and nothing in a tree says which it
            // is. With just one present, the flag alone tells correct from incorrect, so it is set
            // only when WriteTree really stored something.
            uint16_t flags = element.GetBool(kKey_ignored_by_hint) ? ActionFlagIgnoredByHint : 0;
            if (WriteTree(FindTree(element, "correct_commands")))
                flags |= ActionFlagCorrect;
            if (WriteTree(FindTree(element, "incorrect_commands")))
                flags |= ActionFlagIncorrect;
            record->Flags = flags;
            // Counts the "commands" children, which are separate from the two trees above and come
            // last in the block.
            record->CommandListCount = Count16(WriteCommandLists(element), "too many command lists");
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        case BlockKindEnvironment: {
            auto* placed = PlaceBlock<SEnvironmentBlockRecord>(element);
            Name(placed->Object, element, kKey_object, false);
            auto record = m_Builder.Flush<SEnvironmentBlockRecord>();
            record->UnblockCount = Count16(WriteInputs(element, "unblock_inputs"), "too many unblock inputs");
            record->BlockCount = Count16(WriteInputs(element, "block_inputs"), "too many block inputs");
            record->CommandListCount = static_cast<int32_t>(WriteCommandLists(element));
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        case BlockKindAutoAction: {
            PlaceBlock<SAutoActionBlockRecord>(element);
            auto record = m_Builder.Flush<SAutoActionBlockRecord>();
            // Here the tree comes before the unblock inputs, the reverse of the other kinds that
            // have both.
            record->Flags = WriteTree(FindTree(element, "commands")) ? CommandsPresent : 0;
            record->UnblockCount = Count16(WriteInputs(element, "unblock_inputs"), "too many unblock inputs");
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        case BlockKindScene: {
            auto* placed = PlaceBlock<SSceneBlockRecord>(element);
            Name(placed->Object, element, kKey_object, false);
            Name(placed->Scene, element, kKey_scene, false);
            auto record = m_Builder.Flush<SSceneBlockRecord>();
            record->UnblockCount = Count16(WriteInputs(element, "unblock_inputs"), "too many unblock inputs");
            record->BlockCount = Count16(WriteInputs(element, "block_inputs"), "too many block inputs");
            uint16_t flags = WriteTree(FindTree(element, "preopen_commands")) ? SceneFlagPreOpen : 0;
            // Taken after the pre-open tree and before the post-open one, so it points at the
            // latter. It is set even without a post-open tree; it then equals the block's
            // ByteSize, and SceneFlagPostOpen is what tells whether a tree is there.
            record->PostOpenOffset = offset();
            if (WriteTree(FindTree(element, "postopen_commands")))
                flags |= SceneFlagPostOpen;
            record->Flags = flags;
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        case BlockKindMinigame: {
            auto* placed = PlaceBlock<SMinigameBlockRecord>(element);
            Name(placed->Minigame, element, kKey_minigame, false);
            uint32_t count = 0;
            if (const CSettingsGroup* arguments = FindPart(element, "arguments")) {
                for (const auto& argument : arguments->GetChildren()) {
                    // The pairs are staged directly behind the record and flushed with it as one
                    // piece. That is why the record is not flushed before the loop, and why too
                    // many arguments refuse the block.
                    auto* pair = PlaceOrRefuse<SNamePair>("its arguments do not fit one record");
                    Name(pair->Name, *argument, kKey_key, true);
                    Name(pair->Value, *argument, kKey_value, true);
                    ++count;
                }
            }
            // Still written through the staged pointer, so this and the flags have to come before
            // the flush below.
            placed->ArgumentCount = Count16(count, "too many arguments");
            placed->Flags = element.GetBool(kKey_ignored_by_hint) ? uint32_t(MinigameFlagIgnoredByHint) : 0u;
            auto record = m_Builder.Flush<SMinigameBlockRecord>();
            record->ConditionCount = Count16(WriteInputs(element, "condition_inputs"), "too many condition inputs");
            record->UnblockCount = Count16(WriteInputs(element, "unblock_inputs"), "too many unblock inputs");
            // Set with or without a tree, like the scene block's offset; MinigameFlagCommands is
            // added to the flag stored before the flush, hence the "|=" there.
            record->CommandsOffset = offset();
            if (WriteTree(FindTree(element, "commands")))
                record->Flags |= MinigameFlagCommands;
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        case BlockKindSceneEvent: {
            PlaceBlock<SSceneEventBlockRecord>(element);
            auto record = m_Builder.Flush<SSceneEventBlockRecord>();
            record->UnblockCount = Count16(WriteInputs(element, "unblock_inputs"), "too many unblock inputs");
            // Only the exact text "open" sets the flag; any other text, "Open" included, leaves it
            // clear.
            uint16_t flags = std::strcmp(CQuestXml::Text(element, kKey_event), "open") == 0 ? uint16_t(SceneEventFlagOpen) : uint16_t(0);
            if (WriteTree(FindTree(element, "commands")))
                flags |= SceneEventFlagCommands;
            record->Flags = flags;
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        case BlockKindGroup: {
            PlaceBlock<SGroupBlockRecord>(element);
            auto record = m_Builder.Flush<SGroupBlockRecord>();
            record->UnblockCount = Count16(WriteInputs(element, "unblock_inputs"), "too many unblock inputs");
            record->BlockCount = Count16(WriteInputs(element, "block_inputs"), "too many block inputs");
            // A 32-bit count, so a group is not refused for its number of members, whereas the
            // cycle below stores a 16-bit one.
            record->MemberCount = static_cast<uint32_t>(WriteMembers(element));
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        case BlockKindCycle: {
            PlaceBlock<SCycleBlockRecord>(element);
            auto record = m_Builder.Flush<SCycleBlockRecord>();
            // Four guid lists follow each other without headers: unblock, block, loop, members.
            // Only the counts separate them, so with counts 2, 1, 1 and 3 the members begin at the
            // fifth guid.
            record->UnblockCount = Count16(WriteInputs(element, "unblock_inputs"), "too many unblock inputs");
            record->BlockCount = Count16(WriteInputs(element, "block_inputs"), "too many block inputs");
            record->LoopCount = Count16(WriteInputs(element, "loop_blocks"), "too many loop blocks");
            record->MemberCount = Count16(WriteMembers(element), "too many members");
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        // Reached by the or block, the one kind without a case. A kind added to the names but not
        // to this switch would end up here and be written as an or block.
        default: {
            PlaceBlock<SOrBlockRecord>(element);
            auto record = m_Builder.Flush<SOrBlockRecord>();
            record->InputCount = static_cast<uint32_t>(WriteInputs(element, "inputs"));
            record->Header.ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        }
    }

    // Flushes when the staging area is full, so a list can be longer than one staging area. The
    // owning record must already be flushed, and the caller flushes the last guids.
    void PlaceGuid(const CSettingsGroup& element)
    {
        if (!m_Builder.HasRoom(sizeof(SGuidField)))
            m_Builder.Flush();
        m_Builder.Place<SGuidField>()->Set(PackGuid(CQuestXml::Text(element, kKey_guid)));
    }

    // Every child of the list counts, whatever its element name. An absent list and an empty one
    // both give 0 and write nothing.
    uint64_t WriteInputs(const CSettingsGroup& element, const char* list)
    {
        const CSettingsGroup* inputs = FindPart(element, list);
        if (!inputs)
            return 0;
        for (const auto& input : inputs->GetChildren())
            PlaceGuid(*input);
        if (!inputs->GetChildren().empty())
            m_Builder.Flush();
        return inputs->GetChildren().size();
    }

    // The "guid" of every child of every "column" child.
    uint64_t WriteMembers(const CSettingsGroup& element)
    {
        // All columns run into one list and their borders are not stored: columns of 3 and 2
        // members give 5 guids. A guid is written for each child, even if the member's own block
        // was refused, so a listed guid does not prove that the block is in the image.
        uint64_t count = 0;
        for (const auto& column : element.GetChildren()) {
            if (!CQuestXml::IsNamed(*column, "column"))
                continue;
            for (const auto& member : column->GetChildren()) {
                PlaceGuid(*member);
                ++count;
            }
        }
        if (count)
            m_Builder.Flush();
        return count;
    }

    // Each "commands" child becomes a header and at most one tree. A list without a tree is still
    // written and counted, with HasTree left at 0 and a ByteSize covering the header alone.
    uint64_t WriteCommandLists(const CSettingsGroup& element)
    {
        uint64_t count = 0;
        for (const auto& child : element.GetChildren()) {
            if (!CQuestXml::IsNamed(*child, "commands"))
                continue;
            const uint64_t start = m_Builder.GetTotal();
            // The header goes out before its tree because WriteCommand stages records of its own
            // in the same area.
            Name(m_Builder.Place<SCommandListHeader>()->ActiveObject, *child, "active_object", true);
            auto header = m_Builder.Flush<SCommandListHeader>();
            if (!child->GetChildren().empty())
                header->HasTree = WriteTree(child->GetChildren().front().get()) ? 1 : 0;
            header->ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            ++count;
        }
        return count;
    }

    // False when there is no tree, or its root cannot be stored.
    bool WriteTree(const CSettingsGroup* root) { return root && WriteCommand(*root); }

    // Writes a command and, for groups, its children by recursion. False means nothing was stored,
    // and the caller must then not count it or set its flag.
    bool WriteCommand(const CSettingsGroup& element)
    {
        const uint64_t start = m_Builder.GetTotal();
        const bool parallel = CQuestXml::IsNamed(element, "parallel");
        if (parallel || CQuestXml::IsNamed(element, "sequence")) {
            m_Builder.Place<SCommandGroupRecord>()->Header.Kind = parallel ? CommandKindParallel : CommandKindSequence;
            auto record = m_Builder.Flush<SCommandGroupRecord>();
            int32_t count = 0;
            // A child that does not fit is left out of the count, so ChildCount matches the
            // records that follow. A group is stored even when it ends up with no children.
            for (const auto& child : element.GetChildren())
                count += WriteCommand(*child) ? 1 : 0;
            record->ChildCount = count;
            record->Header.ByteSize = static_cast<uint32_t>(m_Builder.GetTotal() - start);
            return true;
        }
        const auto& attributes = element.GetAttributes();
        const size_t count = attributes.size() + element.GetChildren().size();
        // SNamedCommandRecord already contains the first pair, so only the others add to its size:
        // none or one argument takes the bare record, three arguments take the record plus two
        // pairs. The test on count keeps 0 - 1 from wrapping.
        const size_t size = sizeof(SNamedCommandRecord) + sizeof(SNamePair) * (count ? count - 1 : 0);
        // The whole command is placed in one piece, arguments included, so it either fits the
        // staging area or is not written at all.
        uint8_t* bytes = m_Builder.PlaceBytes(size);
        if (!bytes) {
            kt::core::CLog::Instance().Print("quest", kt::core::LogError,
                                             "quest.xml: command \"%s\" with %zu arguments does not fit one "
                                             "record; it is left out",
                                             element.GetName().GetText(), count);
            return false;
        }
        // Constructed before the pairs, because its FirstArgument shares the bytes of the first of
        // them and would otherwise overwrite it.
        auto* record = new (bytes) SNamedCommandRecord();
        record->Header.ByteSize = static_cast<uint32_t>(size);
        record->Header.Kind = CommandKindNamed;
        MakeNameField(record->Name, element.GetName().GetText(), true, "command");
        record->ArgumentCount = static_cast<uint32_t>(count);
        auto* pair = reinterpret_cast<SNamePair*>(bytes + offsetof(SNamedCommandRecord, FirstArgument));
        // Attributes in the settings tree's sorted order, then each child's first attribute.
        for (const auto& attribute : attributes) {
            new (pair) SNamePair();
            MakeNameField(pair->Name, attribute.Name.GetText(), true, "command argument");
            MakeNameField(pair->Value, attribute.Value.GetText(), true, "command argument");
            ++pair;
        }
        for (const auto& child : element.GetChildren()) {
            new (pair) SNamePair();
            const auto& childAttributes = child->GetAttributes();
            // A child without attributes still takes a slot, with empty name and value, since it
            // is already in ArgumentCount. A command with two attributes and one child has three
            // pairs, the child's at index 2. Further attributes of a child are not stored.
            const bool any = !childAttributes.empty();
            MakeNameField(pair->Name, any ? childAttributes.front().Name.GetText() : "", true, "command argument");
            MakeNameField(pair->Value, any ? childAttributes.front().Value.GetText() : "", true, "command argument");
            ++pair;
        }
        m_Builder.Flush();
        return true;
    }

    // The index into kBlockElementNames, or -1 for an element that is no block; callers must test
    // for it before using it as an array index.
    int KindOf(const CSettingsGroup& element) const
    {
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            if (element.GetName() == m_Kinds[kind])
                return kind;
        }
        return -1;
    }

    CQuestXml m_Xml;
    CDumpBuilder m_Builder;
    kt::core::CInternedName m_Kinds[BlockKindCount];
    // Interned once for the walk in WriteSection, which compares it with the children of every
    // element under the scripts.
    const kt::core::CInternedName m_Column{CNameString88("column")};
};

} // namespace

std::vector<uint8_t> BuildScriptImage(const CSettingsGroup& document)
{
    // The writer lives for this one call, so no builder state carries over from one image to the
    // next.
    return CScriptImageWriter(document).Build();
}

} // namespace qe::scripts
