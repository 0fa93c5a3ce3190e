/*
 * Remembers each mini-game seen skipped, solved or about to report its solution, and later tells
 * which of them left something undone. Note does the gathering: it walks from the puzzle's block
 * to the rules that depend on it, and through their command trees to the objects they show.
 * Incomplete and Names only read that list. The list holds plain pointers to blocks, rules and
 * objects, so Incomplete must run while those still exist.
 */
#include "tests/game/session/FinishedPuzzles.h"

#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameHost.h"
#include "game/session/GameWindow.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/Commands.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <algorithm>
#include <cstring>

namespace game::test {

namespace {

using qe::scripts::CAutoActionBlock;
using qe::scripts::CMinigameBlock;
using qe::scripts::SCommandHeader;

// The objects a command tree shows, by their paths as written.
void CollectShown(const SCommandHeader* command, std::vector<std::string>& paths)
{
    if (command->Kind == qe::scripts::CommandKindNamed) {
        const auto& named = *reinterpret_cast<const qe::scripts::SNamedCommandRecord*>(command);
        if (std::strcmp(named.Name.GetText(), "show") == 0)
            paths.push_back(qe::scripts::GetArgument(named, 0));
        return;
    }
    // Anything not named is read as a group, whose children lie packed directly behind its record.
    const auto* group = reinterpret_cast<const qe::scripts::SCommandGroupRecord*>(command);
    const auto* next = reinterpret_cast<const uint8_t*>(group + 1);
    for (int32_t i = 0; i < group->ChildCount; ++i) {
        const auto* child = reinterpret_cast<const SCommandHeader*>(next);
        CollectShown(child, paths);
        // Children differ in length, so the step is the child's own size; for a nested group that
        // has to span its children too.
        next += child->ByteSize;
    }
}

// Whether every input of the rule is the block.
bool WaitsOnItAlone(const qe::scripts::CBlockBase& rule, const CMinigameBlock& block)
{
    std::vector<uint64_t> inputs;
    rule.CollectInputs(inputs);
    // The empty check matters because all_of is true for no inputs. Inputs A, A pass for block A;
    // A, B do not.
    return !inputs.empty() &&
           std::all_of(inputs.begin(), inputs.end(), [&](uint64_t guid) { return guid == block.GetGuid(); });
}

} // namespace

void CFinishedPuzzles::Note(CGameWindow& window)
{
    CMinigameHost& host = window.GetMinigameHost();
    for (size_t i = 0; i < host.GetActiveCount(); ++i) {
        const CMinigame* puzzle = host.GetActive(i);
        const CMinigameBlock* block = puzzle->GetBlock();
        // A puzzle solved by hand is caught in its pause, before anything closes it.
        if (!block || !(puzzle->IsSkipped() || puzzle->IsCompleted() || puzzle->IsSolvePending()))
            continue;
        // A puzzle can stay active for many frames, so its block is the key that keeps it to one
        // entry.
        if (std::any_of(m_Puzzles.begin(), m_Puzzles.end(), [&](const SPuzzle& p) { return p.Block == block; }))
            continue;
        SPuzzle noted;
        noted.Name = puzzle->GetMinigameName();
        noted.Block = block;
        for (const qe::scripts::CBlockBase* dependant : block->GetDependants()) {
            // A rule with another input as well may rightly still be waiting, so it is not held
            // against the puzzle.
            if (dependant->GetKind() != qe::scripts::BlockKindAutoAction || !WaitsOnItAlone(*dependant, *block))
                continue;
            const auto* rule = static_cast<const CAutoActionBlock*>(dependant);
            noted.Rules.push_back(rule);
            const auto* record = reinterpret_cast<const qe::scripts::SAutoActionBlockRecord*>(rule->GetRecord());
            // The command tree follows the record only when this flag is set.
            if (record->Flags & qe::scripts::CommandsPresent)
                CollectShown(reinterpret_cast<const SCommandHeader*>(record + 1), noted.MarkPaths);
        }
        // Found now, while the puzzle's level is the window's; kept with it after it ends.
        for (std::string& path : noted.MarkPaths) {
            // A bare name is taken as an object of the puzzle's own scene: "mark" in scene "hall"
            // becomes "hall/mark".
            if (path.find('/') == std::string::npos)
                path = std::string(block->GetScene()->GetName().GetText()) + "/" + path;
            // A failed lookup is stored as null, which keeps Marks and MarkPaths in step by index
            // and lets Incomplete report it.
            noted.Marks.push_back(window.GetLevel()->FindObjectByPath(path.c_str()));
        }
        m_Puzzles.push_back(std::move(noted));
    }
}

std::string CFinishedPuzzles::Incomplete() const
{
    std::string text;
    for (const SPuzzle& puzzle : m_Puzzles) {
        std::string missing;
        if (!puzzle.Block->IsDone())
            missing += " its block " + std::string(puzzle.Block->GetName()) + " is not done;";
        for (const CAutoActionBlock* rule : puzzle.Rules)
            if (!rule->IsDone())
                missing += " its rule " + std::string(rule->GetName()) + " did not run;";
        for (size_t k = 0; k < puzzle.Marks.size(); ++k) {
            if (!puzzle.Marks[k])
                missing += " " + puzzle.MarkPaths[k] + ", which its rule shows, is not in the level;";
            else if (!puzzle.Marks[k]->IsVisible())
                missing += " " + puzzle.MarkPaths[k] + " is not shown;";
        }
        // Faults of one puzzle share a line, and a complete puzzle adds none, so empty text means
        // success.
        if (!missing.empty())
            text += puzzle.Name + ":" + missing + "\n";
    }
    return text;
}

std::string CFinishedPuzzles::Names() const
{
    std::string text;
    for (const SPuzzle& puzzle : m_Puzzles)
        text += (text.empty() ? "" : " ") + puzzle.Name;
    return text;
}

} // namespace game::test
