/*
 * Writes the state of a freshly loaded game again and turns each difference from the save's blocks
 * into a line of text. CompareSavedAgain drives it: one write gives the new blocks, and the level,
 * HUD and mini-game blocks are then compared by offsets counted from the start of the level block.
 * The HUD comparison has to run first, because it finds both the held item the load let go, which
 * the level comparison needs, and the place where the mini-game block begins. The texts still come
 * out in the order level, HUD, mini-games.
 */
#include "game/session/SaveComparison.h"

#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameHost.h"
#include "game/session/GameWindow.h"
#include "game/session/LevelBlockMap.h"
#include "game/session/MinigameReturn.h"
#include "game/session/SaveLayout.h"
#include "qe/objects/SceneObject.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Level.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>

namespace game {

namespace {

using CBytes = std::vector<uint8_t>;
using CObject = qe::CSceneObject;

// A name is copied and skipped as its whole object, so this is its size in the save whatever the
// length of its text.
constexpr size_t kNameSize = sizeof(kt::core::CNameString88);
// A saved state word keeps whether a clip or video plays above the object's flags.
constexpr uint32_t kPlayingBit = 1u << 30;
// Either flag alone is enough to keep the object from being shown.
constexpr uint32_t kUnseen = CObject::StateHidden | CObject::StateDisabled;
// CompareHudPart recognises the held-item part by this very pointer, not by its text, so HudParts
// has to use this constant and not a literal of its own.
const char* const kHeldItem = "held item";

// Runs one save function into a buffer of its own and returns a copy, as the writer and its data
// end with this call. Callers pass the size of the whole save as room.
CBytes Written(uint32_t room, const std::function<void(qe::CBinaryWriter&)>& save)
{
    qe::CBinaryWriter writer;
    writer.Allocate(room);
    save(writer);
    return CBytes(writer.GetData(), writer.GetData() + writer.GetLength());
}

// What is left of size bytes from at.
size_t Rest(size_t size, size_t at)
{
    // The sizes are unsigned: without the test, an offset past the end would wrap round to a huge
    // rest.
    return at < size ? size - at : 0;
}

// Gives the index of the first differing byte, or the shorter size when one stretch begins with
// the whole of the other. Stretches of 8 and 12 bytes that share their first 8 give 8, so a caller
// that wants them equal must compare the sizes too.
size_t FirstDifference(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize)
{
    const size_t common = std::min(aSize, bSize);
    const auto at = std::mismatch(a, a + common, b).first;
    return static_cast<size_t>(at - a);
}

// Zero comes out as plain "0", because "#" adds the "0x" only to other values. The longest text,
// "0x" and eight digits, fits the buffer.
std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%#x", value);
    return text;
}

// ---- the level block ----

// A state word's change in what a player sees of the object, one text each.
std::vector<std::string> StateChanges(uint32_t was, uint32_t is)
{
    std::vector<std::string> changes;
    // The bits that differ. Each of them falls under one of the tests below, so two words that
    // differ give at least one text.
    const uint32_t changed = was ^ is;
    const bool shownBefore = (was & kUnseen) == 0;
    const bool shownAfter = (is & kUnseen) == 0;
    // A move from StateHidden to StateDisabled changes the flags but not what is seen: both sides
    // are unseen, so the second branch tells the flags themselves.
    if (shownBefore != shownAfter)
        changes.push_back(shownBefore ? "shown before, hidden after the save" : "hidden before, shown after the save");
    else if (changed & kUnseen)
        changes.push_back("hidden as " + Hex(was & kUnseen) + " before, as " + Hex(is & kUnseen) + " after the save");
    if (changed & CObject::StateNotClickable)
        changes.push_back((was & CObject::StateNotClickable) ? "not clickable before, clickable after the save"
                                                             : "clickable before, not clickable after the save");
    if (changed & kPlayingBit)
        changes.push_back((was & kPlayingBit) ? "playing before, stopped after the save"
                                              : "stopped before, playing after the save");
    // Bits with no wording of their own are told by giving both words whole, even if a text above
    // has already covered another bit.
    if (changed & ~(kUnseen | CObject::StateNotClickable | kPlayingBit))
        changes.push_back("state " + Hex(was) + " before, " + Hex(is) + " after the save");
    return changes;
}

// Who a part of the level block belongs to: the mini-game played on its scene, or the
// level.
std::string Owner(CMinigameHost& host, const qe::CScene* scene)
{
    // A null scene skips the loop and so counts as the level's.
    for (size_t i = 0; scene && i < host.GetCreatedCount(); ++i)
        if (host.GetCreated(i)->GetScene() == scene)
            return std::string(host.GetCreated(i)->GetMinigameName()) + ": ";
    return "the level block: ";
}

// letGo: the path of the held item the load let go, whose state word may lose its
// hidden flag (told with the HUD block).
void CompareLevel(CGameWindow& game, const uint8_t* before, const uint8_t* after, uint32_t size,
                  const std::string& letGo, const std::vector<const qe::CScene*>& restarted,
                  std::vector<std::string>& out)
{
    // The parts are mapped on the bytes written again, and the same offsets are then used in the
    // save. That needs level blocks of equal size, which CompareSavedAgain checks before calling.
    const std::vector<SLevelBlockPart> parts = MapLevelBlock(*game.GetLevel(), after, size);
    // Without a map no part can be named, so the first differing byte of the whole block is all
    // that is told.
    if (parts.empty()) {
        const size_t at = FirstDifference(before, size, after, size);
        if (at < size)
            out.push_back("the level block differs at byte " + std::to_string(at));
        return;
    }
    for (const SLevelBlockPart& part : parts) {
        const uint8_t* was = before + part.Offset;
        const uint8_t* is = after + part.Offset;
        if (std::memcmp(was, is, part.Size) == 0)
            continue;
        // Only parts that belong to an object are passed over here; other parts of a restarted
        // scene are still compared.
        if (part.Object && std::find(restarted.begin(), restarted.end(), part.Scene) != restarted.end())
            continue;
        const std::string owner = Owner(game.GetMinigameHost(), part.Scene);
        if (part.Object && std::strcmp(part.What, "state") == 0) {
            // Copied out rather than read through a cast, since a part may start at an offset not
            // aligned for a 32-bit word.
            uint32_t wasState;
            uint32_t isState;
            std::memcpy(&wasState, was, sizeof wasState);
            std::memcpy(&isState, is, sizeof isState);
            // Holds only if the hidden flag is the sole bit lost. If another bit changed as well,
            // the words do not match here and the changes are told in full.
            if (part.Path == letGo && wasState == (isState | CObject::StateHidden))
                continue;
            for (const std::string& change : StateChanges(wasState, isState))
                out.push_back(owner + "object " + part.Path + ": " + change);
            continue;
        }
        // Counted from the start of the level block, not of the part: a part at offset 200 that
        // differs in its sixth byte is told as byte 205.
        const size_t at = part.Offset + FirstDifference(was, part.Size, is, part.Size);
        out.push_back(owner + (part.Path.empty() ? std::string() : part.Path + ": ") + "its " + part.What +
                      " differs at byte " + std::to_string(at));
    }
}

// ---- the HUD block ----

// The names a stretch of a save holds (a name is written whole: its header, then its
// text).
std::multiset<std::string> NamesIn(const uint8_t* bytes, size_t size)
{
    // A multiset, so that a name held twice before and once after still shows as a change.
    std::multiset<std::string> names;
    // Tries every byte offset, because a name may lie anywhere among the other data of the
    // stretch.
    for (size_t at = 0; at + kNameSize <= size; ++at) {
        kt::core::CNameString88 name;
        // The raw bytes are laid over the name object, and IsValid then decides whether they form
        // a name at all.
        std::memcpy(static_cast<void*>(&name), bytes + at, kNameSize);
        if (!name.IsValid() || name.GetLength() == 0)
            continue;
        names.insert(name.GetText());
        // Together with the loop's own step this moves past the whole name, so nothing inside it
        // is taken for another one.
        at += kNameSize - 1;
    }
    return names;
}

// "a, b before the save, not after" and the like; empty when both hold the same names.
std::string NamesChanged(const std::multiset<std::string>& before, const std::multiset<std::string>& after)
{
    std::vector<std::string> lost;
    std::vector<std::string> gained;
    // set_difference needs sorted ranges, which a multiset gives, and it counts repeats: two of a
    // name before and one after leave one in lost.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
    auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + name;
        return text;
    };
    std::string text;
    if (!lost.empty())
        text = list(lost) + " before the save, not after";
    if (!gained.empty())
        text += (text.empty() ? "" : "; ") + list(gained) + " after the save, not before";
    return text;
}

