// Every registered mini-game's needs: what its Init binds by name in its block's scene and
// what its parameters must give it. A mini-game whose binding changes changes here too:
// the puzzles' tests open them on scenes that hold exactly what is listed here.
#include "game/minigames/needs/MinigameNeedsTable.h"

#include "game/minigames/needs/BeltsArguments.h"
#include "game/minigames/needs/CashArguments.h"
#include "game/minigames/needs/ChessboardArguments.h"
#include "game/minigames/needs/CircusOfficeArguments.h"
#include "game/minigames/needs/ControlPanelArguments.h"
#include "game/minigames/needs/ForcesArguments.h"
#include "game/minigames/needs/FrontDoorArguments.h"
#include "game/minigames/needs/GearsArguments.h"
#include "game/minigames/needs/HoldingArguments.h"
#include "game/minigames/needs/KeysArguments.h"
#include "game/minigames/needs/NeedsBuilder.h"
#include "game/minigames/needs/NotesArguments.h"
#include "game/minigames/needs/PostboxArguments.h"
#include "game/minigames/needs/SearchArguments.h"
#include "game/minigames/needs/ShootingRangeArguments.h"
#include "game/minigames/needs/SwapArguments.h"
#include "game/minigames/needs/TalkingArguments.h"
#include "game/minigames/needs/SwitchboardArguments.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace game::needs {
namespace {

// Items found among the scene's objects named "hog<index>_", then its reward given.
void Hog(CNeedsBuilder& b)
{
    // Read first, because the items' name, the way out and the reward below all come from the
    // arguments.
    const SSearchArguments read = b.ReadArguments(ReadSearchArguments);
    // The closing underscore keeps the searches apart: index 1 gives "hog1_", which a name
    // starting "hog12_" does not hold.
    b.NameHolds("hog" + std::to_string(read.Index) + "_");
    if (!read.LeaveArea.empty()) {
        b.Object(read.LeaveArea, kAny);
        // Applies to the need added just before it, so it must stay directly after that call.
        b.LastOptional();
    }
    // A composite reward is handed over as a path, as Forces does with its "scene/object"; any
    // other is a plain name. Without a reward nothing is asked for.
    if (read.Reward && read.RewardComposite)
        b.PathObject(*read.Reward, kAny);
    else if (read.Reward)
        b.Object(*read.Reward, kAny);
}

// Belts laid from pulley to pulley, in the order of "pulleys_order".
void Belts(CNeedsBuilder& b)
{
    // Marks the puzzle as one that takes the two skip times. Hog, Postbox, Notes, Corridor and
    // Talking make no such call.
    b.ReadsSkipTimes();
    // A pulley, its turning clip and its glow are children of "pulleys" or "pulleys_big".
    for (int n = 1; n <= 11; ++n) {
        // Each pulley has three needs: number 3 asks for "3", "3_anim" and "3_glow", which makes
        // 33 for the eleven.
        const std::string number = std::to_string(n);
        b.ChildOfEither("pulleys", "pulleys_big", number, kImage);
        b.ChildOfEither("pulleys", "pulleys_big", number + "_anim", kClip);
        b.ChildOfEither("pulleys", "pulleys_big", number + "_glow", kImage);
    }
    // The result is not used, as no object's name depends on the order; the arguments are read
    // here for their faults.
    b.ReadArguments(ReadBeltsArguments);
}

// Disks of digits turned one step a click, to the digits of "final_numbers_order".
void Postbox(CNeedsBuilder& b)
{
    // Read before any object is named, since the arguments decide how many locks and slots there
    // are.
    const SPostboxArguments read = b.ReadArguments(ReadPostboxArguments);
    // One group a target, counted from 1, each with ten children "0" to "9" for the digits a disk
    // can show.
    for (size_t k = 1; k <= read.Targets.size(); ++k)
        b.Children("lock_" + std::to_string(k), "", 0, 9, kAny);
    // The slots follow Clickable and not the number of locks, so the two counts may differ.
    b.Numbered("slot_", 1, static_cast<int>(read.Clickable), kAny);
}

// Parts turned a quarter a click, each to its number of turns.
void Chessboard(CNeedsBuilder& b)
{
    // The same constant sizes the reading's turns, so the pictures asked for and the parts turned
    // cannot drift apart.
    constexpr int kParts = SChessboardArguments::kParts;
    b.ReadsSkipTimes();
    // One number ties a part together across the groups: part 7 is "in/7", "in/shadow_7", "out/7",
    // "out_areas/7" and "glows/7".
    b.Children("in", "", 1, kParts, kImage);
    b.Children("in", "shadow_", 1, kParts, kImage);
    b.Children("out", "", 1, kParts, kImage);
    b.Children("out_areas", "", 1, kParts, kArea);
    b.Children("glows", "", 1, kParts, kImage);
    b.Object("active_area", kArea);
    b.ReadArguments(ReadChessboardArguments);
}

// Two plugs, each to its terminal of "win_pos".
void ControlPanel(CNeedsBuilder& b)
{
    constexpr int kTerminals = SControlPanelArguments::kTerminals;
    b.ReadsSkipTimes();
    // Four pictures for each terminal, 56 in all, under the same number as the terminal's area
    // below.
    for (const char* group : {"green", "lilac", "terminals", "glows"})
        b.Children(group, "", 1, kTerminals, kImage);
    b.Children("areas", "", 1, kTerminals, kArea);
    b.Object("clip_electric_sparks", kClip);
    // The levers and arrows have counts of their own, which do not follow kTerminals.
    b.Children("levers", "", 1, 3, kImage);
    b.Children("arrows", "", 1, 5, kClip);
    b.ReadArguments(ReadControlPanelArguments);
}

// Sabers drawn one by one, each once those that hold it are gone.
void Sabers(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    for (int k = 1; k <= SSabersArguments::kSabers; ++k) {
        // The group's name is the bare number, so saber 4 is "4/saber" with "4/area" and
        // "4/light".
        const std::string group = std::to_string(k);
        // Asked for before its children: FindMissingObjects leaves children out only when it has
        // already met their missing group.
        b.Object(group, kGroup);
        b.Child(group, "area", kArea);
        b.Child(group, "saber", kImage);
        b.Child(group, "light", kImage);
    }
    b.ReadArguments(ReadSabersArguments);
}

// Latches flipped with their linked ones, until all are shut.
void TavernBox(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Children("areas", "", 1, STavernBoxArguments::kLatches, kArea);
    // A latch has one group for each state and the two hold different children: latch 2 needs
    // "latch" and "glow" in "open_latch_2", but "button_up", "button" and "glow" in
    // "close_latch_2".
    for (int n = 1; n <= STavernBoxArguments::kLatches; ++n) {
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
    b.ReadArguments(ReadTavernBoxArguments);
}

// Slots cycling through their start orders, to the notes of "final_notes_order".
void Notes(CNeedsBuilder& b)
{
    // Indexed by slot in the loop below, so it must keep a name for each slot the reading holds.
    static const char* const kSlotGroups[] = {"note_top", "note_mid", "note_bottom"};
    const SNotesArguments read = b.ReadArguments(ReadNotesArguments);
    for (size_t k = 0; k < read.Slots.size(); ++k) {
        // A slot without its pictures is left out of the play, not the puzzle.
        b.Object("slot_" + std::to_string(k + 1), kAny);
        // Repeated after each need in this loop, because one call covers one need; a need added
        // without it would stop the game from opening the puzzle.
        b.LastOptional();
        b.Object(kSlotGroups[k], kGroup);
        b.LastOptional();
        // The number of clips follows the arguments: four notes in the second slot ask for
        // "note_mid/note1" to "note_mid/note4".
        for (size_t m = 1; m <= read.Slots[k].Notes.size(); ++m) {
            b.Child(kSlotGroups[k], "note" + std::to_string(m), kClip);
            b.LastOptional();
        }
    }
}

// Coins swapped between neighbouring slots, to the order of "final_coins_order".
void FrontDoor(CNeedsBuilder& b)
{
    constexpr int kSlots = SFrontDoorArguments::kSlots;
    b.ReadsSkipTimes();
    // The names count from 1 and the reading from 0, so target 0 means "coin_1", and "slot_1" is
    // the first place of Targets.
    b.Children("coins", "coin_", 1, kSlots, kImage);
    b.Children("backlights", "backlight_", 1, kSlots, kImage);
    b.Numbered("slot_", 1, kSlots, kArea);
    b.ReadArguments(ReadFrontDoorArguments);
}

// Levers slid between slots along the free tracks, each to its lamp.
void Switchboard(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Children("areas", "", 1, kSwitchboardSlots, kArea);
    // Both groups come before their children, so that a missing one is told once and not colour by
    // colour.
    b.Object("lamps_light", kGroup);
    b.Object("leverage", kGroup);
    // A colour has one picture among the lamps and two in "leverage": "red" asks for
    // "lamps_light/red", "leverage/red" and "leverage/red_light".
    for (const char* colour : {"red", "blue", "green"}) {
        b.Child("lamps_light", colour, kImage);
        b.Child("leverage", colour, kImage);
        b.Child("leverage", std::string(colour) + "_light", kImage);
    }
    b.ReadArguments(ReadSwitchboardArguments);
}

// Reads no arguments of its own, so the list is fixed: five needs for each of 15 numbers. The
// number is what joins a book to its area and its lights, so a change of count must be made on all
// five lines.
void Books(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Children("books", "book", 1, 15, kImage);
    // The last argument is put after the number: "book4_push" lies beside "book4" in the same
    // group.
    b.Children("books", "book", 1, 15, kImage, "_push");
    b.Children("areas", "area", 1, 15, kArea);
    b.Children("signs_light", "light_", 1, 15, kImage);
    b.Children("books_light", "light_", 1, 15, kClip);
}

// Keys pressed down one by one, to the digits of "win_combination".
void Cash(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    // Counted from 0, as there is a key for each digit: digit 7 needs "up_7" and "down_7" in
    // "buttons", and a child "7" in each of the next three groups.
    b.Children("buttons", "up_", 0, 9, kImage);
    b.Children("buttons", "down_", 0, 9, kImage);
    b.Children("number", "", 0, 9, kImage);
    b.Children("areas", "", 0, 9, kArea);
    b.Children("clips", "", 0, 9, kClip);
    b.Object("clip_win", kClip);
    // Only the faults matter here; all ten keys are needed whatever the combination is.
    b.ReadArguments(ReadCashArguments);
}

// Thimbles shuffled over a ball, guessed right "need_guess_count" times.
void CircusOffice(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Children("thimbles", "thimble_", 1, 3, kImage);
    b.Numbered("slot_", 1, 3, kArea);
    b.Numbered("video_open_", 1, 3, kVideo);
    b.Object("ball", kImage);
    b.Object("video_shuffle_l", kVideo);
    b.Object("video_shuffle_r", kVideo);
    b.Object("video_cover", kVideo);
    b.Object("thimble_down", kImage);
    // The check marks follow the arguments: 3 guesses ask for "check1" to "check3". The limit in
    // the reading also bounds the length of this list.
    b.Numbered("check", 1, b.ReadArguments(ReadCircusOfficeArguments).Guesses, kImage);
}

// A fixed list with no arguments and no skip times. Everything here is a top-level object of any
// kind, so only the names are asked for, not what sort of object bears them.
void Corridor(CNeedsBuilder& b)
{
    for (const char* side : {"left_females_", "right_females_"}) {
        b.Numbered(side, 1, 4, kAny);
        // This suffix has no underscore, unlike the "_area" of the busts: the third on the left is
        // "left_females_3shadow".
        b.Numbered(side, 1, 4, kAny, "shadow");
        b.Object(std::string(side) + "area", kAny);
    }
    b.Numbered("bust_", 1, 2, kAny);
    b.Numbered("bust_", 1, 2, kAny, "_area");
}

// Needs no arguments besides the skip times. The numbers 1 to 15 run alike through four groups of
// pictures and one of areas, so each number stands for five objects, with one "loupe" for the
// whole puzzle.
void Evidence(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Object("loupe", kImage);
    for (const char* group : {"loupe_original", "loupe_evidence", "evidence", "glows"})
        b.Children(group, "", 1, 15, kImage);
    b.Children("areas_original", "", 1, 15, kArea);
}

// Forcers held in step by their valves, stopped with the key of "key_object".
void Forces(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    // Six clips in each of these four groups, numbered like the six areas that follow.
    for (const char* group : {"forcers_up", "forcers_down", "glows", "valves"})
        b.Children(group, "", 1, 6, kClip);
    b.Children("areas", "", 1, 6, kArea);
    b.Object("groove_glow", kClip);
    b.Object("key_area", kArea);
    for (const char* clip : {"clip_spanner", "clip_dark_smoke", "clip_forcers_block"})
        b.Object(clip, kClip);
    const SForcesArguments read = b.ReadArguments(ReadForcesArguments);
    // A faulty argument leaves a part of the path empty. Its fault is already recorded, and a path
    // with a gap would only add a needless missing object.
    if (!read.KeyScene.empty() && !read.KeyObject.empty()) {
        // The reading cut the path at its slash, so the two parts are joined again.
        b.PathObject(read.KeyScene + "/" + read.KeyObject, kAny);
        // The key lies in a scene of its own choosing, and its absence is a warning from the quest
        // tool, not a reason to keep the puzzle shut.
        b.LastOptional();
    }
}

// The same 31 numbers run through the pipes, their shadows and their areas, 93 needs in all. The
// count is written on each line, so all three must change together.
void Fountain(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Children("pipes", "", 1, 31, kImage);
    b.Children("pipes_shadows", "", 1, 31, kImage);
    b.Children("areas", "", 1, 31, kArea);
}

// Three gears dragged onto the axles of "gear_pivots".
void Gears(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    // These two sets put the number straight after the word, as in "gear_static2" and "gear2",
    // while the areas have an underscore, as in "area_2".
    b.Numbered("gear_static", 1, 3, kImage);
    b.Numbered("gear", 1, 3, kClip);
    b.Numbered("area_", 1, 3, kArea);
    // One more gear stands outside the numbering and gets no "area_" of its own; the arguments
    // give axles to the three numbered gears only.
    b.Object("gear_static_last", kImage);
    b.Object("gear_last", kClip);
    b.Numbered("static_area_", 1, 2, kArea);
    // Must match SGearsArguments::kAxles: the reading accepts axles up to 20, and each accepted
    // one needs its area here.
    b.Children("pivots", "area_", 1, 20, kArea);
    b.Object("gears_store_area", kArea);
    b.Object("begin_rotating_area", kArea);
    b.Object("background_active", kClip);
    b.ReadArguments(ReadGearsArguments);
}

// Three rings of eight places, each with a clip and a picture of the same number: place 5 of the
// second ring is "ring_2/anim_5" and "ring_2/5". That makes 48 needs, all fixed.
void GraveyardDoor(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    for (int ring = 1; ring <= 3; ++ring) {
        const std::string group = "ring_" + std::to_string(ring);
        b.Children(group, "anim_", 1, 8, kClip);
        b.Children(group, "", 1, 8, kImage);
    }
}

// The cards are bound by full names and not by numbers, so a renamed picture is a missing one.
// There are twelve: three each of queens, kings, jacks and aces.
void GypsyWagon(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Object("cards", kGroup);
    for (const char* card : {"queen_of_clubs", "queen_of_spades", "king_of_spades", "king_of_hearts", "jack_of_hearts",
                             "jack_of_clubs", "queen_of_diamonds", "king_of_diamonds", "jack_of_diamonds",
                             "ace_of_hearts", "ace_of_spades", "ace_of_clubs"})
        b.Child("cards", card, kImage);
    b.Object("areas", kGroup);
    // Six areas serve the twelve cards, three named for suits and three for ranks; there is none
    // for diamonds or aces.
    for (const char* triangle : {"clubs", "queen", "spades", "king", "hearts", "jack"})
        b.Child("areas", std::string("area_") + triangle, kArea);
}

// Lists each part four times, with its picture and glow in the hookah's own group and its loose
// picture and shadow in two groups shared by all five hookahs.
void Hookahs(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Object("parts", kGroup);
    b.Object("parts_shadows", kGroup);
    for (int h = 1; h <= 5; ++h) {
        const std::string group = "hookah_" + std::to_string(h);
        // The fifth hookah has a single part, so there are 17 parts in all: four times 4, and 1.
        const int parts = h == 5 ? 1 : 4;
        b.Object(group, kGroup);
        b.Child(group, "area", kArea);
        for (int p = 1; p <= parts; ++p) {
            const std::string number = std::to_string(p);
            b.Child(group, "part_" + number, kImage);
            b.Child(group, "glow_" + number, kImage);
            // The shared groups hold parts of every hookah, so the name carries both numbers: part
            // 3 of the second is "hookah_2/part_3" in its own group and "parts/hookah_2_part_3"
            // here.
            b.Child("parts", group + "_part_" + number, kImage);
            b.Child("parts_shadows", group + "_shadow_" + number, kImage);
        }
    }
}

// A wheel of keys turned to the lock, the one of "win_key" opening it.
void Keys(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Children("areas", "", 1, 6, kArea);
    for (int key = 1; key <= 6; ++key) {
        // Two groups for each key, a blue and a red, with six pictures in each: 72 over the six
        // keys.
        b.Children("blue_" + std::to_string(key), "", 1, 6, kImage);
        b.Children("red_" + std::to_string(key), "", 1, 6, kImage);
    }
    b.Object("keys", kImage);
    b.Object("clip_open", kClip);
    b.Object("clip_close", kClip);
    // The pictures are the same whichever key wins, so the reading serves for its faults alone.
    b.ReadArguments(ReadKeysArguments);
}

// Cards swapped between neighbouring slots, to the order of "final_cards_order".
void Makeup(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    // Both groups come first, so a missing one stands for its nine children in the message.
    b.Object("cards", kGroup);
    b.Object("backlights", kGroup);
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // Row and then column, not a running number: the last card of the second row is "23",
            // and the suffixes run from "11" to "33".
            const std::string suffix = std::to_string(row) + std::to_string(column);
            b.Child("cards", "card_" + suffix, kImage);
            b.Child("backlights", "backlight_" + suffix, kImage);
            // The slots are top-level areas, while the cards and backlights with the same suffix
            // are children of groups.
            b.Object("slot_" + suffix, kArea);
        }
    }
    b.ReadArguments(ReadMakeupArguments);
}

