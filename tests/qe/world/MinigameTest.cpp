#include "tests/qe/ScriptTestSupport.h"

#include "qe/dump/Guid.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Minigame.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qe {
namespace {

using scripts::CMinigameBlock;

// A mini-game that notes what happens to it; Skip completes at once when told to.
class CTestMinigame : public CMinigameBase {
public:
    explicit CTestMinigame(std::vector<CTestMinigame*>* made) : m_Made(made) { made->push_back(this); }
    ~CTestMinigame() override
    {
        for (auto& entry : *m_Made) {
            if (entry == this)
                entry = nullptr;
        }
    }
    void Init() override { ++Inits; }
    CSceneObject* GetHintTarget(const char* item) override
    {
        return std::string(item) == HintItem ? HintObject : nullptr;
    }
    void Skip() override
    {
        ++Skips;
        if (SkipCompletes)
            Complete();
    }

    bool IsSolvePending() const override { return SkipPending; }

    int Inits = 0;
    int Skips = 0;
    bool SkipCompletes = false;
    bool SkipPending = false;
    std::string HintItem = "s/x";
    CSceneObject* HintObject = nullptr;

private:
    std::vector<CTestMinigame*>* m_Made;
};

class MinigameTest : public test::ScriptHarness {
protected:
    void SetUp() override
    {
        ScriptHarness::SetUp();
        CMinigameFactory::Instance().Register("test_game", [this] { return new CTestMinigame(&Made); });
    }
    void TearDown() override
    {
        ScriptHarness::TearDown();
        CMinigameFactory::Instance().Unregister("test_game");
        CMinigameFactory::Instance().SetCreatedCallback(nullptr, nullptr);
        for (CMinigameBase* game : Received)
            delete game;
    }
    CMinigameBlock* Make(const std::string& block, const std::string& extra = "")
    {
        MakeScene(test::Rect("o", 0, 0, 10, 10) + test::Rect("k", 20, 0, 10, 10),
                  "<minigame_block guid=\"m\" minigame=\"test_game\">" + block + "</minigame_block>" + extra);
        Frame();
        return BlockAs<CMinigameBlock>("m");
    }
    CTestMinigame* Open(CMinigameBlock* block) { return static_cast<CTestMinigame*>(block->GetMinigame()); }

    static void Receive(const char* name, CMinigameBase* game, void* user)
    {
        auto* test = static_cast<MinigameTest*>(user);
        test->ReceivedNames.push_back(name);
        test->Received.push_back(game);
    }

    std::vector<CTestMinigame*> Made;
    std::vector<CMinigameBase*> Received;
    std::vector<std::string> ReceivedNames;
};

TEST_F(MinigameTest, FactoryCases)
{
    kt::graphics::test::CLogCapture log;
    CMinigameFactory& factory = CMinigameFactory::Instance();
    // No receiver: created and bound all the same (the block keeps it).
    CMinigameBlock* block = Make("");
    ASSERT_EQ(Made.size(), 1u);
    EXPECT_EQ(Open(block), Made[0]);
    EXPECT_EQ(Made[0]->GetBlock(), block);
    EXPECT_EQ(Made[0]->Inits, 1);
    m_Level.reset();
    EXPECT_EQ(Made[0], nullptr); // deleted with its block

    // The second registration wins; the receiver takes every new one.
    int first = 0;
    factory.Register("test_game", [&first] {
        ++first;
        return nullptr;
    });
    factory.Register("test_game", [this] { return new CTestMinigame(&Made); });
    factory.SetCreatedCallback(&MinigameTest::Receive, this);
    block = Make("");
    EXPECT_EQ(first, 0);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(ReceivedNames[0], "test_game");
    EXPECT_EQ(Received[0], Open(block));
    m_Level.reset();
    EXPECT_NE(Made[1], nullptr); // the receiver owns it

    // An unregistered name: the message, and the block stays open without a game.
    MakeScene("", "<minigame_block guid=\"m\" minigame=\"no_such_game\"/>");
    Frame();
    EXPECT_TRUE(log.Contains("Minigame is not registered: 'no_such_game'"));
    EXPECT_EQ(BlockAs<CMinigameBlock>("m")->GetMinigame(), nullptr);
    EXPECT_EQ(Scripts().GetSceneScripts(0)->GetAvailableBlocks().GetMinigames().size(), 1u);
}

TEST_F(MinigameTest, AccessorsForwardToTheBlock)
{
    CMinigameBlock* block =
        Make("<arguments><a key=\"speed\" value=\"3\"/><a key=\"order\" value=\"2 1\"/></arguments>"
             "<commands><sleep time=\"32\"/></commands>");
    CTestMinigame* game = Open(block);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetParameterCount(), 2);
    EXPECT_STREQ(game->GetParameters()[0].Name.GetText(), "speed");
    EXPECT_STREQ(game->GetParameters()[1].Value.GetText(), "2 1");
    EXPECT_EQ(game->GetScene(), m_Level->FindScene("s"));
    EXPECT_EQ(game->GetBlockGuid(), PackGuid("m"));
    EXPECT_TRUE(game->IsSceneShown()); // scene flags 1
    game->RunBlockCommands();
    EXPECT_TRUE(Scripts().IsBusy());
    game->RunBlockCommands(); // one at a time
    EXPECT_EQ(Scripts().GetBusyCount(), 1);
    Frame(2);
    EXPECT_FALSE(Scripts().IsBusy());
    EXPECT_EQ(Owner.Snapshots, 1);
}

