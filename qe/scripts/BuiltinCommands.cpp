/*
 * Runs the engine's own script commands: hiding and showing objects, sleeping, playing sounds and
 * animations, and stopping videos. A constructor checks the arguments, applies whatever takes
 * effect at once, and either finishes the command or leaves milliseconds in a counter. Update then
 * takes the frame delta off that counter and finishes the command when it runs out. A command can
 * already be finished when its constructor returns, and then its object pointer may be null, so
 * the Updates test IsFinished before anything else.
 */
#include "qe/scripts/BuiltinCommands.h"

#include "core/time/TimeSystem.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/objects/VideoObject.h"

#include <algorithm>

namespace qe::scripts {
namespace {

uint32_t FrameDelta()
{
    // A negative delta counts as 0; cast as it is, it would become a huge unsigned number and end
    // every countdown in one frame.
    return uint32_t(std::max(0, kt::core::CTimeSystem::Instance().GetFrameDelta()));
}

// Whole milliseconds of a positive time, cut to what the counters hold.
uint32_t WholeMilliseconds(double ms)
{
    if (ms <= 0.0)
        return 0;
    // The fraction is dropped, so 1500.9 gives 1500 and 0.5 gives 0. The limit is tested before
    // the cast because converting a double beyond the target's range is undefined.
    return ms >= 4294967295.0 ? UINT32_MAX : uint32_t(ms);
}

// Takes min(frame delta, left) off left; true at 0.
bool CountDown(uint32_t& left)
{
    // With 10 left and a delta of 16 only 10 is taken, so the unsigned counter cannot wrap. A
    // counter that starts at 0 answers true on the first call.
    left -= std::min(FrameDelta(), left);
    return left == 0;
}

} // namespace

CHideCommand::CHideCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    const uint32_t count = GetArgumentCount(record);
    if (count < 1 || count > 2) {
        SetFinished();
        return;
    }
    m_Object = FindObject(GetArgument(record, 0));
    // A missing or unreadable time becomes -1 and so takes the instant path below.
    const double time = count == 2 ? GetNumberArgument(record, 1, -1.0) : -1.0;
    if (!m_Object || m_Object->HasStateFlags(CSceneObject::StateHidden)) {
        SetFinished();
        return;
    }
    if (time <= 0.0) {
        m_Object->SetOpacity(-1.0f);
        m_Object->AddStateFlags(CSceneObject::StateHidden);
        SetFinished();
        return;
    }
    // m_Total stays fixed as the divisor of the fade while m_Left runs down.
    m_Total = m_Left = WholeMilliseconds(time);
    m_Object->SetOpacity(1.0f);
}

void CHideCommand::Update()
{
    if (IsFinished())
        return;
    if (CountDown(m_Left)) {
        m_Object->SetOpacity(-1.0f);
        m_Object->AddStateFlags(CSceneObject::StateHidden);
        SetFinished();
        return;
    }
    // With 1000 in total and 250 left the opacity is 1 - 750/1000 = 0.25. The division cannot be
    // by zero: m_Left is above 0 here and m_Total is at least as large.
    m_Object->SetOpacity(1.0f - float(double(m_Total - m_Left) / double(m_Total)));
}

CShowCommand::CShowCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    const uint32_t count = GetArgumentCount(record);
    if (count < 1 || count > 2) {
        SetFinished();
        return;
    }
    m_Object = FindObject(GetArgument(record, 0));
    const double time = count == 2 ? GetNumberArgument(record, 1, -1.0) : -1.0;
    if (!m_Object || !m_Object->HasStateFlags(CSceneObject::StateHidden)) {
        SetFinished();
        return;
    }
    // The flag goes before the fade starts, as a hidden object is what the check above demands;
    // the opacity is set to 0 in this same call.
    m_Object->ClearStateFlags(CSceneObject::StateHidden);
    if (time <= 0.0) {
        m_Object->SetOpacity(-1.0f);
        SetFinished();
        return;
    }
    m_Total = m_Left = WholeMilliseconds(time);
    m_Object->SetOpacity(0.0f);
}

