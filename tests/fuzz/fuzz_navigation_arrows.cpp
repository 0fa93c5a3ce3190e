// fuzz-links: kt_game
// The HUD's navigation arrows ("properties/navigation_arrows.xml") from arbitrary bytes,
// against the demo's first level: every scene record is entered and its arrows faded.
// A damaged file must leave a table that only names the level's own scenes.
#include "core/time/TimeSystem.h"
#include "game/hud/NavigationArrows.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "tests/fuzz/FuzzDemoQuest.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

qe::CLevel& DemoLevel()
{
    static qe::CLevel* level = [] {
        kt::test::BuildDemoQuest(kt::test::FuzzTempFolder("kt_fuzz_arrows"));
        qe::CLevel* made = qe::CQuestStructure::Instance().CreateLevel("level_01", nullptr, nullptr);
        if (!made)
            std::abort();
        return made;
    }();
    return *level;
}

bool IsLevelScene(const qe::CLevel& level, const qe::CScene* scene)
{
    for (uint32_t i = 0; i < level.GetSceneCount(); ++i)
        if (level.GetScene(i) == scene)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qe::CLevel& level = DemoLevel();
    const std::string& folder = kt::test::FuzzTempFolder("kt_fuzz_arrows");
    const kt::test::CWorkingFolder in(folder);
    kt::test::WriteDiskFile(folder + "/properties/navigation_arrows.xml",
                            std::string(reinterpret_cast<const char*>(data), size));
    game::CNavigationArrows arrows;
    arrows.Load(level);
    for (const game::CNavigationArrows::SSceneRecord& record : arrows.GetRecords()) {
        if (record.Scene && !IsLevelScene(level, record.Scene))
            std::abort();
        for (const game::CNavigationArrows::SArrow& arrow : record.Arrows)
            if (arrow.Target && !IsLevelScene(level, arrow.Target))
                std::abort();
        arrows.OnSceneChanged(record.Scene);
        kt::core::CTimeSystem::Instance().Update();
        arrows.Update(1);
    }
    return 0;
}
