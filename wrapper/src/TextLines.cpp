/*
 * Turns the raw bytes of a text file into UTF-8 lines and back, and words the reason when a file
 * cannot be read. Text passes from ReadFileBytes through DecodeTextBytes to SplitLines, and
 * JoinLinesCrLf builds the reverse. The functions share no state; ReadFileBytes turns to
 * FindReadProblem only once a read has failed.
 */
#include "wrapper/src/TextLines.h"

#include "core/text/Utf.h"
#include "platform/fs/FileKind.h"
#include "platform/fs/FileMapping.h"

#include <cstdint>

namespace wrapper {

std::string DecodeTextBytes(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        std::u16string wide;
        // Starts past the two mark bytes; an odd byte left at the end is dropped, since it makes
        // no whole unit.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            // After the mark FF FE, the bytes 41 00 give 0x00 << 8 | 0x41, which is 'A'.
            wide += static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
        }
        return kt::core::WideToUtf8(wide);
    }
    return std::string(bytes);
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // Takes CR LF as one break: "a\r\n\r\nb" gives "a", "" and "b", with no extra empty lines
        // between.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string FindReadProblem(const std::string& path)
{
    const kt::platform::FileStatus status = kt::platform::ProbePath(path);
    if (status.kind == kt::platform::FileKind::Missing)
        return kMissing;
    if (status.kind == kt::platform::FileKind::Folder)
        return "is a folder";
    std::string why;
    return kt::platform::CanReadRegularFile(path, why) ? std::string() : "cannot be read: " + why;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* why)
{
    std::vector<uint8_t> data;
    std::string reason;
    if (!kt::platform::ReadRegularFile(path, data, reason)) {
        if (why)
            *why = FindReadProblem(path);
        // Gone or changed between the two looks: the first one's words.
        if (why && why->empty())
            *why = "cannot be read: " + reason;
        return false;
    }
    // Reached only after a full read, so a failure leaves the caller's bytes as they were.
    bytes.assign(data.begin(), data.end());
    return true;
}

} // namespace wrapper
