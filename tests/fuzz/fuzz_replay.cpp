// fuzz-links: kt_gui kt_core
// Reads a "replay" file from arbitrary bytes, by buffer and through the player's file
// path: a damaged file must be refused or read without touching a byte outside it.
#include "core/text/Utf.h"
#include "core/time/TimeSystem.h"
#include "gui/input/InputPlayer.h"
#include "gui/input/ReplayFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so any read past the end hits the sanitizer's red zone.
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<kt::gui::SReplayRecord> records;
    std::string problem;
    const bool parsed = kt::gui::ParseReplay(bytes.data(), bytes.size(), records, problem);
    if (parsed) {
        volatile int sink = 0;
        for (const kt::gui::SReplayRecord& record : records)
            sink = sink + record.GetType() + record.GetX() + record.GetWheelDelta();
        // What is read back is written again byte for byte.
        const std::vector<uint8_t> again = kt::gui::SerializeReplay(records);
        if (again.size() > bytes.size() || !std::equal(again.begin(), again.end(), bytes.begin()))
            __builtin_trap();
    }

    static const std::string path = "/tmp/fuzz_replay_" + std::to_string(::getpid());
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        static kt::core::CTimeSystem time([] { return 0.0; });
        static kt::gui::CInputPlayer player(time);
        const bool loaded = player.Load(kt::core::Utf8ToWide(path));
        // The file path and the buffer agree on what is a replay.
        if (loaded != parsed)
            __builtin_trap();
        if (loaded && player.GetRecordCount() != records.size())
            __builtin_trap();
        std::remove(path.c_str());
    }
    return 0;
}
