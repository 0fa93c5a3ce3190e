#pragma once
// The demo played through a game window in the demo's folder, as the game plays it (its
// pictures hit pixel by pixel), on driven time and the null device.
#include "tests/game/hud/HudTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include "core/time/TimeSystem.h"
#include "game/commands/RegisterCommands.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

namespace game::test {

class DemoWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Old = std::filesystem::current_path();
        EnterDemoData();
        qe::CQuestStructure::Instance().BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
        kt::core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        kt::core::CTimeSystem::Instance().Update();
        RegisterCommands();
        RegisterMinigames();
        kt::graphics::CDirect3DDevice::Instance().SetBackend(kt::platform::gpu::EBackend::Null);
        m_Renderer = std::make_unique<kt::graphics::CRenderer>();
        m_Renderer->SetHost(&m_RendererHost);
        m_Renderer->SetSourceSize(1024, 768);
        m_Renderer->SetMode(false, true, 1024, 768);
        NewWindow();
    }
    void TearDown() override
    {
        m_Window.reset();
        m_Renderer.reset();
        kt::graphics::test::ReleaseGraphics();
        kt::core::CTimeSystem::Instance().SetClockSource(nullptr);
        qe::CQuestStructure::Instance().Clear();
        qe::scripts::CScriptStore::Instance().Clear();
        std::filesystem::current_path(m_Old);
    }
    // A game window of its own in place of the one there was.
    void NewWindow()
    {
        m_Window.reset();
        m_Window.reset(new CGameWindow());
        m_Window->OnShow();
    }
    // Frames of step ms, each drawn, until ms have passed.
    void Run(int ms, int step = 16)
    {
        for (int passed = 0; passed < ms; passed += step) {
            m_Now += step;
            kt::core::CTimeSystem::Instance().Update();
            m_Window->OnUpdate();
            m_Window->Render(*m_Renderer);
        }
    }
    // A click as a player makes it, then the half second a player takes to the next one.
    void Click(int x, int y)
    {
        m_Window->OnMouseMove({x, y}, 0, false);
        m_Window->OnMouseDown({x, y}, 0, 0, false);
        m_Window->OnMouseUp({x, y}, 0, 0, false);
        Run(500);
    }
    // A click at a point of the top scene, where the screen shows it.
    void ClickScene(int x, int y)
    {
        const kt::core::CVector2 at = m_Window->GetSceneStack().GetTopView().SceneToView(
            kt::core::CVector2(static_cast<float>(x), static_cast<float>(y)));
        Click(static_cast<int>(at.X), static_cast<int>(at.Y));
    }
    std::string Top() const { return m_Window->GetTopScene()->GetName().GetText(); }
    // The second level begun and the garden's shelf opened on its search.
    void OpenTheShelf()
    {
        ASSERT_TRUE(m_Window->InitLevel("level_02", nullptr));
        Run(500);
        Click(800, 175);
        Run(1000);
        ASSERT_EQ(Top(), "shelf");
    }
    // Then the search's first count items found, each landed.
    void FindShelfItems(size_t count)
    {
        static const kt::core::CPoint kItems[] = {{300, 160}, {650, 390}, {180, 560}, {820, 560}};
        for (size_t i = 0; i < count && i < std::size(kItems); ++i)
            Click(kItems[i].X, kItems[i].Y);
        Run(1000);
    }
    // All four: the reward's card is up.
    void FindTheShelfItems()
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheShelf());
        FindShelfItems(4);
    }
    // Then the card of its reward, the medal, clicked, which hands it over and ends the
    // search.
    void SearchTheShelf()
    {
        ASSERT_NO_FATAL_FAILURE(FindTheShelfItems());
        ASSERT_EQ(m_Window->GetHud().GetTakeItemPopup().GetObject(),
                  m_Window->GetLevel()->FindObjectByPath("shelf/medal"));
        Click(512, 400);
        Run(1500);
    }

    std::filesystem::path m_Old;
    double m_Now = 1000.0;
    kt::graphics::test::CTestHost m_RendererHost;
    std::unique_ptr<kt::graphics::CRenderer> m_Renderer;
    boost::intrusive_ptr<CGameWindow> m_Window;
};


// The first level begun for a current player of a difficulty (Normal unless a fixture
// says otherwise), whose files go to a folder of the fixture's own.
class DemoLevelOneFixture : public DemoWindowFixture {
protected:
    explicit DemoLevelOneFixture(const char* folder) : m_Folder(folder) {}
    virtual int Difficulty() const { return DifficultyNormal; }

    void SetUp() override
    {
        DemoWindowFixture::SetUp();
        MakeCurrentPlayer(m_Folder.Path());
        CProfileManager::Instance()->SetDifficulty(Difficulty());
        ASSERT_TRUE(m_Window->InitLevel("level_01", nullptr));
        RunUntilIdle();
    }
    void TearDown() override
    {
        DemoWindowFixture::TearDown();
        CProfileManager::Destroy();
    }
    // Frames until the level's scripts are idle.
    void RunUntilIdle()
    {
        Run(16);
        for (int i = 0; i < 600 && m_Window->IsScriptBusy(); ++i)
            Run(16);
        ASSERT_FALSE(m_Window->IsScriptBusy());
    }

    // The close-up's puzzle opened over its workshop, as the workshop's door opens it; null
    // (with a failure) unless it is the one mini-game shown.
    CMinigame* OpenPuzzle(const char* workshop, const char* closeup)
    {
        qe::CScene* scene = m_Window->GetLevel()->FindScene(closeup);
        qe::CScene* under = m_Window->GetLevel()->FindScene(workshop);
        EXPECT_TRUE(scene && under);
        if (!scene || !under)
            return nullptr;
        m_Window->GetHud().HideTutorial();
        m_Window->GetSceneStack().ShowScene(under);
        m_Window->GetSceneStack().ShowScene(scene);
        Run(16);
        CMinigameHost& host = m_Window->GetMinigameHost();
        EXPECT_EQ(Top(), closeup);
        EXPECT_EQ(host.GetActiveCount(), 1u);
        return host.GetActiveCount() == 1 ? host.GetActive(0) : nullptr;
    }

    kt::test::CTempFolder m_Folder;
};

} // namespace game::test
