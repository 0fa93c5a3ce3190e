#include "wrapper/src/StandInScript.h"

#include "core/text/WholeNumber.h"
#include "wrapper/src/BmpPicture.h"
#include "wrapper/src/TextLines.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace wrapper {
namespace {

constexpr const char* kScriptMark = "#stand-in movie";
constexpr const char* kEndLine = "end";

// A backslash before a character other than n, r or t gives that character itself, so a doubled
// one gives a single backslash. A lone backslash at the very end is kept.
std::string Unescape(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        result += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return result;
}

// The next word and the rest after its separating space.
std::string TakeWord(std::string& rest)
{
    const size_t space = rest.find(' ');
    // Without a space the whole rest is the word. Only one space separates, so two in a row give
    // an empty word next.
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? std::string() : rest.substr(space + 1);
    return word;
}

// The next word as a whole number within the movie's reach.
bool TakeNumber(std::string& rest, int& value)
{
    constexpr int kReach = 100000;
    const kt::core::SWholeNumber number = kt::core::ParseWholeNumber(TakeWord(rest), -kReach, kReach);
    if (!number.IsWhole())
        return false;
    // The bounds passed above make the cast to int lossless. On failure the value is left alone,
    // but the word is already taken.
    value = static_cast<int>(number.Value);
    return true;
}

// Only a file beside the movie: no folder part, nothing that leads elsewhere.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Reads the rules of one script; each fails with the reason, or with none when the
// line is simply not understood.
class CScriptReader {
public:
    CScriptReader(const std::string& pictureFolder, SStandInScript& script)
        : m_PictureFolder(pictureFolder), m_Script(script)
    {
    }

    bool ReadRule(std::string rest, std::string& why, const SStandInCondition& when = SStandInCondition());
    // The line being read, from 1.
    size_t Line = 0;

private:
    bool ReadAction(std::string rest, SStandInAction& action, std::string& why);
    bool ReadPlacedPicture(std::string rest, SStandInAction& action, std::string& why);