// Reads the bytes as signed 32-bit words; up to three bytes left at the end are not shown.
std::string Words(const uint8_t* bytes, size_t size)
{
    std::string text;
    for (size_t at = 0; at + sizeof(int32_t) <= size; at += sizeof(int32_t)) {
        int32_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        text += (text.empty() ? "" : ", ") + std::to_string(word);
    }
    return text;
}

// One part of the HUD with the bytes it writes now. Its place in the list ties it to the entry of
// the same index in GetLoadedPartEnds.
struct SHudPart {
    const char* Name;
    CBytes Bytes;
};

// The parts in the order the HUD saves them.
std::vector<SHudPart> HudParts(CHud& hud, uint32_t room)
{
    // Each part goes into a buffer of its own, which gives its length now; the block written as a
    // whole does not show where one part ends.
    return {
        {"inventory", Written(room, [&hud](qe::CBinaryWriter& w) { hud.GetInventory().SaveState(w); })},
        {"hint button (state and charge)",
         Written(room, [&hud](qe::CBinaryWriter& w) { hud.GetHintButton().SaveState(w); })},
        {"notepad", Written(room, [&hud](qe::CBinaryWriter& w) { hud.GetNotepad().SaveState(w); })},
        {"notepad button", Written(room, [&hud](qe::CBinaryWriter& w) { hud.GetNotepadButton().SaveState(w); })},
        {kHeldItem, Written(room, [&hud](qe::CBinaryWriter& w) { hud.GetCursorItem().SaveState(w); })},
    };
}

