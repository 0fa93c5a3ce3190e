/*
 * Keeps the declared sound types by name and the sounds started from them by handle. Declarations
 * fill the type table; a play looks its type up, builds an instance tied to that table entry and
 * returns a handle, which the other calls resolve again each time. Stopping only marks an
 * instance: Update, called once a frame, is what removes it, so handles stay valid until then.
 * Each started instance is also counted at its priority, and a level with live sounds lowers those
 * of smaller priority by its ducking volume. Master, group and ducking changes take effect by
 * having the affected instances apply their gain again.
 */
#include "sound/AudioManager.h"

#include "core/decl/SoundDeclarations.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/time/TickCount.h"
#include "core/time/TimeGroup.h"
#include "core/time/TimeSystem.h"
#include "platform/fs/AtomicFile.h"
#include "sound/OpenALPool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kt::sound {
namespace {

constexpr uint32_t kStatisticsInterval = 5000;
const char* const kDeviceLostMessage =
    "The audio device was lost. The sound comes back when an audio device is available again.";

bool IsEmptyName(const char* name)
{
    return !name || !*name;
}

// Stops the streaming and watch threads before the libraries they call are torn down.
void StopAudioThreadsAtExit()
{
    // The manager's destructor makes the same call, so after DestroyInstance this one is a repeat
    // at exit.
    OpenALShutdown(true);
}

CAudioManager* g_Manager = nullptr;

} // namespace

CAudioManager& CAudioManager::Instance()
{
    // Built on first use. After DestroyInstance the next call makes a new manager, with none of
    // the types, volumes or handles of the old one.
    if (!g_Manager)
        g_Manager = new CAudioManager();
    return *g_Manager;
}

void CAudioManager::DestroyInstance()
{
    delete g_Manager;
    g_Manager = nullptr;
}

bool CAudioManager::IsAvailable() const
{
    return IsAudioOutputAvailable();
}

CAudioManager::CAudioManager()
{
    // Created before any sound type, because every type is constructed with this group.
    m_TimeGroup = core::CTimeSystem::Instance().CreateGroup("AudioManager", nullptr);
    OpenALStartup(true);
    // A function-local static, so the exit handler is registered once per process even when the
    // manager is destroyed and built again.
    static const bool registered = std::atexit(StopAudioThreadsAtExit) == 0;
    (void)registered;
}

CAudioManager::~CAudioManager()
{
    // The teardown order matters: instances refer to entries of the type table, so they go before
    // the types, and the time group goes last because the types were given a pointer to it.
    StopAll(0.0f);
    m_Instances.clear();
    m_Types.clear();
    OpenALShutdown(true);
    core::CTimeSystem::Instance().DestroyGroup(m_TimeGroup);
}

// ---------------------------------------------------------------------------------------
// Sound types

void CAudioManager::CreateSoundTypes(const core::CSoundDeclarations& declarations)
{
    const core::CByteReader dump = declarations.GetDump().GetReader();
    const uint32_t count = core::GetSoundRecordCount(dump);
    for (uint32_t i = 0; i < count; ++i) {
        core::SSoundRecord record;
        // An unreadable record ends the loop, while one with a damaged name costs only itself. A
        // type whose file is missing does not stop the rest either, as the result of
        // ConfigureSoundType is not looked at.
        if (!core::ReadSoundRecord(dump, i, record))
            break;
        if (!core::IsSoundRecordUsable(record)) {
            core::CLog::Instance().Print("sound", core::LogWarning, "sound declaration %u has a damaged name, skipped",
                                         i);
            continue;
        }
        ConfigureSoundType(record, declarations.DescribeRecord(i));
    }
}

