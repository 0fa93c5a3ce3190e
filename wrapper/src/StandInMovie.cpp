#include "wrapper/src/StandInMovie.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "wrapper/src/BmpPicture.h"
#include "wrapper/src/TextLines.h"

#include <algorithm>
#include <cstdlib>

namespace wrapper {
namespace {

using kt::core::CLog;
using kt::core::LogInfo;
using kt::core::LogWarning;

constexpr const char* kChannel = "movie";
constexpr const char* kScriptMark = "#stand-in movie";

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

// Line breaks shown as escapes, so one call stays one log line.
std::string ForLog(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else
            shown += c;
    }
    return shown;
}

// The next word and the rest after its separating space.
std::string TakeWord(std::string& rest)
{
    const size_t space = rest.find(' ');
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? std::string() : rest.substr(space + 1);
    return word;
}

// The next word as a whole number within the movie's reach.
bool TakeNumber(std::string& rest, int& value)
{
    constexpr long kReach = 100000;
    const std::string word = TakeWord(rest);
    char* end = nullptr;
    const long number = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || !end || *end != '\0' || number < -kReach || number > kReach)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Only a file beside the movie: no folder part, nothing that leads elsewhere.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

} // namespace

bool CStandInMovie::SplitInvoke(const std::string& text, std::string& name, std::string& argument)
{
    static const std::string kHead = "<invoke name=\"";
    static const std::string kMiddle = "\"><arguments><string>";
    static const std::string kTail = "</string></arguments></invoke>";
    if (text.compare(0, kHead.size(), kHead) != 0 || text.size() < kHead.size() + kMiddle.size() + kTail.size() ||
        text.compare(text.size() - kTail.size(), kTail.size(), kTail) != 0)
        return false;
    const size_t middle = text.find(kMiddle, kHead.size());
    if (middle == std::string::npos || middle + kMiddle.size() > text.size() - kTail.size())
        return false;
    name = text.substr(kHead.size(), middle - kHead.size());
    argument = text.substr(middle + kMiddle.size(), text.size() - kTail.size() - middle - kMiddle.size());
    return true;
}

void CStandInMovie::SetMovie(const std::string& path)
{
    m_MoviePath = path;
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        CLog::Instance().Print(kChannel, LogWarning, "cannot read the movie %s", path.c_str());
        return;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    if (LoadScript(bytes, folder))
        CLog::Instance().Print(kChannel, LogInfo,
                               "stand-in movie %s: %zu timed requests, %zu answers, %zu click areas, %zu pictures",
                               path.c_str(), m_Timed.size(), m_Answers.size(), m_Clicks.size(), m_Pictures.size());
}

bool CStandInMovie::ReadPlacedPicture(std::string rest, const std::string& pictureFolder, SAction& action)
{
    action.Kind = SAction::Show;
    if (!TakeNumber(rest, action.X) || !TakeNumber(rest, action.Y) || !IsPlainFileName(rest))
        return false;
    if (pictureFolder.empty()) {
        CLog::Instance().Print(kChannel, LogWarning, "picture %s: the movie has no folder to find it in", rest.c_str());
        return false;
    }
    const std::string path = pictureFolder + (pictureFolder.back() == '/' ? "" : "/") + rest;
    std::string bytes, why;
    SMoviePicture picture;
    if (!ReadFileBytes(path, bytes))
        why = "cannot be read";
    else if (DecodeBmp(bytes, picture, why)) {
        action.Picture = m_Pictures.size();
        m_Pictures.push_back(std::move(picture));
        return true;
    }
    CLog::Instance().Print(kChannel, LogWarning, "picture %s: %s", path.c_str(), why.c_str());
    return false;
}

bool CStandInMovie::ReadAction(std::string rest, const std::string& pictureFolder, SAction& action)
{
    const std::string kind = TakeWord(rest);
    if (kind == "ignore") {
        action.Kind = SAction::Ignore;
        return rest.empty();
    }
    if (kind == "send") {
        action.Kind = SAction::Send;
        action.Request = Unescape(rest);
        return !rest.empty();
    }
    return kind == "show" && ReadPlacedPicture(rest, pictureFolder, action);
}