// The item a held-item part names; empty for none.
std::string HeldPath(const uint8_t* bytes, size_t size)
{
    kt::core::CNameString88 path;
    // A part too short for a name counts as holding no item, like one whose bytes are not a valid
    // name.
    if (size < kNameSize)
        return {};
    std::memcpy(static_cast<void*>(&path), bytes, kNameSize);
    return path.IsValid() ? path.GetText() : std::string();
}

// Both pointers stand at the level block, past the save's header, so one offset means the same
// place in each up to the HUD block. The bytes are borrowed and must outlive the comparison.
struct SBlocks {
    const uint8_t* Before;
    // To the end of the save: a search for the checksum may stop at bytes that happen to
    // hold the CRC of those before them, inside the blocks.
    size_t BeforeSize;
    const uint8_t* After;
    size_t AfterSize;
};

// A HUD part against its record in the save (was, of wasSize); letGo: the held item the
// load let go.
void CompareHudPart(const SHudPart& part, const uint8_t* was, size_t wasSize, std::string& letGo,
                    std::vector<std::string>& out)
{
    const CBytes& is = part.Bytes;
    // Equal to wasSize also when the part has only grown, hence the test of both sizes below.
    const size_t same = FirstDifference(was, wasSize, is.data(), is.size());
    if (same == wasSize && wasSize == is.size())
        return;
    const std::string held = part.Name == kHeldItem ? HeldPath(was, wasSize) : std::string();
    // Only an item held before with none held after counts as let go. A different item held after
    // goes on to the general text, which names both.
    if (!held.empty() && HeldPath(is.data(), is.size()).empty()) {
        letGo = held;
        out.push_back("the held item " + held + ": held before the save, let go after it");
        return;
    }
    std::string detail = NamesChanged(NamesIn(was, wasSize), NamesIn(is.data(), is.size()));
    // With no name changed, a short part of unchanged length, at most four words or 16 bytes, is
    // shown by its values.
    if (detail.empty() && wasSize == is.size() && wasSize <= 4 * sizeof(int32_t))
        detail = "its words " + Words(was, wasSize) + " before the save, " + Words(is.data(), is.size()) + " after";
    out.push_back("the HUD block's " + std::string(part.Name) + " differs at its byte " + std::to_string(same) +
                  (detail.empty() ? std::string() : " (" + detail + ")"));
}

