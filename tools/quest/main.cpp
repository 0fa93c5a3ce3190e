// ktquest: the quest dumps of a game folder, for content authors.
//   ktquest build [--strict] <folder>  properties/quest.xml -> properties/quest.bindump and
//                                      properties/quest_script.bindump, built by the game's
//                                      own builders, from the folder's own files (a
//                                      game.pack there is not read); authoring traps are
//                                      reported with their file and line (image names, note
//                                      clips, sounds and texts the folder's declarations
//                                      lack among them), errors (a quest that cannot be
//                                      finished) fail the build, and with --strict so do
//                                      warnings (nothing is written)
//   ktquest list <dump>                every record of a quest or script dump
#include "core/fs/FileSystem.h"
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestDump.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/dump/QuestSource.h"
#include "qe/world/QuestStructure.h"
#include "qe/scripts/ScriptDump.h"
#include "qe/scripts/ScriptStore.h"
#include "tools/common/LogToStderr.h"
#include "tools/quest/BackgroundSoundsLint.h"
#include "tools/quest/DeclaredNames.h"
#include "tools/quest/QuestLint.h"
#include "tools/quest/QuestList.h"
#include "tools/quest/TextCopies.h"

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

int Build(const char* folder, bool strict)
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "ktquest: cannot enter %s\n", folder);
        return 1;
    }
    tools::CLogToStderr log("ktquest");
    // The files a game maker edits are checked and built from, never a shipped pack's.
    core::CFileSystem& files = core::CFileSystem::Instance();
    if (files.HasPack("game.pack")) {
        files.RemovePack("game.pack");
        std::fprintf(stderr, "ktquest: game.pack is not read: the folder's own files are checked and built\n");
    }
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
    const std::vector<tools::STextCopy> texts = tools::LoadTextCopies(findings);
    const tools::SDeclaredNames declared = tools::LoadDeclaredNames(texts, findings);
    qe::CQuestStructure quest;
    quest.BuildFromXml(document);
    int logged = log.Drain();
    // The checks load the levels' scenes as the game does to find where clicks land:
    // what loading says (a clip the folder does not declare) is the game's to tell.
    for (tools::SQuestFinding& finding : tools::LintQuestXml(document, declared, &quest))
        findings.push_back(std::move(finding));
    log.Skip();
    tools::LintBackgroundSounds(declared, findings);
    tools::LintTextCopies(texts, document, findings);
    qe::scripts::CScriptStore scripts;
    scripts.BuildFromXml(document);
    size_t errors = 0;
    for (const tools::SQuestFinding& finding : findings) {
        std::fprintf(stderr, "ktquest: %s: %s\n", finding.IsError ? "error" : "warning", finding.Text.c_str());
        errors += finding.IsError ? 1 : 0;
    }
    logged += log.Drain();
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
