// fuzz-links: kt_game
// The profile and settings loaders from arbitrary bytes; the first byte picks which file
// they are. Nothing may throw or crash, every loaded profile must have a uid that names
// files inside the saves folder, and its numbers must lie in their ranges.
#include "game/profiles/ProfileManager.h"
#include "tests/fuzz/FuzzTempFolder.h"
#include "tests/support/TempFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string& Folder()
{
    return kt::test::FuzzTempFolder("kt_fuzz_profiles");
}

void Check(const game::CProfile& profile, const std::string& folder, const game::CProfileManager* manager)
{
    const game::CProfileSettings& s = profile.Settings;
    if (!game::IsValidUid(profile.Uid) || s.SoundVolume > 100 || s.MusicVolume > 100 || s.Difficulty > 2)
        std::abort();
    std::string save;
    if (manager && (!manager->GetSavePath(&profile, save) || save != folder + "/" + profile.Uid + ".save"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string& folder = Folder();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove(entry.path(), error);
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        kt::test::WriteDiskFile(folder + "/settings.xml", bytes);
        kt::test::WriteDiskFile(folder + "/abcdefgh.prf", "<?xml version=\"1.0\"?>\n<Profile uid=\"abcdefgh\"/>\n");
    } else {
        kt::test::WriteDiskFile(folder + "/fuzz.prf", bytes);
        game::CProfile profile;
        if (profile.LoadFromFile(folder + "/fuzz.prf"))
            Check(profile, folder, nullptr);
    }
    game::CProfileManager manager(folder);
    manager.Load();
    for (int i = 0; i < manager.GetCount(); ++i)
        Check(*manager.GetProfile(i), folder, &manager);
    if (manager.GetCurrent() && manager.GetCurrent()->Free)
        std::abort();
    return 0;
}
