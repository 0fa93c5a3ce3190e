/*
 * Turns the text form of a replay into records and back, and runs the ktreplay commands on top of
 * both. Reading goes line by line: ParseReplayScript cuts the comment, splits the words and checks
 * that times do not go back, while ParseLine builds one record with the help of ToNumber and
 * TypeOf. Writing asks IsPlain whether a record survives in the form with names, and falls back to
 * the raw form otherwise. Both directions use the same name tables, so changing a table changes
 * what is read as well as what is written.
 */
#include "tools/replay/ReplayScript.h"

#include "core/text/Utf.h"
#include "core/text/WholeNumber.h"
#include "platform/fs/AtomicFile.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>

namespace kt::tools {
namespace {

using gui::SReplayRecord;

// The index is the record's type: TypeOf returns it and FormatReplayScript looks names up by it,
// so the order must follow the constants of SReplayRecord.
const char* const kTypeNames[] = {"down", "up", "move", "double", "wheel", "keydown", "keyup", "char"};
// The index is the value a button event stores: right is 1.
const char* const kButtonNames[] = {"left", "right", "middle"};
// The index is the bit in the modifiers: shift is 1, control 2, alt 4.
const char* const kModifierNames[] = {"shift", "control", "alt"};

// Takes decimal, or hexadecimal after 0x: "0x1F" gives 31. When the word is refused, value keeps
// what it held.
bool ToNumber(const std::string& word, int64_t low, int64_t high, int64_t& value)
{
    // "0x" starts a hexadecimal number, as key data is written.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const kt::core::SWholeNumber number =
        kt::core::ParseWholeNumber(std::string_view(word).substr(hex ? 2 : 0), low, high, hex ? 16 : 10);
    if (number.IsWhole())
        value = number.Value;
    return number.IsWhole();
}

// Gives the index in kTypeNames, 8 for "raw", which is a way of writing a record and not a type,
// or -1 for an unknown word.
int TypeOf(const std::string& word)
{
    for (int i = 0; i < 8; ++i) {
        if (word == kTypeNames[i])
            return i;
    }
    return word == "raw" ? 8 : -1;
}

// One line's words after the time and the event; false with the reason.
bool ParseLine(const std::vector<std::string>& words, SReplayRecord& record, std::string& reason)
{
    // The caller skips empty lines, so words[0] exists. The range is that of a 32-bit time, so the
    // later casts lose nothing; a negative time passes.
    int64_t time = 0;
    if (!ToNumber(words[0], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), time)) {
        reason = "'" + words[0] + "' is not a time in ms";
        return false;
    }
    if (words.size() < 2) {
        reason = "no event after the time";
        return false;
    }
    const int type = TypeOf(words[1]);
    if (type < 0) {
        reason = "unknown event '" + words[1] + "'";
        return false;
    }
    // The next word to read. The lambda below moves it on only after accepting a word, so calls
    // can be chained with || and stop at the first bad field with its reason set.
    size_t at = 2;
    const auto number = [&](const char* what, int64_t low, int64_t high, int64_t& value) {
        if (at >= words.size()) {
            reason = std::string("missing ") + what;
            return false;
        }
        if (!ToNumber(words[at], low, high, value)) {
            reason = "'" + words[at] + "' is not a " + what + " (" + std::to_string(low) + " to " +
                     std::to_string(high) + ")";
            return false;
        }
        ++at;
        return true;
    };
    // The limits are the widths of the stored fields, so the casts below cut nothing off. All five
    // numbers are required and nothing may follow them, not even a modifier.
    if (type == 8) {
        int64_t kind = 0, zero = 0, value = 0, data = 0, reserved = 0;
        if (!number("kind", 0, 255, kind) || !number("zero byte", 0, 255, zero) || !number("value", 0, 65535, value) ||
            !number("data", 0, 0xFFFFFFFFll, data) || !number("reserved word", 0, 0xFFFFFFFFll, reserved))
            return false;
        if (at != words.size()) {
            reason = "unexpected '" + words[at] + "'";
            return false;
        }
        record.Time = static_cast<int32_t>(time);
        record.Kind = static_cast<uint8_t>(kind);
        record.Zero = static_cast<uint8_t>(zero);
        record.Value = static_cast<uint16_t>(value);
        record.Data = static_cast<uint32_t>(data);
        record.Reserved = static_cast<uint32_t>(reserved);
        return true;
    }

