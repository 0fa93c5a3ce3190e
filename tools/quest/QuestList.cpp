/*
 * Prints two kinds of packed binary image as indented text by walking their records in memory.
 * ListQuestImage goes from levels to scenes to objects, and ListScriptImage from levels to scenes
 * to blocks, whose parts go through Guids, Tree and CommandLists down to Command. Records vary in
 * length, so each step to the next one uses a stored size or a Next helper. Counts, sizes and
 * offsets are used as stored, so the image must be checked beforehand. Inside a block one cursor
 * is shared by reference, so the calls must follow the order in which the parts are stored.
 */
#include "tools/quest/QuestList.h"

#include "qe/dump/QuestDumpFormat.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cinttypes>
#include <string>

namespace kt::tools {
namespace {

using namespace qe;
using namespace qe::scripts;

void Indent(FILE* out, int depth)
{
    // The field width comes from the argument, two columns for each depth: depth 3 asks for a
    // width of six.
    std::fprintf(out, "%*s", depth * 2, "");
}

// Prints a bracketed list and leaves the caller's cursor just after its last entry, where the next
// part of the record begins. A count of zero prints nothing and leaves the cursor where it was.
void Guids(FILE* out, const char* what, const uint8_t*& at, uint32_t count)
{
    if (!count)
        return;
    std::fprintf(out, " %s [", what);
    for (uint32_t i = 0; i < count; ++i, at += sizeof(SGuidField))
        std::fprintf(out, "%s%016" PRIx64, i ? " " : "", reinterpret_cast<const SGuidField*>(at)->Get());
    std::fprintf(out, "]");
}

// Writes one line for an object, and for a group also the lines of its children, by calling itself
// one depth further in. The kinds other than group share the line end after the switch.
void Object(FILE* out, const SQuestObjectHeader* object, int depth)
{
    static const char* const kKinds[] = {"unknown", "group", "area", "image", "clip", "video"};
    Indent(out, depth);
    // Kinds outside 0 to 5 use entry 0, so the table is not read past its ends: kind 7 prints as
    // "unknown". The switch below still tests the stored kind, and its default adds nothing to the
    // line.
    const int kind = object->Kind >= 0 && object->Kind <= 5 ? object->Kind : 0;
    std::fprintf(out, "%s \"%s\" guid %016" PRIx64 " flags %d", kKinds[kind], object->Name.GetText(),
                 object->Guid.Get(), object->ObjectFlags);
    if (!object->CustomType.IsEmpty())
        std::fprintf(out, " ctype \"%s\"", object->CustomType.GetText());
    if (object->HintLength)
        std::fprintf(out, " hint \"%s\"", object->GetHint());
    // The layout behind this pointer depends on Kind, so it may be cast only inside the matching
    // case.
    const uint8_t* payload = object->GetPayload();
    const auto color = [out](const kt::core::CColor& c) {
        std::fprintf(out, " color %d %d %d %d", c.R, c.G, c.B, c.A);
    };
    const auto place = [out](const SQuestPoint& offset, const SQuestPoint& size, float angle) {
        std::fprintf(out, " offset %g %g size %g %g angle %g", offset.X, offset.Y, size.X, size.Y, angle);
    };
    switch (object->Kind) {
    case ObjectKindGroup: {
        const auto* group = reinterpret_cast<const SQuestGroupPayload*>(payload);
        // The line is ended here, before the children print theirs, which is why this case returns
        // instead of breaking to the shared line end.
        std::fprintf(out, " children %d\n", group->ChildCount);
        // The first child lies directly after the group's fixed payload. ChildCount counts direct
        // children only, so the step from a nested group has to pass over everything inside it.
        const auto* child = reinterpret_cast<const SQuestObjectHeader*>(group + 1);
        for (int32_t i = 0; i < group->ChildCount; ++i, child = NextObjectRecord(child))
            Object(out, child, depth + 1);
        return;
    }
    case ObjectKindArea: {
        const auto* area = reinterpret_cast<const SQuestAreaPayload*>(payload);
        place(area->Offset, area->Size, area->Angle);
        std::fprintf(out, " points");
        for (int32_t i = 0; i < area->PointCount; ++i)
            std::fprintf(out, " (%g %g)", area->GetPoints()[i].X, area->GetPoints()[i].Y);
        break;
    }
    case ObjectKindImage: {
        const auto* image = reinterpret_cast<const SQuestImagePayload*>(payload);
        std::fprintf(out, " image_id \"%s\"", image->ImageId.GetText());
        color(image->Color);
        place(image->Offset, image->Size, image->Angle);
        std::fprintf(out, " flip %d %d", image->FlipH, image->FlipV);
        break;
    }
    case ObjectKindClip: {
        const auto* clip = reinterpret_cast<const SQuestClipPayload*>(payload);
        std::fprintf(out, " clip_id \"%s\"", clip->ClipId.GetText());
        color(clip->Color);
        place(clip->Offset, clip->Size, clip->Angle);
        std::fprintf(out, " flip %d %d use_alpha %d playing %d", clip->FlipH, clip->FlipV, clip->UseAlpha,
                     clip->Playing);
        break;
    }
    case ObjectKindVideo: {
        const auto* video = reinterpret_cast<const SQuestVideoPayload*>(payload);
        std::fprintf(out, " video_id \"%s\" alpha_video_id \"%s\"", video->VideoId.GetText(),
                     video->AlphaVideoId.GetText());
        color(video->Color);
        place(video->Offset, video->Size, video->Angle);
        std::fprintf(out, " flip %d %d play %d loop %d", video->FlipH, video->FlipV, video->PlayOnActivate,
                     video->Loop);
        break;
    }
    default:
        break;
    }
    std::fprintf(out, "\n");
}

// Prints a command tree from its root. The cursor is passed by value, so a caller that goes on
// reading has to step over the tree itself, by the root's ByteSize.
void Command(FILE* out, const uint8_t* at, int depth)
{
    const auto* header = reinterpret_cast<const SCommandHeader*>(at);
    Indent(out, depth);
    if (header->Kind == CommandKindNamed) {
        const auto* named = reinterpret_cast<const SNamedCommandRecord*>(at);
        std::fprintf(out, "%s(", named->Name.GetText());
        for (uint32_t i = 0; i < named->ArgumentCount; ++i)
            std::fprintf(out, "%s%s=\"%s\"", i ? ", " : "", named->GetArguments()[i].Name.GetText(),
                         named->GetArguments()[i].Value.GetText());
        std::fprintf(out, ")\n");
        return;
    }
    const auto* group = reinterpret_cast<const SCommandGroupRecord*>(at);
    // A kind that is neither named nor parallel is printed as a sequence and read as a group
    // record.
    std::fprintf(out, "%s\n", header->Kind == CommandKindParallel ? "parallel" : "sequence");
    const uint8_t* child = at + sizeof(SCommandGroupRecord);
    for (int32_t i = 0; i < group->ChildCount; ++i) {
        Command(out, child, depth + 1);
        // The child's own ByteSize leads to its next sibling, so for a nested group it must cover
        // the whole subtree and not just the header.
        child += reinterpret_cast<const SCommandHeader*>(child)->ByteSize;
    }
}

// Prints an optional tree under a label and moves the cursor past it. An absent tree takes no room
// in the record, so the cursor then stays where it is for the part that follows.
void Tree(FILE* out, const char* what, bool present, const uint8_t*& at, int depth)
{
    if (!present)
        return;
    Indent(out, depth);
    std::fprintf(out, "%s:\n", what);
    Command(out, at, depth + 1);
    at += reinterpret_cast<const SCommandHeader*>(at)->ByteSize;
}

// Prints lists laid end to end, each with a header and perhaps a tree.
void CommandLists(FILE* out, const uint8_t*& at, int64_t count, int depth)
{
    for (int64_t i = 0; i < count; ++i) {
        const auto* list = reinterpret_cast<const SCommandListHeader*>(at);
        Indent(out, depth);
        std::fprintf(out, "commands active_object \"%s\"%s\n", list->ActiveObject.GetText(),
                     list->HasTree ? ":" : " (empty)");
        if (list->HasTree)
            Command(out, at + sizeof(SCommandListHeader), depth + 1);
        // The list's ByteSize is used whether or not it has a tree, so it must cover the header
        // and the tree together.
        at += list->ByteSize;
    }
}

// Prints one block. The kind is not read from the record but given by the caller, and it selects
// both the printed name and the struct the record is read as, so a wrong kind would misread
// everything after the common header.
void Block(FILE* out, int kind, const uint8_t* record, int depth)
{
    const auto* header = reinterpret_cast<const SBlockHeader*>(record);
    Indent(out, depth);
    std::fprintf(out, "%s \"%s\" guid %016" PRIx64, kBlockElementNames[kind], header->Name.GetText(),
                 header->Guid.Get());
    // The cursor starts at the record itself, and each case first moves it past its own fixed
    // struct to reach the parts of varying length.
    const uint8_t* at = record;
    switch (kind) {
    case BlockKindAction: {
        const auto* r = reinterpret_cast<const SActionBlockRecord*>(record);
        at += sizeof(*r);
        std::fprintf(out, " object \"%s\" active_object \"%s\" flags %u", r->Object.GetText(),
                     r->ActiveObject.GetText(), r->Flags);
        // The stored order is conditions, unblock, correct tree, incorrect tree, command lists.
        // Each call finds its part only because the one before it moved the cursor, so none can be
        // moved or dropped.
        Guids(out, "conditions", at, r->ConditionCount);
        Guids(out, "unblock", at, r->UnblockCount);
        std::fprintf(out, "\n");
        Tree(out, "correct", r->Flags & ActionFlagCorrect, at, depth + 1);
        Tree(out, "incorrect", r->Flags & ActionFlagIncorrect, at, depth + 1);
        CommandLists(out, at, r->CommandListCount, depth + 1);
        return;
    }
    case BlockKindEnvironment: {
        const auto* r = reinterpret_cast<const SEnvironmentBlockRecord*>(record);
        at += sizeof(*r);
        std::fprintf(out, " object \"%s\"", r->Object.GetText());
        Guids(out, "unblock", at, r->UnblockCount);
        Guids(out, "block", at, r->BlockCount);
        std::fprintf(out, "\n");
        CommandLists(out, at, r->CommandListCount, depth + 1);
        return;
    }
    case BlockKindAutoAction: {
        const auto* r = reinterpret_cast<const SAutoActionBlockRecord*>(record);
        at += sizeof(*r);
        // Here the tree is stored before the unblock list but printed after it, since the list
        // belongs on the block's own line. Its start is kept, the cursor skips it when it is
        // present, and Tree gets the kept start later.
        const uint8_t* tree = at;
        if (r->Flags & CommandsPresent)
            at += reinterpret_cast<const SCommandHeader*>(at)->ByteSize;
        Guids(out, "unblock", at, r->UnblockCount);
        std::fprintf(out, "\n");
        Tree(out, "commands", r->Flags & CommandsPresent, tree, depth + 1);
        return;
    }
    case BlockKindScene: {
        const auto* r = reinterpret_cast<const SSceneBlockRecord*>(record);
        at += sizeof(*r);
        std::fprintf(out, " object \"%s\" scene \"%s\"", r->Object.GetText(), r->Scene.GetText());
        Guids(out, "unblock", at, r->UnblockCount);
        Guids(out, "block", at, r->BlockCount);
        std::fprintf(out, "\n");
        Tree(out, "preopen", r->Flags & SceneFlagPreOpen, at, depth + 1);
        // The second tree is found by its offset from the start of the record, so it does not
        // depend on where the cursor stands after the first.
        const uint8_t* post = record + r->PostOpenOffset;
        Tree(out, "postopen", r->Flags & SceneFlagPostOpen, post, depth + 1);
        return;
    }
    case BlockKindMinigame: {
        const auto* r = reinterpret_cast<const SMinigameBlockRecord*>(record);
        // The name and value pairs lie between the fixed struct and the GUID lists. With three
        // arguments the cursor skips the struct and three SNamePair entries, while the loop below
        // reads them through GetArguments.
        at += sizeof(*r) + sizeof(SNamePair) * r->ArgumentCount;
        std::fprintf(out, " minigame \"%s\" flags %u", r->Minigame.GetText(), r->Flags);
        for (uint32_t i = 0; i < r->ArgumentCount; ++i)
            std::fprintf(out, " %s=\"%s\"", r->GetArguments()[i].Name.GetText(), r->GetArguments()[i].Value.GetText());
        Guids(out, "conditions", at, r->ConditionCount);
        Guids(out, "unblock", at, r->UnblockCount);
        std::fprintf(out, "\n");
        // As with the scene's second tree, the offset counts from the record and not from the end
        // of the lists.
        const uint8_t* tree = record + r->CommandsOffset;
        Tree(out, "commands", r->Flags & MinigameFlagCommands, tree, depth + 1);
        return;
    }
    case BlockKindSceneEvent: {
        const auto* r = reinterpret_cast<const SSceneEventBlockRecord*>(record);
        at += sizeof(*r);
        std::fprintf(out, " event %s", (r->Flags & SceneEventFlagOpen) ? "open" : "close");
        Guids(out, "unblock", at, r->UnblockCount);
        std::fprintf(out, "\n");
        Tree(out, "commands", r->Flags & SceneEventFlagCommands, at, depth + 1);
        return;
    }
    // This kind and the two after it print no command trees, so they break to the shared line end.
    case BlockKindGroup: {
        const auto* r = reinterpret_cast<const SGroupBlockRecord*>(record);
        at += sizeof(*r);
        Guids(out, "unblock", at, r->UnblockCount);
        Guids(out, "block", at, r->BlockCount);
        Guids(out, "members", at, r->MemberCount);
        break;
    }
    case BlockKindCycle: {
        const auto* r = reinterpret_cast<const SCycleBlockRecord*>(record);
        at += sizeof(*r);
        Guids(out, "unblock", at, r->UnblockCount);
        Guids(out, "block", at, r->BlockCount);
        Guids(out, "loop", at, r->LoopCount);
        Guids(out, "members", at, r->MemberCount);
        break;
    }
    // Any kind without a case of its own is read as SOrBlockRecord, so a newly added kind needs
    // its own case before it can be listed.
    default: {
        const auto* r = reinterpret_cast<const SOrBlockRecord*>(record);
        at += sizeof(*r);
        Guids(out, "inputs", at, r->InputCount);
        break;
    }
    }
    std::fprintf(out, "\n");
}

} // namespace

void ListQuestImage(const uint8_t* image, uint32_t size, FILE* out)
{
    // The helpers get the image and its size and end the loop by returning null.
    for (auto* level = FirstLevelRecord(image, size); level; level = NextLevelRecord(level, image, size)) {
        std::fprintf(out, "level \"%s\" scenes %d bytes %d\n", level->Name.GetText(), level->SceneCount,
                     level->ByteSize);
        const SQuestSceneRecord* scene = FirstSceneRecord(level);
        for (int32_t i = 0; i < level->SceneCount; ++i, scene = NextSceneRecord(scene)) {
            std::fprintf(out, "  scene \"%s\" guid %016" PRIx64 " flags %d size %d %d work_area %d %d %d %d "
                              "objects %d bytes %d\n",
                         scene->Name.GetText(), scene->Guid.Get(), scene->Flags, scene->Width, scene->Height,
                         scene->WorkArea[0], scene->WorkArea[1], scene->WorkArea[2], scene->WorkArea[3],
                         scene->ObjectCount, scene->ByteSize);
            const SQuestObjectHeader* object = FirstObjectRecord(scene);
            // Levels print at the margin and scenes two columns in, so objects start at depth 2,
            // four columns in.
            for (int32_t k = 0; k < scene->ObjectCount; ++k, object = NextObjectRecord(object))
                Object(out, object, 2);
        }
    }
}

void ListScriptImage(const uint8_t* image, uint32_t size, FILE* out)
{
    // Levels start after the first four bytes and follow one another by ByteSize, which must be
    // above zero for the loop to reach the end.
    for (uint32_t at = 4; at < size;) {
        const auto* level = reinterpret_cast<const SScriptLevelRecord*>(image + at);
        std::fprintf(out, "level \"%s\" scenes %d blocks %d bytes %d\n", level->Name.GetText(), level->SceneCount,
                     level->BlockCount, level->ByteSize);
        // The scene sections begin directly after the fixed level record and lie end to end.
        const uint8_t* section = image + at + sizeof(SScriptLevelRecord);
        for (int32_t i = 0; i < level->SceneCount; ++i) {
            const auto* header = reinterpret_cast<const SScriptSceneHeader*>(section);
            std::fprintf(out, "  scene guid %016" PRIx64 " bytes %d\n", header->Guid.Get(), header->GetByteSize());
            for (int kind = 0; kind < BlockKindCount; ++kind) {
                // The start is an offset within this scene's section, not within the image. Blocks
                // are stored by kind, so the listing shows them kind by kind.
                const uint8_t* record = section + header->GetStart(kind);
                for (int32_t k = 0; k < header->GetCount(kind); ++k) {
                    Block(out, kind, record, 2);
                    record += reinterpret_cast<const SBlockHeader*>(record)->ByteSize;
                }
            }
            // The step uses the size in the section's header, not the place where the last block
            // ended, so it holds for a scene without blocks too.
            section += header->GetByteSize();
        }
        at += uint32_t(level->ByteSize);
    }
}

} // namespace kt::tools