    // Both are references, so the folder name and the script have to outlive the reader.
    const std::string& m_PictureFolder;
    SStandInScript& m_Script;
};

bool CScriptReader::ReadPlacedPicture(std::string rest, SStandInAction& action, std::string& why)
{
    action.Kind = SStandInAction::Show;
    // All that follows the two numbers is the file name, spaces included.
    if (!TakeNumber(rest, action.X) || !TakeNumber(rest, action.Y) || !IsPlainFileName(rest))
        return false;
    if (m_PictureFolder.empty()) {
        why = "the picture " + rest + " has no folder to be found in";
        return false;
    }
    // "movies" and "movies/" both lead to "movies/a.bmp"; back() needs the check for an empty
    // folder above.
    const std::string path = m_PictureFolder + (m_PictureFolder.back() == '/' ? "" : "/") + rest;
    std::string bytes, bad;
    SMoviePicture picture;
    if (!ReadFileBytes(path, bytes, &bad)) {
        why = "the picture " + path + " " + bad;
        return false;
    }
    if (!DecodeBmp(bytes, picture, bad)) {
        why = "the picture " + path + ": " + bad;
        return false;
    }
    // The index is taken before the picture is added. Pictures and PictureFiles must grow
    // together, as Holds looks up the name by the picture's index. A file named by two rules is
    // stored twice.
    action.Picture = m_Script.Pictures.size();
    m_Script.Pictures.push_back(std::move(picture));
    m_Script.PictureFiles.push_back(rest);
    return true;
}

// False with no reason when the kind is unknown, "ignore" has words after it, or "send" has no
// request; the caller then reports the whole line as not understood.
bool CScriptReader::ReadAction(std::string rest, SStandInAction& action, std::string& why)
{
    const std::string kind = TakeWord(rest);
    if (kind == "ignore") {
        action.Kind = SStandInAction::Ignore;
        return rest.empty();
    }
    if (kind == "send") {
        action.Kind = SStandInAction::Send;
        action.Request = Unescape(rest);
        return !rest.empty();
    }
    return kind == "show" && ReadPlacedPicture(rest, action, why);
}

// A "when" or "unless" line is read by a second call on the words after its picture, with the
// condition passed along. A rule is added to the script only once it has been read in full.
bool CScriptReader::ReadRule(std::string rest, std::string& why, const SStandInCondition& when)
{
    const std::string keyword = TakeWord(rest);
    // A picture name marks the second call; the plain name check below ensures it is never empty
    // there.
    const bool conditional = !when.Picture.empty();
    if ((keyword == "when" || keyword == "unless") && !conditional) {
        SStandInCondition condition{TakeWord(rest), keyword == "when", Line};
        if (!IsPlainFileName(condition.Picture))
            return false;
        // Looked at but not taken, since the second call has to find its keyword still in place.
        const std::string ruled = rest.substr(0, rest.find(' '));
        if (ruled != "on" && ruled != "click" && ruled != "returned") {
            why = "\"" + keyword + "\" is followed by \"" + ruled + "\", not by an on, click or returned rule";
            return false;
        }
        return ReadRule(rest, why, condition);
    }
    if (keyword == "colour" && !conditional) {
        // A colour is written as a code, six digits alone: no sign, no blanks.
        const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        if (rest.size() != 6 || !std::all_of(rest.begin(), rest.end(), isHex)) {
            why = "the colour \"" + rest + "\" is not six hex digits RRGGBB";
            return false;
        }
        // The top byte is always FF, as in the default colour: "3060A0" becomes 0xFF3060A0.
        m_Script.Colour = 0xFF000000u | static_cast<uint32_t>(kt::core::ParseWholeNumber(rest, 0, 0xFFFFFF, 16).Value);
        return true;
    }
    if (keyword == "picture" && !conditional) {
        SStandInAction show;
        if (!ReadPlacedPicture(rest, show, why))
            return false;
        // A later picture rule for the same place replaces this one in Shown, though both stay in
        // Pictures.
        ShowStandInPicture(m_Script.Shown, show);
        return true;
    }
    if (keyword == "at" && !conditional) {
        const std::string time = TakeWord(rest);
        // The upper bound keeps the cast below lossless, and the time comparable with Advance's
        // 32-bit elapsed time.
        const kt::core::SWholeNumber ms = kt::core::ParseWholeNumber(time, 0, UINT32_MAX);
        if (!ms.IsWhole()) {
            why = "the time \"" + time + "\" is not a whole number of milliseconds from 0 to 4294967295";
            return false;
        }
        if (TakeWord(rest) != "send" || rest.empty())
            return false;
        m_Script.Timed.push_back({static_cast<uint32_t>(ms.Value), Unescape(rest)});
        return true;
    }
    if (keyword == "on") {
        SStandInScript::SAnswerRule rule{TakeWord(rest), true, std::string(), SStandInAction(), when};
        // An action word here means that no argument was given and any will match. "on go ignore"
        // answers every call of go, while "on go  ignore", with two spaces, answers only an empty
        // argument. An argument that is itself "send" can be written "\send", which Unescape turns
        // back.
        const std::string next = rest.substr(0, rest.find(' '));
        if (next != "send" && next != "show" && next != "ignore") {
            rule.AnyArgument = false;
            rule.Argument = Unescape(TakeWord(rest));
        }
        if (rule.Function.empty() || !ReadAction(rest, rule.Action, why))
            return false;
        m_Script.Answers.push_back(rule);
        return true;
    }
    if (keyword == "click") {
        SStandInScript::SClickRule rule{0, 0, 0, 0, SStandInAction(), when};
        // The numbers are taken in the order written, and an area without width or height is
        // refused.
        if (!TakeNumber(rest, rule.X) || !TakeNumber(rest, rule.Y) || !TakeNumber(rest, rule.Width) ||
            !TakeNumber(rest, rule.Height) || rule.Width <= 0 || rule.Height <= 0 ||
            !ReadAction(rest, rule.Action, why))
            return false;
        m_Script.Clicks.push_back(rule);
        return true;
    }
    if (keyword == "returned") {
        SStandInScript::SReturnRule rule{Unescape(TakeWord(rest)), SStandInAction(), when};
        // An empty value could never match, because Deliver stops at an empty answer before it
        // looks at the rules.
        if (rule.Value.empty() || !ReadAction(rest, rule.Action, why))
            return false;
        m_Script.Returns.push_back(rule);
        return true;
    }
    return false;
}

// The line of each conditional rule, and whether its picture is ever shown.
template <typename Rules>
bool PicturesWaitedOnAreShown(const Rules& rules, const SStandInScript& script, size_t& line, std::string& why)
{
    for (const auto& rule : rules) {
        const std::string& picture = rule.When.Picture;
        // PictureFiles also holds the pictures of "show" actions, so a picture that only a click
        // or a call brings up counts as shown.
        if (picture.empty() ||
            std::find(script.PictureFiles.begin(), script.PictureFiles.end(), picture) != script.PictureFiles.end())
            continue;
        line = rule.When.Line;
        why = "the rule waits on the picture " + picture + ", which the movie never shows";
        return false;
    }
    return true;
}

} // namespace

