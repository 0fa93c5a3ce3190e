/*
 * Turns the keysym names found on each modifier into SDL chord bits, and those into masks and
 * lists of X states. ChordOfEachModifier builds the table that ChordOfState reads for one event
 * and ChordModifiers reduces to a bit mask; ChordStates expands such a mask. Nothing is kept
 * between calls.
 */
#include "platform/x11/ModifierChords.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <iterator>

namespace kt::platform {
namespace {

// Control's index is fixed by X; Mod1 to Mod5 have no fixed meaning, so they are told by their
// keys.
constexpr size_t kControlIndex = 2;
const char* const kAltKeysyms[] = {"Alt_L", "Alt_R", "Meta_L", "Meta_R"};
const char* const kSuperKeysyms[] = {"Super_L", "Super_R", "Hyper_L", "Hyper_R"};

template <size_t N>
bool HoldsOneOf(const std::vector<std::string>& keysyms, const char* const (&names)[N])
{
    return std::any_of(keysyms.begin(), keysyms.end(), [&names](const std::string& keysym) {
        return std::find(std::begin(names), std::end(names), keysym) != std::end(names);
    });
}

} // namespace

ModifierChords ChordOfEachModifier(const std::vector<std::vector<std::string>>& keysymsOnModifier)
{
    ModifierChords chords{};
    chords[kControlIndex] = KMOD_LCTRL;
    for (size_t index = 0; index < chords.size() && index < keysymsOnModifier.size(); ++index) {
        if (HoldsOneOf(keysymsOnModifier[index], kAltKeysyms))
            chords[index] |= KMOD_LALT;
        // Added to the bits already there: a modifier holding both Alt_L and Super_L stands for
        // both.
        if (HoldsOneOf(keysymsOnModifier[index], kSuperKeysyms))
            chords[index] |= KMOD_LGUI;
    }
    return chords;
}

uint16_t ChordOfState(unsigned state, const ModifierChords& chords)
{
    uint16_t chord = 0;
    // With Alt on Mod1, state 0x0C has bits 2 and 3 set and gives KMOD_LCTRL | KMOD_LALT.
    for (size_t index = 0; index < chords.size(); ++index)
        if ((state >> index) & 1u)
            chord = static_cast<uint16_t>(chord | chords[index]);
    return chord;
}

unsigned ChordModifiers(const std::vector<std::vector<std::string>>& keysymsOnModifier)
{
    const ModifierChords chords = ChordOfEachModifier(keysymsOnModifier);
    unsigned bits = 0;
    for (unsigned index = 0; index < chords.size(); ++index)
        if (chords[index] != 0)
            bits |= 1u << index;
    return bits;
}

std::vector<unsigned> ChordStates(unsigned chordModifiers)
{
    std::vector<unsigned> states;
    // Runs through 256 states; for the mask 0x0C, 192 of them are listed.
    for (unsigned state = 0; state < (1u << ModifierChords().size()); ++state)
        if ((state & chordModifiers) != 0)
            states.push_back(state);
    return states;
}

} // namespace kt::platform
