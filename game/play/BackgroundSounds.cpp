/*
 * Plays two independent kinds of background sound through the shared sound port. For a level's
 * sounds, Load builds the entries, Reevaluate starts, adjusts or stops them whenever the scenes or
 * the enabled flags change, and Update runs their delays and replays once a frame. An entry that
 * is started but has no handle is waiting for its countdown. Saved flags are only stored by
 * LoadState and take effect in the next Load, so the state has to be read first. The random player
 * holds one handle and picks a new sound when the last has ended.
 */
#include "game/play/BackgroundSounds.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/settings/SettingsGroup.h"
#include "core/time/TimeSystem.h"
#include "qe/world/Scene.h"
#include "sound/SoundPort.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace game {

using kt::core::CLog;

namespace {

// Below this a secondary scene's volume mutes the sound.
constexpr float kMutedVolume = 0.001f;

bool IsScene(const std::string& name, const qe::CScene* scene)
{
    return scene && name == scene->GetName().GetText();
}

// The document element of an XML file read through the file system; null (logged) when
// it cannot be read.
kt::core::CSettingsGroupPtr LoadDocument(const char* file)
{
    // The document element is looked for as the holder's first child, so a file that leaves the
    // holder empty counts as unreadable.
    const kt::core::CSettingsGroupPtr holder(new kt::core::CSettingsGroup(kt::core::CNameString88("file")));
    if (holder->LoadXml(file) && holder->FindFirstChild())
        return holder->FindFirstChild();
    CLog::Instance().Print("game", kt::core::LogWarning, "%s could not be read: no background sounds from it", file);
    return nullptr;
}

} // namespace

void CBackgroundSounds::Load(const char* file, const char* levelName, qe::CScene* scene)
{
    // The handles live in the entries, so the sounds must stop before the list is cleared;
    // afterwards nothing could reach them.
    StopAll();
    m_Entries.clear();
    m_Scene = scene;
    m_SecondaryScene = nullptr;
    const kt::core::CSettingsGroupPtr document = LoadDocument(file);
    if (!document)
        return;
    const kt::core::CSettingsGroupPtr level =
        document->FindChildWithAttribute(kt::core::CNameString88("level"), kt::core::CNameString88("id"),
                                         levelName ? levelName : "");
    if (!level) {
        kt::core::ShowMessageBoxFormat("Error", "Can't find level '%s' in background_sounds.xml",
                                       levelName ? levelName : "");
        return;
    }
    kt::sound::ISoundPort& sounds = kt::sound::Sounds();
    for (const kt::core::CSettingsGroupPtr& sound : level->GetChildren()) {
        if (m_Entries.size() == kMaxEntries) {
            CLog::Instance().Print("game", kt::core::LogWarning,
                                   "%s: level \"%s\" lists more than %u sounds; the rest stay silent", file, levelName,
                                   kMaxEntries);
            break;
        }
        SEntry entry;
        entry.SoundId = sound->GetValue("id").GetText();
        // A port that plays nothing (a save check) declares nothing: checked only where sound plays.
        if (sounds.IsAvailable() && !sounds.HasSoundType(entry.SoundId.c_str()))
            CLog::Instance().Print("game", kt::core::LogError, "%s: %s; it stays silent",
                                   sound->DescribeSource().c_str(),
                                   sounds
                                       .DescribeNoSoundType(entry.SoundId.c_str(),
                                                            "sound \"" + entry.SoundId + "\" of level \"" +
                                                                (levelName ? levelName : "") + "\" is not declared")
                                       .c_str());
        entry.StartDelay = sound->GetInt("start_delay");
        entry.MinDelay = sound->GetInt("min_delay");
        entry.MaxDelay = sound->GetInt("max_delay");
        entry.Enabled = sound->GetBool("play_from_start");
        // Each child of a sound is taken as a scene volume, whatever its element name.
        for (const kt::core::CSettingsGroupPtr& child : sound->GetChildren())
            entry.Volumes.push_back({child->GetValue("id").GetText(), child->GetFloat("vol")});
        m_Entries.push_back(std::move(entry));
    }
    // Saved flags override play_from_start, so this comes before Reevaluate starts anything. Every
    // entry with a matching id gets the flag, and ids this level does not have are passed over.
    // The pairs are kept, so later levels get them too.
    for (const auto& [soundId, enabled] : m_LoadedState) {
        for (SEntry& entry : m_Entries)
            if (entry.SoundId == soundId)
                entry.Enabled = enabled;
    }
    Reevaluate();
}

void CBackgroundSounds::StopAll()
{
    for (SEntry& entry : m_Entries)
        if (entry.Started)
            StopEntry(entry);
}

const CBackgroundSounds::SSceneVolume* CBackgroundSounds::FindVolume(const SEntry& entry, const qe::CScene* scene)
{
    for (const SSceneVolume& volume : entry.Volumes)
        if (IsScene(volume.SceneName, scene))
            return &volume;
    return nullptr;
}