// The HUD block from at, each part against its own record in the save, where the load
// found it, so that a part of another length hides nothing after it. Where the block
// ends in the save; 0 when that is not known.
uint32_t CompareHud(CHud& hud, const SBlocks& blocks, uint32_t at, uint32_t room, std::string& letGo,
                    std::vector<std::string>& out)
{
    const std::vector<SHudPart> parts = HudParts(hud, room);
    const std::vector<uint32_t>& ends = hud.GetLoadedPartEnds();
    // The ends are counted from the start of the HUD block. Checking their number first also makes
    // back() valid, as parts is not empty.
    if (ends.size() != parts.size() || at + ends.back() > blocks.BeforeSize) {
        out.push_back("the HUD block: where its parts end in the save is not known");
        return 0;
    }
    // Two positions, because a part's length may have changed. If the first part took 100 bytes in
    // the save and takes 188 now, the second is read at 100 in the save and at 188 in the new
    // block, both from at.
    uint32_t was = at;
    uint32_t is = at;
    for (size_t i = 0; i < parts.size(); ++i) {
        const CBytes& bytes = parts[i].Bytes;
        // The parts written one by one must add up to the block written as a whole. If HudParts
        // and the HUD disagree on order or content, the comparison stops here instead of blaming
        // the wrong part.
        if (is + bytes.size() > blocks.AfterSize || std::memcmp(blocks.After + is, bytes.data(), bytes.size()) != 0) {
            out.push_back("the HUD block: its parts are not what the HUD writes of them");
            return 0;
        }
        const uint32_t wasEnd = at + ends[i];
        CompareHudPart(parts[i], blocks.Before + was, wasEnd - was, letGo, out);
        was = wasEnd;
        is += static_cast<uint32_t>(bytes.size());
    }
    // The end by the save's own record, which is where the mini-game block starts in it.
    return was;
}

// ---- the mini-game block ----

void CompareState(CMinigame& minigame, const uint8_t* before, size_t beforeSize, const CBytes& after,
                  std::vector<std::string>& out)
{
    const std::string name = std::string(minigame.GetMinigameName()) + ": ";
    std::vector<CMinigame::SStateField> was;
    std::vector<CMinigame::SStateField> is;
    qe::CBinaryReader wasReader(before, static_cast<uint32_t>(beforeSize));
    qe::CBinaryReader isReader(after.data(), static_cast<uint32_t>(after.size()));
    // Remembers how many texts there were, so that the end can see whether the fields told
    // anything.
    const size_t told = out.size();
    // Fields are paired by index, so both states must be readable and give the same number of
    // them. Otherwise, or when no field shows the difference, the first differing byte is told
    // instead.
    if (minigame.DescribeState(wasReader, was) && minigame.DescribeState(isReader, is) && was.size() == is.size()) {
        for (size_t i = 0; i < was.size(); ++i)
            if (was[i].Name != is[i].Name || was[i].Value != is[i].Value)
                out.push_back(name + was[i].Name + ": " + was[i].Value + " before, " +
                              (was[i].Name == is[i].Name ? "" : is[i].Name + ": ") + is[i].Value + " after the save");
    }
    if (out.size() == told)
        out.push_back(name + "its saved state differs at its byte " +
                      std::to_string(FirstDifference(before, beforeSize, after.data(), after.size())));
}

// Null when no created mini-game has this guid.
CMinigame* FindByGuid(CMinigameHost& host, uint64_t guid)
{
    for (size_t i = 0; i < host.GetCreatedCount(); ++i)
        if (host.GetCreated(i)->GetBlockGuid() == guid)
            return host.GetCreated(i);
    return nullptr;
}