bool CAudioManager::ConfigureSoundType(const core::SSoundRecord& record, const std::string& place)
{
    // Assembled in a local and stored only at the end, so a record whose file is not found leaves
    // an earlier type of the same id untouched and playable.
    CSoundType type(m_TimeGroup);
    // Either switch is enough: the manager's setting covers all types configured while it is on,
    // the record's flag just this one.
    const bool onDemand = m_LoadOnDemand || (record.Flags & core::kSoundFlagLoadOnDemand) != 0;
    if (!type.SetFile(record.File.GetText(), record.MaxConcurrent, onDemand)) {
        core::CLog::Instance().Print("sound", core::LogWarning, "%s: sound \"%s\": file \"%s\" not found",
                                     place.c_str(), record.Id.GetText(), record.File.GetText());
        // Its id is declared all the same: a play of it is told as its file missing.
        m_MissingFiles[record.Id.GetText()] = std::string("sound \"") + record.Id.GetText() + "\" is declared (" +
                                              place + "), but its file " + record.File.GetText() + " is missing";
        return false;
    }
    // A later declaration that does find its file withdraws the note an earlier one left under
    // this id.
    m_MissingFiles.erase(record.Id.GetText());
    // A group that exists already keeps its volume, so a volume set before the declarations are
    // read survives them.
    AddGroup(record.GroupTemplate.GetText());
    type.SetGroupName(record.GroupTemplate.GetText());
    type.SetBalance(record.Balance, 0.0f, 0.0f);
    type.SetVolume(record.Volume, 0.0f, 0.0f);
    type.SetPriority(record.Priority);
    type.SetRepeat(record.Repeat);
    type.SetPlayDelay(record.PlayDelay);
    type.SetSpeed(record.Speed);
    // Assigned into an existing entry, so instances of a replaced type keep their pointer.
    m_Types.insert_or_assign(record.Id.GetText(), type);
    return true;
}

bool CAudioManager::HasSoundType(const char* name) const
{
    return FindType(name) != nullptr;
}

std::string CAudioManager::FindMissingFile(const char* name) const
{
    // A usable type wins over a note of a missing file: both can exist for one id when a
    // redeclaration failed, and then the earlier type still plays.
    if (IsEmptyName(name) || HasSoundType(name))
        return {};
    const auto found = m_MissingFiles.find(name);
    return found == m_MissingFiles.end() ? std::string() : found->second;
}

const CSoundType* CAudioManager::FindType(const char* name) const
{
    if (IsEmptyName(name))
        return nullptr;
    const auto found = m_Types.find(name);
    return found == m_Types.end() ? nullptr : &found->second;
}

CSoundType* CAudioManager::FindTypeMutable(const char* name)
{
    // The cast is sound because this method is not const, so the table it reaches into is not
    // const either.
    return const_cast<CSoundType*>(FindType(name));
}

