/*
 * Plays Flash movies through a windowless control and hands their picture out as an image on a
 * texture. Loading stops the old movie, starts the new one with its sound and builds a texture of
 * the given size; RenderToTexture then draws into m_Pixels and uploads them when asked to redraw.
 * Start, Stop, Pause and Resume move the control, the sound and m_State together, and test m_State
 * before they play or halt anything. Each movie enters itself in a shared list, which
 * PauseAllFlash walks.
 */
#include "graphics/Flash.h"

#include "core/fs/PathFunctions.h"
#include "core/text/Utf.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platform/flash/FlashControl.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace kt::graphics {
namespace {

// The pointers own nothing: the constructor adds and the destructor removes, so no movie may be
// created or destroyed while PauseAllFlash walks the list.
std::vector<CFlash*>& LiveMovies()
{
    static std::vector<CFlash*> movies;
    return movies;
}

// Leading blanks, an optional sign and decimal digits; 0 when there are none. A number
// past the int range is read as the end it passed.
int ParseInteger(const std::u16string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // The limit is a magnitude, and that of INT_MIN is one larger than INT_MAX. "-3000000000"
    // stops at 2147483648 and comes back as INT_MIN; clamping at each digit also keeps value from
    // overflowing.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), limit);
    return static_cast<int>(negative ? -value : value);
}

} // namespace

CFlash::CFlash(const std::u16string& path, int width, int height, const char* soundName)
{
    // Entered even when no control can be made, so GetAll also lists movies that cannot play.
    LiveMovies().push_back(this);
    m_Control = platform::flash::CreateFlashControl();
    if (m_Control) {
        m_Control->SetWindowMode(u"Transparent");
        m_Control->SetScaleMode(2); // exact fit
        m_Control->ActivateWindowless();
    }
    LoadMovie(path, width, height, soundName);
}

CFlash::~CFlash()
{
    m_Image.reset();
    m_Control.reset();
    auto& movies = LiveMovies();
    movies.erase(std::remove(movies.begin(), movies.end(), this), movies.end());
}

bool CFlash::LoadMovie(const std::u16string& path, int width, int height, const char* soundName)
{
    if (!m_Control || path.empty())
        return false;
    std::u16string full = path;
    if (core::IsPathRelative(path)) {
        std::u16string folder;
        if (core::GetCurrentDirectory(folder)) {
            full = folder;
            core::AppendPath(full, path);
        }
    }
    // Must come before the new sound name and Start, while m_SoundHandle still belongs to the old
    // movie. If PutMovie then fails, the old size and image remain but the movie stays stopped.
    Stop();
    if (m_Control->PutMovie(full) < 0)
        return false;
    m_Width = width;
    m_Height = height;
    // Set before Start, which plays the sound by this name; a null name becomes the empty one.
    m_SoundName.Assign(soundName ? soundName : "");
    Start();

    m_Image.reset();
    m_Pixels.clear();
    if (width > 0 && height > 0) {
        // Without a positive size or a texture, m_Image stays null and RenderToTexture has nothing
        // to draw into.
        if (CTexture* texture = CTextureManager::Instance().CreateDynamicTexture(width, height)) {
            m_Image = std::make_unique<CImage>();
            m_Image->CreateForTexture(texture);
        }
    }
    m_Control->SetObjectRects(width, height);
    return true;
}

CImage* CFlash::RenderToTexture(bool redraw)
{
    if (redraw && m_Control && m_Image && m_Image->GetTexture()) {
        CTexture* texture = m_Image->GetTexture();
        const size_t count = size_t(texture->GetWidth()) * texture->GetHeight();
        // LoadMovie empties the buffer, so the first redraw after it begins with zeroed pixels,
        // 76800 of them for a 320 x 240 texture.
        if (m_Pixels.size() != count)
            m_Pixels.assign(count, 0);
        m_Control->Draw(m_Pixels.data(), texture->GetWidth(), texture->GetHeight());
        texture->Upload(m_Pixels.data());
    }
    return m_Image.get();
}

