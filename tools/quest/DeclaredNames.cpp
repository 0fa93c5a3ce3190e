/*
 * Collects the names the current folder declares, so that other checks can tell a misspelt
 * reference from a valid one. Each loader separates three outcomes: nothing declared here (no
 * result, no warning), declarations that fail to load (no result, one warning) and a usable set.
 * An absent result therefore means "do not check", which is different from an empty set. Clips and
 * textures are loaded into shared instances, sounds into a local object.
 */
#include "tools/quest/DeclaredNames.h"

#include "core/decl/ClipDeclarations.h"
#include "core/decl/ClipDumpFormat.h"
#include "core/decl/SoundDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/WholeNumber.h"
#include "game/minigames/needs/MinigameNeeds.h"
#include "graphics/image/SurfaceInfo.h"
#include "qe/dump/QuestXml.h"

#include <climits>
#include <functional>

namespace kt::tools {
namespace {

// Either form is enough; only when both are absent does the folder count as declaring nothing.
bool FolderHolds(const char* dump, const char* xml)
{
    core::CFileSystem& files = core::CFileSystem::Instance();
    return files.FileExists(dump) || files.FileExists(xml);
}

std::optional<std::set<std::string>> LoadClipNames(std::vector<SQuestFinding>& findings)
{
    core::CClipDeclarations& clips = core::CClipDeclarations::Instance();
    if (!FolderHolds(clips.GetDumpFile(), clips.GetXmlFile()))
        return std::nullopt;
    // A partial list is refused as well, since clips missing from it would be reported as
    // undeclared.
    if (!clips.Load() || clips.GetIncomplete()) {
        findings.push_back({false, std::string(clips.GetXmlFile()) + ": the clip declarations cannot be read whole, "
                                   "so the note clips add_note names are not checked"});
        return std::nullopt;
    }
    // The dump's directory: a count, then an entry per clip starting with its name.
    const core::CByteReader reader = clips.GetDump().GetReader();
    const uint32_t count = reader.Get<core::SClipDumpHeader>(0).Count;
    std::set<std::string> names;
    for (uint32_t i = 0; i < count; ++i) {
        // Entries lie back to back after the header: entry 0 starts at the header's size, entry 2
        // two entry sizes further on.
        const auto& entry = reader.Get<core::SClipDirectoryEntry>(sizeof(core::SClipDumpHeader) +
                                                                 i * sizeof(core::SClipDirectoryEntry));
        names.insert(entry.Id.GetText());
    }
    return names;
}

std::optional<std::set<std::string>> LoadSoundNames(std::vector<SQuestFinding>& findings)
{
    if (!FolderHolds("properties/sounds.bindump", "properties/sounds.xml"))
        return std::nullopt;
    core::CSoundDeclarations sounds;
    if (!sounds.Load()) {
        findings.push_back({false, "properties/sounds.xml: the sound declarations cannot be read, so the sounds "
                                   "the quest plays are not checked"});
        return std::nullopt;
    }
    const core::CByteReader reader = sounds.GetDump().GetReader();
    std::set<std::string> names;
    for (uint32_t i = 0; i < core::GetSoundRecordCount(reader); ++i) {
        core::SSoundRecord record;
        // A record that cannot be read or used is left out, so a reference to it is reported like
        // one to an undeclared sound.
        if (core::ReadSoundRecord(reader, i, record) && core::IsSoundRecordUsable(record))
            names.insert(record.Id.GetText());
    }
    return names;
}

// The texture declarations, their pictures' sizes read where the pictures can be read
// (a missing or damaged one is the texture tool's finding, not this one's): which names images may
// draw, and the height of a search's bottom panel.
void LoadTextures(SDeclaredNames& names, std::vector<SQuestFinding>& findings)
{
    core::CTextureDeclarations& textures = core::CTextureDeclarations::Instance();
    if (!FolderHolds("properties/resources.bindump", "properties/resources.xml"))
        return;
    // Set before Load so that it is in place when sizes are wanted. It reports success even for an
    // unreadable picture, handing over a default SSurfaceInfo, so one bad picture is not passed on
    // as a failure.
    textures.SetSurfaceInfoReader([](const char* path, core::SSurfaceInfo& info) {
        if (!graphics::ReadSurfaceInfo(path, info))
            info = core::SSurfaceInfo{};
        return true;
    });
    if (!textures.Load()) {
        findings.push_back({false, "the texture declarations cannot be read, so image names are not checked: " +
                                       textures.GetProblem()});
        return;
    }
    // The lambda outlives this function, which works because it refers to the shared instance and
    // not to a local object; each lookup is made when it is called.
    names.IsImageDeclared = [&textures](const char* name) { return textures.FindImage(name) != nullptr; };
    if (const core::STexImageIndexEntry* panel = textures.FindImage(game::kSearchPanelImage))
        names.SearchPanelHeight = textures.GetImageRecord(*panel)->FrameHeight;
}

} // namespace

SDeclaredNames LoadDeclaredNames(const std::vector<STextCopy>& texts, std::vector<SQuestFinding>& findings)
{
    SDeclaredNames names;
    names.Clips = LoadClipNames(findings);
    names.Sounds = LoadSoundNames(findings);
    // With no text copies read, Strings is left as constructed instead of becoming a set without
    // ids.
    if (!texts.empty())
        names.Strings = TextIdsOf(texts);
    LoadTextures(names, findings);
    return names;
}

} // namespace kt::tools
