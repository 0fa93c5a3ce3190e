// fuzz-links: kt_game
// The ambient sound lists from arbitrary bytes; the first byte picks the file: the
// level's sounds ("properties/background_sounds.xml", then played through scene changes
// and frames of every length, saved and loaded back) or the random ones
// ("properties/background_sounds2.xml"). Sounds end at once, so every delay is taken.
// Nothing may crash, and the saved state must fit the size the save file reserves and
// load back.
#include "core/time/TimeSystem.h"
#include "game/play/BackgroundSounds.h"
#include "qe/world/Level.h"
#include "tests/fuzz/FuzzDemoQuest.h"
#include "tests/support/RecordingSoundPort.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

const std::string& Folder()
{
    return kt::test::FuzzTempFolder("kt_fuzz_background_sounds");
}

qe::CLevel& DemoLevel()
{
    static qe::CLevel* level = [] {
        kt::test::BuildDemoQuest(Folder());
        qe::CLevel* made = qe::CQuestStructure::Instance().CreateLevel("level_01", nullptr, nullptr);
        if (!made)
            std::abort();
        return made;
    }();
    return *level;
}

// Frames whose lengths the input gives, from a clock of the target's own.
double g_Now = 0;

void Frames(const uint8_t* lengths, size_t count, const std::function<void()>& update)
{
    for (size_t i = 0; i < count && i < 16; ++i) {
        g_Now += lengths[i] * 97.0;
        kt::core::CTimeSystem::Instance().Update();
        update();
    }
}

void LevelSounds(const std::string& text, const uint8_t* lengths, size_t count, kt::test::CRecordingSoundPort& port)
{
    qe::CLevel& level = DemoLevel();
    kt::test::WriteDiskFile(Folder() + "/" + game::CBackgroundSounds::kFileName, text);
    game::CBackgroundSounds sounds;
    sounds.Load(game::CBackgroundSounds::kFileName, level.GetName().GetText(), level.GetStartScene());
    if (!sounds.GetEntries().empty())
        sounds.Disable(sounds.GetEntries().front().SoundId.c_str());
    for (uint32_t i = 0; i < level.GetSceneCount(); ++i) {
        sounds.SetScene(level.GetScene(i));
        sounds.SetSecondaryScene(level.GetScene((i + 1) % level.GetSceneCount()));
        port.Live.clear();
        Frames(lengths, count, [&] {
            port.Live.clear();
            sounds.Update();
        });
    }
    qe::CBinaryWriter writer;
    writer.Allocate(sounds.GetStateSize());
    sounds.SaveState(writer);
    if (writer.HasFailed() || writer.GetLength() > sounds.GetStateSize())
        std::abort();
    qe::CBinaryReader reader(writer.GetData(), writer.GetLength());
    game::CBackgroundSounds loaded;
    if (!loaded.LoadState(reader))
        std::abort();
    loaded.Load(game::CBackgroundSounds::kFileName, level.GetName().GetText(), level.GetStartScene());
}

void RandomSounds(const std::string& text, const uint8_t* lengths, size_t count, kt::test::CRecordingSoundPort& port)
{
    kt::test::WriteDiskFile(Folder() + "/" + game::CRandomBackgroundSounds::kFileName, text);
    game::CRandomBackgroundSounds sounds;
    sounds.Load(game::CRandomBackgroundSounds::kFileName);
    Frames(lengths, count, [&] {
        port.Live.clear();
        sounds.Update(g_Now > 500 && g_Now < 900);
    });
    sounds.Stop(100.0f);
    sounds.Update(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const bool clock = [] {
        kt::core::CTimeSystem::Instance().SetClockSource([] { return g_Now; });
        return true;
    }();
    (void)clock;
    const kt::test::CWorkingFolder in(Folder());
    kt::test::CRecordingSoundPort port;
    port.Undeclared.insert("undeclared");
    // The first byte picks the file and how many of the last bytes are frame lengths.
    const size_t frames = std::min<size_t>(data[0] >> 1, size - 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1 - frames);
    const uint8_t* lengths = data + size - frames;
    if (data[0] & 1)
        RandomSounds(text, lengths, frames, port);
    else
        LevelSounds(text, lengths, frames, port);
    return 0;
}