void CFlash::CheckPlaying()
{
    // A paused movie is not playing either, hence the state test: without it a pause would end as
    // a stop.
    if (m_Control && m_State == StatePlaying && !m_Control->IsPlaying())
        Stop();
}

void CFlash::Start()
{
    // A paused movie is left to Resume; only a stopped one starts, with a fresh pause count.
    if (!m_Control || m_State != StateStopped)
        return;
    m_PauseCount = 0;
    m_Control->Play();
    sound::ISoundPort& sounds = sound::Sounds();
    m_SoundHandle = sounds.Play(m_SoundName.GetText());
    // Read before ApplyVolume, which writes 0 to the sound when muted; this is the value that
    // unmuting restores.
    m_Volume = sounds.GetVolume(m_SoundHandle);
    ApplyVolume();
    m_State = StatePlaying;
}

void CFlash::Stop()
{
    if (!m_Control || m_State == StateStopped)
        return;
    m_Control->GotoFrame(0);
    m_Control->StopPlay();
    sound::Sounds().Stop(m_SoundHandle, 0.0f);
    m_State = StateStopped;
}

void CFlash::Pause()
{
    if (!m_Control)
        return;
    // Counted in every state, though Start clears it. After two calls the count is 2, and the
    // first Resume leaves 1 and the movie still.
    ++m_PauseCount;
    if (m_State == StatePlaying) {
        m_Control->StopPlay();
        sound::Sounds().SetPaused(m_SoundHandle, true);
        m_State = StatePaused;
    }
}

void CFlash::Resume()
{
    if (!m_Control)
        return;
    if (--m_PauseCount >= 1)
        return;
    // A Resume too many would leave -1, and the next Pause would then bring the count only to 0.
    m_PauseCount = 0;
    if (m_State == StatePaused) {
        m_Control->Play();
        sound::Sounds().SetPaused(m_SoundHandle, false);
        m_State = StatePlaying;
    }
}

void CFlash::SetVariable(const std::u16string& name, const std::u16string& value)
{
    if (m_Control)
        m_Control->SetVariable(name, value);
}

std::u16string CFlash::GetVariable(const std::u16string& name)
{
    return m_Control ? m_Control->GetVariable(name) : std::u16string();
}

int CFlash::GetTotalFrames() { return m_Control ? m_Control->TotalFrames() : -1; }

int CFlash::GetCurrentFrame() { return m_Control ? m_Control->CurrentFrame() : -1; }

void CFlash::SetQuality(int index)
{
    static const char16_t* const kQualities[] = {u"Low", u"Medium", u"High"};
    if (m_Control && index >= 0 && index < 3)
        m_Control->SetQuality(kQualities[index]);
}

void CFlash::SetMuted(bool muted)
{
    if (!m_Control)
        return;
    m_Muted = muted;
    ApplyVolume();
}

void CFlash::ApplyVolume() { sound::Sounds().SetVolume(m_SoundHandle, m_Muted ? 0.0f : m_Volume); }

int CFlash::GetInstalledMajorVersion()
{
    const std::unique_ptr<platform::flash::IFlashControl> control = platform::flash::CreateFlashControl();
    // The major number sits above the low 16 bits: 0x000A0000 / 65536 is 10.
    return control ? control->FlashVersion() / 65536 : 0;
}

const std::vector<CFlash*>& CFlash::GetAll() { return LiveMovies(); }

void PauseAllFlash(bool pause)
{
    const std::u16string name = u"pause_count";
    for (CFlash* movie : LiveMovies()) {
        if (pause)
            movie->Pause();
        else
            movie->Resume();
        // The count read is kept to the int range, and so is the one written, at both ends.
        const int64_t count = std::clamp<int64_t>(int64_t{ParseInteger(movie->GetVariable(name))} + (pause ? 1 : -1),
                                                  INT_MIN, INT_MAX);
        // The sum is made in 64 bits, so INT_MAX + 1 reaches the clamp without overflow. This
        // count is separate from m_PauseCount and may go below zero: resuming at "0" writes "-1".
        movie->SetVariable(name, core::Utf8ToWide(std::to_string(count)));
    }
}

} // namespace kt::graphics
