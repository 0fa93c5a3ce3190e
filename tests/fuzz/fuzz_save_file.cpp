// fuzz-links: kt_game
// The save reader against the demo's levels (the first holds the workshops' puzzles, so
// that the chessboard's saved turns and the shooting range's mirror modes are reached; the
// second a hidden-object search, so
// that the mini-game host's block and the search's own are reached; an odd input length
// picks it; the HUD's block holds an item, a held object, two notes and a recharging
// hint): the first byte picks raw bytes as the whole file, or patches of a real save
// (then, optionally, with its checksum made right again, so that the checks behind it are
// reached). Every file must be read or refused without leaving its bytes, and a loaded
// one must hold the level it names.
#include "core/io/Checksum.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/session/GameWindow.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "tests/fuzz/FuzzDemoQuest.h"
#include "tests/support/TempFiles.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using WindowPtr = boost::intrusive_ptr<game::CGameWindow>;

struct SFixture {
    std::string Folder;
    std::string SavePath;
    std::vector<uint8_t> Save;
    size_t ChecksumAt = 0;
};

// The length of what a block's writer puts down.
template <typename TBlock>
uint32_t WrittenLength(const TBlock& block)
{
    qe::CBinaryWriter writer;
    writer.Allocate(block.GetStateSize() * 2);
    block.SaveState(writer);
    return writer.GetLength();
}

SFixture MakeFixture(const std::string& folder, const char* level)
{
    SFixture f;
    f.Folder = folder;
    f.SavePath = f.Folder + "/fuzz.save";
    WindowPtr window(new game::CGameWindow());
    if (!window->InitLevel(level, nullptr))
        std::abort();
    // On the first level the key is in the inventory and the candle held hidden: the HUD
    // block names objects that the reader looks up by path.
    qe::CSceneObject* key = window->GetLevel()->FindObjectByPath("desk_closeup/key");
    qe::CSceneObject* candle = window->GetLevel()->FindObjectByPath("hall/candle");
    if (key && candle) {
        window->GetInventory().AddItem(key, false);
        window->GetCursorItem().TakeObject(candle, true);
    }
    // Notes, the second shown, and a hint recharging: the notepad's counts and index and
    // the hint button's state are in the bytes the patches reach.
    window->GetHud().GetNotepad().AddNote("note_key", "notes");
    window->GetHud().GetNotepad().AddNote("note_coach", "notes");
    window->GetHud().GetNotepad().GetNotesTab().ShowNote(0);
    window->GetHud().GetHintButton().SetAvailability(true, false);
    if (!window->Snapshot())
        std::abort();
    f.Save.assign(window->GetSaveData(), window->GetSaveData() + window->GetSaveSize());
    // The HUD's and the host's blocks as written come before the checksum.
    f.ChecksumAt = 204 + window->GetLevel()->GetStateSize() + WrittenLength(window->GetHud()) +
                   WrittenLength(window->GetMinigameHost());
    return f;
}

const SFixture& Fixture(bool search)
{
    static const std::vector<SFixture> fixtures = [] {
        const std::string& folder = kt::test::FuzzTempFolder("kt_fuzz_save");
        kt::test::CopyDemoProperties(folder, {"quest.xml", "navigation_arrows.xml"});
        kt::test::BuildDemoQuest(folder);
        game::RegisterMinigames();
        return std::vector<SFixture>{MakeFixture(folder, "level_01"), MakeFixture(folder, "level_02")};
    }();
    return fixtures[search ? 1 : 0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const kt::test::CWorkingFolder in(kt::test::FuzzTempFolder("kt_fuzz_save"));
    const SFixture& fixture = Fixture((size & 1) != 0);
    std::string file;
    if ((data[0] & 1) == 0) {
        file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        std::vector<uint8_t> save = fixture.Save;
        // Five bytes a patch: an offset into the file and the byte to put there.
        for (size_t at = 1; at + 5 <= size; at += 5) {
            uint32_t offset;
            std::memcpy(&offset, data + at, 4);
            save[offset % save.size()] = data[at + 4];
        }
        if (data[0] & 2) {
            const uint32_t checksum = kt::core::Crc32(save.data(), fixture.ChecksumAt);
            std::memcpy(&save[fixture.ChecksumAt], &checksum, 4);
        }
        if (data[0] & 4)
            save.resize(save.size() - (data[0] >> 3));
        file.assign(save.begin(), save.end());
    }
    kt::test::WriteDiskFile(fixture.SavePath, file);
    WindowPtr window(new game::CGameWindow());
    const int result = window->ReadSaveFile(fixture.SavePath);
    if (result == game::CGameWindow::SaveLoaded && (!window->GetLevel() || !window->GetLocation()))
        std::abort();
    if (result != game::CGameWindow::SaveLoaded && window->GetLevel())
        std::abort();
    return 0;
}
