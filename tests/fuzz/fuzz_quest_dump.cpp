// fuzz-links: kt_qe kt_core
// The quest and script dump readers from arbitrary bytes; the first byte picks the
// kind: a quest image, a script image, or quest XML through both builders. Images must
// be refused by their load check or be walkable in place without leaving the buffer;
// every image the builders make must pass that check.
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestDump.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/scripts/ScriptDump.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qe;
using namespace qe::scripts;

// Sum of what the walkers read. Being volatile, it keeps the compiler from dropping reads whose
// results nothing else uses; the unsigned total may wrap without harm.
volatile uint64_t g_Sink;

// Measures the text by scanning for its terminator, so a name that lacks one makes strlen run on
// into the bytes behind it, where the sanitizer can notice.
void Touch(const kt::core::CNameString88& name)
{
    g_Sink = g_Sink + std::strlen(name.GetText()) + name.GetLength();
}

// Reads one object record and, for a group, recurses through its children, so stack depth follows
// the nesting in the image. Counts and sizes are used as found: call it only on an image that has
// passed CheckQuestImage.
void WalkObject(const SQuestObjectHeader* object)
{
    Touch(object->Name);
    Touch(object->CustomType);
    g_Sink = g_Sink + std::strlen(object->GetHint()) + object->Guid.Get();
    const uint8_t* payload = object->GetPayload();
    switch (object->Kind) {
    case ObjectKindGroup: {
        const auto* group = reinterpret_cast<const SQuestGroupPayload*>(payload);
        // Child records begin directly behind the group's fixed payload, hence group + 1; each
        // later one is found from the record before it.
        const auto* child = reinterpret_cast<const SQuestObjectHeader*>(group + 1);
        for (int32_t i = 0; i < group->ChildCount; ++i, child = NextObjectRecord(child))
            WalkObject(child);
        break;
    }
    case ObjectKindArea: {
        const auto* area = reinterpret_cast<const SQuestAreaPayload*>(payload);
        for (int32_t i = 0; i < area->PointCount; ++i)
            g_Sink = g_Sink + uint64_t(area->GetPoints()[i].X != 0);
        break;
    }
    case ObjectKindImage:
        Touch(reinterpret_cast<const SQuestImagePayload*>(payload)->ImageId);
        break;
    case ObjectKindClip:
        Touch(reinterpret_cast<const SQuestClipPayload*>(payload)->ClipId);
        break;
    case ObjectKindVideo:
        Touch(reinterpret_cast<const SQuestVideoPayload*>(payload)->AlphaVideoId);
        g_Sink = g_Sink + reinterpret_cast<const SQuestVideoPayload*>(payload)->FlipV;
        break;
    default:
        break;
    }
}

// Goes from levels to scenes to objects in place. The level steps are given the image size and end
// the loop with null, while scenes and objects are bounded only by their stored counts.
void WalkQuest(const std::vector<uint8_t>& image)
{
    const uint32_t size = uint32_t(image.size());
    for (auto* level = FirstLevelRecord(image.data(), size); level; level = NextLevelRecord(level, image.data(), size)) {
        Touch(level->Name);
        const SQuestSceneRecord* scene = FirstSceneRecord(level);
        for (int32_t i = 0; i < level->SceneCount; ++i, scene = NextSceneRecord(scene)) {
            Touch(scene->Name);
            const SQuestObjectHeader* object = FirstObjectRecord(scene);
            for (int32_t k = 0; k < scene->ObjectCount; ++k, object = NextObjectRecord(object))
                WalkObject(object);
        }
    }
}

