/*
 * Decides whether a level can be finished by growing three sets until a pass adds nothing: the
 * guids of blocks that fired, the scenes reached and the items held. Check first gathers the
 * scenes and blocks of the whole level, then repeats Step, which hands each block to the handler
 * for its kind; these end in Fire, Reach and Hold, which record anything new. Nothing is removed
 * from the sets and their entries come from the level's finite text, so the loop ends. Findings
 * about ends and clicks are written after it.
 */
#include "tools/quest/LevelEnds.h"

#include "qe/dump/Guid.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "tools/quest/LevelClicks.h"
#include "tools/quest/SearchLint.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

namespace kt::tools {
namespace {

using core::CSettingsGroup;
using qe::CQuestXml;

// A command list of a block and the item it wants in hand (matched only when Wants).
struct SCommandList {
    // Points into the quest XML, which must outlive the walk.
    const CSettingsGroup* Element;
    bool Wants = false;
    std::string Item;
    bool NeedsConditions = false; // an action's correct commands
};

// One script block, flattened from its XML element so that the passes need not search for its
// guids again. Guid is what other blocks' input lists refer to.
struct SBlock {
    const CSettingsGroup* Element;
    std::string Kind;
    std::string Scene;
    uint64_t Guid = 0;
    std::vector<uint64_t> Unblock;
    std::vector<uint64_t> Conditions;
    std::vector<uint64_t> Inputs; // an or block's
    // Indices into m_Blocks and not pointers, because the vector still grows while these are
    // filled in.
    std::vector<size_t> Gates;    // the groups and cycles holding it
    std::vector<SCommandList> Lists;
};

bool IsBlock(const CSettingsGroup& element)
{
    for (const char* name : qe::scripts::kBlockElementNames) {
        if (CQuestXml::IsNamed(element, name))
            return true;
    }
    return false;
}

// Gathers the guid of each child of each part named by list, in document order. A block without
// such a part gets an empty vector, which AllFired takes as satisfied and AnyFired as not.
std::vector<uint64_t> Guids(const CSettingsGroup& block, const char* list)
{
    std::vector<uint64_t> guids;
    for (const auto& part : block.GetChildren()) {
        if (!CQuestXml::IsNamed(*part, list))
            continue;
        for (const auto& input : part->GetChildren())
            guids.push_back(qe::PackGuid(CQuestXml::Text(*input, "guid")));
    }
    return guids;
}

class CLevelWalk {
public:
    // The walk works on its own copy of the carried items; Check merges the result back.
    CLevelWalk(const qe::CQuestXml& xml, const CSettingsGroup& level, int panelHeight,
               const qe::SQuestLevelRecord* record, const SCarriedItems& carried)
        : m_Xml(xml), m_Level(level), m_PanelHeight(panelHeight), m_Clicks(record), m_Held(carried.Names)
    {
    }

