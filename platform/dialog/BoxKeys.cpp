/*
 * Turns the key names found on each modifier into a bit mask, and such a mask into the list of
 * states to hold back.
 */
#include "platform/dialog/BoxKeys.h"

#include "platform/x11/ModifierChords.h"

namespace kt::platform {
namespace {

constexpr unsigned kModifierCount = 8;

} // namespace

unsigned ChordModifiers(const std::vector<std::vector<std::string>>& keysymsOnModifier)
{
    const ModifierChords chords = ChordOfEachModifier(keysymsOnModifier);
    unsigned bits = 0;
    for (unsigned index = 0; index < kModifierCount; ++index)
        if (chords[index] != 0)
            bits |= 1u << index;
    return bits;
}

std::vector<unsigned> ChordStates(unsigned chordModifiers)
{
    std::vector<unsigned> states;
    // Control alone is bit 2, mask 4, which selects 128 of the 256 states; a zero mask selects
    // none.
    for (unsigned state = 0; state < (1u << kModifierCount); ++state)
        if ((state & chordModifiers) != 0)
            states.push_back(state);
    return states;
}

} // namespace kt::platform
