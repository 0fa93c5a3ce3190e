#pragma once
#include "qe/dump/QuestDumpFormat.h"

#include <cstdint>

namespace qe::scripts {

// The script image ("QSC" 1): the header, then every level record followed by one
// section per scene: an 80-byte header, then the block records grouped by kind. Every
// record size is a multiple of 4 and no field needs more than 4-byte alignment.
constexpr uint8_t kScriptDumpVersion = 1;
constexpr const char* kScriptDumpFile = "properties/quest_script.bindump";

enum EBlockKind : int {
    BlockKindAction = 0,
    BlockKindEnvironment,
    BlockKindAutoAction,
    BlockKindScene,
    BlockKindMinigame,
    BlockKindSceneEvent,
    BlockKindGroup,
    BlockKindCycle,
    BlockKindOr,
    BlockKindCount
};

// The element name of each kind, in kind order.
extern const char* const kBlockElementNames[BlockKindCount];

struct SScriptLevelRecord {
    CNameString88 Name; // hashed
    int32_t SceneCount;
    int32_t BlockCount; // all kinds, all scenes
    int32_t ByteSize;   // this record and its scene sections
};
static_assert(sizeof(SScriptLevelRecord) == 108);

// The counts and ends of the kinds are interleaved; ends are byte offsets from the
// header's start, and the end of the last kind is the section's size.
struct SScriptSceneHeader {
    SGuidField Guid;
    int32_t Fields[18];

    int32_t GetCount(int kind) const { return Fields[kCountIndex[kind]]; }
    int32_t GetEnd(int kind) const { return Fields[kEndIndex[kind]]; }
    // Where the records of the kind start: after the previous kind's records.
    int32_t GetStart(int kind) const { return kind == 0 ? int32_t(sizeof(SScriptSceneHeader)) : GetEnd(kind - 1); }
    void SetCount(int kind, int32_t count) { Fields[kCountIndex[kind]] = count; }
    void SetEnd(int kind, int32_t end) { Fields[kEndIndex[kind]] = end; }
    int32_t GetByteSize() const { return GetEnd(BlockKindOr); }

    static constexpr int kCountIndex[BlockKindCount] = {0, 1, 3, 5, 7, 9, 11, 13, 15};
    static constexpr int kEndIndex[BlockKindCount] = {2, 4, 6, 8, 10, 12, 14, 16, 17};
};
static_assert(sizeof(SScriptSceneHeader) == 80);

struct SBlockHeader {
    SGuidField Guid;
    int32_t ByteSize; // the record with its lists, arguments and commands
    CNameString88 Name; // hashed
    uint32_t Reserved;
};
static_assert(sizeof(SBlockHeader) == 112);

enum : uint16_t {
    ActionFlagCorrect = 1,
    ActionFlagIncorrect = 2,
    ActionFlagIgnoredByHint = 4,
};

// Followed by the condition inputs, the unblock inputs, the correct tree, the
// incorrect tree, then the command lists.
struct SActionBlockRecord {
    SBlockHeader Header;
    CNameString88 Object;       // hashed
    CNameString88 ActiveObject; // hashed
    uint16_t ConditionCount;
    uint16_t UnblockCount;
    uint16_t Flags;
    uint16_t CommandListCount;
};
static_assert(sizeof(SActionBlockRecord) == 312);

// Followed by the unblock inputs, the block inputs, then the command lists.
struct SEnvironmentBlockRecord {
    SBlockHeader Header;
    CNameString88 Object; // not hashed
    uint16_t UnblockCount;
    uint16_t BlockCount;
    int32_t CommandListCount;
};
static_assert(sizeof(SEnvironmentBlockRecord) == 216);

enum : uint16_t { CommandsPresent = 1 };

// Followed by the commands tree, then the unblock inputs.
struct SAutoActionBlockRecord {
    SBlockHeader Header;
    uint16_t UnblockCount;
    uint16_t Flags;
    uint32_t Reserved;
};
static_assert(sizeof(SAutoActionBlockRecord) == 120);

enum : uint16_t {
    SceneFlagPreOpen = 1,
    SceneFlagPostOpen = 2,
};

// Followed by the unblock inputs, the block inputs, the pre-open tree, the post-open tree.
struct SSceneBlockRecord {
    SBlockHeader Header;
    CNameString88 Object; // the door, not hashed
    CNameString88 Scene;  // the scene it opens, not hashed
    uint16_t UnblockCount;
    uint16_t Flags;
    uint16_t BlockCount;
    uint16_t PostOpenOffset; // from the record start
};
static_assert(sizeof(SSceneBlockRecord) == 312);

enum : uint32_t {
    MinigameFlagCommands = 1,
    MinigameFlagIgnoredByHint = 2,
};

struct SNamePair {
    CNameString88 Name;  // hashed
    CNameString88 Value; // hashed
};
static_assert(sizeof(SNamePair) == 192);

// Followed by the arguments, the condition inputs, the unblock inputs, the commands tree.
struct SMinigameBlockRecord {
    SBlockHeader Header;
    CNameString88 Minigame; // not hashed
    uint16_t ConditionCount;
    uint16_t UnblockCount;
    uint16_t CommandsOffset; // from the record start
    uint16_t ArgumentCount;
    uint32_t Flags;
    uint32_t Reserved;