    void Check(SCarriedItems& carried, std::vector<SQuestFinding>& findings)
    {
        // All scenes must be gathered before the first pass, since blocks in one scene may wait
        // for blocks in another.
        std::string start;
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(m_Level)) {
            const std::string name = CQuestXml::Text(*scene, "id");
            SSearchScene& searched = m_Scenes[name];
            searched.Name = name;
            std::sscanf(CQuestXml::Text(*scene, "size"), "%i %i", &searched.Width, &searched.Height);
            searched.Objects = m_Xml.FindContentPart(*scene, "objects");
            // Only the lowest bit counts, so flags of 3 mark a start scene and flags of 2 do not.
            // The first marked scene wins.
            if (start.empty() && (scene->GetInt("flags") & 1))
                start = name;
            if (const CSettingsGroup* scripts = m_Xml.FindContentPart(*scene, "scripts"))
                AddBlocks(name, *scripts);
        }
        const std::string level = std::string("level \"") + CQuestXml::Text(m_Level, "id") + "\"";
        // Returns before the walk, so such a level adds nothing to the carried items.
        if (start.empty()) {
            findings.push_back({true, DescribeQuestPlace(m_Level) + ": " + level + " has no start scene (no scene "
                                      "has flags=\"1\"), so it cannot be played, nor finished"});
            return;
        }
        m_Reached.insert(start);
        // Suppose block A waits for block B, which stands after it. Pass 1 finds A closed and
        // fires B, pass 2 fires A, and pass 3 changes nothing, returns false and ends the loop.
        while (Step()) {
        }
        // Done whether or not an end was reached, so an unfinishable level does not cause further
        // findings about its items in later ones.
        carried.Names.insert(m_Held.begin(), m_Held.end());
        // What the player reached and could not click, in document order: an error where
        // the level cannot be finished, else a trap.
        for (const SBlock& block : m_Blocks) {
            const auto unclicked = m_Unclicked.find(&block);
            // The first field is the severity, true for an error: the same unclickable object is
            // only a warning once some end has run.
            if (unclicked != m_Unclicked.end())
                findings.push_back({!m_Ended, DescribeQuestPlace(*block.Element) + ": " + level + ", scene \"" +
                                              block.Scene + "\", " + block.Kind + " \"" +
                                              CQuestXml::Text(*block.Element, "id") + "\": object \"" +
                                              CQuestXml::Text(*block.Element, "object") +
                                              "\" cannot be clicked: " + unclicked->second +
                                              ", so the block never runs"});
        }
        if (m_Ended)
            return;
        if (m_Ends.empty()) {
            findings.push_back({true, DescribeQuestPlace(m_Level) + ": " + level + " has no end (a complete_level "
                                      "command, or a cut_scene whose first argument is \"true\"), so it cannot be "
                                      "finished"});
            return;
        }
        std::string ends;
        // Lists each end with its place, separated by commas, so that the reader can see which
        // ones to trace.
        for (const CSettingsGroup* end : m_Ends)
            ends += (ends.empty() ? "" : ", ") + std::string(end->GetName().GetText()) + " at " +
                    DescribeQuestPlace(*end);
        findings.push_back({true, DescribeQuestPlace(m_Level) + ": " + level + ": none of its ends (" + ends +
                                      ") can be reached from its start scene \"" + start +
                                      "\" by the quest's own rules, so it cannot be finished"});
    }

private:
    void AddBlocks(const std::string& scene, const CSettingsGroup& scripts)
    {
        // As the script dump reads them: the children that are blocks, and the members
        // in their "column" children, which the group or cycle holds.
        for (const auto& child : scripts.GetChildren()) {
            if (!IsBlock(*child))
                continue;
            const size_t holder = AddBlock(scene, *child);
            for (const auto& column : child->GetChildren()) {
                if (!CQuestXml::IsNamed(*column, "column"))
                    continue;
                for (const auto& member : column->GetChildren()) {
                    // AddBlock may reallocate m_Blocks, so the new block is reached through the
                    // index it returns, and the holder is remembered by index too.
                    if (IsBlock(*member))
                        m_Blocks[AddBlock(scene, *member)].Gates.push_back(holder);
                }
            }
        }
    }

    // Appends the block and returns its index, which stays valid as more are added. References to
    // blocks do not, so none may be kept until all the scenes have been read.
    size_t AddBlock(const std::string& scene, const CSettingsGroup& element)
    {
        SBlock block;
        block.Element = &element;
        block.Kind = element.GetName().GetText();
        block.Scene = scene;
        block.Guid = qe::PackGuid(CQuestXml::Text(element, "guid"));
        block.Unblock = Guids(element, "unblock_inputs");
        block.Conditions = Guids(element, "condition_inputs");
        block.Inputs = Guids(element, "inputs");
        const std::string active = CQuestXml::Text(element, "active_object");
        for (const auto& part : element.GetChildren()) {
            const std::string name = part->GetName().GetText();
            // Correct and incorrect commands both take the wanted item from the block itself,
            // while plain commands carry their own. Plain commands want an item only in action and
            // environment blocks; in other kinds the attribute is ignored.
            if (name == "correct_commands")
                block.Lists.push_back({part.get(), true, active, true});
            else if (name == "incorrect_commands")
                block.Lists.push_back({part.get(), true, active, false});
            else if (name == "commands")
                block.Lists.push_back({part.get(), block.Kind == "action_block" || block.Kind == "environment_block",
                                       CQuestXml::Text(*part, "active_object"), false});
            else if (name == "preopen_commands" || name == "postopen_commands")
                block.Lists.push_back({part.get(), false, "", false});
            else
                continue;
            // Reached only for the parts recognised as command lists; the others leave through the
            // continue above.
            CollectEnds(*part);
        }
        m_Blocks.push_back(std::move(block));
        return m_Blocks.size() - 1;
    }

    // Looks at every depth, whereas Run follows just the first command of a list and the children
    // of sequences and parallels. An end elsewhere is therefore reported as unreachable rather
    // than as missing.
    void CollectEnds(const CSettingsGroup& list)
    {
        for (const auto& command : list.GetChildren()) {
            if (IsEnd(*command))
                m_Ends.push_back(command.get());
            CollectEnds(*command);
        }
    }

    static bool IsEnd(const CSettingsGroup& command)
    {
        if (CQuestXml::IsNamed(command, "complete_level"))
            return true;
        if (!CQuestXml::IsNamed(command, "cut_scene"))
            return false;
        const std::vector<std::string> arguments = QuestCommandArguments(command);
        // The comparison is exact: "true" counts, while "1" or "True" does not.
        return !arguments.empty() && arguments[0] == "true";
    }

