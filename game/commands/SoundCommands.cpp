/*
 * Carries out the script commands for music and sounds inside their constructors; Update does
 * nothing in these classes. Each constructor looks up the play services from the owner context,
 * checks the parameters, calls SetFinished and only then touches the scene stack or the background
 * sounds. That order decides what the script block sees: a bad parameter leaves the command
 * unfinished and the block waiting, while a failure in the audio itself lets the script go on.
 * Without play services a well-formed command finishes and does nothing.
 */
#include "game/commands/SoundCommands.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "game/commands/CommandParameters.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "sound/MusicIds.h"
#include "sound/SoundPort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace game {

using qe::scripts::GetArgument;
using qe::scripts::SNamedCommandRecord;

namespace {

const char* const kNotOneParameter = "not 1 params";

// The fade time of parameter 1, never below 0; false (reported) for a text that is not
// a number.
bool ReadFadeTime(const SNamedCommandRecord& record, float& fadeMs)
{
    // Index 0 is the first parameter. On failure the caller must return without using fadeMs.
    if (!ReadStrictFloat(record, 0, fadeMs))
        return false;
    // A script value of -250 becomes 0, so the calls below are given no negative fade.
    fadeMs = std::max(fadeMs, 0.0f);
    return true;
}

} // namespace

// Chooses one id, then passes a series of checks before anything is played. Music that starts is
// handed to the scene stack with its handle, which is how CStopMusicCommand can reach it later
// through StopAllMusic.
CPlayMusicCommand::CPlayMusicCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (!HasParameterCount(record, 1, kNotOneParameter))
        return;
    // Finished before the work, so an empty list, missing audio or music that cannot be played
    // does not hold up the block.
    SetFinished();
    if (!play)
        return;
    const std::vector<std::string> ids = kt::sound::SplitMusicIds(GetArgument(record, 0));
    // The modulo further down needs at least one id; an empty list would divide by zero.
    if (ids.empty()) {
        kt::core::CLog::Instance().Print("game", kt::core::LogWarning, "play_music: no music id in '%s'",
                                         GetArgument(record, 0));
        return;
    }
    // With three ids a random value of 7 gives 7 % 3 = 1, the second id.
    const std::string& id = ids[static_cast<size_t>(std::rand()) % ids.size()];
    CSceneStack& stack = play->GetSceneStack();
    // Asked before Play and AddMusic, so it tells whether the id was in the list before this
    // command; the error text at the end uses it too.
    const bool listed = stack.HasMusic(id.c_str());
    // Both conditions are needed: a close-up may still start music that is not listed, and outside
    // a close-up a listed id goes on to Play.
    if (stack.IsMinisceneOpened() && listed)
        return;
    kt::sound::ISoundPort* audio = stack.AvailableAudio();
    if (!audio)
        return;
    // An undeclared id gets its own message here, so the failure texts after Play deal with
    // declared ids only.
    if (!audio->HasSoundType(id.c_str())) {
        kt::core::ShowMessageBox(
            "Error", audio->DescribeNoSoundType(id.c_str(), "Sound with id = '" + id + "' is not declared!").c_str());
        return;
    }
    const int handle = audio->Play(id.c_str());
    // Only a handle above 0 counts as playing and joins the list; 0 or less falls through to the
    // error report.
    if (handle > 0) {
        stack.AddMusic(handle, id.c_str());
        return;
    }
    // The box says why: the music's file and what is wrong with it, when that is the cause.
    // A damaged file was told already, once.
    const std::string why = audio->GetLastPlayProblem();
    // Checked before either box below, so a problem already reported does not bring up a second
    // one.
    if (audio->WasLastPlayProblemTold())
        return;
    // Being listed already takes precedence over the port's own reason; with neither known, the
    // text ends in "false".
    if (listed || why.empty())
        kt::core::ShowMessageBoxFormat("Error", "can't play music %s it is already playing - %s", id.c_str(),
                                       listed ? "true" : "false");
    else
        kt::core::ShowMessageBoxFormat("Error", "can't play music %s: %s", id.c_str(), why.c_str());
}

CStopMusicCommand::CStopMusicCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    float fadeMs = 0.0f;
    // A fade time that is not a number keeps the block waiting, as a wrong count does.
    if (!HasParameterCount(record, 1, kNotOneParameter) || !ReadFadeTime(record, fadeMs))
        return;
    // From here the block goes on, even if the open close-up or missing audio means nothing is
    // stopped.
    SetFinished();
    if (!play)
        return;
    CSceneStack& stack = play->GetSceneStack();
    if (stack.IsMinisceneOpened() || !stack.AvailableAudio())
        return;
    stack.StopAllMusic(fadeMs);
}

CPlayControlledSoundCommand::CPlayControlledSoundCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                         void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (!HasParameterCount(record, 2, "Command must include 2 params."))
        return;
    // Only the parameter count is checked here; the sound id and the scene name go to the stack as
    // written in the script.
    SetFinished();
    if (play)
        play->GetSceneStack().PlaySceneSound(GetArgument(record, 0), GetArgument(record, 1));
}

CStopControlledSoundCommand::CStopControlledSoundCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                         void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (!HasParameterCount(record, 1, "Command must include 1 params."))
        return;
    SetFinished();
    if (play)
        play->GetSceneStack().StopSceneSound(GetArgument(record, 0));
}

CStopBackgroundMusicCommand::CStopBackgroundMusicCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                         void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    float fadeMs = 0.0f;
    // The count is tested first, so the fade time is read only when there is exactly one
    // parameter.
    if (!HasParameterCount(record, 1, kNotOneParameter) || !ReadFadeTime(record, fadeMs))
        return;
    SetFinished();
    // The random background sounds belong to the play services, not to the stack's music list, so
    // an open close-up does not prevent this as it does for CStopMusicCommand.
    if (play && play->GetSceneStack().AvailableAudio())
        play->StopRandomBackgroundSounds(fadeMs);
}

CEnableBackgroundMusicCommand::CEnableBackgroundMusicCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                             void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (!HasParameterCount(record, 0, "not 0 params"))
        return;
    // Counterpart of CStopBackgroundMusicCommand; there is no fade time to read, so only a surplus
    // parameter can keep it from finishing.
    SetFinished();
    if (play)
        play->ResumeRandomBackgroundSounds();
}

} // namespace game