    int64_t x = 0, y = 0, value = 0;
    // Relies on the pointer types being numbered before the key types, with MouseWheel the last of
    // them.
    if (type <= SReplayRecord::MouseWheel) {
        if (!number("x", -32768, 32767, x) || !number("y", -32768, 32767, y))
            return false;
        if (type == SReplayRecord::MouseDown || type == SReplayRecord::MouseUp) {
            if (at >= words.size()) {
                reason = "missing button";
                return false;
            }
            // Stays -1 when no name matches, as 0 already means left.
            value = -1;
            for (int i = 0; i < 3; ++i) {
                if (words[at] == kButtonNames[i])
                    value = i;
            }
            if (value < 0) {
                reason = "'" + words[at] + "' is not left, right or middle";
                return false;
            }
            ++at;
        } else if (type == SReplayRecord::MouseWheel && !number("wheel notches", -32768, 32767, value)) {
            return false;
        }
    } else if (type == SReplayRecord::Char && at < words.size() && !words[at].empty() &&
               (words[at][0] < '0' || words[at][0] > '9')) {
        // One character written as itself.
        const std::u16string unit = core::Utf8ToWide(words[at]);
        // A character above U+FFFF becomes two units and is refused here; it needs two char lines,
        // each with a number. Digits do not come this way: "char 5" is code 5, and the character 5
        // is written as 53 or 0x35.
        if (unit.size() != 1) {
            reason = "'" + words[at] + "' is not one UTF-16 unit";
            return false;
        }
        value = unit[0];
        ++at;
    } else if (!number(type == SReplayRecord::Char ? "character" : "key code", 0, 65535, value)) {
        return false;
    }

    // Modifiers and key data may follow in either order. Repeating a modifier changes nothing, and
    // a later data replaces an earlier one. "shift alt" gives 1 | 4 = 5.
    int modifiers = 0;
    int64_t keyData = 0;
    while (at < words.size()) {
        const std::string& word = words[at];
        bool known = false;
        for (int i = 0; i < 3; ++i) {
            // "ctrl" is only read; FormatReplayScript writes "control".
            if (word == kModifierNames[i] || (i == 1 && word == "ctrl")) {
                modifiers |= 1 << i;
                known = true;
            }
        }
        if (known) {
            ++at;
            continue;
        }
        // Pointer events carry no key data, so there the word falls through to the error below.
        if (word == "data" && type > SReplayRecord::MouseWheel) {
            ++at;
            if (!number("key data", 0, 0xFFFFFFFFll, keyData))
                return false;
            continue;
        }
        reason = "unexpected '" + word + "'";
        return false;
    }
    // The record is filled only here, once all words of the line were accepted.
    record = type <= SReplayRecord::MouseWheel
                 ? SReplayRecord::Pointer(static_cast<int32_t>(time), type, static_cast<int>(x),
                                          static_cast<int>(y), static_cast<int>(value), modifiers)
                 : SReplayRecord::Key(static_cast<int32_t>(time), type, static_cast<int>(value), modifiers,
                                      static_cast<uint32_t>(keyData));
    return true;
}

// Whether the record reads back the same from its plain form.
bool IsPlain(const SReplayRecord& record)
{
    // The plain form has no place for these: the two spare fields are not written, a type past
    // Char has no name, and modifiers above 7 have bits beyond the three names. The type check
    // also keeps the caller's lookup in kTypeNames within the table.
    if (record.Zero != 0 || record.Reserved != 0 || record.GetType() > SReplayRecord::Char ||
        record.GetModifiers() > 7)
        return false;
    // A move or double click is written without its value, so anything but 0 would be lost, and a
    // button above 2 has no name. Wheel and key events write their value as a number.
    switch (record.GetType()) {
    case SReplayRecord::MouseDown:
    case SReplayRecord::MouseUp:
        return record.Value <= 2;
    case SReplayRecord::MouseMove:
    case SReplayRecord::DoubleClick:
        return record.Value == 0;
    default:
        return true;
    }
}

} // namespace