// A conversation told by the videos its arguments name.
void Talking(CNeedsBuilder& b)
{
    const STalkingArguments read = b.ReadArguments(ReadTalkingArguments);
    // Walks pointers to the three names, so that one loop treats them alike without copying them.
    for (const auto* video : {&read.StartVideo, &read.FinishVideo, &read.HideVideo}) {
        // The first star reaches the member and the second the name it holds. A video that was not
        // given is passed over, so a conversation needs only those its arguments name.
        if (*video)
            b.Object(**video, kVideo);
    }
}

// Parts swapped between slots, to the order of "final_parts_order".
void Mosaic(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    // Twelve parts, twelve backlights and twelve slots share their numbers; only the slots are
    // top-level objects.
    b.Children("parts", "part_", 1, 12, kImage);
    b.Children("backlights", "backlight_", 1, 12, kImage);
    b.Numbered("slot_", 1, 12, kArea);
    b.ReadArguments(ReadMosaicArguments);
}

// Rays and mirrors are counted apart: there are 28 rays, while each of the 21 mirrors has an area
// of the same number.
void Prism(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Children("rays", "", 1, 28, kImage);
    b.Children("mirrors", "", 1, 21, kImage);
    b.Children("areas", "", 1, 21, kArea);
}

// Targets shot with the arrows of "max_num_arrows".
void ShootingRange(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    // The three groups are needed in full; below, only single barrier areas may be absent.
    b.Object("items", kGroup);
    b.Object("items_area", kGroup);
    b.Object("barrier_area", kGroup);
    for (const char* target : {"dog", "frog", "monkey", "ladybird", "elephant", "bird", "cat"}) {
        b.Child("items", target, kClip);
        b.Child("items_area", std::string(target) + "_area", kArea);
        b.Child("barrier_area", std::string(target) + "_barrier_area", kArea);
        // Covers only the barrier area just above. If the three calls changed places, a target's
        // clip or area would become the optional one.
        b.LastOptional();
    }
    b.Object("shooting_area", kArea);
    b.Object("scope_red", kClip);
    const SShootingRangeArguments read = b.ReadArguments(ReadShootingRangeArguments);
    // The arrows' pictures follow the arguments: 5 arrows ask for "arrow_1" to "arrow_5". A count
    // of 0 or less asks for none.
    if (read.Arrows > 0)
        b.Children("arrows", "arrow_", 1, read.Arrows, kImage);
}