// Brings each enabled entry in line with the two scenes. Disabled entries are skipped without
// being stopped, which is why Disable stops its entry itself.
void CBackgroundSounds::Reevaluate()
{
    if (!m_Scene)
        return;
    kt::sound::ISoundPort& sounds = kt::sound::Sounds();
    for (SEntry& entry : m_Entries) {
        if (!entry.Enabled)
            continue;
        bool muted = false;
        const SSceneVolume* current = FindVolume(entry, m_Scene);
        const SSceneVolume* secondary = m_SecondaryScene ? FindVolume(entry, m_SecondaryScene) : nullptr;
        // The secondary scene comes last, so its volume wins for a sound already playing: 0.8 for
        // the current scene and 0.3 for the secondary one leave it at 30. An entry still waiting
        // is left alone, and PlayEntry looks its volume up later.
        for (const SSceneVolume* listed : {current, secondary}) {
            if (!listed)
                continue;
            if (entry.Started && entry.Handle != 0)
                sounds.SetVolume(entry.Handle, listed->Volume * 100.0f);
            else if (!entry.Started)
                StartEntry(entry, listed->Volume);
        }
        // A near-zero volume in the secondary scene stops the sound even if the current scene
        // lists it. When that scene goes away, the entry starts afresh, start delay included.
        if (secondary && secondary->Volume < kMutedVolume)
            muted = true;
        if ((!current && !secondary) || muted)
            StopEntry(entry);
    }
}

void CBackgroundSounds::StartEntry(SEntry& entry, float volume)
{
    // With a start delay above 0 the given volume is not used: Update counts the delay down and
    // PlayEntry then finds the volume for the scenes of that moment.
    entry.Started = true;
    entry.Handle = 0;
    entry.Countdown = entry.StartDelay;
    if (entry.Countdown <= 0)
        PlayEntry(entry, &volume);
}

void CBackgroundSounds::PlayEntry(SEntry& entry, const float* volume)
{
    entry.Countdown = -1;
    float level = 0.0f;
    if (volume) {
        level = *volume;
    } else {
        // The order of the entry's own list decides here, not which scene is the current one. If
        // neither scene is listed, the level stays 0.
        for (const SSceneVolume& listed : entry.Volumes) {
            if (IsScene(listed.SceneName, m_Scene) || IsScene(listed.SceneName, m_SecondaryScene)) {
                level = listed.Volume;
                break;
            }
        }
    }
    // The port plays a type as declared: the volume is set right after the start.
    kt::sound::ISoundPort& sounds = kt::sound::Sounds();
    // A zero handle leaves the entry started with its countdown at -1, so the next Update tries to
    // play it again.
    entry.Handle = sounds.Play(entry.SoundId.c_str());
    if (entry.Handle != 0)
        sounds.SetVolume(entry.Handle, level * 100.0f);
}

void CBackgroundSounds::StopEntry(SEntry& entry)
{
    if (entry.Handle != 0)
        kt::sound::Sounds().Stop(entry.Handle, 0.0f);
    entry.Handle = 0;
    // Clearing Started lets a later Reevaluate start the entry again from its start delay.
    entry.Started = false;
    entry.Countdown = -1;
}

void CBackgroundSounds::Update()
{
    const int delta = kt::core::CTimeSystem::Instance().GetFrameDelta();
    kt::sound::ISoundPort& sounds = kt::sound::Sounds();
    for (SEntry& entry : m_Entries) {
        if (!entry.Started)
            continue;
        // A handle that no longer plays means the sound has ended by itself; StopEntry would have
        // cleared it.
        if (entry.Handle != 0) {
            if (sounds.IsPlaying(entry.Handle))
                continue;
            entry.Handle = 0;
            // A looping sound whose type is not declared endless starts again at once.
            if (entry.Loops()) {
                PlayEntry(entry, nullptr);
                continue;
            }
            // Delays at the ends of the int range: the pause is reckoned in 64 bits and kept to it.
            int64_t countdown = entry.MinDelay;
            // The upper delay is exclusive: 2000 and 5000 give 2000 plus 0 to 2999, so 4999 at
            // most. Equal delays skip the draw, as % by zero is undefined, and give a fixed pause.
            if (entry.MaxDelay != entry.MinDelay)
                countdown += std::rand() % (int64_t{entry.MaxDelay} - entry.MinDelay);
            entry.Countdown = static_cast<int>(std::clamp<int64_t>(countdown, INT_MIN, INT_MAX));
            if (entry.Countdown <= 0)
                PlayEntry(entry, nullptr);
            // The new pause starts counting next frame; this frame's time is not taken off it.
            continue;
        }
        entry.Countdown -= delta;
        if (entry.Countdown <= 0)
            PlayEntry(entry, nullptr);
    }
}

void CBackgroundSounds::SetScene(qe::CScene* scene)
{
    // Setting the same scene again changes nothing, so the secondary scene is kept in that case.
    if (scene == m_Scene)
        return;
    m_Scene = scene;
    m_SecondaryScene = nullptr;
    Reevaluate();
}

void CBackgroundSounds::SetSecondaryScene(qe::CScene* scene)
{
    m_SecondaryScene = scene;
    Reevaluate();
}

