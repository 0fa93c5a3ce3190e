/*
 * Walks a script image record by record and stops at the first size, count or name that cannot be
 * right. CheckScriptImage starts the walk; CheckLevel, CheckSection, CheckBlock and CheckCommand
 * then go down the nesting, each handing its own end to the next as the limit. Positions are byte
 * offsets passed by reference: a check that passes moves the offset to the end its record
 * declares, where the caller's loop finds the next one. A record's fixed part is bounds-checked
 * before its fields are read, and its declared size before its lists are followed.
 */
#include "qe/scripts/ScriptDump.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include "core/decl/DumpRecordCheck.h"

namespace qe::scripts {
namespace {

using kt::core::CByteReader;

// Command trees nest no deeper than the XML that makes them can.
constexpr int kMaxCommandDepth = 64;

// Offsets are 64-bit while the stored sizes and counts have at most 32 bits, so the sums and
// products below do not wrap.
class CScriptImageCheck final : public kt::core::CDumpRecordCheck {
public:
    CScriptImageCheck(const CByteReader& image, std::string& problem)
        : CDumpRecordCheck(image, problem, "QSC", kScriptDumpVersion)
    {
    }

private:
    bool CheckTopRecord(uint64_t& at) override { return CheckLevel(at); }

    // Reads the names, so the caller must already have shown that they lie inside the image. at is
    // the position reported with a failure, not where the names are.
    bool Names(uint64_t at, std::initializer_list<const CNameString88*> names)
    {
        for (const CNameString88* name : names) {
            if (!name->IsValid())
                return Fail(at, "a malformed name field");
        }
        return true;
    }

    // A stored byte size: at least minimum, a multiple of 4, inside end.
    static bool SizeFits(uint64_t at, int64_t size, uint64_t minimum, uint64_t end)
    {
        // The subtraction needs at <= end, which callers get from a successful Record first. With
        // at 1000 and end 1100, a size of 100 passes, 104 runs over and 98 is no multiple of 4.
        return size >= 0 && uint64_t(size) >= minimum && uint64_t(size) % 4 == 0 && uint64_t(size) <= end - at;
    }

    // Moves at past count guids; false when they pass end.
    static bool Skip(uint64_t& at, uint64_t count, uint64_t end)
    {
        // at > end is tested first because end - at would wrap to a huge number. A guid takes 8
        // bytes, so 3 guids need 24: with 20 left the answer is false and at stays where it was.
        if (at > end || count * sizeof(SGuidField) > end - at)
            return false;
        at += count * sizeof(SGuidField);
        return true;
    }

    bool CheckLevel(uint64_t& at)
    {
        const uint64_t end = m_Image.GetSize();
        const auto* level = Record<SScriptLevelRecord>(at, end);
        if (!level)
            return Fail(at, "a level record runs past the end");
        if (!Names(at, {&level->Name}))
            return false;
        // A size of at least the 108-byte record also keeps CScriptStore::FindLevelRecord moving,
        // since it steps from level to level by ByteSize.
        if (!SizeFits(at, level->ByteSize, sizeof(SScriptLevelRecord), end))
            return Fail(at, "a level's byte size runs past the end");
        if (level->SceneCount < 0)
            return Fail(at, "a negative scene count");
        const uint64_t levelEnd = at + uint64_t(level->ByteSize);
        uint64_t section = at + sizeof(SScriptLevelRecord);
        int64_t blocks = 0;
        // A SceneCount far too large ends early: a section that passes takes at least 80 bytes, so
        // the level soon has no room for another and CheckSection fails.
        for (int32_t i = 0; i < level->SceneCount; ++i) {
            if (!CheckSection(section, levelEnd, blocks))
                return false;
        }
        if (blocks != level->BlockCount)
            return Fail(at, "a level's block count disagrees with its sections");
        at = levelEnd;
        return true;
    }

    bool CheckSection(uint64_t& at, uint64_t end, int64_t& blocks)
    {
        const auto* header = Record<SScriptSceneHeader>(at, end);
        if (!header)
            return Fail(at, "a scene section runs past its level");
        if (!SizeFits(at, header->GetByteSize(), sizeof(SScriptSceneHeader), end))
            return Fail(at, "a scene section's size runs past its level");
        // A kind starts where the one before it ends, so testing kindEnd against start makes the
        // ends rise or stay equal from 80 up to the section's size. One action block of 312 bytes
        // puts the first end at 392; if the second end is 392 too, the environment kind has no
        // bytes and a count above 0 fails in CheckBlock.
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            const int32_t start = header->GetStart(kind);
            const int32_t kindEnd = header->GetEnd(kind);
            const int32_t count = header->GetCount(kind);
            if (kindEnd < start || kindEnd % 4 != 0 || kindEnd > header->GetByteSize() || count < 0)
                return Fail(at, "a scene section's counts and ends disagree");
            uint64_t record = at + uint64_t(start);
            for (int32_t i = 0; i < count; ++i) {
                // The limit is the kind's end, not the section's, so a block cannot reach into the
                // records of the next kind.
                if (!CheckBlock(kind, record, at + uint64_t(kindEnd)))
                    return false;
            }
            blocks += count;
        }
        at += uint64_t(header->GetByteSize());
        return true;
    }

