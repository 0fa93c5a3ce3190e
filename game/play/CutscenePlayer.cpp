#include "game/play/CutscenePlayer.h"

namespace game {

void CCutscenePlayer::Start(const char* cutsceneId)
{
    m_CutsceneId = cutsceneId ? cutsceneId : "";
    m_Playing = true;
}

void CCutscenePlayer::Stop()
{
    m_Playing = false;
}

void CCutscenePlayer::Update()
{
    m_Playing = false;
}

} // namespace game
