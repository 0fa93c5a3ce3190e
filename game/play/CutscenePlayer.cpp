/*
 * Plays a cutscene as a list of videos, each with optional sound and subtitles. The constructor
 * loads the definitions and places the skip text once; Start then collects the videos of one
 * cutscene and opens the first. Update moves on when a video ends and OnClick when it is skipped,
 * both through AdvanceToNextVideo, and both must call Stop when it reports the end of the list.
 * Render draws the frame and also corrects the sound's position against the video.
 */
#include "game/play/CutscenePlayer.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/diag/UnreadableFiles.h"
#include "core/math/Color.h"
#include "core/strings/StringTable.h"
#include "graphics/Renderer.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/PlainText.h"
#include "graphics/video/WebMVideo.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/ScreenRenderer.h"
#include "sound/SoundPort.h"

#include <cmath>
#include <cstring>

namespace game {

using kt::graphics::DrawPlainText;

using kt::core::CLog;
using kt::core::CPoint;

namespace {

// The skip text's layout flags.
constexpr uint32_t kSkipTextFlags = 4096;

int LineHeight(const kt::graphics::CFont& font)
{
    return font.GetPixelHeight() + font.GetPaddingTop() + font.GetPaddingBottom();
}

} // namespace

CCutscenePlayer::CCutscenePlayer(const char* definitionsPath, const char* skipFont)
    : m_Definitions(new kt::core::CSettingsGroup(kt::core::CNameString88("cutscenes_file")))
{
    const char16_t* skip = kt::core::CStringTable::Instance().GetString(kSkipTextId);
    m_SkipText = skip ? skip : u"";
    m_Font = kt::core::CFontManager::Instance().FindFont(skipFont);
    if (!m_Font) {
        // Without the font the skip text can be neither measured nor drawn: the videos play
        // without it, and clicks are still taken.
        kt::core::ShowMessageBoxFormat("Error", "Font '%s' is not found.", skipFont);
        CLog::Instance().Print("game", kt::core::LogError, "cutscenes play without their skip text: no font \"%s\"",
                               skipFont);
    }
    if (!m_Definitions->LoadXml(definitionsPath))
        CLog::Instance().Print("game", kt::core::LogWarning, "%s could not be read: no cutscene can play",
                               definitionsPath);
    if (m_Font) {
        const CPoint screen = kt::gui::GetScreenSize();
        const int width = m_Font->GetTextWidth(m_SkipText);
        const int height = LineHeight(*m_Font);
        // Centred, with one line's height left free below. On a 1024 by 768 screen, a text of 100
        // by 20 goes to x = (1024 - 100) / 2 = 462 and y = 768 - 40 = 728.
        m_SkipRect = kt::core::CRect((screen.X - width) / 2, screen.Y - 2 * height, width, height);
    }
}

CCutscenePlayer::~CCutscenePlayer()
{
    Stop();
}

void CCutscenePlayer::Start(const char* cutsceneId)
{
    // Stop logs the id of the cutscene that ends, so it has to run before m_CutsceneId changes. It
    // also empties m_Videos, to which the loop below only appends.
    Stop();
    m_CutsceneId = cutsceneId ? cutsceneId : "";
    kt::core::CSettingsGroupPtr cutscene;
    const kt::core::CSettingsGroupPtr document = m_Definitions->FindFirstChild();
    if (document) {
        for (const kt::core::CSettingsGroupPtr& child : document->GetChildren()) {
            if (std::strcmp(child->GetName().GetText(), "cutscene") == 0 &&
                m_CutsceneId == child->GetValue("id").GetText()) {
                cutscene = child;
                break;
            }
        }
    }
    if (!cutscene) {
        kt::core::ShowMessageBoxFormat("Error", "Can't find '%s' cutscene in properties/cutscenes.xml.",
                                       m_CutsceneId.c_str());
        return;
    }
    // As many videos as the cutscene lists.
    for (const kt::core::CSettingsGroupPtr& child : cutscene->GetChildren()) {
        if (std::strcmp(child->GetName().GetText(), "video") != 0)
            continue;
        m_Videos.push_back({child->GetValue("path").GetText(), child->GetValue("sound").GetText(),
                            child->GetValue("subtitles").GetText(),
                            child->GetBool("enable_skip")});
    }
    if (m_Videos.empty()) {
        kt::core::ShowMessageBoxFormat("Error",
                                       "Cutscene '%s' contains no video definitions. See properties\\cutscenes.xml.",
                                       m_CutsceneId.c_str());
        return;
    }
    CLog::Instance().Print("game", kt::core::LogInfo, "cutscene %s starts: %d videos", m_CutsceneId.c_str(),
                           GetVideoCount());
    // AdvanceToNextVideo increments first, so -1 makes it open video 0. The list is not empty
    // here, so its result needs no check.
    m_Current = -1;
    AdvanceToNextVideo();
    m_SkipHovered = false;
}

void CCutscenePlayer::Stop()
{
    // The video and sound are closed while the list and index still describe them; both are reset
    // further down.
    if (IsPlaying())
        CloseCurrent();
    if (!m_Videos.empty())
        CLog::Instance().Print("game", kt::core::LogInfo, "cutscene %s ends", m_CutsceneId.c_str());
    m_Subtitles.Clear();
    m_HasSubtitles = false;
    m_Videos.clear();
    m_Current = -1;
}

void CCutscenePlayer::CloseCurrent()
{
    if (m_Video)
        m_Video->Close();
    if (m_Sound > 0)
        kt::sound::Sounds().Stop(m_Sound, 0.0f);
    // Zero marks that no sound is held, so a second close does not stop the same handle again.
    m_Sound = 0;
}

bool CCutscenePlayer::AdvanceToNextVideo()
{
    if (IsPlaying())
        CloseCurrent();
    // After the last video the index equals the list's size and no video is opened. The list
    // itself is left for the caller to clear with Stop.
    ++m_Current;
    if (m_Current >= static_cast<int>(m_Videos.size()))
        return false;
    const SVideo& entry = m_Videos[m_Current];
    m_Video = std::make_unique<kt::graphics::CWebMOpaqueVideo>();
    // A damaged file was told already, once, with why.
    if (!m_Video->Open(entry.Path.c_str()) && !kt::core::IsFileTold(entry.Path))
        kt::core::ShowMessageBoxFormat("Error", "Can't load video '%s'.", entry.Path.c_str());
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    if (!entry.SoundId.empty() && audio.IsAvailable())
        m_Sound = audio.Play(entry.SoundId.c_str());
    m_Subtitles.Clear();
    m_HasSubtitles = !entry.SubtitlesId.empty() && m_Subtitles.Load(entry.SubtitlesId.c_str(), true);
    if (m_HasSubtitles) {
        const CPoint screen = kt::gui::GetScreenSize();
        // The subtitles are placed from the screen's centre: (512, 384) on a 1024 by 768 screen.
        m_Subtitles.SetPosition(kt::core::CVector2(screen.X / 2.0f, screen.Y / 2.0f));
        m_Subtitles.Play();
    }
    return true;
}

void CCutscenePlayer::Update()
{
    if (!IsPlaying())
        return;
    m_Video->Update();
    if (m_HasSubtitles)
        m_Subtitles.Update();
    // A video that could not be opened has length 0 and ends here.
    if (m_Video->GetPosition() >= m_Video->GetLength() || m_Video->IsEnded()) {
        // At most one video is passed per call; the next one gets its first Update in the
        // following frame.
        if (!AdvanceToNextVideo())
            Stop();
    }
}

void CCutscenePlayer::Render(kt::graphics::CRenderer& renderer)
{
    if (!IsPlaying())
        return;
    const CPoint screen = kt::gui::GetScreenSize();
    // The video is stretched over the whole screen and drawn first, so that subtitles and skip
    // text lie on top of it.
    m_Video->Draw(renderer, 0.0f, 0.0f, static_cast<float>(screen.X), static_cast<float>(screen.Y),
                  kt::core::CColor());
    if (m_HasSubtitles)
        m_Subtitles.Draw(renderer);
    KeepSoundInStep();
    if (IsSkipShown())
        DrawPlainText(renderer, m_Font, m_SkipText.c_str(), m_SkipRect, kSkipTextFlags,
                      kt::core::CColor(GetSkipColour()));
}

bool CCutscenePlayer::IsOutOfStep(double videoSeconds, double soundSeconds)
{
    // A hair under the limit still counts: 4.9 against 5.0 is a drift of 0.1.
    return std::fabs(videoSeconds - soundSeconds) >= kMaxDrift - 1e-9;
}

void CCutscenePlayer::KeepSoundInStep()
{
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    if (m_Sound <= 0 || !audio.IsPlaying(m_Sound))
        return;
    // The video leads and the sound is moved to it, whether it runs ahead or behind. Both
    // positions are divided by 1000 to compare seconds, and SetPosition is given seconds as well.
    const double video = m_Video->GetPosition() / 1000.0;
    const double sound = audio.GetPosition(m_Sound) / 1000.0;
    if (IsOutOfStep(video, sound))
        audio.SetPosition(m_Sound, static_cast<float>(video));
}

bool CCutscenePlayer::IsSkipShown() const
{
    // IsPlaying is tested first because m_Current is a valid index only while a video is current.
    return IsPlaying() && m_Font && m_Videos[m_Current].SkipAllowed;
}

bool CCutscenePlayer::IsOnSkip(const CPoint& point) const
{
    return IsSkipShown() && m_SkipRect.Contains(point.X, point.Y);
}

bool CCutscenePlayer::OnClick(const CPoint& point)
{
    if (!IsPlaying())
        return false;
    // Clicks beside the skip text are still reported as handled, so they do not go further while a
    // cutscene plays.
    if (!IsOnSkip(point))
        return true;
    CLog::Instance().Print("game", kt::core::LogInfo, "cutscene %s: video %d of %d skipped", m_CutsceneId.c_str(),
                           m_Current + 1, GetVideoCount());
    // Skipping ends the current video only; the cutscene goes on with the next one if there is
    // any.
    if (!AdvanceToNextVideo())
        Stop();
    return true;
}

bool CCutscenePlayer::OnPointerMove(const CPoint& point)
{
    if (!IsPlaying())
        return false;
    m_SkipHovered = IsOnSkip(point);
    kt::gui::CCursorManager::Instance().SetCursor(m_SkipHovered ? kt::gui::CCursorManager::CursorHand
                                                                : kt::gui::CCursorManager::CursorPointer);
    return true;
}

} // namespace game