// A named command is a leaf with arguments; any other kind is read as a group whose children are
// walked recursively.
void WalkCommand(const uint8_t* at)
{
    const auto* header = reinterpret_cast<const SCommandHeader*>(at);
    if (header->Kind == CommandKindNamed) {
        const auto* named = reinterpret_cast<const SNamedCommandRecord*>(at);
        Touch(named->Name);
        for (uint32_t i = 0; i < named->ArgumentCount; ++i) {
            Touch(named->GetArguments()[i].Name);
            Touch(named->GetArguments()[i].Value);
        }
        return;
    }
    const uint8_t* child = at + sizeof(SCommandGroupRecord);
    for (int32_t i = 0; i < reinterpret_cast<const SCommandGroupRecord*>(at)->ChildCount; ++i) {
        WalkCommand(child);
        // A child's ByteSize must span its whole subtree, since this step has to land on the next
        // sibling and not on a grandchild.
        child += reinterpret_cast<const SCommandHeader*>(child)->ByteSize;
    }
}

// Reads count guids of 8 bytes each and returns the address just past them, where the next part of
// a block starts: 3 guids move it on by 24 bytes. The 64-bit count lets callers add several 32-bit
// counts without wrapping.
const uint8_t* Guids(const uint8_t* at, uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i, at += 8)
        g_Sink = g_Sink + reinterpret_cast<const SGuidField*>(at)->Get();
    return at;
}

// Walks an optional command tree and returns the address behind it. An absent tree takes no room,
// so the address comes back unchanged and calls can be chained.
const uint8_t* Tree(const uint8_t* at, bool present)
{
    if (!present)
        return at;
    WalkCommand(at);
    return at + reinterpret_cast<const SCommandHeader*>(at)->ByteSize;
}

// Each list is a header with an optional tree right behind it. The step uses the list's own
// ByteSize, not the end that Tree returns.
void Lists(const uint8_t* at, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        const auto* list = reinterpret_cast<const SCommandListHeader*>(at);
        Touch(list->ActiveObject);
        Tree(at + sizeof(SCommandListHeader), list->HasTree != 0);
        at += list->ByteSize;
    }
}

// Reads one script block, whose variable parts follow its fixed record in an order that differs by
// kind. The cases must therefore match the layout BuildScriptImage writes.
void WalkBlock(int kind, const uint8_t* r)
{
    Touch(reinterpret_cast<const SBlockHeader*>(r)->Name);
    switch (kind) {
    case BlockKindAction: {
        const auto* b = reinterpret_cast<const SActionBlockRecord*>(r);
        const uint8_t* at = Guids(r + sizeof(*b), uint64_t(b->ConditionCount) + b->UnblockCount);
        // The inner call runs first, so the correct tree is read before the incorrect one, and the
        // lists start after whichever are present.
        at = Tree(Tree(at, b->Flags & ActionFlagCorrect), b->Flags & ActionFlagIncorrect);
        Lists(at, b->CommandListCount);
        break;
    }
    case BlockKindEnvironment: {
        const auto* b = reinterpret_cast<const SEnvironmentBlockRecord*>(r);
        Lists(Guids(r + sizeof(*b), uint64_t(b->UnblockCount) + b->BlockCount), b->CommandListCount);
        break;
    }
    case BlockKindAutoAction: {
        const auto* b = reinterpret_cast<const SAutoActionBlockRecord*>(r);
        // Here the tree comes before the guids, the reverse of a scene event block.
        Guids(Tree(r + sizeof(*b), b->Flags & CommandsPresent), b->UnblockCount);
        break;
    }
    case BlockKindScene: {
        const auto* b = reinterpret_cast<const SSceneBlockRecord*>(r);
        Tree(Guids(r + sizeof(*b), uint64_t(b->UnblockCount) + b->BlockCount), b->Flags & SceneFlagPreOpen);
        // The second tree is found through an offset counted from the start of the block, not from
        // where the first tree ended.
        Tree(r + b->PostOpenOffset, b->Flags & SceneFlagPostOpen);
        Touch(b->Scene);
        break;
    }
    case BlockKindMinigame: {
        const auto* b = reinterpret_cast<const SMinigameBlockRecord*>(r);
        for (uint32_t i = 0; i < b->ArgumentCount; ++i)
            Touch(b->GetArguments()[i].Value);
        // The guids lie behind the argument pairs: with 2 arguments they start two SNamePair sizes
        // after the fixed record.
        Guids(r + sizeof(*b) + sizeof(SNamePair) * b->ArgumentCount, uint64_t(b->ConditionCount) + b->UnblockCount);
        Tree(r + b->CommandsOffset, b->Flags & MinigameFlagCommands);
        break;
    }
    case BlockKindSceneEvent: {
        const auto* b = reinterpret_cast<const SSceneEventBlockRecord*>(r);
        Tree(Guids(r + sizeof(*b), b->UnblockCount), b->Flags & SceneEventFlagCommands);
        break;
    }
    case BlockKindGroup: {
        const auto* b = reinterpret_cast<const SGroupBlockRecord*>(r);
        Guids(r + sizeof(*b), uint64_t(b->UnblockCount) + b->BlockCount + b->MemberCount);
        break;
    }
    case BlockKindCycle: {
        const auto* b = reinterpret_cast<const SCycleBlockRecord*>(r);
        Guids(r + sizeof(*b), uint64_t(b->UnblockCount) + b->BlockCount + b->LoopCount + b->MemberCount);
        break;
    }
    // Any kind without a case above is read as an SOrBlockRecord, so a new kind with another
    // layout needs its own case.
    default:
        Guids(r + sizeof(SOrBlockRecord), reinterpret_cast<const SOrBlockRecord*>(r)->InputCount);
        break;
    }
}

