/*
 * Turns a path into a file URI and stores it in the desktop settings by running the settings tool
 * once per key. The light picture and the layout must both succeed; the dark picture is attempted
 * last and its result does not count.
 */
#include "platform/desktop/Wallpaper.h"

#include "platform/process/Spawn.h"

#include <cctype>
#include <cstdio>

namespace kt::platform {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.background";

bool RunSettings(const std::string& key, const std::string& value, std::string& error)
{
    int status = 0;
    if (!SpawnProgram({"gsettings", "set", kSchema, key, value}, true, &status, error))
        return false;
    if (status != 0) {
        error = "gsettings set " + key + " ended with status " + std::to_string(status);
        return false;
    }
    return true;
}

} // namespace

std::string FileUri(const std::string& absolutePath)
{
    std::string uri = "file://";
    for (const char c : absolutePath) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The byte goes in as unsigned because isalnum is undefined for negative char values,
        // which UTF-8 bytes can be.
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            // Room for the percent sign, two digits and the terminator: a space becomes %20.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

bool SetDesktopPicture(const std::string& path, const std::string& layout, std::string& error)
{
    const std::string uri = FileUri(path);
    // The keys are set one after the other, so when the layout fails the new picture is already
    // stored.
    if (!RunSettings("picture-uri", uri, error) || !RunSettings("picture-options", layout, error))
        return false;
    // Only newer desktops know the dark style's key; without it the light one serves both.
    std::string ignored;
    RunSettings("picture-uri-dark", uri, ignored);
    return true;
}

} // namespace kt::platform
