#include "platform/dialog/BoxKeys.h"

#include <algorithm>
#include <iterator>

namespace kt::platform {
namespace {

constexpr unsigned kModifierCount = 8;
constexpr unsigned kControlIndex = 2;
const char* const kChordKeysyms[] = {"Alt_L", "Alt_R", "Meta_L", "Meta_R", "Super_L", "Super_R", "Hyper_L", "Hyper_R"};

bool IsChordKeysym(const std::string& name)
{
    return std::find(std::begin(kChordKeysyms), std::end(kChordKeysyms), name) != std::end(kChordKeysyms);
}

} // namespace

unsigned ChordModifiers(const std::vector<std::vector<std::string>>& keysymsOnModifier)
{
    unsigned bits = 1u << kControlIndex;
    for (unsigned index = 0; index < kModifierCount && index < keysymsOnModifier.size(); ++index)
        if (std::any_of(keysymsOnModifier[index].begin(), keysymsOnModifier[index].end(), IsChordKeysym))
            bits |= 1u << index;
    return bits;
}

std::vector<unsigned> ChordStates(unsigned chordModifiers)
{
    std::vector<unsigned> states;
    for (unsigned state = 0; state < (1u << kModifierCount); ++state)
        if ((state & chordModifiers) != 0)
            states.push_back(state);
    return states;
}

} // namespace kt::platform
