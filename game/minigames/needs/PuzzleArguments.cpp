/*
 * Lists the scene objects eight puzzles need and checks whether the solution set by their
 * arguments can be reached. Each function walks the builder's parameters in order, keeps what it
 * reads in locals, states its needs and then raises at most one fault on the same builder, so the
 * functions share no state of their own. Needs come before the checks, because a check may return
 * early. The order of parameters matters: some names start a run that also takes the parameters
 * after it, whatever those are called. The checks go from plain range tests to joined groups,
 * repeated passes and full searches.
 */
#include "game/minigames/needs/PuzzleArguments.h"

#include "core/text/SplitText.h"
#include "game/minigames/needs/NeedsBuilder.h"
#include "game/minigames/needs/SwitchboardBoard.h"

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <queue>
#include <set>
#include <string>
#include <vector>

namespace game::needs {
namespace {

std::vector<std::string> Split(const std::string& text, const char* separators)
{
    return kt::core::SplitText(text.c_str(), separators);
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// A null value prints as an empty pair of quotes, so a message can be built without testing for
// null first.
std::string Quoted(const std::string* value)
{
    return "\"" + (value ? *value : std::string()) + "\"";
}

// "1, 2 and 3".
std::string ListNumbers(const std::vector<int>& numbers)
{
    std::string list;
    // The test for the first number comes before the one for the last, so a lone number gets no "
    // and " in front of it.
    for (size_t i = 0; i < numbers.size(); ++i)
        list += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    return list;
}

} // namespace

// Reads all parameters first and judges after, as a later count, order or run can still change the
// outcome. The order and the runs are measured against the number of disks known at that point, so
// either one has no effect while there is no count.
void Postbox(CNeedsBuilder& b)
{
    constexpr int kMostDisks = 32;
    // Lies just outside the digits 0 to 9, so a disk that was given no digit can be told from one
    // that is to show 0.
    constexpr int kNoTarget = 10;
    const SParameterList& parameters = b.Parameters();
    std::vector<int> targets; // per disk; a count made again starts them afresh
    size_t turnable = 0;      // the first disks bound to a slot to click
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& [name, value] = parameters[i];
        int number = 0;
        if (name == "slots_count") {
            if (CNeedsBuilder::ToNumber(value, 0, kMostDisks, number)) {
                targets.assign(static_cast<size_t>(number), kNoTarget);
                turnable = 0;
            }
        } else if (name == "final_numbers_order") {
            // A digit that cannot be read, or a short list, repeats the one before.
            const std::vector<std::string> digits = Split(value, " ");
            // With four disks, "3 1" gives 3, 1, 1, 1. If the very first digit cannot be read
            // there is none before it to repeat.
            int target = kNoTarget;
            for (size_t k = 0; k < targets.size(); ++k) {
                if (k < digits.size())
                    CNeedsBuilder::ToNumber(digits[k], 0, 9, target);
                targets[k] = target;
            }
        } else if (Contains(name, "_pos")) {
            // This parameter and the ones after it, one per disk, as far as the list goes.
            const size_t present = std::min(targets.size(), parameters.size() - i);
            // With no disks, present is 0 and present - 1 would wrap round to a huge index, so i
            // is moved only for a run longer than one.
            if (present > 1)
                i += present - 1;
            // A later, shorter run does not take slots away from disks that an earlier one bound.
            turnable = std::max(turnable, present);
        }
    }
    for (size_t k = 1; k <= targets.size(); ++k)
        b.Children("lock_" + std::to_string(k), "", 0, 9, kAny);
    b.Numbered("slot_", 1, static_cast<int>(turnable), kAny);
    if (targets.empty()) {
        b.Fault("its \"slots_count\" " + Quoted(b.Value("slots_count")) + " gives it no disk to turn");
        return;
    }
    for (size_t k = 0; k < targets.size(); ++k) {
        const std::string disk = "disk " + std::to_string(k + 1);
        // Tested before the slot check below, which would otherwise report the marker 10 as if it
        // were a digit.
        if (targets[k] == kNoTarget) {
            b.Fault("its \"final_numbers_order\" " + Quoted(b.Value("final_numbers_order")) + " gives " + disk +
                    " no digit 0 to 9 to show");
            return;
        }
        // A disk starts at 0; one without its slot is never turned.
        if (k >= turnable && targets[k] != 0) {
            b.Fault(disk + " has no \"..._pos\" argument after \"slots_count\", so it is never turned to its " +
                    std::to_string(targets[k]));
            return;
        }
    }
    // Reached with no slot bound only when every target is 0, since the loop above returns for any
    // other. The disks would then show their solution already, but it still counts as a fault.
    if (turnable == 0)
        b.Fault("no \"..._pos\" argument follows its \"slots_count\", so no disk can be turned");
}

// Gathers up to three slots with the notes each one cycles through, then looks for each slot's
// target among its own notes. Notes are kept as indexes, note_1 as 0 and note_7 as 6, so that
// names from both lists can be compared as numbers.
void Notes(CNeedsBuilder& b)
{
    static const char* const kSlotGroups[] = {"note_top", "note_mid", "note_bottom"};
    constexpr size_t kMostSlots = 3;
    // One past the last note index; it stands for a name that is none of note_1 to note_7.
    constexpr int kNoNote = 7;
    const auto noteIndex = [](const std::string& token) {
        for (int i = 0; i < kNoNote; ++i) {
            if (token == "note_" + std::to_string(i + 1))
                return i;
        }
        return kNoNote;
    };
    struct SSlot {
        std::vector<int> Notes;
        int Target = kNoNote;
    };
    std::vector<SSlot> slots;
    const SParameterList& parameters = b.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& [name, value] = parameters[i];
        if (name == "slots_count") {
            int count = 0;
            // Counts add up instead of replacing each other: "2" and then "5" gives 2 + 1 = 3
            // slots. The size never passes three, so the subtraction cannot wrap and
            // kSlotGroups[k] below stays in range. A negative count adds nothing.
            CNeedsBuilder::ToNumber(value, INT_MIN, INT_MAX, count);
            // Each slot has a group of its own: there are only three.
            slots.resize(slots.size() + size_t(std::clamp(count, 0, int(kMostSlots - slots.size()))));
        } else if (Contains(name, "start_notes_order_slot_")) {
            // This parameter and the ones after it, one per slot, as far as the list goes.
            for (size_t k = 0; k < slots.size(); ++k) {
                // The first slot reads the current parameter, and each later slot first moves the
                // outer index on. The outer loop therefore goes on after the run, and a run cut
                // short by the end of the list leaves the remaining slots as they were.
                if (k > 0 && ++i >= parameters.size())
                    break;
                for (const std::string& token : Split(parameters[i].second, " "))
                    slots[k].Notes.push_back(noteIndex(token));
            }
        } else if (name == "final_notes_order") {
            // A short list repeats its last note.
            const std::vector<std::string> targets = Split(value, " ");
            // An empty list is kept out because targets.size() - 1 would wrap. With three slots,
            // "note_2 note_5" gives the indexes 1, 4, 4.
            for (size_t k = 0; k < slots.size() && !targets.empty(); ++k)
                slots[k].Target = noteIndex(targets[std::min(k, targets.size() - 1)]);
        }
    }
    for (size_t k = 0; k < slots.size(); ++k) {
        // A slot without its pictures is left out of the play, not the puzzle.
        b.Object("slot_" + std::to_string(k + 1), kAny);
        b.LastOptional();
        b.Object(kSlotGroups[k], kGroup);
        b.LastOptional();
        for (size_t m = 1; m <= slots[k].Notes.size(); ++m) {
            b.Child(kSlotGroups[k], "note" + std::to_string(m), kClip);
            b.LastOptional();
        }
    }
    if (slots.empty())
        b.Fault("its \"slots_count\" " + Quoted(b.Value("slots_count")) + " gives it no slot");
    // Only the first slot that lacks its note is reported.
    for (size_t k = 0; k < slots.size(); ++k) {
        const std::vector<int>& notes = slots[k].Notes;
        if (std::find(notes.begin(), notes.end(), slots[k].Target) != notes.end())
            continue;
        b.Fault("slot " + std::to_string(k + 1) + " never shows the note its \"final_notes_order\" " +
                Quoted(b.Value("final_notes_order")) + " asks of it, among the notes of its start order");
        return;
    }
}