// On failure records is left empty and error names the line; on success error is not touched. A
// text without events succeeds with no records.
bool ParseReplayScript(const std::string& text, std::vector<SReplayRecord>& records, std::string& error)
{
    records.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in an error is the one an editor shows.
        ++number;
        // The cut comes before the words are split, so the character # cannot be written as itself
        // in a char line; it is written as 35.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        // Splitting at whitespace also drops the carriage return of a Windows line end. A space as
        // a character therefore has to be written as 32.
        std::istringstream split(line);
        const std::vector<std::string> words{std::istream_iterator<std::string>(split),
                                             std::istream_iterator<std::string>()};
        if (words.empty())
            continue;
        SReplayRecord record;
        std::string reason;
        if (!ParseLine(words, record, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            records.clear();
            return false;
        }
        // Equal times pass, so several events can share one millisecond.
        if (!records.empty() && record.Time < records.back().Time) {
            error = "line " + std::to_string(number) + ": time " + std::to_string(record.Time) +
                    " is before the line above (" + std::to_string(records.back().Time) + ")";
            records.clear();
            return false;
        }
        records.push_back(record);
    }
    return true;
}

std::string FormatReplayScript(const std::vector<SReplayRecord>& records)
{
    std::ostringstream out;
    // The count is a comment for the reader; parsing drops it.
    out << "# " << records.size() << " records\n";
    for (const SReplayRecord& record : records) {
        out << record.Time << ' ';
        if (!IsPlain(record)) {
            // Without int() the one-byte fields would be printed as characters and not as numbers.
            out << "raw " << int(record.Kind) << ' ' << int(record.Zero) << ' ' << record.Value << ' '
                << record.Data << ' ' << record.Reserved << '\n';
            continue;
        }
        const int type = record.GetType();
        out << kTypeNames[type];
        if (record.IsPointer()) {
            out << ' ' << record.GetX() << ' ' << record.GetY();
            if (type == SReplayRecord::MouseDown || type == SReplayRecord::MouseUp)
                out << ' ' << kButtonNames[record.Value];
            else if (type == SReplayRecord::MouseWheel)
                out << ' ' << record.GetWheelDelta();
        } else {
            // A character is written as its number too, "char 65" for A, which avoids the cases of
            // digits, spaces and # that cannot stand for themselves.
            out << ' ' << record.Value;
        }
        for (int i = 0; i < 3; ++i) {
            if (record.GetModifiers() & (1 << i))
                out << ' ' << kModifierNames[i];
        }
        // Zero can be left out because ParseLine starts key data from 0.
        if (!record.IsPointer() && record.Data != 0)
            out << " data " << record.Data;
        out << '\n';
    }
    return out.str();
}

// Returns 0 when done, 1 when a file or its content is refused, and 2 with the usage for any other
// arguments.
int RunReplayTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const char* usage = "usage: ktreplay write <script> <replay>\n"
                        "       ktreplay dump <replay>\n";
    const auto readFile = [&](const std::string& path, std::string& bytes) {
        // Binary mode keeps the bytes of a replay as they are where text mode would translate line
        // ends.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            err << "ktreplay: cannot open " << path << "\n";
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    };
    if (args.size() == 3 && args[0] == "write") {
        std::string text;
        if (!readFile(args[1], text))
            return 1;
        std::vector<SReplayRecord> records;
        std::string error;
        if (!ParseReplayScript(text, records, error)) {
            err << "ktreplay: " << args[1] << ": " << error << "\n";
            return 1;
        }
        // Reached only after the whole script was parsed, so a mistake in it leaves an existing
        // replay alone.
        const std::vector<uint8_t> bytes = gui::SerializeReplay(records);
        if (!platform::WriteFileAtomically(args[2], bytes.data(), bytes.size(), error)) {
            err << "ktreplay: " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") {
        std::string bytes;
        if (!readFile(args[1], bytes))
            return 1;
        std::vector<SReplayRecord> records;
        std::string error;
        if (!gui::ParseReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records, error)) {
            err << "ktreplay: " << args[1] << ": not a replay file: " << error << "\n";
            return 1;
        }
        out << FormatReplayScript(records);
        return 0;
    }
    err << usage;
    return 2;
}

} // namespace kt::tools
