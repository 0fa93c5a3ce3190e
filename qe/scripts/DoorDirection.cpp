/*
 * Compares the part of a door's name after its last underscore or blank with the direction table,
 * minding case; "cellar_d" gives 3.
 */
#include "qe/scripts/DoorDirection.h"

#include <cstring>

namespace qe::scripts {

int FindDoorDirection(const char* doorName)
{
    const size_t length = std::strlen(doorName);
    const char* suffix = doorName;
    // Testing before the decrement ends the unsigned countdown properly at 0.
    for (size_t i = length; i-- > 0;) {
        if (doorName[i] == '_' || doorName[i] == ' ') {
            if (i + 1 < length)
                suffix = doorName + i + 1;
            break;
        }
    }
    for (int index = 0; index < kDoorDirectionCount; ++index) {
        if (std::strcmp(suffix, kDoorDirections[index]) == 0)
            return index;
    }
    return -1;
}

} // namespace qe::scripts
