// fuzz-links: kt_game
// The cutscene definitions ("properties/cutscenes.xml") from arbitrary bytes: the first
// cutscene id the text names is played to its end, frame by frame, with the pointer
// moved and clicked over the skip text. The videos it names are found or reported; a
// damaged file must never crash the player.
#include "core/time/TimeSystem.h"
#include "game/play/CutscenePlayer.h"
#include "tests/fuzz/FuzzTempFolder.h"
#include "tests/fuzz/VideoFuzzInput.h"
#include "tests/support/RecordingSoundPort.h"
#include "tests/support/TempFiles.h"

#include <cstdint>
#include <string>

namespace {

// The value of the first id="..." in the text; empty when there is none.
std::string FirstId(const std::string& text)
{
    const size_t start = text.find("id=\"");
    if (start == std::string::npos)
        return {};
    const size_t end = text.find('"', start + 4);
    return text.substr(start + 4, end == std::string::npos ? std::string::npos : end - start - 4);
}

double g_Now = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string& folder = [] {
        kt::test::UseNullDevice();
        kt::core::CTimeSystem::Instance().SetClockSource([] { return g_Now; });
        return std::cref(kt::test::FuzzTempFolder("kt_fuzz_cutscenes"));
    }();
    const kt::test::CWorkingFolder in(folder);
    const std::string text(reinterpret_cast<const char*>(data), size);
    kt::test::WriteDiskFile(folder + "/properties/cutscenes.xml", text);
    kt::test::CRecordingSoundPort port;
    game::CCutscenePlayer player("properties/cutscenes.xml", "no font");
    player.Start(FirstId(text).c_str());
    // Every video ends in its first frame (none can be opened here): a cutscene of n
    // videos is over after n updates.
    for (int frame = 0; frame < 64 && player.IsPlaying(); ++frame) {
        g_Now += 16;
        kt::core::CTimeSystem::Instance().Update();
        player.OnPointerMove({512, 700});
        if (frame % 3 == 0)
            player.OnClick({512, 700});
        player.Update();
    }
    player.Stop();
    return 0;
}
