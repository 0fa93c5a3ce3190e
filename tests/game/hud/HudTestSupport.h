#pragma once
// A level of takeable objects, a driven game clock and a stand-in game window for the
// HUD's tests.
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/game/play/PlayTestSupport.h"
#include "tests/qe/QuestTestSupport.h"

#include "core/decl/ClipDeclarations.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/decl/ResourceDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "core/strings/StringTable.h"
#include "core/time/TimeSystem.h"
#include "graphics/TextureManager.h"
#include "graphics/image/SurfaceInfo.h"
#include "graphics/text/FontManager.h"
#include "game/hud/Hud.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/SceneView.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

// The demo's declarations (pictures, fonts, clips, particles) as the build made them
// beside the program, loaded once for the process, and its strings, loaded each time; the
// current folder becomes the data folder, where pictures load from when first drawn.
inline void EnterDemoData()
{
    std::filesystem::current_path(kt::test::BuildDir());
    static const bool loaded = [] {
        kt::core::CFileSystem::Instance();
        kt::core::CTextureDeclarations& textures = kt::core::CTextureDeclarations::Instance();
        textures.SetSurfaceInfoReader(kt::graphics::ReadSurfaceInfo);
        textures.Load();
        kt::graphics::CTextureManager::Instance().BuildTextureTable(textures);
        static kt::core::CResourceDeclarations fonts;
        fonts.LoadFile("properties/fonts.xml", nullptr);
        kt::core::CFontManager::Instance().LoadGroup(fonts.Get());
        kt::core::CParticleDeclarations::Instance().Load();
        kt::core::CClipDeclarations::Instance().Load();
        return true;
    }();
    (void)loaded;
    // Every application made in the process loads the strings of its own folder.
    kt::core::CStringTable::Instance().Load();
}

// Game time that moves only when the test says so; each step is one frame.
class CDrivenGameTime {
public:
    CDrivenGameTime()
    {
        kt::core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        Step(0);
    }
    ~CDrivenGameTime() { kt::core::CTimeSystem::Instance().SetClockSource(nullptr); }
    // One frame of ms milliseconds.
    void Step(int ms)
    {
        m_Now += ms;
        kt::core::CTimeSystem::Instance().Update();
    }

private:
    double m_Now = 1000.0;
};

// Scene "s" of level "L": groups g0..g20 with an "__inv" image, a composite group "part"
// with pictures part_1..part_3, a group "reward" with "__inv" and "__dialog" images and
// label 7, a group "bare" without "__inv", plain images "img" and "img2", a clip "clip"
// and an area "spot".
inline std::string TakeablesXml(const std::string& scripts = "")
{
    std::string objects;
    for (int i = 0; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        objects += "<group id='g" + n + "' guid='G" + n + "' hint='" + std::to_string(100 + i) +
                   "'><image id='__inv' guid='H" + n + "' offset='" + std::to_string(10 * i) + " 100' size='40 40'/></group>";
    }
    objects += "<group id='part' guid='P'><image id='__inv' guid='P0'/><image id='part_1' guid='P1'/>"
               "<image id='part_2' guid='P2'/><image id='part_3' guid='P3'/></group>"
               "<group id='reward' guid='R' hint='7'><image id='__inv' guid='R1' offset='500 500' size='20 20'/>"
               "<image id='__dialog' guid='R2'/></group>"
               "<group id='bare' guid='B'><image id='other' guid='B1'/></group>"
               "<image id='img' guid='I1' offset='300 200' size='64 32'/><image id='img2' guid='I2'/>"
               "<clip id='clip' guid='C1'/>"
               "<area id='spot' guid='A1' offset='0 0' size='0 0' angle='0'><point offset='0 0'/><point "
               "offset='10 0'/><point offset='10 10'/></area>";
    return qe::test::OneSceneXml(objects, scripts);
}

// A level of TakeablesXml on the stand-in play screen, its HUD, and driven time.
class HudFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Old = std::filesystem::current_path();
        kt::test::WriteDiskFile(m_Folder / "properties/quest.xml", LevelXml());
        std::filesystem::current_path(m_Folder.Path());
        qe::CQuestStructure::Instance().BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
        EnterDemoData();
        if (!OpenRenderer())
            GTEST_SKIP() << "no renderer for this test";
        Play = std::make_unique<CFakePlay>();
        Play->Start("L");
        Play->GetSceneStack().FitToScreen();
        m_Hud = &Play->Hud;
        m_Hud->SetPlayServices(*Play);
        m_Hud->OnShow();
    }
    void TearDown() override
    {
        Play.reset();
        Renderer.reset();
        kt::graphics::test::ReleaseGraphics();
        qe::CQuestStructure::Instance().Clear();
        qe::scripts::CScriptStore::Instance().Clear();
        std::filesystem::current_path(m_Old);
    }
    // The level's scripts (scene_content "scripts" elements); none by default.
    virtual std::string Scripts() const { return ""; }
    // The whole quest: TakeablesXml with those scripts by default.
    virtual std::string LevelXml() const { return TakeablesXml(Scripts()); }
    // The null device by default, on which draws are recorded and nothing is shown;
    // false when no renderer can be made.
    virtual bool OpenRenderer()
    {
        kt::graphics::CDirect3DDevice::Instance().SetBackend(kt::platform::gpu::EBackend::Null);
        Renderer = std::make_unique<kt::graphics::CRenderer>();
        Renderer->SetHost(&m_Host);
        Renderer->SetSourceSize(1024, 768);
        Renderer->SetMode(false, true, 1024, 768);
        return true;
    }
    qe::CSceneObject* Object(const char* name) const { return Play->Level->GetScene(0)->FindObject(name); }
    qe::CSceneObject* Group(int i) const { return Object(("g" + std::to_string(i)).c_str()); }
    qe::CLevel& Level() { return *Play->Level; }
    // Frames of 16 ms (the last one shorter) until ms have passed, the HUD updated in each.
    void Run(int ms)
    {
        while (ms > 0) {
            const int step = ms < 16 ? ms : 16;
            Time.Step(step);
            m_Hud->Update();
            ms -= step;
        }
    }

    kt::graphics::test::CLogCapture Log;
    CDrivenGameTime Time;
    std::unique_ptr<kt::graphics::CRenderer> Renderer;
    // Made after the declarations are loaded: the HUD's members look their pictures up.
    std::unique_ptr<CFakePlay> Play;
    CHud* m_Hud = nullptr;

private:
    kt::graphics::test::CTestHost m_Host;
    kt::test::CTempFolder m_Folder{"kt_hud"};
    std::filesystem::path m_Old;
};

} // namespace game::test