// Swaps can bring a coin to any slot joined to its own by a chain of neighbours, so it is enough
// to group the slots and ask whether each coin's start and goal fall in one group. No sequence of
// swaps has to be searched.
void FrontDoor(CNeedsBuilder& b)
{
    constexpr int kSlots = 6;
    constexpr int kNoCoin = kSlots;
    b.ReadsSkipTimes();
    b.Children("coins", "coin_", 1, kSlots, kImage);
    b.Children("backlights", "backlight_", 1, kSlots, kImage);
    b.Numbered("slot_", 1, kSlots, kArea);
    // Slot n starts with coin n; two neighbouring slots swap their coins.
    std::array<int, kSlots> targets;
    targets.fill(kNoCoin);
    std::array<std::vector<int>, kSlots> neighbours;
    const SParameterList& parameters = b.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& [name, value] = parameters[i];
        if (name == "final_coins_order") {
            const std::vector<std::string> names = Split(value, " ");
            for (size_t slot = 0; slot < names.size() && slot < targets.size(); ++slot) {
                // A name that is no coin clears what an earlier order gave this slot, while a
                // shorter order leaves the slots past its end as they were.
                targets[slot] = kNoCoin;
                for (int coin = 0; coin < kSlots; ++coin) {
                    if (names[slot] == "coin_" + std::to_string(coin + 1))
                        targets[slot] = coin;
                }
            }
        } else if (Contains(name, "_nearby") && parameters.size() - i >= size_t(kSlots)) {
            // This parameter and the next five, one a slot; fewer are refused whole.
            for (size_t slot = 0; slot < neighbours.size(); ++slot) {
                // Each full run replaces the neighbours of an earlier one; only the numbers inside
                // a run add up.
                neighbours[slot].clear();
                for (const std::string& number : Split(parameters[i + slot].second, " ")) {
                    int neighbour = 0;
                    if (CNeedsBuilder::ToNumber(number, 1, kSlots, neighbour))
                        neighbours[slot].push_back(neighbour - 1);
                }
            }
            // The loop's own step adds the sixth, so reading goes on just after the run.
            i += kSlots - 1;
        }
    }
    // Swaps reach every order of the coins within a group of slots joined by neighbours.
    std::array<int, kSlots> group;
    // Each slot starts as a group of its own; a slot that points to itself is the root of its
    // group.
    std::iota(group.begin(), group.end(), 0);
    const auto root = [&group](int slot) {
        while (group[size_t(slot)] != slot)
            slot = group[size_t(slot)];
        return slot;
    };
    // Only a root is ever pointed at another root, so no ring can form and root() comes to an end.
    // If slot 1 names 2 and slot 2 names 3, group[0] becomes 1 and group[1] becomes 2, so all
    // three share root 2. A link named by one side joins both.
    for (int slot = 0; slot < kSlots; ++slot) {
        for (int other : neighbours[size_t(slot)])
            group[size_t(root(slot))] = root(other);
    }
    const std::string order = "its \"final_coins_order\" " + Quoted(b.Value("final_coins_order"));
    // Has to come before the group check: kNoCoin is 6, one past the end of group, and root()
    // would read outside it.
    const auto missing = std::find(targets.begin(), targets.end(), kNoCoin);
    if (missing != targets.end()) {
        b.Fault(order + " names no coin (coin_1 to coin_6) for slot " + std::to_string(missing - targets.begin() + 1));
        return;
    }
    std::set<int> named;
    // The group check looks at each slot alone and would let two slots ask for the same coin. With
    // none missing and none twice, the six targets are a true order of the coins.
    for (int coin : targets) {
        if (!named.insert(coin).second) {
            b.Fault(order + " names coin_" + std::to_string(coin + 1) + " twice");
            return;
        }
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const int coin = targets[size_t(slot)];
        // A coin's index is also that of its starting slot, so root(coin) is the group the coin
        // starts in.
        if (root(coin) != root(slot)) {
            b.Fault("coin_" + std::to_string(coin + 1) + " cannot be moved from slot " + std::to_string(coin + 1) +
                    " to slot " + std::to_string(slot + 1) + " through the slots' neighbours (\"..._nearby\")");
            return;
        }
    }
}