const char* CAudioManager::GetTypeName(const CBaseSound* type) const
{
    // Compares addresses, not contents, so only a pointer to the table's own entry is found; a
    // copy of a type gives null. The returned text belongs to the table's key.
    for (const auto& [name, stored] : m_Types) {
        if (&stored == type)
            return name.c_str();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Playing

SoundHandle CAudioManager::Play(const char* name, float balance, float volume, int priority, int repeat, float speed)
{
    return PlayInGroup(name, nullptr, balance, volume, priority, repeat, speed);
}

SoundHandle CAudioManager::PlayInGroup(const char* name, const char* group, float balance, float volume, int priority,
                                       int repeat, float speed)
{
    // Cleared on every attempt, so after a successful play the problem text is empty, and after a
    // failed one it describes that attempt alone.
    m_LastPlayProblem.clear();
    m_LastPlayProblemTold = false;
    CSoundType* type = FindTypeMutable(name);
    if (!type) {
        m_LastPlayProblem = FindMissingFile(name);
        if (m_LastPlayProblem.empty())
            m_LastPlayProblem = std::string("no sound \"") + (name ? name : "") + "\" is declared";
        return 0;
    }
    if (!type->CanStart()) {
        m_LastPlayProblem = "it may not start again yet (as many as may play at once are playing, or it started "
                            "too short a time ago)";
        return 0;
    }
    // Handle 0 is the failure result. A start that fails further down still uses up its number, so
    // a handle is not handed out again for the next sound.
    const SoundHandle handle = ++m_HandleCounter;
    // The instance is built inside the map and started there, which is why a failed start has to
    // erase it again. It has not joined a priority level by then, so there is nothing to leave.
    CSound& sound = m_Instances.try_emplace(handle, *type, *this).first->second;
    // Replaces the group before the start, so that the sound begins under the requested group. A
    // null group keeps the one the instance was constructed with.
    if (group)
        sound.SetGroupName(group);
    if (!sound.Play(balance, volume, priority, repeat, speed)) {
        const COpenALPool* pool = COpenALPool::Instance();
        m_LastPlayProblem = pool ? pool->GetAcquireProblem() : std::string("there is no sound device");
        m_LastPlayProblemTold = pool && pool->IsAcquireProblemTold();
        m_Instances.erase(handle);
        return 0;
    }
    // Started while the game is paused: paused as often as the time is.
    int pauses = 0;
    // Sums the pauses of the manager's time group and all its ancestors. One pause here and two on
    // the parent give three Pause calls, so the same number of resumes sets the sound going.
    for (const core::CTimeGroup* level = m_TimeGroup; level; level = level->GetParent())
        pauses += level->GetPauseCount();
    for (int i = 0; i < pauses; ++i)
        SetPaused(handle, true);
    // Done only once the start has succeeded, and with the priority read back from the sound, so
    // that the level counted here is the one Update later leaves.
    JoinPriorityLevel(sound.GetPriority());
    return handle;
}

bool CAudioManager::IsPlaying(SoundHandle handle) const
{
    // True for as long as the instance is in the table: a paused sound counts, and so does a
    // stopped one until the next Update removes it.
    return m_Instances.count(handle) != 0;
}

CSound* CAudioManager::Find(SoundHandle handle)
{
    const auto found = m_Instances.find(handle);
    return found == m_Instances.end() ? nullptr : &found->second;
}

const CSound* CAudioManager::FindInstance(SoundHandle handle) const
{
    const auto found = m_Instances.find(handle);
    return found == m_Instances.end() ? nullptr : &found->second;
}

// ---------------------------------------------------------------------------------------
// By handle

bool CAudioManager::SetPaused(SoundHandle handle, bool pause)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    if (pause)
        sound->Pause();
    else
        sound->Resume();
    return true;
}

bool CAudioManager::Stop(SoundHandle handle, float fadeMs)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    // The volume runs down to zero over the same time the stop takes. The instance stays in the
    // table, so callers may stop sounds while looping over it.
    SetVolume(handle, 0.0f, fadeMs, 0.0f);
    sound->Stop(fadeMs);
    return true;
}

bool CAudioManager::ChangeVolume(SoundHandle handle, float delta, float durationMs, float delayMs)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    sound->ChangeVolume(delta, durationMs, delayMs);
    return true;
}

bool CAudioManager::SetVolume(SoundHandle handle, float volume, float durationMs, float delayMs)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    sound->SetVolume(volume, durationMs, delayMs);
    return true;
}

float CAudioManager::GetVolume(SoundHandle handle) const
{
    const CSound* sound = FindInstance(handle);
    return sound ? sound->GetVolume() : 0.0f;
}

float CAudioManager::GetDeclaredVolume(SoundHandle handle) const
{
    const CSound* sound = FindInstance(handle);
    // Reads the type's volume, not the instance's, so a later SetTypeVolume shows here while
    // SetVolume on the handle does not.
    return sound ? sound->GetType().GetVolume() : 0.0f;
}

bool CAudioManager::SetPriority(SoundHandle handle, int priority)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    // The old level must be left before the priority changes, since afterwards the sound no longer
    // knows it. The new one is read back from the sound, which keeps the counts in step with what
    // it stores.
    LeavePriorityLevel(sound->GetPriority());
    sound->SetPriority(priority);
    JoinPriorityLevel(sound->GetPriority());
    return true;
}

int CAudioManager::GetPriority(SoundHandle handle) const
{
    const CSound* sound = FindInstance(handle);
    return sound ? sound->GetPriority() : 0;
}

bool CAudioManager::SetRepeat(SoundHandle handle, int repeat)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    sound->SetRepeat(repeat);
    return true;
}

int CAudioManager::GetRepeat(SoundHandle handle) const
{
    const CSound* sound = FindInstance(handle);
    return sound ? sound->GetRepeat() : 0;
}

bool CAudioManager::SetBalance(SoundHandle handle, float balance, float durationMs, float delayMs)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    sound->SetBalance(balance, durationMs, delayMs);
    return true;
}