    bool CheckBlock(int kind, uint64_t& at, uint64_t end)
    {
        // Indexed by kind, so the order must follow EBlockKind.
        static constexpr uint64_t kFixed[BlockKindCount] = {
            sizeof(SActionBlockRecord),   sizeof(SEnvironmentBlockRecord), sizeof(SAutoActionBlockRecord),
            sizeof(SSceneBlockRecord),    sizeof(SMinigameBlockRecord),    sizeof(SSceneEventBlockRecord),
            sizeof(SGroupBlockRecord),    sizeof(SCycleBlockRecord),       sizeof(SOrBlockRecord)};
        const auto* header = Record<SBlockHeader>(at, end);
        // Once the size covers the kind's fixed part, the casts in the switch may read their
        // fields.
        if (!header || !SizeFits(at, header->ByteSize, kFixed[kind], end))
            return Fail(at, "a block record runs past its kind's records");
        if (!Names(at, {&header->Name}))
            return false;
        const uint8_t* base = m_Image.GetData() + at;
        const uint64_t recordEnd = at + uint64_t(header->ByteSize);
        // The cursor over what follows the fixed part. In the chains below the && order is the
        // storage order, because a step starts where the last one left c; swapping two steps would
        // read guids as commands.
        uint64_t c = at + kFixed[kind];
        bool fits = true;
        switch (kind) {
        case BlockKindAction: {
            const auto* r = reinterpret_cast<const SActionBlockRecord*>(base);
            // A flag tells whether its tree is stored. An absent tree takes no bytes, so c goes
            // straight on to the next part.
            fits = Names(at, {&r->Object, &r->ActiveObject}) &&
                   Skip(c, uint64_t(r->ConditionCount) + r->UnblockCount, recordEnd) &&
                   (!(r->Flags & ActionFlagCorrect) || CheckCommand(c, recordEnd, 0)) &&
                   (!(r->Flags & ActionFlagIncorrect) || CheckCommand(c, recordEnd, 0)) &&
                   CheckCommandLists(c, r->CommandListCount, recordEnd);
            break;
        }
        case BlockKindEnvironment: {
            const auto* r = reinterpret_cast<const SEnvironmentBlockRecord*>(base);
            // This count is signed: a negative one would make CheckCommandLists loop zero times
            // and pass, so it is refused first.
            fits = Names(at, {&r->Object}) && Skip(c, uint64_t(r->UnblockCount) + r->BlockCount, recordEnd) &&
                   r->CommandListCount >= 0 && CheckCommandLists(c, r->CommandListCount, recordEnd);
            break;
        }
        case BlockKindAutoAction: {
            const auto* r = reinterpret_cast<const SAutoActionBlockRecord*>(base);
            // Here the tree comes before the guids, the reverse of the other kinds that hold both.
            fits = (!(r->Flags & CommandsPresent) || CheckCommand(c, recordEnd, 0)) &&
                   Skip(c, r->UnblockCount, recordEnd);
            break;
        }
        case BlockKindScene: {
            const auto* r = reinterpret_cast<const SSceneBlockRecord*>(base);
            // The post-open tree is found through its stored offset, so it gets a cursor of its
            // own.
            uint64_t post = at + r->PostOpenOffset;
            fits = Names(at, {&r->Object, &r->Scene}) &&
                   Skip(c, uint64_t(r->UnblockCount) + r->BlockCount, recordEnd) &&
                   (!(r->Flags & SceneFlagPreOpen) || CheckCommand(c, recordEnd, 0)) &&
                   (!(r->Flags & SceneFlagPostOpen) || CheckCommand(post, recordEnd, 0));
            break;
        }
        case BlockKindMinigame: {
            const auto* r = reinterpret_cast<const SMinigameBlockRecord*>(base);
            uint64_t commands = at + r->CommandsOffset;
            const uint64_t arguments = uint64_t(r->ArgumentCount) * sizeof(SNamePair);
            fits = Names(at, {&r->Minigame}) && arguments <= recordEnd - c;
            // The size test above has to come before this loop reads the names. Two arguments take
            // 384 bytes, so behind the 224-byte fixed part the guids start at byte 608 of the
            // record.
            for (uint32_t i = 0; fits && i < r->ArgumentCount; ++i)
                fits = Names(c, {&r->GetArguments()[i].Name, &r->GetArguments()[i].Value});
            c += fits ? arguments : 0;
            fits = fits && Skip(c, uint64_t(r->ConditionCount) + r->UnblockCount, recordEnd) &&
                   (!(r->Flags & MinigameFlagCommands) || CheckCommand(commands, recordEnd, 0));
            break;
        }
        case BlockKindSceneEvent: {
            const auto* r = reinterpret_cast<const SSceneEventBlockRecord*>(base);
            fits = Names(at, {&r->Reserved1}) && Skip(c, r->UnblockCount, recordEnd) &&
                   (!(r->Flags & SceneEventFlagCommands) || CheckCommand(c, recordEnd, 0));
            break;
        }
        case BlockKindGroup: {
            const auto* r = reinterpret_cast<const SGroupBlockRecord*>(base);
            // The cast makes the whole sum 64-bit; MemberCount alone may be close to the 32-bit
            // limit.
            fits = Skip(c, uint64_t(r->UnblockCount) + r->BlockCount + r->MemberCount, recordEnd);
            break;
        }
        case BlockKindCycle: {
            const auto* r = reinterpret_cast<const SCycleBlockRecord*>(base);
            fits = Skip(c, uint64_t(r->UnblockCount) + r->BlockCount + r->LoopCount + r->MemberCount, recordEnd);
            break;
        }
        default: {
            // CheckSection passes kinds 0 to 8, so what is left here is BlockKindOr.
            const auto* r = reinterpret_cast<const SOrBlockRecord*>(base);
            fits = Skip(c, r->InputCount, recordEnd);
            break;
        }
        }
        // Skip and the plain comparisons fail without a message, while Names and CheckCommand go
        // through Fail. The general text is used just when no closer one was given.
        if (!fits)
            return m_Problem.empty() ? Fail(at, "a block's lists or commands run past its record") : false;
        at = recordEnd;
        return true;
    }