    // True for an empty list, so a block without unblock inputs is open from the start.
    bool AllFired(const std::vector<uint64_t>& guids) const
    {
        for (uint64_t guid : guids) {
            if (!m_Fired.count(guid))
                return false;
        }
        return true;
    }

    // False for an empty list, so an or block without inputs never fires.
    bool AnyFired(const std::vector<uint64_t>& guids) const
    {
        for (uint64_t guid : guids) {
            if (m_Fired.count(guid))
                return true;
        }
        return false;
    }

    // A list that wants an item but names none can be run with anything, or nothing, in hand.
    bool CanHold(const SCommandList& list) const { return !list.Wants || list.Item.empty() || m_Held.count(list.Item); }

    // One pass over the level's blocks; whether anything new became possible.
    bool Step()
    {
        m_Changed = false;
        for (const SBlock& block : m_Blocks) {
            bool gatesOpen = true;
            // Looks at whether the holder is unblocked, not whether it has fired, so members can
            // run even where the holder never fires.
            for (size_t gate : block.Gates)
                gatesOpen = gatesOpen && AllFired(m_Blocks[gate].Unblock);
            const bool open = gatesOpen && AllFired(block.Unblock);
            const bool there = m_Reached.count(block.Scene) != 0;
            // An or block depends on its inputs alone; neither its holders, its unblock list nor
            // its scene is consulted.
            if (block.Kind == "or_block") {
                if (AnyFired(block.Inputs))
                    Fire(block);
            } else if (block.Kind == "cycle") {
                if (open)
                    Fire(block);
            } else if (block.Kind == "auto_action_block") {
                // Runs without its scene having been reached, unlike the kinds below. Blocks that
                // have fired are run again in later passes, which is harmless because the sets
                // ignore repeats.
                if (open)
                    RunAll(block, true);
            } else if (block.Kind == "action_block" || block.Kind == "environment_block") {
                // The click is asked about last, so m_Unclicked names only blocks the player could
                // otherwise have got to.
                if (open && there && CanClick(block))
                    Clicked(block);
            } else if (block.Kind == "scene_block") {
                if (open && there && CanClick(block))
                    Door(block);
            } else if (block.Kind == "minigame_block") {
                if (open && there)
                    Minigame(block);
            } else if (block.Kind == "scene_event_block") {
                if (open && there)
                    RunAll(block, true);
            }
        }
        return m_Changed;
    }

    // Whether a player can click the block's object; why not is kept for the report.
    bool CanClick(const SBlock& block)
    {
        std::string why;
        if (m_Clicks.CanClick(block.Scene, CQuestXml::Text(*block.Element, "object"), why)) {
            // Keyed by the block's address, which is stable here because m_Blocks no longer grows
            // once the passes begin.
            m_Unclicked.erase(&block);
            return true;
        }
        m_Unclicked[&block] = why;
        return false;
    }

    // The insert has to stand left of the ||. With the operands swapped, a true m_Changed would
    // skip it and the guid would not be recorded in this pass. Reach and Hold follow the same
    // order.
    void Fire(const SBlock& block) { m_Changed = m_Fired.insert(block.Guid).second || m_Changed; }

    void RunAll(const SBlock& block, bool fires)
    {
        for (const SCommandList& list : block.Lists)
            Run(*list.Element, block.Scene);
        if (fires)
            Fire(block);
    }

    // Each list is judged by itself. With the wanted item held but a condition still unfired, the
    // incorrect commands run and the correct ones wait for a later pass.
    void Clicked(const SBlock& block)
    {
        const bool action = block.Kind == "action_block";
        for (const SCommandList& list : block.Lists) {
            if (!CanHold(list) || (list.NeedsConditions && !AllFired(block.Conditions)))
                continue;
            Run(*list.Element, block.Scene);
            // An action fires after its correct commands, an environment after any run.
            if (!action || list.NeedsConditions)
                Fire(block);
        }
    }

    void Door(const SBlock& block)
    {
        // The scene behind the door counts as reached even when the block has no command lists at
        // all.
        Reach(CQuestXml::Text(*block.Element, "scene"));
        bool fires = false;
        for (const SCommandList& list : block.Lists) {
            Run(*list.Element, block.Scene);
            fires = fires || CQuestXml::IsNamed(*list.Element, "postopen_commands");
        }
        // A door fires only after its post-open commands.
        if (fires)
            Fire(block);
    }

