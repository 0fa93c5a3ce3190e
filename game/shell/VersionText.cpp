/*
 * Puts together the text of the version box and scans the arguments for the switch that asks for
 * it.
 */
#include "game/shell/VersionText.h"

#include "core/diag/FrameworkVersion.h"
#include "qe/world/EngineVersion.h"

namespace game {

std::u16string BuildVersionText()
{
    return std::u16string(u"Rev.448\n") + kt::core::GetFrameworkVersion() + u"\n" + qe::GetEngineVersionText();
}

bool AsksForVersion(int argc, const char* const* argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        // Only from the second argument on, so the text has no leading blank.
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return commandLine.find("--version") != std::string::npos;
}

} // namespace game