// The mini-game block from at in the save: the mini-games are the game's, in any order
// (a load makes them in the order of the scripts), each one's state what it writes now.
void CompareMinigames(CMinigameHost& host, const SBlocks& blocks, uint32_t at, uint32_t room,
                      std::vector<std::string>& out)
{
    // Stays -1 when the save has no room left for a count, and is then told as a mismatch.
    int32_t count = -1;
    if (at + sizeof count <= blocks.BeforeSize)
        std::memcpy(&count, blocks.Before + at, sizeof count);
    if (count != static_cast<int32_t>(host.GetCreatedCount())) {
        out.push_back("the mini-game block holds " + std::to_string(count) + " mini-games before the save, " +
                      std::to_string(host.GetCreatedCount()) + " after");
        return;
    }
    at += sizeof count;
    // With the counts equal and no mini-game accepted twice, a loop that runs to its end has
    // compared each created mini-game once.
    std::set<const CMinigame*> seen;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t guid = 0;
        if (at + sizeof guid <= blocks.BeforeSize)
            std::memcpy(&guid, blocks.Before + at, sizeof guid);
        CMinigame* minigame = FindByGuid(host, guid);
        if (!minigame || !seen.insert(minigame).second) {
            out.push_back("the mini-game block holds a mini-game before the save (its " + std::to_string(i + 1) +
                          ". one) that the game does not make after it");
            return;
        }
        at += sizeof guid;
        // The walk reads only a guid before each state and no length, so the length written now
        // also tells where the next guid is looked for.
        const CBytes state = Written(room, [minigame](qe::CBinaryWriter& w) { minigame->SaveState(w); });
        if (state.empty() && GetMinigameReturn(minigame->GetMinigameName()) == EMinigameReturn::SavedState)
            out.push_back(std::string(minigame->GetMinigameName()) +
                          ": its state is not in the save: it writes none, though it comes back from it");
        const size_t left = Rest(blocks.BeforeSize, at);
        // The rest of the save runs on past this state, so only a difference within the state's
        // own length counts. With 500 bytes left and a state of 40, a result of 40 means alike and
        // 12 means a change; a save that ends too early also gives less than 40.
        if (FirstDifference(blocks.Before + at, left, state.data(), state.size()) < state.size())
            CompareState(*minigame, blocks.Before + at, left, state, out);
        at += static_cast<uint32_t>(state.size());
    }
}

} // namespace

// The bytes must hold at least the save's header: the level size is read from it and its size is
// taken off size without a test.
std::vector<std::string> CompareSavedAgain(CGameWindow& game, const uint8_t* bytes, uint32_t size,
                                           const std::vector<const qe::CScene*>& restarted)
{
    qe::CBinaryWriter written;
    written.Allocate(size);
    const uint32_t levelSize = game.WriteStateBlocks(written);
    uint32_t savedLevelSize;
    std::memcpy(&savedLevelSize, bytes + kSaveLevelSizeOffset, sizeof savedLevelSize);
    // The level size fixes where the HUD block starts on both sides, so with another size no later
    // offset would fit and nothing more is compared.
    if (written.HasFailed() || levelSize != savedLevelSize)
        return {"saved again, the game's blocks do not fit the save"};
    const SBlocks blocks{bytes + kSaveHeaderSize, size - kSaveHeaderSize, written.GetData(), written.GetLength()};
    std::vector<std::string> out;
    // Kept apart so that the HUD's texts can follow the level's although they are found first.
    std::vector<std::string> hud;
    std::string letGo;
    const uint32_t hudEnd = CompareHud(game.GetHud(), blocks, levelSize, size, letGo, hud);
    CompareLevel(game, blocks.Before, blocks.After, levelSize, letGo, restarted, out);
    out.insert(out.end(), hud.begin(), hud.end());
    // Zero means the end of the HUD block is not known, and with it the start of the mini-game
    // block; CompareHud has then already told why.
    if (hudEnd)
        CompareMinigames(game.GetMinigameHost(), blocks, hudEnd, size, out);
    return out;
}

} // namespace game