// Nine parts, each a group of its own with a picture and two areas, and a picture of the same
// number in "complete": part 4 is "complete/4" and the group "part_4". The names inside the groups
// are the same for every part, so only the group tells them apart.
void Skeleton(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Object("active_area", kArea);
    b.Children("complete", "", 1, 9, kImage);
    for (int k = 1; k <= 9; ++k) {
        const std::string group = "part_" + std::to_string(k);
        b.Object(group, kGroup);
        b.Child(group, "original", kImage);
        b.Child(group, "original_area", kArea);
        b.Child(group, "complete_area", kArea);
    }
}

// A fixed list of top-level objects bound by name. The first loop asks for 18 props twice, by day
// and by night, the second for 16 single objects of any kind, and the last for five that must be
// areas.
void StreetOrgan(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    for (const char* prop : {"bear", "flare", "board_1", "board_2", "bridge_1", "bridge_2", "gate", "cannon", "sword",
                             "witch", "princess", "prince_with_princess", "prince_at_start", "prince_at_bridge",
                             "prince_at_sword", "prince_at_sword_with_sword", "prince_at_tower", "owl"}) {
        b.Object(std::string(prop) + "_day", kAny);
        b.Object(std::string(prop) + "_night", kAny);
    }
    // Objects with one form for day and night. Some are called areas but are asked for as any
    // kind, so a scene may use another sort of object under that name.
    for (const char* single : {"bear_area", "fireplace_area", "torch", "alight_torch", "torch_area",
                               "alight_torch_cursor", "board_area_1", "board_area_2", "sword_cursor", "area_sword",
                               "area_sun", "day", "night", "point_1", "point_2", "point_4"})
        b.Object(single, kAny);
    // These have to be areas. The points go 1, 2, 4 here as in the list above, so a loop over 1 to
    // 4 would ask for one too many.
    for (const char* area : {"bridge_area", "cannon_area", "point_1_area", "point_2_area", "point_4_area"})
        b.Object(area, kArea);
}

