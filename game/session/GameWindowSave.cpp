#include "game/session/GameWindow.h"

#include "app/TellPlayer.h"
#include "core/diag/Log.h"
#include "core/io/Checksum.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/SaveLayout.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/DiskPath.h"
#include "platform/fs/FileMapping.h"
#include "qe/dump/PackQuests.h"
#include "qe/state/BinaryReader.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"

#include <cstring>
#include <filesystem>

namespace game {

namespace {

constexpr uint32_t kHeaderSize = kSaveHeaderSize;
constexpr uint32_t kChecksumSize = kSaveChecksumSize;
const char* const kBackupSuffix = ".bp";
const char* const kCorruptSuffix = ".corrupt";

void LogUnusable(const std::string& path, const char* reason)
{
    kt::core::CLog::Instance().Print("game", kt::core::LogError, "save file %s is unusable: %s", path.c_str(), reason);
}

// A copy of the file at target, written whole or not at all; false when there is no
// file to copy or the copy failed (logged).
bool CopyFileWhole(const std::string& source, const std::string& target)
{
    kt::platform::FileView view;
    if (!kt::platform::MapFileView(source, view))
        return false;
    std::string error;
    const bool copied = kt::platform::WriteFileAtomically(target, view.bytes, view.size, error);
    kt::platform::UnmapFileView(view);
    if (!copied)
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "cannot copy %s to %s: %s", source.c_str(),
                                         target.c_str(), error.c_str());
    return copied;
}

bool IsThere(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

// What the game cannot use is never deleted: it moves out of the save's way, under a
// name that replaces nothing. The name it took, or empty when it stays (both logged).
std::string KeepAside(const std::string& path, const std::string& aside)
{
    if (!IsThere(path))
        return std::string();
    std::string movedTo;
    std::string error;
    kt::core::CLog& log = kt::core::CLog::Instance();
    if (!kt::platform::MoveAside(path, aside, movedTo, error)) {
        log.Print("game", kt::core::LogError, "%s", error.c_str());
        return std::string();
    }
    log.Print("game", kt::core::LogWarning, "%s is kept as %s", path.c_str(), movedTo.c_str());
    return movedTo;
}

// The first of base, "<base>.2", "<base>.3" ... under which neither a save nor its
// copy ("<name>.bp") lies: a pair set aside keeps names that go together.
std::string FreePairName(const std::string& base)
{
    for (int number = 1;; ++number) {
        const std::string name = number == 1 ? base : base + "." + std::to_string(number);
        if (!IsThere(name) && !IsThere(name + kBackupSuffix))
            return name;
    }
}

} // namespace

std::string CGameWindow::KeepSaveAside(const std::string& path, const char* suffix)
{
    const std::string aside = FreePairName(path + suffix);
    std::string kept;
    for (const std::string& moved : {KeepAside(path, aside), KeepAside(path + kBackupSuffix, aside + kBackupSuffix)}) {
        if (!moved.empty())
            kept += (kept.empty() ? "'" : " and '") + moved + "'";
    }
    return kept;
}

uint32_t CGameWindow::GetSaveSize() const
{
    if (!m_Level)
        return 0;
    return kHeaderSize + m_Level->GetStateSize() + m_Hud.GetStateSize() + m_Host.GetStateSize() + kChecksumSize;
}

// A buffer of the new level holds no snapshot yet: until one is taken nothing is written.
void CGameWindow::AllocateSaveBuffer()
{
    for (qe::CBinaryWriter& buffer : m_Buffers) {
        buffer.Allocate(GetSaveSize());
        buffer.ClearLength();
    }
    m_SnapshotTaken = false;
}

bool CGameWindow::Snapshot()
{
    if (m_SavingDisabled)
        return true;
    qe::CBinaryWriter& writer = m_Buffers[1 - m_Current];
    if (!WriteSnapshot(writer))
        return false;
    m_Current = 1 - m_Current;
    m_SnapshotTaken = true;
    return true;
}

bool CGameWindow::WriteSnapshot(qe::CBinaryWriter& writer)
{
    qe::CScene* location = GetLocation();
    if (!m_Level || !location || m_Level->IsScriptBusy() || IsLevelComplete())
        return false;
    const uint32_t levelSize = m_Level->GetStateSize();
    writer.ClearLength();
    writer.WriteName(m_Level->GetName());
    writer.WriteName(location->GetName());
    writer.WriteInt32(static_cast<int32_t>(levelSize));
    writer.WriteInt32(static_cast<int32_t>(m_Hud.GetStateSize()));
    writer.WriteInt32(static_cast<int32_t>(m_Host.GetStateSize()));
    // A level whose objects changed in number no longer fits its declared block.
    const bool levelFits = WriteStateBlocks(writer) == levelSize;
    const uint32_t length = writer.GetLength();
    if (!writer.HasFailed())
        writer.WriteInt32(static_cast<int32_t>(kt::core::Crc32(writer.GetData(), length)));
    writer.ClearLength();
    if (!levelFits || writer.HasFailed()) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError,
                                         "the state of level %s does not fit its save (%u bytes); the last snapshot "
                                         "is kept",
                                         m_Level->GetName().GetText(), GetSaveSize());
        return false;
    }
    return true;
}

