// fuzz-links: kt_wrapper
// The stand-in movie's script from arbitrary bytes: loaded, played for ten seconds of
// its clock, called the way the wrapper calls it at start, and painted. Every request it
// sends goes through the wrapper's request reader. A damaged script is refused with a reason
// or played whole; it never crashes the player, and its colour fills only the control.
#include "wrapper/src/Protocol.h"
#include "wrapper/src/StandInMovie.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class CBoundsCanvas : public wrapper::IMovieCanvas {
public:
    explicit CBoundsCanvas(const wrapper::TShockwaveFlashEx& control) : m_Control(control) {}
    void FillRect(int x, int y, int width, int height, uint32_t) override
    {
        if (width < 0 || height < 0 || x < m_Control.Left || y < m_Control.Top ||
            x + width > m_Control.Left + m_Control.Width || y + height > m_Control.Top + m_Control.Height)
            std::abort();
    }

private:
    const wrapper::TShockwaveFlashEx& m_Control;
};

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wrapper::CStandInMovie movie;
    movie.Left = 10;
    movie.Top = 20;
    movie.Width = 1024;
    movie.Height = 768;
    int requests = 0;
    movie.SetOnFlashCall([&requests](const std::u16string& request) {
        ++requests;
        wrapper::SMovieCommand command;
        std::string why;
        wrapper::ParseMovieRequest(std::string(request.begin(), request.end()), command, why);
    });
    std::string why;
    if (!movie.LoadScript(std::string(reinterpret_cast<const char*>(data), size), std::string(), why)) {
        if (why.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    for (const char* name : {"setAppPath", "useCheats", "setOptions", "setPlayers", "externalExit", "rightclick"})
        movie.CallFunction(Wide(wrapper::BuildInvoke(name, "x")));
    CBoundsCanvas canvas(movie);
    for (uint32_t now = 0; now <= 10000; now += 250) {
        movie.Advance(now);
        movie.Paint(canvas);
    }
    return 0;
}