    const SNamePair* GetArguments() const { return reinterpret_cast<const SNamePair*>(this + 1); }
};
static_assert(sizeof(SMinigameBlockRecord) == 224);

enum : uint16_t {
    SceneEventFlagCommands = 1,
    SceneEventFlagOpen = 2,
};

// Followed by the unblock inputs, the commands tree.
struct SSceneEventBlockRecord {
    SBlockHeader Header;
    CNameString88 Reserved1;
    uint16_t UnblockCount;
    uint16_t Flags;
    uint32_t Reserved2;
};
static_assert(sizeof(SSceneEventBlockRecord) == 216);

// Followed by the unblock inputs, the block inputs, the member guids.
struct SGroupBlockRecord {
    SBlockHeader Header;
    uint16_t UnblockCount;
    uint16_t BlockCount;
    uint32_t MemberCount;
};
static_assert(sizeof(SGroupBlockRecord) == 120);

// Followed by the unblock inputs, the block inputs, the loop-blocks inputs, the members.
struct SCycleBlockRecord {
    SBlockHeader Header;
    uint16_t UnblockCount;
    uint16_t BlockCount;
    uint16_t LoopCount;
    uint16_t MemberCount;
};
static_assert(sizeof(SCycleBlockRecord) == 120);

// Followed by the inputs.
struct SOrBlockRecord {
    SBlockHeader Header;
    uint32_t InputCount;
    uint32_t Reserved;
};
static_assert(sizeof(SOrBlockRecord) == 120);

// Followed by a command tree when HasTree is 1.
struct SCommandListHeader {
    CNameString88 ActiveObject; // hashed
    int32_t ByteSize;           // header and tree
    int32_t HasTree;
};
static_assert(sizeof(SCommandListHeader) == 104);

enum ECommandKind : int32_t {
    CommandKindParallel = 0,
    CommandKindSequence = 1,
    CommandKindNamed = 2,
};

struct SCommandHeader {
    uint32_t ByteSize; // the record and all nested children
    int32_t Kind;
};
static_assert(sizeof(SCommandHeader) == 8);

// Parallel and sequence: the children follow.
struct SCommandGroupRecord {
    SCommandHeader Header;
    int32_t ChildCount;
};
static_assert(sizeof(SCommandGroupRecord) == 12);

struct SNamedCommandRecord {
    SCommandHeader Header;
    CNameString88 Name; // hashed
    uint32_t ArgumentCount;
    SNamePair FirstArgument; // always present; the others follow it

    const SNamePair* GetArguments() const { return &FirstArgument; }
};
static_assert(sizeof(SNamedCommandRecord) == 300);

} // namespace qe::scripts