    bool CheckCommandLists(uint64_t& at, int64_t count, uint64_t end)
    {
        for (int64_t i = 0; i < count; ++i) {
            const auto* list = Record<SCommandListHeader>(at, end);
            if (!list || !SizeFits(at, list->ByteSize, sizeof(SCommandListHeader), end))
                return Fail(at, "a command list runs past its block");
            if (!Names(at, {&list->ActiveObject}))
                return false;
            const uint64_t listEnd = at + uint64_t(list->ByteSize);
            uint64_t tree = at + sizeof(SCommandListHeader);
            // The tree is held to its own list's end, not the block's.
            if (list->HasTree && !CheckCommand(tree, listEnd, 0))
                return false;
            at = listEnd;
        }
        return true;
    }

    bool CheckCommand(uint64_t& at, uint64_t end, int depth)
    {
        const auto* header = Record<SCommandHeader>(at, end);
        // The 12-byte minimum is the group record, so ChildCount can be read without another test.
        // A named command needs 300 bytes and is measured again below.
        if (!header || !SizeFits(at, header->ByteSize, sizeof(SCommandGroupRecord), end))
            return Fail(at, "a command runs past its parent");
        // Depth counts from 0, so 64 nested commands pass and the 65th is refused. This bounds the
        // recursion when the image is damaged.
        if (depth >= kMaxCommandDepth)
            return Fail(at, "commands nested too deep");
        const uint64_t commandEnd = at + header->ByteSize;
        const uint8_t* base = m_Image.GetData() + at;
        if (header->Kind == CommandKindParallel || header->Kind == CommandKindSequence) {
            const int32_t count = reinterpret_cast<const SCommandGroupRecord*>(base)->ChildCount;
            if (count < 0)
                return Fail(at, "a negative command child count");
            uint64_t child = at + sizeof(SCommandGroupRecord);
            for (int32_t i = 0; i < count; ++i) {
                if (!CheckCommand(child, commandEnd, depth + 1))
                    return false;
            }
        } else if (header->Kind == CommandKindNamed) {
            const auto* named = Record<SNamedCommandRecord>(at, commandEnd);
            if (!named)
                return Fail(at, "a named command runs past its record");
            const uint64_t count = named->ArgumentCount;
            // The first argument is already inside the 300-byte record: 0 or 1 arguments need 300
            // bytes, 3 need 300 + 2 * 192 = 684.
            const uint64_t size = sizeof(SNamedCommandRecord) + sizeof(SNamePair) * (count ? count - 1 : 0);
            if (size > header->ByteSize)
                return Fail(at, "a command's arguments run past its record");
            if (!Names(at, {&named->Name}))
                return false;
            // With a count of 0 the first pair is still stored, and its two names must be well
            // formed too.
            for (uint64_t i = 0; i < (count ? count : 1); ++i) {
                if (!Names(at, {&named->GetArguments()[i].Name, &named->GetArguments()[i].Value}))
                    return false;
            }
        } else {
            return Fail(at, "a command of unknown kind");
        }
        at = commandEnd;
        return true;
    }

};

} // namespace

bool CheckScriptImage(const CByteReader& image, std::string& problem)
{
    // CheckBlock looks at whether the text is empty, so one left from an earlier call would
    // suppress its message.
    problem.clear();
    return CScriptImageCheck(image, problem).Run();
}

} // namespace qe::scripts