void Chessboard(CNeedsBuilder& b)
{
    constexpr size_t kParts = 12;
    b.ReadsSkipTimes();
    b.Children("in", "", 1, kParts, kImage);
    b.Children("in", "shadow_", 1, kParts, kImage);
    b.Children("out", "", 1, kParts, kImage);
    b.Children("out_areas", "", 1, kParts, kArea);
    b.Children("glows", "", 1, kParts, kImage);
    b.Object("active_area", kArea);
    // Parts that no number reaches stay at 0, which asks for no turn and passes the check.
    std::array<int, kParts> turns{};
    for (const auto& [name, value] : b.Parameters()) {
        if (name != "parts_need_rotate")
            continue;
        // The wide limits let a number outside 0 to 3 be stored, so that the check below can name
        // it: "0 3 4" is a fault for part 3. Numbers past the twelfth are ignored.
        const std::vector<std::string> numbers = Split(value, " ");
        for (size_t k = 0; k < numbers.size() && k < kParts; ++k)
            CNeedsBuilder::ToNumber(numbers[k], INT_MIN, INT_MAX, turns[k]);
    }
    // A part turns a quarter a click, from 0 to 3 quarters and round again.
    for (size_t k = 0; k < kParts; ++k) {
        if (turns[k] < 0 || turns[k] > 3) {
            b.Fault("its \"parts_need_rotate\" asks part " + std::to_string(k + 1) + " to be turned " +
                    std::to_string(turns[k]) + " times, where a part is turned 0 to 3 times");
            return;
        }
    }
}