    // The ways out are followed before the search is tested, so a search that cannot be completed
    // still leads back to its scene, but gives no reward, runs no commands and does not fire.
    void Minigame(const SBlock& block)
    {
        const char* minigame = CQuestXml::Text(*block.Element, "minigame");
        const bool search = std::strcmp(minigame, "hog") == 0;
        for (const auto& part : block.Element->GetChildren()) {
            if (!CQuestXml::IsNamed(*part, "arguments"))
                continue;
            for (const auto& argument : part->GetChildren()) {
                const std::string key = CQuestXml::Text(*argument, "key");
                const char* value = CQuestXml::Text(*argument, "value");
                // Leaving a mini-game, solved or not, leads there.
                if (key.find("prev_scene") != std::string::npos || key == "parent_scene")
                    Reach(value);
            }
        }
        // The scene's entry exists already, because block.Scene is a name Check entered into
        // m_Scenes.
        if (search && !AreSearchItemsFindable(*block.Element, m_Scenes[block.Scene], m_PanelHeight))
            return;
        if (search)
            SearchReward(block);
        RunAll(block, true);
    }

    void SearchReward(const SBlock& block)
    {
        for (const auto& part : block.Element->GetChildren()) {
            if (!CQuestXml::IsNamed(*part, "arguments"))
                continue;
            for (const auto& argument : part->GetChildren()) {
                const std::string key = CQuestXml::Text(*argument, "key");
                // The value is held as if taken in the block's own scene, so a bare name also gets
                // that scene's path.
                if (key.find("item1") != std::string::npos || key.find("item_composite") != std::string::npos)
                    Hold(CQuestXml::Text(*argument, "value"), block.Scene);
            }
        }
    }

    // What a command list does that the walk follows: the dump keeps its first child,
    // the list's one command tree.
    void Run(const CSettingsGroup& list, const std::string& scene)
    {
        // An empty list does nothing here, yet its block may still fire: the callers decide that
        // on their own.
        if (!list.GetChildren().empty())
            RunCommand(*list.GetChildren().front(), scene);
    }

    void RunCommand(const CSettingsGroup& command, const std::string& scene)
    {
        const std::string name = command.GetName().GetText();
        if (name == "sequence" || name == "parallel") {
            // Both kinds are treated alike, since the order and timing of commands make no
            // difference to what can be reached.
            for (const auto& child : command.GetChildren())
                RunCommand(*child, scene);
            return;
        }
        // The walk goes on after an end is found, so that the items carried to later levels and
        // the unclickable objects are complete.
        if (IsEnd(command))
            m_Ended = true;
        const std::vector<std::string> arguments = QuestCommandArguments(command);
        if (name == "open_scene" && !arguments.empty())
            Reach(arguments[0]);
        // Whichever argument names the item (a picture or a flag beside it is no item
        // anyone uses), so every one is held.
        if (name == "take" || name == "take_composite" || name == "take_to_cursor" || name == "show_take_object_popup")
            for (const std::string& argument : arguments)
                Hold(argument, scene);
    }

    void Reach(const std::string& scene) { m_Changed = m_Reached.insert(scene).second || m_Changed; }

    // An item is used by its path ("scene/object"); a bare name is of the giver's scene.
    void Hold(const std::string& item, const std::string& scene)
    {
        m_Changed = m_Held.insert(item).second || m_Changed;
        // A bare "key" taken in scene "hall" is held as "key" and as "hall/key", so a list wanting
        // either is satisfied. A name such as "attic/key" already has its path and is held only as
        // it stands.
        if (item.find('/') == std::string::npos)
            m_Changed = m_Held.insert(scene + "/" + item).second || m_Changed;
    }

    const qe::CQuestXml& m_Xml;
    const CSettingsGroup& m_Level;
    const int m_PanelHeight;
    CLevelClicks m_Clicks;
    std::map<const SBlock*, std::string> m_Unclicked; // a block reached whose object no click reaches: why
    std::map<std::string, SSearchScene> m_Scenes;
    std::vector<SBlock> m_Blocks;
    std::vector<const CSettingsGroup*> m_Ends;
    std::set<uint64_t> m_Fired;
    std::set<std::string> m_Reached;
    std::set<std::string> m_Held;
    bool m_Ended = false;
    bool m_Changed = false;
};

} // namespace

void CheckLevelEnds(const qe::CQuestXml& xml, const CSettingsGroup& level, int searchPanelHeight,
                    const qe::CQuestStructure* image, SCarriedItems& carried, std::vector<SQuestFinding>& findings)
{
    // A null record, whether for want of an image or of the level in it, leaves CLevelClicks
    // without scenes, and it then reports every object as clickable.
    const qe::SQuestLevelRecord* record = image ? image->FindLevelRecord(CQuestXml::Text(level, "id")) : nullptr;
    // Each level gets a fresh walk, so fired blocks and reached scenes do not leak into the next;
    // only carried links the calls, which makes the order of levels matter.
    CLevelWalk(xml, level, searchPanelHeight, record, carried).Check(carried, findings);
}

} // namespace kt::tools