bool CBackgroundSounds::Enable(const char* soundId)
{
    for (SEntry& entry : m_Entries) {
        if (soundId && entry.SoundId == soundId) {
            // Only the first entry with this id is switched. Reevaluate then starts it at once if
            // one of the scenes lists it.
            entry.Enabled = true;
            Reevaluate();
            return true;
        }
    }
    return false;
}

bool CBackgroundSounds::Disable(const char* soundId)
{
    for (SEntry& entry : m_Entries) {
        if (soundId && entry.SoundId == soundId) {
            entry.Enabled = false;
            if (entry.Started)
                StopEntry(entry);
            return true;
        }
    }
    return false;
}

void CBackgroundSounds::SaveState(qe::CBinaryWriter& writer) const
{
    // LoadState refuses a count above kMaxEntries, so no more than that is written. The order of
    // count, then name and flag for each entry, must match what LoadState reads.
    const uint32_t count = m_Entries.size() < kMaxEntries ? static_cast<uint32_t>(m_Entries.size()) : kMaxEntries;
    writer.WriteInt32(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        writer.WriteName(kt::core::CNameString88(m_Entries[i].SoundId.c_str()));
        writer.WriteBool32(m_Entries[i].Enabled);
    }
}

bool CBackgroundSounds::LoadState(qe::CBinaryReader& reader)
{
    // Old pairs go first, so a failed read leaves no earlier state behind, though pairs read
    // before the failure stay.
    m_LoadedState.clear();
    const int32_t count = reader.ReadInt32();
    if (count < 0 || static_cast<uint32_t>(count) > kMaxEntries)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        kt::core::CNameString88 soundId;
        if (!reader.ReadName(soundId))
            return false;
        const bool enabled = reader.ReadBool32();
        m_LoadedState.emplace_back(soundId.GetText(), enabled);
    }
    return !reader.HasFailed();
}

void CRandomBackgroundSounds::Load(const char* file)
{
    // Set before reading, so a missing or empty file is not read again every frame by Update.
    m_LoadTried = true;
    const kt::core::CSettingsGroupPtr document = LoadDocument(file);
    if (!document)
        return;
    for (const kt::core::CSettingsGroupPtr& sound : document->GetChildren())
        if (std::strcmp(sound->GetName().GetText(), "sound") == 0)
            m_SoundIds.emplace_back(sound->GetValue("id").GetText());
}

void CRandomBackgroundSounds::Update(bool cutscenePlaying)
{
    if (m_SoundIds.empty() && !m_LoadTried) {
        Load(kFileName);
        if (m_SoundIds.empty())
            CLog::Instance().Print("game", kt::core::LogWarning, "%s lists no sound: no random background sound plays",
                                   kFileName);
    }
    kt::sound::ISoundPort& sounds = kt::sound::Sounds();
    if (cutscenePlaying) {
        // The flag makes the pause happen once per cutscene and marks the sound that has to be
        // resumed afterwards.
        if (m_Handle != 0 && !m_PausedForCutscene) {
            sounds.SetPaused(m_Handle, true);
            m_PausedForCutscene = true;
        }
        return;
    }
    if (m_Handle != 0 && m_PausedForCutscene) {
        sounds.SetPaused(m_Handle, false);
        m_PausedForCutscene = false;
        return;
    }
    if (m_Silenced || m_SoundIds.empty() || (m_Handle != 0 && sounds.IsPlaying(m_Handle)))
        return;
    // A copy, not a reference: Drop erases from m_SoundIds while comparing with this id. An id
    // listed twice is picked about twice as often.
    const std::string soundId = m_SoundIds[static_cast<size_t>(std::rand()) % m_SoundIds.size()];
    if (!sounds.HasSoundType(soundId.c_str())) {
        kt::core::ShowMessageBox("Error",
                                 sounds.DescribeNoSoundType(soundId.c_str(), "sound not declared: " + soundId).c_str());
        Drop(soundId);
        return;
    }
    m_Handle = sounds.Play(soundId.c_str());
    m_CurrentId = soundId;
    // A port that is not available also gives no handle, but that is not the sound's fault, so its
    // id stays in the list.
    if (m_Handle == 0 && sounds.IsAvailable()) {
        // The port's reason names the sound's file and what is wrong with it; a damaged
        // file was told already, once.
        const std::string why = sounds.GetLastPlayProblem();
        if (!sounds.WasLastPlayProblemTold())
            kt::core::ShowMessageBoxFormat("Error", "can't play background sound (random version) sound: %s%s%s",
                                           soundId.c_str(), why.empty() ? "" : ": ", why.c_str());
        Drop(soundId);
    }
}

void CRandomBackgroundSounds::Drop(const std::string& soundId)
{
    // Reported once: the pick comes round every frame.
    for (auto it = m_SoundIds.begin(); it != m_SoundIds.end();)
        it = *it == soundId ? m_SoundIds.erase(it) : it + 1;
}

void CRandomBackgroundSounds::Stop(float fadeMs)
{
    // Silenced also before the first sound: none may start until Resume.
    m_Silenced = true;
    // The handle is kept, so after Resume no new sound is picked while the port still reports the
    // fading one as playing.
    if (m_Handle != 0)
        kt::sound::Sounds().Stop(m_Handle, fadeMs);
}

} // namespace game