float CAudioManager::GetBalance(SoundHandle handle) const
{
    const CSound* sound = FindInstance(handle);
    return sound ? sound->GetBalance() : 0.0f;
}

bool CAudioManager::SetSpeed(SoundHandle handle, float speed)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    sound->SetSpeed(speed);
    return true;
}

float CAudioManager::GetSpeed(SoundHandle handle) const
{
    return FindInstance(handle) ? 1.0f : 0.0f;
}

float CAudioManager::GetLength(SoundHandle handle) const
{
    const CSound* sound = FindInstance(handle);
    return sound ? static_cast<float>(sound->GetType().GetLength()) : 0.0f;
}

float CAudioManager::GetPosition(SoundHandle handle) const
{
    const CSound* sound = FindInstance(handle);
    return sound ? static_cast<float>(sound->GetPosition()) : 0.0f;
}

bool CAudioManager::SetPosition(SoundHandle handle, float seconds)
{
    CSound* sound = Find(handle);
    if (!sound)
        return false;
    sound->SetPosition(seconds);
    return true;
}

// ---------------------------------------------------------------------------------------
// By type

bool CAudioManager::ChangeTypeVolume(const char* name, float delta, float durationMs, float delayMs)
{
    CSoundType* type = FindTypeMutable(name);
    if (!type)
        return false;
    // Goes to the one shared table entry; no instance is visited here. The other setters by type
    // work the same way and return false only for an undeclared name.
    type->ChangeVolume(delta, durationMs, delayMs);
    return true;
}

bool CAudioManager::SetTypeVolume(const char* name, float volume, float durationMs, float delayMs)
{
    CSoundType* type = FindTypeMutable(name);
    if (!type)
        return false;
    type->SetVolume(volume, durationMs, delayMs);
    return true;
}

float CAudioManager::GetTypeVolume(const char* name) const
{
    const CSoundType* type = FindType(name);
    // Zero is also what an undeclared name gives; HasSoundType tells the two apart. The same holds
    // for the other getters by type.
    return type ? type->GetVolume() : 0.0f;
}

bool CAudioManager::SetTypePriority(const char* name, int priority)
{
    CSoundType* type = FindTypeMutable(name);
    if (!type)
        return false;
    type->SetPriority(priority);
    return true;
}

int CAudioManager::GetTypePriority(const char* name) const
{
    const CSoundType* type = FindType(name);
    return type ? type->GetPriority() : 0;
}

bool CAudioManager::SetTypeRepeat(const char* name, int repeat)
{
    CSoundType* type = FindTypeMutable(name);
    if (!type)
        return false;
    type->SetRepeat(repeat);
    return true;
}

int CAudioManager::GetTypeRepeat(const char* name) const
{
    const CSoundType* type = FindType(name);
    return type ? type->GetRepeat() : 0;
}

bool CAudioManager::SetTypeBalance(const char* name, float balance, float durationMs, float delayMs)
{
    CSoundType* type = FindTypeMutable(name);
    if (!type)
        return false;
    type->SetBalance(balance, durationMs, delayMs);
    return true;
}

float CAudioManager::GetTypeBalance(const char* name) const
{
    const CSoundType* type = FindType(name);
    return type ? type->GetBalance() : 0.0f;
}

bool CAudioManager::SetTypeSpeed(const char* name, float speed)
{
    CSoundType* type = FindTypeMutable(name);
    if (!type)
        return false;
    type->SetSpeed(speed);
    return true;
}

float CAudioManager::GetTypeSpeed(const char* name) const
{
    return FindType(name) ? 1.0f : 0.0f;
}

bool CAudioManager::SetTypePlayDelay(const char* name, float ms)
{
    CSoundType* type = FindTypeMutable(name);
    if (!type)
        return false;
    type->SetPlayDelay(ms);
    return true;
}