TEST_F(MinigameTest, CompleteMakesTheBlockDoneAtItsNextUpdate)
{
    CMinigameBlock* block = Make("", "<action_block guid=\"l\" object=\"o\"><condition_inputs><i guid=\"m\"/>"
                                       "</condition_inputs></action_block>");
    CTestMinigame* game = Open(block);
    game->Complete();
    game->Complete(); // once per solve
    EXPECT_FALSE(game->IsBlockDone());
    EXPECT_EQ(Scripts().GetBusyCount(), 1);
    EXPECT_TRUE(block->IsSolved());
    Frame();
    EXPECT_TRUE(block->IsDone());
    EXPECT_EQ(block->GetMinigame(), nullptr);
    EXPECT_EQ(Scripts().GetBusyCount(), 0);
    EXPECT_EQ(Owner.Snapshots, 1);
    EXPECT_TRUE(BlockAs<scripts::CActionBlock>("l")->IsAvailable());
    EXPECT_TRUE(Scripts().GetSceneScripts(0)->GetAvailableBlocks().GetMinigames().empty());
}

// The debug start solves through the same path as Complete: busy goes up once and
// comes back to 0, whether the skip completes at once, later or not at all.
TEST_F(MinigameTest, DebugStartKeepsBusyBalanced)
{
    for (const bool skipCompletes : {false, true}) {
        kt::graphics::test::CLogCapture log;
        CMinigameBlock* block = Make("");
        CTestMinigame* game = Open(block);
        game->SkipCompletes = skipCompletes;
        const int before = Owner.Snapshots;
        block->Start();
        EXPECT_EQ(game->Skips, 1);
        EXPECT_EQ(Scripts().GetBusyCount(), 1);
        block->Start();
        EXPECT_EQ(Scripts().GetBusyCount(), 1);
        Frame();
        EXPECT_TRUE(block->IsDone());
        EXPECT_EQ(Scripts().GetBusyCount(), 0);
        EXPECT_EQ(Owner.Snapshots, before + 1);
        EXPECT_FALSE(log.Contains("busy counter")) << skipCompletes;
        m_Level.reset();
    }
}

// A mini-game skipped and waiting on its pause is saved solved, the block it runs in left
// as it is; the level loaded from that save makes the block done at its first update, its
// dependants told, with the scripts busy until then and never below 0.
TEST_F(MinigameTest, ASkipPendingIsSavedSolvedAndEndsInTheLoadedLevel)
{
    kt::graphics::test::CLogCapture log;
    const std::string after = "<action_block guid=\"l\" object=\"o\"><condition_inputs><i guid=\"m\"/>"
                              "</condition_inputs></action_block>";
    CMinigameBlock* block = Make("", after);
    Open(block)->SkipPending = true;
    CBinaryWriter saved;
    saved.Allocate(m_Level->GetStateSize());
    m_Level->SaveState(saved);
    EXPECT_FALSE(block->IsSolved());
    EXPECT_FALSE(Scripts().IsBusy());

    // As a save is read: the state, then the scripts started.
    MakeScene(test::Rect("o", 0, 0, 10, 10) + test::Rect("k", 20, 0, 10, 10),
              "<minigame_block guid=\"m\" minigame=\"test_game\"></minigame_block>" + after);
    ASSERT_TRUE(m_Level->LoadState(saved.GetData(), saved.GetLength()));
    m_Level->InitScripts();
    block = BlockAs<CMinigameBlock>("m");
    ASSERT_NE(Open(block), nullptr);
    EXPECT_TRUE(block->IsSolved());
    EXPECT_FALSE(block->IsDone());
    EXPECT_EQ(Scripts().GetBusyCount(), 1);
    Frame();
    EXPECT_TRUE(block->IsDone());
    EXPECT_EQ(Scripts().GetBusyCount(), 0);
    EXPECT_TRUE(BlockAs<scripts::CActionBlock>("l")->IsAvailable());
    EXPECT_FALSE(log.Contains("busy counter"));
}

// An unblock while the mini-game is open keeps that one.
TEST_F(MinigameTest, UnblockKeepsTheOpenMinigame)
{
    CMinigameBlock* block = Make("");
    ASSERT_EQ(Made.size(), 1u);
    block->Block();
    EXPECT_TRUE(Scripts().GetSceneScripts(0)->GetAvailableBlocks().GetMinigames().empty());
    block->Unblock();
    EXPECT_EQ(Made.size(), 1u);
    EXPECT_EQ(Open(block), Made[0]);
    EXPECT_EQ(Scripts().GetSceneScripts(0)->GetAvailableBlocks().GetMinigames().size(), 1u);
}

TEST_F(MinigameTest, OpensWhenItsUnblockInputsComplete)
{
    CMinigameBlock* block =
        Make("<unblock_inputs><i guid=\"k\"/></unblock_inputs>",
             "<action_block guid=\"k\" object=\"k\"><correct_commands><say text=\"k\"/></correct_commands>"
             "</action_block>");
    EXPECT_EQ(block->GetMinigame(), nullptr);
    ASSERT_TRUE(Click("s", 25, 5));
    ASSERT_NE(block->GetMinigame(), nullptr);
    EXPECT_EQ(Open(block)->Inits, 1);
}

} // namespace
} // namespace qe