void WalkScripts(const std::vector<uint8_t>& image)
{
    // Levels start at offset 4, so an image of just 4 bytes has none. The loop advances by each
    // level's ByteSize and would not end on a zero, which is why the image must be checked first.
    for (size_t at = 4; at < image.size();) {
        const auto* level = reinterpret_cast<const SScriptLevelRecord*>(image.data() + at);
        Touch(level->Name);
        const uint8_t* section = image.data() + at + sizeof(SScriptLevelRecord);
        for (int32_t i = 0; i < level->SceneCount; ++i) {
            const auto* header = reinterpret_cast<const SScriptSceneHeader*>(section);
            for (int kind = 0; kind < BlockKindCount; ++kind) {
                // Start offsets count from the scene's section, not from the image; blocks of one
                // kind lie one after another from there.
                const uint8_t* record = section + header->GetStart(kind);
                for (int32_t k = 0; k < header->GetCount(kind); ++k) {
                    WalkBlock(kind, record);
                    record += reinterpret_cast<const SBlockHeader*>(record)->ByteSize;
                }
            }
            section += header->GetByteSize();
        }
        at += size_t(level->ByteSize);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The 16 MiB cap also keeps the later casts of the size to 32 bits exact.
    if (size < 1 || size > (1u << 24))
        return 0;
    // An exact copy of the rest, so a read past the end meets the sanitizer's red zone.
    const std::vector<uint8_t> rest(data + 1, data + size);
    const kt::core::CByteReader reader(rest.data(), rest.size());
    std::string problem;
    // The remainder picks the kind: a first byte of 7 gives 1, a script image.
    switch (data[0] % 3) {
    case 0:
        if (CheckQuestImage(reader, problem))
            WalkQuest(rest);
        break;
    case 1:
        if (CheckScriptImage(reader, problem))
            WalkScripts(rest);
        break;
    default: {
        kt::core::CSettingsGroup document;
        // The parse result is not looked at, so whatever document malformed XML leaves behind goes
        // through both builders too.
        document.ParseXml(reinterpret_cast<const char*>(rest.data()), uint32_t(rest.size()));
        const std::vector<uint8_t> quest = BuildQuestImage(document);
        if (!CheckQuestImage(kt::core::CByteReader(quest.data(), quest.size()), problem))
            __builtin_trap();
        WalkQuest(quest);
        const std::vector<uint8_t> scripts = BuildScriptImage(document);
        if (!CheckScriptImage(kt::core::CByteReader(scripts.data(), scripts.size()), problem))
            __builtin_trap();
        WalkScripts(scripts);
        break;
    }
    }
    return 0;
}