void ControlPanel(CNeedsBuilder& b)
{
    constexpr int kTerminals = 14;
    b.ReadsSkipTimes();
    for (const char* group : {"green", "lilac", "terminals", "glows"})
        b.Children(group, "", 1, kTerminals, kImage);
    b.Children("areas", "", 1, kTerminals, kArea);
    b.Object("clip_electric_sparks", kClip);
    b.Children("levers", "", 1, 3, kImage);
    b.Children("arrows", "", 1, 5, kClip);
    // Two terminal numbers; anything else leaves the ones read before.
    bool known = false;
    for (const auto& [name, value] : b.Parameters()) {
        if (name != "win_pos")
            continue;
        const std::vector<std::string> numbers = Split(value, " ");
        int terminal = 0;
        // Once a good pair is seen, known stays true whatever follows. The numbers themselves are
        // not kept, only whether they can be read: "3 14" counts, "3 15" and "3" do not.
        known = known || (numbers.size() == 2 && CNeedsBuilder::ToNumber(numbers[0], 1, kTerminals, terminal) &&
                          CNeedsBuilder::ToNumber(numbers[1], 1, kTerminals, terminal));
    }
    if (!known)
        b.Fault("its \"win_pos\" " + Quoted(b.Value("win_pos")) + " names no two terminals 1 to 14 for the plugs");
}