float CAudioManager::GetTypeLength(const char* name) const
{
    const CSoundType* type = FindType(name);
    return type ? static_cast<float>(type->GetLength()) : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Collective

void CAudioManager::SetAllPaused(bool pause)
{
    // Pauses are counted, so this adds one to sounds that are paused already, and the opposite
    // call takes just one off. A sound paused once by its handle therefore stays paused after a
    // full pause and resume of all.
    for (auto& [handle, sound] : m_Instances)
        SetPaused(handle, pause);
}

void CAudioManager::SetGroupPaused(const char* group, bool pause)
{
    // A null group is read as the empty name and matches the sounds whose group name is empty.
    const std::string name = group ? group : "";
    for (auto& [handle, sound] : m_Instances) {
        if (sound.GetGroupName() != name.c_str())
            continue;
        // Unlike SetAllPaused, pausing skips sounds that are paused already, so repeated calls do
        // not pile up. Resuming takes a single pause off: a sound with a count of 2 goes to 1 and
        // stays silent.
        if (pause && sound.GetPauseCount() == 0)
            sound.Pause();
        else if (!pause && sound.GetPauseCount() != 0)
            sound.Resume();
    }
}

void CAudioManager::StopAll(float fadeMs)
{
    // Stop does not erase from the table, so the loop is not disturbed; the entries go at the next
    // Update.
    for (auto& [handle, sound] : m_Instances)
        Stop(handle, fadeMs);
}

bool CAudioManager::StopType(const char* name, float fadeMs)
{
    const CSoundType* type = FindType(name);
    if (!type)
        return false;
    for (auto& [handle, sound] : m_Instances) {
        // Instances refer to the table entry itself, so an address comparison identifies the type.
        // The result is true even when none of that type was playing.
        if (&sound.GetType() == type)
            Stop(handle, fadeMs);
    }
    return true;
}

void CAudioManager::StopGroup(const char* group, float fadeMs)
{
    const std::string name = group ? group : "";
    for (auto& [handle, sound] : m_Instances) {
        if (sound.GetGroupName() == name.c_str())
            sound.Stop(fadeMs);
    }
}

// ---------------------------------------------------------------------------------------
// Volumes and ducking

void CAudioManager::ReapplyAllGains()
{
    for (auto& [handle, sound] : m_Instances)
        sound.ApplyGain();
}

void CAudioManager::ReapplyGainsBelow(int priority)
{
    for (auto& [handle, sound] : m_Instances) {
        // Strictly below, to match GetDuckingVolume: a level does not duck sounds of its own
        // priority, so their gain has not changed.
        if (sound.GetPriority() < priority)
            sound.ApplyGain();
    }
}

void CAudioManager::SetMasterVolume(float volume)
{
    // Volumes run from 0 to 100: 150 is stored as 100 and -5 as 0.
    m_MasterVolume = std::min(std::max(volume, 0.0f), 100.0f);
    ReapplyAllGains();
}

void CAudioManager::AddGroup(const char* name)
{
    const std::string key = name ? name : "";
    // Returning here is what protects the volume of a known group from being reset to the default.
    if (m_Groups.count(key))
        return;
    CSoundGroup group;
    group.Name.Assign(key.c_str());
    m_Groups.emplace(key, group);
}

void CAudioManager::SetGroupVolume(const char* name, float volume)
{
    // Creates the group if needed, so a volume can be set before any sound type names it.
    AddGroup(name);
    m_Groups[name ? name : ""].Volume = std::min(std::max(volume, 0.0f), 100.0f);
    ReapplyAllGains();
}

float CAudioManager::GetGroupVolume(const char* name) const
{
    const auto found = m_Groups.find(name ? name : "");
    // An unknown group counts as full volume, not as silent.
    return found == m_Groups.end() ? 100.0f : found->second.Volume;
}

void CAudioManager::SetPriorityVolume(int priority, float volume)
{
    const auto found = m_PriorityLevels.find(priority);
    if (found == m_PriorityLevels.end()) {
        // A level without an entry already ducks by nothing, so storing a zero would change no
        // gain.
        if (volume == 0.0f)
            return;
        // Starts with no live sounds: the volume is only remembered until a sound of this priority
        // joins.
        m_PriorityLevels[priority] = CPriorityLevel{0, volume};
    } else {
        if (found->second.DuckingVolume == volume)
            return;
        found->second.DuckingVolume = volume;
    }
    ReapplyGainsBelow(priority);
}

float CAudioManager::GetDuckingVolume(int priority) const
{
    float sum = 0.0f;
    // Adds up all higher levels that have a live sound, starting strictly above the given one.
    // With live levels 5 (ducking 20) and 10 (ducking 30), priority 3 gets 50, priority 5 gets 30
    // and priority 10 gets 0.
    for (auto level = m_PriorityLevels.upper_bound(priority); level != m_PriorityLevels.end(); ++level) {
        if (level->second.LiveCount != 0)
            sum += level->second.DuckingVolume;
    }
    return sum;
}

void CAudioManager::JoinPriorityLevel(int priority)
{
    const auto found = m_PriorityLevels.find(priority);
    if (found == m_PriorityLevels.end()) {
        // A level first met here has no ducking volume yet, so no gain needs to be applied again.
        m_PriorityLevels[priority] = CPriorityLevel{1, 0.0f};
        return;
    }
    // Only the step from no live sound to one changes the ducking sum; a second sound at the same
    // priority adds nothing to it.
    if (++found->second.LiveCount == 1 && found->second.DuckingVolume != 0.0f)
        ReapplyGainsBelow(priority);
}

void CAudioManager::LeavePriorityLevel(int priority)
{
    const auto found = m_PriorityLevels.find(priority);
    if (found == m_PriorityLevels.end())
        return;
    // The counterpart of joining: only the last sound to leave lifts the ducking. Each call must
    // match one earlier join, or the count drifts and the level ducks wrongly. The entry stays at
    // zero, so its ducking volume is still there for the next sound.
    if (--found->second.LiveCount == 0 && found->second.DuckingVolume != 0.0f)
        ReapplyGainsBelow(priority);
}

// ---------------------------------------------------------------------------------------
// Per frame

void CAudioManager::Update()
{
    // Shown even while boxes are suppressed, as the start-up warning is.
    if (TakeDeviceLoss())
        core::TellUser("Warning", kDeviceLostMessage);
    for (auto entry = m_Instances.begin(); entry != m_Instances.end();) {
        CSound& sound = entry->second;
        // Checked before the sound's own update, so one that stops during that update is removed
        // on the next pass.
        if (sound.IsStopped()) {
            // Copied out first because the erase destroys the sound. Leaving the level comes after
            // it, so the gains are applied again without the removed sound; that walks the table
            // but does not change it, and the iterator stays valid.
            const int priority = sound.GetPriority();
            entry = m_Instances.erase(entry);
            LeavePriorityLevel(priority);
            continue;
        }
        sound.Update();
        ++entry;
    }
    if (m_DebugLevel > 2)
        WriteStatistics();
}

void CAudioManager::WriteStatistics()
{
    const uint32_t now = core::GetTickCount();
    // The first call only starts the clock, so the first file comes a full interval later.
    if (!m_StatisticsStarted) {
        m_StatisticsStarted = true;
        m_StatisticsTick = now;
        return;
    }
    // Unsigned subtraction stays right when the tick counter wraps: with a stored tick of
    // 4294967196 and a current one of 100 the difference is 200.
    if (now - m_StatisticsTick <= kStatisticsInterval)
        return;
    m_StatisticsTick = now;
    // One file per letter, so at most 26 names are in use and each round replaces the files of the
    // one before.
    const std::string path = std::string("sound_stat_") + m_StatisticsLetter;
    // The letters run A to Z and start again.
    m_StatisticsLetter = m_StatisticsLetter >= 'Z' ? 'A' : static_cast<char>(m_StatisticsLetter + 1);
    std::string text;
    for (const auto& [name, type] : m_Types) {
        int live = 0;
        // Counts by the address of the type, over all instances for each type. Stopped sounds not
        // yet removed are included, and types without an instance get no line.
        for (const auto& [handle, sound] : m_Instances)
            live += &sound.GetType() == &type ? 1 : 0;
        if (live < 1)
            continue;
        char line[160];
        // The name is padded to 20 characters on the left, which lines the counts up for names up
        // to that length; longer ones push theirs to the right.
        std::snprintf(line, sizeof(line), "%20s %i\n", name.c_str(), live);
        text += line;
    }
    std::string error;
    platform::WriteFileAtomically(path, text.data(), text.size(), error);
}

} // namespace kt::sound
