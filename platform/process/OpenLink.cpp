/*
 * Starts the desktop's link opener for web addresses and words the messages for when that goes
 * wrong. OpenWebLink covers a failed start, OpenerFailed judges an opener that has ended, and
 * LinkNotOpenedMessage wraps either reason for display.
 */
#include "platform/process/OpenLink.h"

#include <cctype>
#include <cerrno>

namespace kt::platform {
namespace {

// The prefix must be lower case, as only text is folded.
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
    // A program argument ends at its first NUL, so the opener would get less than the address
    // checked here.
    if (address.find('\0') != std::string::npos)
        return false;
    return StartsWithNoCase(address, "http:") || StartsWithNoCase(address, "https:");
}

std::shared_ptr<CWatchedProgram> OpenWebLink(const std::string& address, std::string& error)
{
    if (!IsWebLink(address)) {
        error = "not an http or https address: " + address;
        return nullptr;
    }
    int errorNumber = 0;
    std::shared_ptr<CWatchedProgram> opener = CWatchedProgram::Start({"xdg-open", address}, error, &errorNumber);
    // Replaces the error from Start, quoting it unless the program was simply not found.
    if (!opener)
        error = errorNumber == ENOENT ? "no program to open links was found (xdg-open is not installed)"
                                      : "the program that opens links could not be started (" + error + ")";
    return opener;
}

bool OpenerFailed(const std::string& name, int exitStatus, std::chrono::steady_clock::duration ranFor,
                  std::chrono::milliseconds handOver, std::string& error)
{
    // Running for exactly handOver already counts as too long to report.
    if (exitStatus == 0 || ranFor >= handOver)
        return false;
    // A negative status stands for an end by signal.
    error = "the program that opens links failed (" +
            (exitStatus < 0 ? name + " was ended by a signal" : name + " ended with status " + std::to_string(exitStatus)) +
            ")";
    return true;
}

std::string LinkNotOpenedMessage(const std::string& address, const std::string& reason)
{
    std::string why = reason;
    if (!why.empty())
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    return "The link could not be opened:\n" + address + (why.empty() ? "" : "\n" + why + ".");
}

} // namespace kt::platform