uint32_t CGameWindow::WriteStateBlocks(qe::CBinaryWriter& writer)
{
    const uint32_t levelStart = writer.GetLength();
    m_Level->SaveState(writer);
    const uint32_t levelLength = writer.GetLength() - levelStart;
    m_Hud.SaveState(writer);
    m_Host.DeleteFinished();
    m_Host.SaveState(writer);
    return levelLength;
}

bool CGameWindow::GetSavePath(std::string& path) const
{
    const CProfileManager* profiles = CProfileManager::Instance();
    return profiles && profiles->GetSavePath(profiles->GetCurrent(), path);
}

void CGameWindow::WriteSaveFile()
{
    if (!m_Level)
        return;
    m_Level->NotifyOwner();
    if (m_SavingDisabled || !m_SnapshotTaken)
        return;
    std::string path;
    if (!GetSavePath(path))
        return;
    // The player's profile first: a save no profile names is never offered.
    CProfileManager::Instance()->Save();
    std::string error;
    const qe::CBinaryWriter& buffer = m_Buffers[m_Current];
    const std::string backup = path + kBackupSuffix;
    bool saved = kt::platform::ReplaceFileKeepingBackup(path, backup, buffer.GetData(), GetSaveSize(), error);
    if (!saved) {
        // A folder where the save or its copy goes (no file can replace one) would stop
        // every save: it moves aside, and the save is tried again.
        std::string moved;
        for (const std::string& name : {path, backup}) {
            const std::string aside = IsFolder(name) ? KeepAside(name, name + kCorruptSuffix) : std::string();
            if (!aside.empty())
                moved += std::string(moved.empty() ? "" : " ") + "The folder '" + name + "' stood where " +
                         (name == path ? "the saved game" : "the copy of the saved game") + " goes: it is kept as '" +
                         aside + "'.";
        }
        if (!moved.empty()) {
            saved = kt::platform::ReplaceFileKeepingBackup(path, backup, buffer.GetData(), GetSaveSize(), error);
            // What the player put there has moved: they must know where it went.
            kt::core::TellPlayer(moved);
        }
    }
    if (!saved) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "the game is not saved: %s", error.c_str());
        // A folder the game cannot write was told at the start: one cause, one box.
        if (!m_ToldSavingFails && CProfileManager::Instance()->CanSave()) {
            m_ToldSavingFails = true;
            kt::core::TellPlayer("Your progress cannot be kept: " + error + ". The game saves again once that is " +
                                 "mended: what is in the way moved out of \"" +
                                 CProfileManager::Instance()->GetFolder() + "\", or room made on the disk.");
        }
        return;
    }
    m_SaveCountdown = kSaveCountdown;
}

