/*
 * Acts out a movie from a script and writes down what the host asks of it. The plain setters store
 * their value and add a journal line; PutMovie loads and rewinds, Play takes effect only after a
 * movie is loaded, and Draw both paints and moves the frame on, so time passes only by drawing.
 * GetVariable and Draw leave no journal line; Draw is counted instead.
 */
#include "platform/flash/ScriptedFlashControl.h"

namespace kt::platform::flash {
namespace {

// The journal is for tests to read: ASCII is enough, anything else shows as '?'.
std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text)
        narrow.push_back(c < 0x80 ? char(c) : '?');
    return narrow;
}

} // namespace

std::u16string CScriptedFlashControl::RequestedFunction(const std::u16string& request)
{
    const std::u16string key = u"name=\"";
    const size_t start = request.find(key);
    if (start == std::u16string::npos)
        return {};
    const size_t first = start + key.size();
    const size_t end = request.find(u'"', first);
    if (end == std::u16string::npos)
        return {};
    return request.substr(first, end - first);
}

void CScriptedFlashControl::SetWindowMode(const std::u16string& mode)
{
    m_WindowMode = mode;
    Note("SetWindowMode " + Narrow(mode));
}

void CScriptedFlashControl::SetScaleMode(int mode)
{
    m_ScaleMode = mode;
    Note("SetScaleMode " + std::to_string(mode));
}

void CScriptedFlashControl::ActivateWindowless()
{
    m_Activated = true;
    Note("ActivateWindowless");
}

void CScriptedFlashControl::SetObjectRects(int width, int height)
{
    Note("SetObjectRects " + std::to_string(width) + "x" + std::to_string(height));
}

int CScriptedFlashControl::PutMovie(const std::u16string& path)
{
    Note("PutMovie " + Narrow(path));
    // A refused movie is still in the journal, and the earlier movie, its frame and its play state
    // stay as they were.
    if (m_Script.RefuseMovies || path.empty())
        return -1;
    m_Movie = path;
    m_Frame = 0;
    m_Playing = false;
    return 0;
}

void CScriptedFlashControl::Play()
{
    Note("Play");
    if (!m_Movie.empty())
        m_Playing = true;
}

void CScriptedFlashControl::StopPlay()
{
    Note("StopPlay");
    m_Playing = false;
}

void CScriptedFlashControl::GotoFrame(int frame)
{
    Note("GotoFrame " + std::to_string(frame));
    // With 10 frames, 0 to 9 are accepted; other numbers are journalled but leave the frame alone.
    // Playing goes on or stays stopped either way.
    if (frame >= 0 && frame < m_Script.TotalFrames)
        m_Frame = frame;
}

void CScriptedFlashControl::SetQuality(const std::u16string& quality)
{
    m_Quality = quality;
    Note("SetQuality " + Narrow(quality));
}

void CScriptedFlashControl::SetVariable(const std::u16string& name, const std::u16string& value)
{
    m_Variables[name] = value;
    Note("SetVariable " + Narrow(name) + "=" + Narrow(value));
}

std::u16string CScriptedFlashControl::GetVariable(const std::u16string& name)
{
    const auto found = m_Variables.find(name);
    return found == m_Variables.end() ? std::u16string() : found->second;
}

std::u16string CScriptedFlashControl::CallFunction(const std::u16string& request)
{
    const std::u16string function = RequestedFunction(request);
    Note("CallFunction " + Narrow(function));
    // The handler gets the whole request, not just the name, so it can read the arguments itself.
    const auto found = m_Handlers.find(function);
    return found == m_Handlers.end() ? std::u16string() : found->second(request);
}

void CScriptedFlashControl::Draw(uint32_t* pixels, int width, int height)
{
    ++m_DrawCount;
    if (pixels && width > 0 && height > 0) {
        // At least 1, as the loop divides by it. With cells of 8, pixel (8,0) gives 1+0, odd, so
        // ColourB; (8,8) gives 1+1, even, so ColourA.
        const int cell = m_Script.CellSize > 0 ? m_Script.CellSize : 1;
        for (int y = 0; y < height; ++y) {
            uint32_t* row = pixels + size_t(y) * width;
            for (int x = 0; x < width; ++x)
                row[x] = ((x / cell + y / cell) & 1) ? m_Script.ColourB : m_Script.ColourA;
        }
    }
    // A drawn frame is a played frame.
    if (m_Playing && ++m_Frame >= m_Script.TotalFrames) {
        // With 10 frames played from 0, the tenth Draw reaches this point: a loop returns to 0,
        // otherwise the movie rests on frame 9, stopped.
        if (m_Script.Loop) {
            m_Frame = 0;
        } else {
            m_Frame = m_Script.TotalFrames - 1;
            m_Playing = false;
        }
    }
}

} // namespace kt::platform::flash