// Two arrows and three groups of twelve pictures, 38 needs in all, none of which depends on an
// argument.
void TownHallClock(CNeedsBuilder& b)
{
    b.ReadsSkipTimes();
    b.Object("arrow_small", kImage);
    b.Object("arrow_big", kImage);
    for (const char* group : {"catch", "clock_open", "clock_closed"})
        b.Children(group, "", 1, 12, kImage);
}

} // namespace

// The functions above are private to this place and are reached only through these rows. A name
// must match in full, and the first match is taken, so a second row with the same name would never
// be used. The names are those the blocks give, which can differ from the function's:
// "minigame_town_hall" is described by TownHallClock.
const SMinigameEntry kMinigameNeeds[] = {
    {"hog", &Hog},
    {"minigame_front_door", &FrontDoor},
    {"minigame_switchboard", &Switchboard},
    {"minigame_notes", &Notes},
    {"minigame_makeup", &Makeup},
    {"minigame_postbox", &Postbox},
    {"minigame_mosaic", &Mosaic},
    {"minigame_circus_office", &CircusOffice},
    {"minigame_corridor", &Corridor},
    {"minigame_shooting_range", &ShootingRange},
    {"minigame_talking", &Talking},
    {"minigame_gypsy_wagon", &GypsyWagon},
    {"minigame_sabers", &Sabers},
    {"minigame_street_organ", &StreetOrgan},
    {"minigame_books", &Books},
    {"minigame_chessboard", &Chessboard},
    {"minigame_gears", &Gears},
    {"minigame_hookahs", &Hookahs},
    {"minigame_graveyard_door", &GraveyardDoor},
    {"minigame_belts", &Belts},
    {"minigame_skeleton", &Skeleton},
    {"minigame_keys", &Keys},
    {"minigame_cash", &Cash},
    {"minigame_fountain", &Fountain},
    {"minigame_town_hall", &TownHallClock},
    {"minigame_tavern_box", &TavernBox},
    {"minigame_evidence", &Evidence},
    {"minigame_forces", &Forces},
    {"minigame_prism", &Prism},
    {"minigame_control_panel", &ControlPanel},
};
// Worked out beside the rows, where the array's length is known, so a new row is counted without
// further change.
const size_t kMinigameNeedsCount = sizeof(kMinigameNeeds) / sizeof(kMinigameNeeds[0]);

} // namespace game::needs