int CGameWindow::ReadSaveFile(const std::string& path)
{
    m_Host.Clear();
    m_Hud.Reset();
    kt::platform::FileView view;
    std::string problem;
    const kt::platform::MapOutcome mapped = kt::platform::MapFileViewWithReason(path, view, problem);
    // A link that leads nowhere is a save gone bad, not one never made.
    if (mapped == kt::platform::MapOutcome::Missing && IsThere(path)) {
        LogUnusable(path, "it is a link that leads nowhere");
        return SaveUnusable;
    }
    if (mapped == kt::platform::MapOutcome::Missing)
        return SaveMissing;
    // A file that is there but cannot be read is a save the player made: never "no save".
    if (mapped == kt::platform::MapOutcome::Unreadable) {
        LogUnusable(path, ("it cannot be read: " + problem).c_str());
        return SaveUnusable;
    }
    std::unique_ptr<qe::CLevel> level;
    qe::CScene* scene = nullptr;
    const int result = ReadMappedSave(view.bytes, view.size, path, level, scene);
    kt::platform::UnmapFileView(view);
    if (result != SaveLoaded) {
        // What the rejected level's scripts opened goes with it.
        m_Host.Clear();
        m_Hud.Reset();
        return result;
    }
    m_LevelComplete = false;
    m_LevelEndsAfterLine = false;
    BeginLevel(std::move(level), scene);
    kt::core::CLog::Instance().Print("game", kt::core::LogInfo, "loaded the save %s: level %s, scene %s", path.c_str(),
                                     m_Level->GetName().GetText(), scene->GetName().GetText());
    return SaveLoaded;
}

int CGameWindow::LoadForCheck(const uint8_t* bytes, size_t size, const std::string& name)
{
    std::unique_ptr<qe::CLevel> level;
    qe::CScene* scene = nullptr;
    const int result = ReadMappedSave(bytes, size, name, level, scene);
    if (result == SaveLoaded)
        m_Level = std::move(level);
    else if (level)
        m_RetiredLevels.push_back(std::move(level)); // its scripts may have handed out pointers
    return result;
}

int CGameWindow::ReadMappedSave(const uint8_t* bytes, size_t size, const std::string& path,
                                std::unique_ptr<qe::CLevel>& level, qe::CScene*& scene)
{
    if (size < kHeaderSize || size > UINT32_MAX) {
        LogUnusable(path, "no room for its header");
        return SaveUnusable;
    }
    qe::CBinaryReader header(bytes, kHeaderSize);
    kt::core::CNameString88 levelName;
    kt::core::CNameString88 sceneName;
    if (!header.ReadName(levelName) || !header.ReadName(sceneName)) {
        LogUnusable(path, "a damaged level or scene id");
        return SaveUnusable;
    }
    const uint32_t levelSize = static_cast<uint32_t>(header.ReadInt32());
    const uint32_t hudSize = static_cast<uint32_t>(header.ReadInt32());
    const uint32_t hostSize = static_cast<uint32_t>(header.ReadInt32());
    if (uint64_t(kHeaderSize) + levelSize + hudSize + hostSize + kChecksumSize != size) {
        LogUnusable(path, "its size is not that of its blocks");
        return SaveUnusable;
    }
    const bool knownHud = hudSize == m_Hud.GetStateSize() || hudSize == CHud::kEarlierStateSize;
    if (!knownHud || hostSize != m_Host.GetStateSize()) {
        LogUnusable(path, "it was made for another HUD or mini-game host");
        return SaveUnusable;
    }
    // Building the level costs far more than the checksum, and the scripts start before the
    // HUD and host blocks are read (the host's block names the mini-games they open), so a
    // file whose checksum fits nowhere is refused first.
    if (FindSaveChecksum(bytes, size, kHeaderSize + levelSize) == size) {
        LogUnusable(path, "its checksum does not match");
        return SaveUnusable;
    }
    const qe::CQuestStructure& quest = qe::CQuestStructure::Instance();
    level.reset(quest.CreateLevel(levelName.GetText(), AsOwnerContext(), this));
    if (!level) {
        // Its checksum holds: the bytes are as written, and what changed is the quest (an
        // episode's pack whose quest holds only its own levels), not the save.
        m_LevelNotInQuest = levelName.GetText();
        kt::core::CLog::Instance().Print("game", kt::core::LogWarning,
                                         "save file %s is kept as it is: its level %s is not in the quest played, %s",
                                         path.c_str(), levelName.GetText(), quest.GetSourceName().c_str());
        return SaveOfOtherQuest;
    }
    if (levelSize != level->GetStateSize()) {
        LogUnusable(path, "its level block is not the size of the level's state");
        return SaveUnusable;
    }
    scene = level->FindScene(sceneName.GetText());
    if (!scene) {
        LogUnusable(path, "its scene is not in the level");
        return SaveUnusable;
    }
    if (!level->LoadState(bytes + kHeaderSize, levelSize)) {
        LogUnusable(path, "its level block does not match the level");
        return SaveUnusable;
    }
    level->InitScripts();
    const uint32_t rest = static_cast<uint32_t>(size) - kHeaderSize - levelSize;
    qe::CBinaryReader reader(bytes + kHeaderSize + levelSize, rest);
    if (!m_Hud.LoadState(reader, *level)) {
        LogUnusable(path, "its HUD block is damaged");
        return SaveUnusable;
    }
    if (!m_Host.LoadState(reader)) {
        LogUnusable(path, "its mini-game block is damaged");
        return SaveUnusable;
    }
    const uint32_t checked = kHeaderSize + levelSize + reader.GetPosition();
    const uint32_t checksum = static_cast<uint32_t>(reader.ReadInt32());
    if (reader.HasFailed() || checksum != kt::core::Crc32(bytes, checked)) {
        LogUnusable(path, "its checksum does not match");
        return SaveUnusable;
    }
    return SaveLoaded;
}

