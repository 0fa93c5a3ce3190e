/*
 * Splits the last "key_object" into a scene and an object name, and records a fault when either
 * comes out empty, which also covers an argument that was not given.
 */
#include "game/minigames/needs/ForcesArguments.h"

namespace game::needs {

SForcesArguments ReadForcesArguments(CArgumentReading& reading)
{
    SForcesArguments read;
    int given = -1;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].first != "key_object")
            continue;
        given = static_cast<int>(i);
        const std::string& path = parameters[i].second;
        // The first slash divides: "yard/box" gives "yard" and "box". A value without one clears
        // both names, even those an earlier argument gave.
        const size_t slash = path.find('/');
        read.KeyScene = slash == std::string::npos ? std::string() : path.substr(0, slash);
        read.KeyObject = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    }
    if (read.KeyScene.empty() || read.KeyObject.empty())
        reading.Fault("its \"key_object\" names no \"scene/object\" for the key that stops the forcers", given);
    return read;
}

} // namespace game::needs