bool CStandInMovie::LoadScript(const std::string& text, const std::string& pictureFolder)
{
    const std::vector<std::string> lines = SplitLines(DecodeTextBytes(text));
    if (lines.empty() || lines[0] != kScriptMark) {
        CLog::Instance().Print(kChannel, LogWarning, "the movie is no stand-in script: it plays nothing");
        return false;
    }
    m_Timed.clear();
    m_Answers.clear();
    m_Clicks.clear();
    m_Pictures.clear();
    m_Shown.clear();
    for (size_t number = 1; number < lines.size(); ++number) {
        std::string rest = lines[number];
        if (rest.empty() || rest[0] == '#')
            continue;
        const std::string keyword = TakeWord(rest);
        bool good = false;
        if (keyword == "colour") {
            char* end = nullptr;
            const unsigned long rgb = std::strtoul(rest.c_str(), &end, 16);
            good = rest.size() == 6 && end && *end == '\0';
            if (good)
                m_Colour = 0xFF000000u | static_cast<uint32_t>(rgb);
        } else if (keyword == "picture") {
            SAction show;
            good = ReadPlacedPicture(rest, pictureFolder, show);
            if (good)
                Perform(show);
        } else if (keyword == "at") {
            const std::string time = TakeWord(rest);
            char* end = nullptr;
            const unsigned long ms = std::strtoul(time.c_str(), &end, 10);
            if (!time.empty() && end && *end == '\0' && TakeWord(rest) == "send" && !rest.empty()) {
                m_Timed.push_back({static_cast<uint32_t>(ms), Unescape(rest)});
                good = true;
            }
        } else if (keyword == "on") {
            SAnswerRule rule{TakeWord(rest), true, std::string(), SAction()};
            const size_t space = rest.find(' ');
            const std::string next = rest.substr(0, space);
            if (next != "send" && next != "show" && next != "ignore") {
                rule.AnyArgument = false;
                rule.Argument = Unescape(TakeWord(rest));
            }
            good = !rule.Function.empty() && ReadAction(rest, pictureFolder, rule.Action);
            if (good)
                m_Answers.push_back(rule);
        } else if (keyword == "click") {
            SClickRule rule{0, 0, 0, 0, SAction()};
            good = TakeNumber(rest, rule.X) && TakeNumber(rest, rule.Y) && TakeNumber(rest, rule.Width) &&
                   TakeNumber(rest, rule.Height) && rule.Width > 0 && rule.Height > 0 &&
                   ReadAction(rest, pictureFolder, rule.Action);
            if (good)
                m_Clicks.push_back(rule);
        }
        if (!good)
            CLog::Instance().Print(kChannel, LogWarning, "movie script line %zu not understood: %s", number + 1,
                                   lines[number].c_str());
    }
    std::stable_sort(m_Timed.begin(), m_Timed.end(),
                     [](const STimedRule& a, const STimedRule& b) { return a.AtMs < b.AtMs; });
    m_NextTimed = 0;
    return true;
}

bool CStandInMovie::CallFunction(const std::u16string& request)
{
    if (m_Destroyed || m_CallsFail)
        return false;
    const std::string text = kt::core::WideToUtf8(request);
    m_Calls.push_back(text);
    CLog::Instance().Print(kChannel, LogInfo, "call: %s", ForLog(text).c_str());
    std::string name, argument;
    if (!SplitInvoke(text, name, argument))
        return true;
    for (const SAnswerRule& rule : m_Answers) {
        if (rule.Function != name || (!rule.AnyArgument && rule.Argument != argument))
            continue;
        Perform(rule.Action);
        break;
    }
    return true;
}

void CStandInMovie::LeftButtonDown(int x, int y)
{
    if (m_Destroyed)
        return;
    const int movieX = x - Left, movieY = y - Top;
    CLog::Instance().Print(kChannel, LogInfo, "click at %d, %d", movieX, movieY);
    for (const SClickRule& rule : m_Clicks) {
        if (movieX >= rule.X && movieY >= rule.Y && movieX - rule.X < rule.Width && movieY - rule.Y < rule.Height)
            Perform(rule.Action);
    }
}

void CStandInMovie::Perform(const SAction& action)
{
    if (action.Kind == SAction::Send) {
        m_Replies.push_back(action.Request);
    } else if (action.Kind == SAction::Show) {
        const auto samePlace = [&](const SAction& shown) { return shown.X == action.X && shown.Y == action.Y; };
        const auto place = std::find_if(m_Shown.begin(), m_Shown.end(), samePlace);
        if (place == m_Shown.end())
            m_Shown.push_back(action);
        else
            *place = action;
    }
}

void CStandInMovie::Deliver(const std::string& request)
{
    CLog::Instance().Print(kChannel, LogInfo, "request: %s", ForLog(request).c_str());
    RaiseFlashCall(kt::core::Utf8ToWide(request));
}

void CStandInMovie::Advance(uint32_t nowMs)
{
    if (m_Destroyed)
        return;
    if (!m_Started) {
        m_Started = true;
        m_StartMs = nowMs;
    }
    while (!m_Replies.empty() && !m_Destroyed) {
        const std::string reply = m_Replies.front();
        m_Replies.pop_front();
        Deliver(reply);
    }
    const uint32_t elapsed = nowMs - m_StartMs;
    while (m_NextTimed < m_Timed.size() && m_Timed[m_NextTimed].AtMs <= elapsed && !m_Destroyed)
        Deliver(m_Timed[m_NextTimed++].Request);
}

void CStandInMovie::Paint(IMovieCanvas& canvas)
{
    if (m_Destroyed || m_MoviePath.empty())
        return;
    canvas.FillRect(Left, Top, Width, Height, m_Colour);
    for (const SAction& shown : m_Shown)
        canvas.DrawPicture(Left + shown.X, Top + shown.Y, m_Pictures[shown.Picture]);
}

} // namespace wrapper