void CShowCommand::Update()
{
    if (IsFinished())
        return;
    if (CountDown(m_Left)) {
        m_Object->SetOpacity(-1.0f);
        SetFinished();
        return;
    }
    // The mirror of the hide fade: 250 left of 1000 gives 0.75.
    m_Object->SetOpacity(float(double(m_Total - m_Left) / double(m_Total)));
}

CSleepCommand::CSleepCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    if (GetArgumentCount(record) != 1) {
        SetFinished();
        return;
    }
    const double time = GetNumberArgument(record, 0, 0.0);
    // Times from 0.1 up to 1 pass this test but are cut to 0, so they last until the first Update.
    if (time < 0.1) {
        SetFinished();
        return;
    }
    m_Left = WholeMilliseconds(time);
}

void CSleepCommand::Update()
{
    if (!IsFinished() && CountDown(m_Left))
        SetFinished();
}

CPlaySoundCommand::CPlaySoundCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    const uint32_t count = GetArgumentCount(record);
    if (count == 1) {
        m_Sound = kt::sound::Sounds().Play(GetArgument(record, 0));
        SetFinished();
        return;
    }
    if (count != 2) {
        SetFinished();
        return;
    }
    m_Left = GetIntegerArgument(record, 0, -1);
    m_Sound = kt::sound::Sounds().Play(GetArgument(record, 1));
    // Only -1, given or taken as the fallback, leaves the sound playing. Zero and other negative
    // times stay unfinished, and the first Update stops the sound.
    if (m_Left == -1)
        SetFinished();
}

void CPlaySoundCommand::Update()
{
    if (IsFinished())
        return;
    // The subtraction is done in 64 bits and limited from below, so a large delta cannot overflow
    // the signed counter.
    m_Left = int32_t(std::max<int64_t>(INT32_MIN, int64_t(m_Left) - int64_t(FrameDelta())));
    if (m_Left <= 0) {
        kt::sound::Sounds().Stop(m_Sound, 300.0f);
        SetFinished();
    }
}

CPlayAnimationCommand::CPlayAnimationCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    const uint32_t count = GetArgumentCount(record);
    CSceneObject* object = count >= 1 && count <= 2 ? FindObject(GetArgument(record, 0)) : nullptr;
    if (!object) {
        SetFinished();
        return;
    }
    int64_t length = 0;
    switch (object->GetType()) {
    case CSceneObject::TypeImage: {
        auto* image = static_cast<CImageObject*>(object);
        length = image->GetAnimationLength();
        image->ResetTime();
        break;
    }
    case CSceneObject::TypeClip: {
        auto* clip = static_cast<CClipObject*>(object);
        length = clip->GetMaxElementDuration();
        clip->Play();
        break;
    }
    case CSceneObject::TypeVideo: {
        auto* video = static_cast<CVideoObject*>(object);
        video->Play();
        // A looped video has no end to wait for, so the command finishes here even when a time was
        // given.
        if (video->IsLooped()) {
            SetFinished();
            return;
        }
        length = video->GetLength();
        break;
    }
    default:
        // Areas and groups have nothing to play.
        SetFinished();
        return;
    }
    // A given time replaces the length; an unreadable one falls back to the length itself.
    if (count == 2)
        length = int64_t(WholeMilliseconds(GetNumberArgument(record, 1, double(length))));
    m_Left = length < 0 ? 0 : uint32_t(std::min<int64_t>(length, UINT32_MAX));
}

void CPlayAnimationCommand::Update()
{
    if (!IsFinished() && CountDown(m_Left))
        SetFinished();
}

CStopVideoCommand::CStopVideoCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    if (GetArgumentCount(record) == 1 && scene) {
        CSceneObject* object = scene->FindObject(GetArgument(record, 0));
        // The type is tested first because static_cast does no check of its own.
        if (object && object->GetType() == CSceneObject::TypeVideo)
            static_cast<CVideoObject*>(object)->Stop();
    }
    SetFinished();
}

} // namespace qe::scripts