int CGameWindow::ContinueGame()
{
    std::string path;
    if (!GetSavePath(path))
        return SaveMissing;
    const int save = ReadSaveFile(path);
    if (save == SaveLoaded)
        return SaveLoaded;
    // A save of a level the quest lacks is whole and newer than its copy: the copy is not
    // played in its place, and nothing moves.
    if (save == SaveOfOtherQuest) {
        TellSaveOfOtherQuest(path);
        return save;
    }
    const std::string backup = path + kBackupSuffix;
    const int copy = ReadSaveFile(backup);
    // The same of a copy: a damaged save beside it waits with it, untouched.
    if (copy == SaveOfOtherQuest) {
        TellSaveOfOtherQuest(backup);
        return copy;
    }
    if (copy == SaveMissing)
        return save;
    if (copy != SaveLoaded)
        return SaveUnusable;
    // The copy is good: it becomes the save again, and a damaged save is kept, not
    // replaced (a save that cannot be moved aside stays where it is).
    const std::string aside =
        save == SaveMissing ? std::string() : KeepAside(path, FreePairName(path + kCorruptSuffix));
    if (save == SaveMissing || !aside.empty())
        CopyFileWhole(backup, path);
    kt::core::CLog::Instance().Print("game", kt::core::LogWarning, "play goes on from the copy %s", backup.c_str());
    // The last minutes of play are gone: the player hears it from the game, once.
    if (save != SaveMissing)
        kt::core::TellPlayer("The last save '" + path + "' could not be read: play goes on from the copy saved " +
                             "before it. The damaged file " +
                             (aside.empty() ? "cannot be moved and stays where it is." : "is kept as '" + aside + "'."));
    return SaveLoaded;
}

void CGameWindow::TellSaveOfOtherQuest(const std::string& path) const
{
    const std::string& played = qe::CQuestStructure::Instance().GetSourceName();
    const std::vector<qe::SPackQuest> quests = qe::ReadPackQuests();
    const qe::SPackQuest* holder = qe::FindQuestHolding(quests, m_LevelNotInQuest);
    kt::core::TellPlayer("The saved game '" + path + "' is in the level " + m_LevelNotInQuest +
                         ", which the quest played, " + played + ", lacks" +
                         (holder ? " (" + holder->Name + " holds it)" : std::string()) +
                         ". The save is kept as it is, and play goes on from it once the game plays a quest that "
                         "holds its level again: take away the pack that lacks it, or put back the one it was "
                         "played with. A new player can start a new game meanwhile.");
}

// The unusable files are kept for whoever wants to look at them; the next save
// starts afresh.
void CGameWindow::SetCorruptSaveAside()
{
    std::string path;
    if (GetSavePath(path)) {
        const std::string kept = KeepSaveAside(path, kCorruptSuffix);
        kt::core::CLog::Instance().Print("game", kt::core::LogWarning,
                                         "the save %s and its copy are unusable; a new game starts", path.c_str());
        if (!kept.empty())
            kt::core::TellPlayer("The saved game '" + path + "' and its copy could not be read. They are kept as " +
                                 kept + ", and a new game starts.");
    }
    StartNewGame();
}

} // namespace game
