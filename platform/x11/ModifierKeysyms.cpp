/*
 * Reads the server's modifier map and names the keysyms each mapped key gives in one group.
 */
#include "platform/x11/ModifierKeysyms.h"

#include "platform/x11/ActiveGroupKey.h"

namespace kt::platform {

std::vector<std::vector<std::string>> KeysymsOnModifiers(Display* display, unsigned group)
{
    std::vector<std::vector<std::string>> names(8);
    XModifierKeymap* map = XGetModifierMapping(display);
    // Without a map the result still has eight lists, all empty.
    if (!map)
        return names;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int at = 0; at < map->max_keypermod; ++at) {
            // The map is eight rows of max_keypermod codes, unused places being 0: with 4 a row,
            // Mod1 starts at 12.
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + at];
            for (int level = 0; code != 0 && level < 2; ++level)
                if (const char* name = XKeysymToString(KeysymInGroup(display, code, level, group)))
                    names[static_cast<size_t>(modifier)].emplace_back(name);
        }
    XFreeModifiermap(map);
    return names;
}

} // namespace kt::platform
