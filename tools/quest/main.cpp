// ktquest: the quest dumps of a game folder, for content authors.
//   ktquest build [--strict] <folder>  properties/quest.xml -> properties/quest.bindump and
//                                      properties/quest_script.bindump, built by the game's
//                                      own builders; authoring traps are reported (image
//                                      names the folder's texture declarations lack among
//                                      them, and note clips, sounds and texts its clip,
//                                      sound and string declarations lack), errors (a quest that cannot be finished) fail
//                                      the build, and with --strict so do warnings (nothing
//                                      is written)
//   ktquest list <dump>                every record of a quest or script dump
#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestDump.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/dump/QuestSource.h"
#include "qe/dump/UndeclaredImages.h"
#include "qe/world/QuestStructure.h"
#include "qe/scripts/ScriptDump.h"
#include "qe/scripts/ScriptStore.h"
#include "tools/common/LogToStderr.h"
#include "tools/quest/DeclaredNames.h"
#include "tools/quest/QuestLint.h"
#include "tools/quest/QuestList.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace kt;

int Usage()
{
    std::fprintf(stderr, "usage: ktquest build [--strict] <folder>\n"
                         "       ktquest list <dump>\n");
    return 2;
}

// The image names of the quest that no texture declaration of the folder holds, as
// warnings; none when the folder declares no textures at all (a quest made alone).
std::vector<std::string> FindUndeclaredImageNames(const qe::CQuestStructure& quest)
{
    core::CTextureDeclarations& textures = core::CTextureDeclarations::Instance();
    core::CFileSystem& files = core::CFileSystem::Instance();
    if (!files.FileExists("properties/resources.bindump") && !files.FileExists("properties/resources.xml"))
        return {};
    // Only the names are compared: the pictures are not read.
    textures.SetSurfaceInfoReader([](const char*, core::SSurfaceInfo&) { return true; });
    if (!textures.Load())
        return {"the texture declarations cannot be read, so image names are not checked: " +
                textures.GetProblem()};
    std::vector<std::string> found;
    for (const qe::SUndeclaredImage& image :
         qe::FindUndeclaredImages(quest.GetImage(), quest.GetSize(),
                                  [&textures](const char* name) { return textures.FindImage(name) != nullptr; }))
        found.push_back(image.Describe(qe::kQuestXmlFile));
    return found;
}

int Build(const char* folder, bool strict)
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "ktquest: cannot enter %s\n", folder);
        return 1;
    }
    tools::CLogToStderr log("ktquest");
    // Read once: the dumps are built from the very document that is checked.
    core::CSettingsGroup document;
    std::string problem;
    // What lies after damage would be missing from the dumps without a word.
    if (!qe::LoadQuestXml(document, problem)) {
        log.Drain();
        std::fprintf(stderr, "ktquest: %s\n", problem.c_str());
        return 1;
    }
    std::vector<tools::SQuestFinding> findings;
    const tools::SDeclaredNames declared = tools::LoadDeclaredNames(findings);
    for (tools::SQuestFinding& finding : tools::LintQuestXml(document, declared))
        findings.push_back(std::move(finding));
    qe::CQuestStructure quest;
    quest.BuildFromXml(document);
    qe::scripts::CScriptStore scripts;
    scripts.BuildFromXml(document);
    for (std::string& text : FindUndeclaredImageNames(quest))
        findings.push_back({false, std::move(text)});
    size_t errors = 0;
    for (const tools::SQuestFinding& finding : findings) {
        std::fprintf(stderr, "ktquest: %s: %s\n", finding.IsError ? "error" : "warning", finding.Text.c_str());
        errors += finding.IsError ? 1 : 0;
    }
    const int logged = log.Drain();
    // An error is a quest the player cannot finish: never written, strict or not.
    if (errors > 0) {
        std::fprintf(stderr, "ktquest: %zu errors; nothing written\n", errors);
        return 1;
    }
    if (strict && (!findings.empty() || logged > 0)) {
        std::fprintf(stderr, "ktquest: %zu authoring problems; nothing written (--strict)\n",
                     findings.size() + size_t(logged));
        return 1;
    }
    if (!quest.SaveDump() || !scripts.SaveDump()) {
        log.Drain();
        std::fprintf(stderr, "ktquest: the dumps cannot be written in %s\n", folder);
        return 1;
    }
    std::printf("%s: %u bytes\n%s: %u bytes\n", qe::kQuestDumpFile, quest.GetSize(), qe::scripts::kScriptDumpFile,
                scripts.GetSize());
    return 0;
}

int List(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ktquest: cannot read %s\n", path);
        return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const core::CByteReader reader(bytes.data(), bytes.size());
    std::string problem;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "QST", 3) == 0) {
        if (qe::CheckQuestImage(reader, problem)) {
            tools::ListQuestImage(bytes.data(), uint32_t(bytes.size()), stdout);
            return 0;
        }
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "QSC", 3) == 0) {
        if (qe::scripts::CheckScriptImage(reader, problem)) {
            tools::ListScriptImage(bytes.data(), uint32_t(bytes.size()), stdout);
            return 0;
        }
    } else {
        problem = "neither a quest nor a script dump";
    }
    std::fprintf(stderr, "ktquest: %s is damaged: %s\n", path, problem.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "build") == 0)
        return Build(argv[2], false);
    if (argc == 4 && std::strcmp(argv[1], "build") == 0 && std::strcmp(argv[2], "--strict") == 0)
        return Build(argv[3], true);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    return Usage();
}
