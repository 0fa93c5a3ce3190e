/*
 * Plays a start video with its sound and completes the mini-game when that video ends or the
 * player clicks. Init resolves the videos by name, Activate starts playback, and Update then
 * watches for the start video losing its player. Both endings meet in Finish, which sets m_Done so
 * that Update completes the game only once.
 */
#include "game/minigames/puzzles/MinigameVideo.h"

#include "core/diag/Log.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "game/play/PlayServices.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/VideoObject.h"


namespace game {

namespace {

constexpr int kTaskText = 288;

void ShowAndStart(qe::CVideoObject* video)
{
    if (!video)
        return;
    ShowObject(video);
    video->Play();
}

} // namespace

CMinigameVideo::CMinigameVideo()
{
    SetTaskText(kTaskText);
}

// Two cases give null: an object that is not found, which logs nothing here, and one of another
// type, which is logged. Callers must test the result.
qe::CVideoObject* CMinigameVideo::FindVideo(const char* name) const
{
    qe::CSceneObject* object = FindPuzzleObject(*this, name);
    auto* video = dynamic_cast<qe::CVideoObject*>(object);
    if (object && !video)
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError, "mini-game '%s': '%s' is not a video",
                                         GetMinigameName(), name);
    return video;
}

void CMinigameVideo::Init()
{
    const needs::STalkingArguments arguments = ReadPuzzleArguments(*this, needs::ReadTalkingArguments);
    m_Start = arguments.StartVideo ? FindVideo(arguments.StartVideo->c_str()) : nullptr;
    m_Finish = arguments.FinishVideo ? FindVideo(arguments.FinishVideo->c_str()) : nullptr;
    m_Hide = arguments.HideVideo ? FindVideo(arguments.HideVideo->c_str()) : nullptr;
    m_Sound = arguments.Sound;
}

void CMinigameVideo::Activate(qe::CSceneView* view)
{
    CMinigame::Activate(view);
    // The host may show the scene before the block has called Init.
    if (!m_Start)
        Init();
    m_Activated = true;
    // A second activation must not start the sound again.
    if (!m_SoundStarted) {
        m_SoundStarted = true;
        PlaySound(m_Sound.c_str());
    }
    if (m_Hide)
        m_Hide->Stop();
    if (m_Start && !m_Start->HasPlayer())
        ShowAndStart(m_Start);
}

void CMinigameVideo::Update()
{
    // Before activation the start video may have no player yet, and the test at the bottom would
    // take that for its end.
    if (m_Done || !m_Activated)
        return;
    if (!m_Start) {
        // Nothing to wait for: the conversation ends here rather than hang the block.
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                         "mini-game '%s': no start video, completed at once", GetMinigameName());
        Finish();
        return;
    }
    // A video that does not loop lets its player go at its end.
    if (!m_Start->HasPlayer())
        Finish();
}

void CMinigameVideo::Finish()
{
    ShowAndStart(m_Finish);
    m_Done = true;
    Complete();
}

bool CMinigameVideo::OnMouseDown(const kt::core::CPoint& point)
{
    (void)point;
    // Finish has already run; the click is still consumed, but nothing completes twice.
    if (m_Done)
        return true;
    if (m_Start)
        m_Start->Stop();
    // Finish does not stop the sound, so a click that cuts the video short does it here.
    if (IPlayServices* play = GetPlay(); play && !m_Sound.empty())
        play->StopSound(m_Sound.c_str());
    Finish();
    return true;
}

bool CMinigameVideo::OnMouseMove(const kt::core::CPoint& point)
{
    (void)point;
    kt::gui::CCursorManager::Instance().SetCursor(kVideoCursor);
    return true;
}

} // namespace game