// Draws the sabers in thought: any saber whose holders are all drawn is drawn too, until nothing
// changes. Drawing one never holds another back, so the order does not matter and what is left can
// never be drawn.
void Sabers(CNeedsBuilder& b)
{
    constexpr int kSabers = 11;
    b.ReadsSkipTimes();
    for (int k = 1; k <= kSabers; ++k) {
        const std::string group = std::to_string(k);
        b.Object(group, kGroup);
        b.Child(group, "area", kArea);
        b.Child(group, "saber", kImage);
        b.Child(group, "light", kImage);
    }
    // "<n>_block_sabers": the sabers that hold saber n until they are drawn.
    std::array<std::vector<int>, kSabers> holders;
    for (const auto& [name, value] : b.Parameters()) {
        const std::vector<std::string> pieces = Split(name, "_ ");
        int saber = 0;
        // The number in front is read only once the name is known to hold the word and to have a
        // first piece. Repeated arguments for one saber add holders to it.
        if (!Contains(name, "_block_sabers") || pieces.empty() || !CNeedsBuilder::ToNumber(pieces[0], 1, kSabers, saber))
            continue;
        for (const std::string& piece : Split(value, " ")) {
            int holder = 0;
            if (CNeedsBuilder::ToNumber(piece, 1, kSabers, holder))
                holders[size_t(saber - 1)].push_back(holder - 1);
        }
    }
    std::array<bool, kSabers> drawn{};
    // With saber 1 held by 2 and 2 held by 3, the first pass draws 3, the second 2, the third 1,
    // and a fourth finds nothing and ends the loop. A saber without holders is free at once, as
    // all_of is true for an empty list; one that holds itself never is.
    for (bool more = true; more;) {
        more = false;
        for (size_t k = 0; k < drawn.size(); ++k) {
            const bool free = std::all_of(holders[k].begin(), holders[k].end(),
                                          [&drawn](int holder) { return drawn[size_t(holder)]; });
            if (!drawn[k] && free)
                drawn[k] = more = true;
        }
    }
    // Takes in the sabers that wait behind a ring as well as those in it: if 1 and 2 hold each
    // other and 1 holds 3, the list is 1, 2 and 3.
    std::vector<int> held;
    for (size_t k = 0; k < drawn.size(); ++k) {
        if (!drawn[k])
            held.push_back(int(k) + 1);
    }
    if (!held.empty())
        b.Fault("its sabers " + ListNumbers(held) + " hold one another (\"..._block_sabers\"), so none of them " +
                "can be drawn");
}

void TavernBox(CNeedsBuilder& b)
{
    constexpr int kLatches = 6;
    b.ReadsSkipTimes();
    b.Children("areas", "", 1, kLatches, kArea);
    for (int n = 1; n <= kLatches; ++n) {
        const std::string open = "open_latch_" + std::to_string(n);
        const std::string closed = "close_latch_" + std::to_string(n);
        b.Object(open, kGroup);
        b.Child(open, "latch", kImage);
        b.Child(open, "glow", kImage);
        b.Object(closed, kGroup);
        b.Child(closed, "button_up", kImage);
        b.Child(closed, "button", kImage);
        b.Child(closed, "glow", kImage);
    }
    // "<n>_links": the two latches that flip with latch n.
    std::array<std::array<int, 2>, kLatches> links;
    // -1 marks a link that was not given. 0 would not do, as it is the index of latch 1.
    for (auto& pair : links)
        pair = {{-1, -1}};
    for (const auto& [name, value] : b.Parameters()) {
        const std::vector<std::string> pieces = Split(name, "_");
        int latch = 0;
        if (!Contains(name, "_links") || pieces.empty() || !CNeedsBuilder::ToNumber(pieces[0], 1, kLatches, latch))
            continue;
        const std::vector<std::string> numbers = Split(value, " ");
        // A later argument for the same latch replaces only the links it gives; numbers past the
        // second are ignored.
        for (size_t i = 0; i < numbers.size() && i < 2; ++i) {
            int link = 0;
            if (CNeedsBuilder::ToNumber(numbers[i], 1, kLatches, link))
                links[size_t(latch - 1)][i] = link - 1;
        }
    }
    // Every latch starts open; a click flips a latch and its links. Clicks in any order
    // give the same latches, and a latch clicked twice undoes itself: try each set.
    std::array<unsigned, kLatches> flips{};
    // Bit n stands for latch n + 1. Latch 1 with the links 2 and 3 gets binary 000111. As the bits
    // are flipped, a latch linked to itself cancels its own flip, and the same link given twice
    // cancels out.
    for (int n = 0; n < kLatches; ++n) {
        flips[size_t(n)] = 1u << n;
        for (int link : links[size_t(n)])
            flips[size_t(n)] ^= link >= 0 ? 1u << link : 0u;
    }
    constexpr unsigned kAllOpen = (1u << kLatches) - 1;
    // Each of the 64 values is one set of clicked latches, bit n set when latch n + 1 is clicked.
    // Without links only the last, 63, shuts all six.
    for (unsigned clicked = 0; clicked <= kAllOpen; ++clicked) {
        unsigned open = kAllOpen;
        for (int n = 0; n < kLatches; ++n)
            open ^= clicked & (1u << n) ? flips[size_t(n)] : 0u;
        if (open == 0)
            return;
    }
    b.Fault("its latches' links (\"..._links\") leave no way to shut all six latches");
}

