/*
 * Plays a script as if it were the movie: calls, clicks and the time go in, requests and pictures
 * come out. CallFunction and LeftButtonDown pick the matching rules and pass their actions to
 * Perform, which queues a request or changes the shown pictures. Advance empties that queue, then
 * raises the timed requests that are due, each through Deliver, which matches the wrapper's answer
 * against the returned rules. Requests therefore leave only while Advance runs. Paint draws the
 * same list of shown pictures that the rules' conditions read.
 */
#include "wrapper/src/StandInMovie.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "wrapper/src/TextLines.h"

namespace wrapper {
namespace {

using kt::core::CLog;
using kt::core::LogInfo;

constexpr const char* kChannel = "movie";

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

} // namespace

// Matches the fixed text around the two values and parses no XML, so entities in the argument stay
// as written. For name "go" and argument "5" the text has 68 characters: the middle is found at
// 16, the argument starts at 37 and its length is 68 - 30 - 16 - 21 = 1. On false both outputs are
// untouched.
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

bool CStandInMovie::SetMovie(const std::string& path, std::string& why)
{
    m_MoviePath = path;
    const size_t slash = path.find_last_of('/');
    // The folder keeps its slash: "movies/a.txt" gives "movies/", and a bare file name gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string bytes, problem, reason;
    size_t line = 0;
    // Cleared here because Load, which sets it otherwise, does not run when the file cannot be
    // read.
    m_Loaded = false;
    const bool read = ReadFileBytes(path, bytes, &problem);
    if (!read)
        reason = "it " + problem;
    if (read && Load(bytes, folder, line, reason)) {
        CLog::Instance().Print(kChannel, LogInfo,
                               "stand-in movie %s: %zu timed requests, %zu answers, %zu click areas, %zu answers "
                               "to its requests, %zu pictures",
                               path.c_str(), m_Script.Timed.size(), m_Script.Answers.size(), m_Script.Clicks.size(),
                               m_Script.Returns.size(), m_Script.Pictures.size());
        return true;
    }
    // Drops the previous movie's rules too when the read failed before Load could replace them.
    m_Script = SStandInScript();
    why = "the movie file " + path + (line == 0 ? std::string() : " line " + std::to_string(line)) + ": " + reason;
    return false;
}

bool CStandInMovie::LoadScript(const std::string& text, const std::string& pictureFolder, std::string& why)
{
    size_t line = 0;
    std::string reason;
    if (Load(text, pictureFolder, line, reason))
        return true;
    why = (line == 0 ? std::string() : "line " + std::to_string(line) + ": ") + reason;
    return false;
}

bool CStandInMovie::Load(const std::string& text, const std::string& pictureFolder, size_t& line,
                         std::string& reason)
{
    // This index counts into the script being replaced, so it goes back to 0 with it.
    m_NextTimed = 0;
    m_Loaded = ReadStandInScript(text, pictureFolder, m_Script, line, reason);
    if (!m_Loaded)
        m_Script = SStandInScript(); // never a part of a movie
    return m_Loaded;
}

// True means the call was taken and recorded, even when it is no invoke text or no rule matches
// it.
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
    // A rule whose picture condition fails is passed over, so a later rule for the same function
    // can still answer.
    for (const SStandInScript::SAnswerRule& rule : m_Script.Answers) {
        if (rule.Function != name || (!rule.AnyArgument && rule.Argument != argument) || !m_Script.Holds(rule.When))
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
    // Weighed against the pictures shown at the click, not those its own rules show.
    std::vector<const SStandInAction*> actions;
    for (const SStandInScript::SClickRule& rule : m_Script.Clicks) {
        // The far edges lie outside: X 10 with Width 5 takes 10 to 14.
        if (movieX >= rule.X && movieY >= rule.Y && movieX - rule.X < rule.Width && movieY - rule.Y < rule.Height &&
            m_Script.Holds(rule.When))
            actions.push_back(&rule.Action);
    }
    for (const SStandInAction* action : actions)
        Perform(*action);
}

// A value counts only while Deliver is raising a request; at other times it is dropped.
void CStandInMovie::SetReturnValue(const std::u16string& value)
{
    if (m_Raising)
        m_Returned = kt::core::WideToUtf8(value);
}

void CStandInMovie::Perform(const SStandInAction& action)
{
    if (action.Kind == SStandInAction::Send)
        m_Replies.push_back(action.Request);
    else if (action.Kind == SStandInAction::Show)
        ShowStandInPicture(m_Script.Shown, action);
}

void CStandInMovie::Deliver(const std::string& request)
{
    CLog::Instance().Print(kChannel, LogInfo, "request: %s", ForLog(request).c_str());
    // Cleared first, so that an earlier answer is not taken for this request's.
    m_Returned.clear();
    m_Raising = true;
    RaiseFlashCall(kt::core::Utf8ToWide(request));
    m_Raising = false;
    // The control may have been destroyed while the request was raised.
    if (m_Returned.empty() || m_Destroyed)
        return;
    CLog::Instance().Print(kChannel, LogInfo, "answered: %s", ForLog(m_Returned).c_str());
    for (const SStandInScript::SReturnRule& rule : m_Script.Returns) {
        if (rule.Value == m_Returned && m_Script.Holds(rule.When)) {
            Perform(rule.Action);
            break;
        }
    }
}

void CStandInMovie::Advance(uint32_t nowMs)
{
    if (m_Destroyed)
        return;
    if (!m_Started) {
        m_Started = true;
        m_StartMs = nowMs;
    }
    // Replies queued by returned rules during this loop go out in it as well; those queued by the
    // timed requests below wait for the next Advance.
    while (!m_Replies.empty() && !m_Destroyed) {
        const std::string reply = m_Replies.front();
        m_Replies.pop_front();
        Deliver(reply);
    }
    // Unsigned, so it stays right when the clock wraps: start 4294967290 and now 4 give 10.
    const uint32_t elapsed = nowMs - m_StartMs;
    // Relies on Timed being sorted. With 500 ms elapsed, rules at 200 and 500 are raised and one
    // at 900 stops the loop. The index moves on before Deliver runs, so no rule is raised twice.
    while (m_NextTimed < m_Script.Timed.size() && m_Script.Timed[m_NextTimed].AtMs <= elapsed && !m_Destroyed)
        Deliver(m_Script.Timed[m_NextTimed++].Request);
}

void CStandInMovie::Paint(IMovieCanvas& canvas)
{
    if (m_Destroyed || !m_Loaded)
        return;
    canvas.FillRect(Left, Top, Width, Height, m_Script.Colour);
    for (const SStandInAction& shown : m_Script.Shown)
        canvas.DrawPicture(Left + shown.X, Top + shown.Y, m_Script.Pictures[shown.Picture]);
}

} // namespace wrapper
