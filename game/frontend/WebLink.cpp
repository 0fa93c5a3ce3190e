/*
 * Takes link text from data and either hands a checked address to an opener or reports why not.
 * OpenWebLink lets CheckWebLink trim and test the text first, and the opener receives only the
 * trimmed address. A refusal and a failed start each get a log line, with the link passed through
 * Quoted so that it cannot break the line.
 */
#include "game/frontend/WebLink.h"

#include "core/diag/Log.h"
#include "platform/process/OpenLink.h"

#include <cstdio>

namespace game {
namespace {

constexpr size_t kMaxAddress = 2048;
// Enough of a refused link to recognise it in the log.
constexpr size_t kQuotedLength = 120;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsControl(char c)
{
    // char may be signed: the UTF-8 byte 0xC3 would then be negative, below 0x20, and count as a
    // control character. As an unsigned value it is 195 and passes.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The text as one log line: control characters written as \xNN, long text cut.
std::string Quoted(const std::string& text)
{
    std::string quoted;
    // The limit counts bytes of the source, not of the result: 120 control characters become 480
    // characters of escapes.
    for (size_t i = 0; i < text.size() && i < kQuotedLength; ++i) {
        if (IsControl(text[i])) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
            quoted += escape;
        } else {
            quoted += text[i];
        }
    }
    if (text.size() > kQuotedLength)
        quoted += "...";
    return quoted;
}

} // namespace

bool CheckWebLink(const std::string& text, std::string& address, std::string& reason)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsWhiteSpace(text[first]))
        ++first;
    while (last > first && IsWhiteSpace(text[last - 1]))
        --last;
    // Text of nothing but white space gives an empty address, which goes on to the IsWebLink test.
    // The address is set before the tests, so it is filled in on a refusal too.
    address = text.substr(first, last - first);
    if (address.size() > kMaxAddress) {
        reason = "longer than 2048 bytes";
        return false;
    }
    for (const char c : address) {
        // The ends are already trimmed, so this finds what stands inside the address; tabs and
        // line breaks fall under IsControl.
        if (c == ' ' || IsControl(c)) {
            reason = "holds a space or a control character";
            return false;
        }
    }
    if (!kt::platform::IsWebLink(address)) {
        reason = "not an http or https address";
        return false;
    }
    return true;
}

bool OpenWebLink(const std::string& text, const LinkOpener& opener,
                 std::shared_ptr<kt::platform::CWatchedProgram>* started, std::string* reason)
{
    std::string address;
    std::string refusal;
    if (!CheckWebLink(text, address, refusal)) {
        kt::core::CLog::Instance().Print("game", kt::core::LogWarning, "link refused (%s): \"%s\"", refusal.c_str(),
                                         Quoted(text).c_str());
        if (reason)
            *reason = "it is no web address the game may open (" + refusal + ")";
        return false;
    }
    std::string error;
    bool opened = false;
    // A handed-in opener leaves started untouched. On the platform's path started is overwritten
    // even after a failure, with null.
    if (opener) {
        opened = opener(address, error);
    } else {
        std::shared_ptr<kt::platform::CWatchedProgram> program = kt::platform::OpenWebLink(address, error);
        opened = program != nullptr;
        if (started)
            *started = std::move(program);
    }
    if (!opened) {
        LogLinkNotOpened(address, error);
        if (reason)
            *reason = error;
    }
    return opened;
}

void LogLinkNotOpened(const std::string& address, const std::string& reason)
{
    kt::core::CLog::Instance().Print("game", kt::core::LogWarning, "link \"%s\" not opened: %s",
                                     Quoted(address).c_str(), reason.c_str());
}

} // namespace game