// Reads which slots each slot leads to, then searches breadth first through the placings of the
// three levers. The search needs the final tracks, so it starts only after the last parameter is
// read.
void Switchboard(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Children("areas", "", 1, kSwitchboardSlots, kArea);
    b.Object("lamps_light", kGroup);
    b.Object("leverage", kGroup);
    for (const char* colour : {"red", "blue", "green"}) {
        b.Child("lamps_light", colour, kImage);
        b.Child("leverage", colour, kImage);
        b.Child("leverage", std::string(colour) + "_light", kImage);
    }
    // "..._available": this parameter and up to eight after it, the slots each reaches,
    // from slot 1; "..._pos" takes as many.
    std::array<std::vector<int>, kSwitchboardSlots> reaches;
    const SParameterList& parameters = b.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        // A name that holds both words counts as "_pos": its run is stepped over and changes no
        // tracks.
        const bool positions = Contains(parameters[i].first, "_pos");
        if (!positions && !Contains(parameters[i].first, "_available"))
            continue;
        // At least 1, as i is inside the list, so count - 1 below cannot wrap. A run near the end
        // of the list changes only the slots it still covers.
        const size_t count = std::min(size_t(kSwitchboardSlots), parameters.size() - i);
        for (size_t slot = 0; !positions && slot < count; ++slot) {
            reaches[slot].clear();
            for (const std::string& piece : Split(parameters[i + slot].second, " ")) {
                int to = 0;
                if (CNeedsBuilder::ToNumber(piece, 1, kSwitchboardSlots, to))
                    reaches[slot].push_back(to - 1);
            }
        }
        i += count - 1;
    }
    // The levers start in slots 1 to 3 and each stays once on its lamp's slot: search
    // every placing of the three from the start.
    std::array<int, kSwitchboardColours> goal{};
    // Slots are 0-based here, so the lamps sit at 6, 7 and 8. With the colours 1, 2, 0 this gives
    // goal = {8, 6, 7}: lever 1 goes to slot 9, lever 2 to slot 7, lever 3 to slot 8.
    for (int i = 0; i < kSwitchboardColours; ++i)
        goal[size_t(kSwitchboardLampColours[i])] = 6 + i;
    using SPlacing = std::array<int, kSwitchboardColours>;
    // A placing is marked as seen when it is queued, so none is queued twice. Three levers on nine
    // slots have at most 9 * 8 * 7 = 504 placings, which bounds the search even where tracks run
    // in circles.
    std::set<SPlacing> seen = {{0, 1, 2}};
    std::queue<SPlacing> next;
    next.push({0, 1, 2});
    while (!next.empty()) {
        const SPlacing placing = next.front();
        next.pop();
        if (placing == goal)
            return;
        std::array<bool, kSwitchboardSlots> holds{};
        for (int slot : placing)
            holds[size_t(slot)] = true;
        for (size_t lever = 0; lever < placing.size(); ++lever) {
            const int from = placing[lever];
            // A lever that has reached its lamp is left there for good, though it can still block
            // the others.
            if (from == goal[lever])
                continue;
            for (int to : reaches[size_t(from)]) {
                // The tracks and holds count slots from 0 while the blocking test takes slots from
                // 1, hence the + 1 on both ends. The test for a held slot also rules out a track
                // that leads back to its own slot.
                if (holds[size_t(to)] || IsSwitchboardMoveBlocked(from + 1, to + 1, holds))
                    continue;
                SPlacing moved = placing;
                moved[lever] = to;
                if (seen.insert(moved).second)
                    next.push(moved);
            }
        }
    }
    b.Fault("its slots' tracks (\"..._available\") lead no lever to its lamp with the others on theirs");
}

} // namespace game::needs
