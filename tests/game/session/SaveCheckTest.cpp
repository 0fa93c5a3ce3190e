#include "tests/qe/QuestTestSupport.h"
#include "tests/game/play/PlayTestSupport.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "game/session/SaveCheck.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/Minigame.h"
#include "qe/world/QuestStructure.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/game/session/ExampleQuestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::test::CTempFolder;
using kt::test::WriteDiskFile;

// The example quest played by a current player, with the save check on.
class SaveCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Save = test::MakeCurrentPlayer(m_Folder.Path());
        EnableSaveCheck("check.replay");
    }
    void TearDown() override
    {
        StopSaveCheck();
    }

    std::string ReadSaveBytes() const { return kt::test::ReadDiskFile(m_Save); }

    test::CExampleQuestFolder m_Folder{"kt_save_check"};
    std::string m_Save;
};

// The fresh game is loaded beside the one played and leaves nothing of itself behind:
// the game window, the receiver of new mini-games, the random sequence and the save
// file stay as they were, and a game just begun passes.
TEST_F(SaveCheckTest, LeavesThePlayedGameAsItWas)
{
    boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
    ASSERT_TRUE(window->InitLevel("level_01", nullptr));
    const std::string save = ReadSaveBytes();
    SeedMinigameRandom(7);
    const int drawn = MinigameRandom();
    SeedMinigameRandom(7);

    CheckSave(*window, "press", {10, 10});

    EXPECT_FALSE(HasSaveCheckFailed());
    EXPECT_EQ(CGameWindow::Instance(), window.get());
    EXPECT_EQ(qe::CMinigameFactory::Instance().GetCreatedCallbackUserData(), &window->GetMinigameHost());
    EXPECT_EQ(MinigameRandom(), drawn);
    EXPECT_EQ(ReadSaveBytes(), save);
}

} // namespace
} // namespace game