bool ReadStandInScript(const std::string& bytes, const std::string& pictureFolder, SStandInScript& script,
                       size_t& line, std::string& why)
{
    script = SStandInScript();
    line = 0;
    if (bytes.empty()) {
        why = "it is empty";
        return false;
    }
    const std::vector<std::string> lines = SplitLines(DecodeTextBytes(bytes));
    if (lines.empty() || lines[0] != kScriptMark) {
        why = std::string("it is no stand-in movie script (its first line is not \"") + kScriptMark + "\")";
        return false;
    }
    CScriptReader reader(pictureFolder, script);
    bool ended = false;
    for (size_t index = 1; index < lines.size(); ++index) {
        const std::string& text = lines[index];
        if (text.empty())
            continue;
        line = index + 1;
        // Tested before the '#' below, so even a comment after the end line is refused; empty
        // lines there are skipped above.
        if (ended) {
            why = std::string("a line after \"") + kEndLine + "\": " + text;
            return false;
        }
        if (text == kEndLine) {
            ended = true;
            continue;
        }
        if (text[0] == '#')
            continue;
        std::string bad;
        reader.Line = line;
        if (!reader.ReadRule(text, bad)) {
            why = bad.empty() ? "not understood: " + text : bad;
            return false;
        }
    }
    if (!ended) {
        // The fault belongs to the file as a whole, not to the last line read.
        line = 0;
        why = std::string("it is cut short (its last line is not \"") + kEndLine + "\")";
        return false;
    }
    // Done after the last line, because a rule may wait on a picture that a later line shows.
    if (!PicturesWaitedOnAreShown(script.Answers, script, line, why) ||
        !PicturesWaitedOnAreShown(script.Clicks, script, line, why) ||
        !PicturesWaitedOnAreShown(script.Returns, script, line, why))
        return false;
    line = 0;
    // Advance stops at the first request not yet due, so the times have to rise. The stable sort
    // keeps requests of the same time in the order of the file.
    std::stable_sort(script.Timed.begin(), script.Timed.end(),
                     [](const SStandInScript::STimedRule& a, const SStandInScript::STimedRule& b) {
                         return a.AtMs < b.AtMs;
                     });
    return true;
}

bool SStandInScript::Holds(const SStandInCondition& when) const
{
    if (when.Picture.empty())
        return true;
    // Names are compared, not indexes, so any shown copy of the file counts.
    const bool shown = std::any_of(Shown.begin(), Shown.end(), [&](const SStandInAction& action) {
        return PictureFiles[action.Picture] == when.Picture;
    });
    // For "unless", when.Shown is false, so the rule holds while the picture is absent.
    return shown == when.Shown;
}

// A place is the exact top left corner; overlapping pictures do not replace each other. The new
// picture takes over the old one's turn in the drawing order: with A at 0,0 and B at 10,10,
// showing C at 0,0 gives C, B, and B is still drawn over C.
void ShowStandInPicture(std::vector<SStandInAction>& shown, const SStandInAction& action)
{
    const auto samePlace = [&](const SStandInAction& other) { return other.X == action.X && other.Y == action.Y; };
    const auto place = std::find_if(shown.begin(), shown.end(), samePlace);
    if (place == shown.end())
        shown.push_back(action);
    else
        *place = action;
}

} // namespace wrapper
