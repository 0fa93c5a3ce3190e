#include "platform/process/OpenLink.h"

#include "platform/process/Spawn.h"

#include <cctype>

namespace kt::platform {
namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

} // namespace

bool IsWebLink(const std::string& address)
{
    if (address.find('\0') != std::string::npos)
        return false;
    return StartsWithNoCase(address, "http:") || StartsWithNoCase(address, "https:");
}

bool OpenWebLink(const std::string& address, std::string& error)
{
    if (!IsWebLink(address)) {
        error = "not an http or https address: " + address;
        return false;
    }
    return SpawnProgram({"xdg-open", address}, false, nullptr, error);
}

} // namespace kt::platform
