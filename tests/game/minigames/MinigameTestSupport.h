#pragma once
// Mini-games on a play screen of services only: a quest of the test's own, the real
// scene stack, HUD and host, a driven clock, declared pictures where sizes matter, and a
// probe mini-game that records what the host asks of it.
#include "core/decl/TextureDeclarations.h"
#include "core/time/TimeSystem.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/MinigameToolkit.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "core/diag/UnreadableFiles.h"
#include "graphics/image/SurfaceInfo.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "tests/game/hud/HudTestSupport.h"
#include "tests/game/play/PlayTestSupport.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace game::test {

// Records the host's calls; "take_clicks" makes it take presses, "complete_on_press"
// makes a press solve it, "task" gives it a task text.
class CProbeMinigame : public CMinigame {
public:
    CProbeMinigame() { Live().push_back(this); }
    ~CProbeMinigame() override
    {
        Live().erase(std::find(Live().begin(), Live().end(), this));
        Journal().push_back("deleted");
    }
    static std::vector<CProbeMinigame*>& Live()
    {
        static std::vector<CProbeMinigame*> live;
        return live;
    }
    // Activations, deactivations and deletions of every probe, in order.
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }

    void Init() override
    {
        const qe::scripts::SNamePair* parameters = GetParameters();
        for (int i = 0; i < GetParameterCount(); ++i) {
            const std::string name = parameters[i].Name.GetText();
            const char* value = parameters[i].Value.GetText();
            if (ReadSkipParameter(name.c_str(), value) || ReadPrevSceneParameter(name.c_str(), value))
                continue;
            if (name == "take_clicks")
                TakeClicks = true;
            else if (name == "complete_on_press")
                CompleteOnPress = true;
            else if (name == "task")
                SetTaskText(std::atoi(value));
        }
    }
    qe::CSceneObject* GetHintTarget(const char*) override { return nullptr; }
    void Skip() override
    {
        Calls.push_back("skip");
        Complete();
    }
    void Activate(qe::CSceneView* view) override
    {
        CMinigame::Activate(view);
        Calls.push_back("activate");
        Journal().push_back("activate");
    }
    void Deactivate() override
    {
        CMinigame::Deactivate();
        Calls.push_back("deactivate");
        Journal().push_back("deactivate");
    }
    void Update() override { ++Updates; }
    bool OnMouseDown(const kt::core::CPoint& point) override
    {
        Calls.push_back("down " + std::to_string(point.X) + "," + std::to_string(point.Y));
        if (CompleteOnPress)
            Complete();
        return TakeClicks;
    }
    bool OnMouseMove(const kt::core::CPoint& point) override
    {
        Calls.push_back("move " + std::to_string(point.X) + "," + std::to_string(point.Y));
        return false;
    }
    void SaveState(qe::CBinaryWriter& writer) override
    {
        for (int i = 0; i < StateWords; ++i)
            writer.WriteInt32(i);
    }
    bool LoadState(qe::CBinaryReader& reader) override
    {
        ++Loads;
        for (int i = 0; i < StateWords; ++i) {
            if (reader.ReadInt32() != i)
                return false;
        }
        return true;
    }

    std::vector<std::string> Calls;
    int Updates = 0;
    bool TakeClicks = false;
    bool CompleteOnPress = false;
    int StateWords = 0;
    int Loads = 0;
};

// The fake play screen whose top-view changes reach the host, as the game window's do,
// and that records the sounds played.
class CMinigamePlay : public CFakePlay {
public:
    void OnSceneStackChanged() override
    {
        CFakePlay::OnSceneStackChanged();
        Host.OnSceneChanged(Stack.GetTopView());
    }
    bool PlaySound(const char* soundId) override
    {
        Sounds.push_back(soundId);
        return true;
    }
    void StopSound(const char* soundId) override { Sounds.push_back(std::string("stop ") + soundId); }

    // Every sound asked for, in order; a cut one as "stop <id>".
    std::vector<std::string> Sounds;
};

class MinigameFixture : public QuestFolderFixture {
protected:
    void SetUp() override
    {
        QuestFolderFixture::SetUp();
        kt::core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        kt::core::CTimeSystem::Instance().Update();
        qe::CMinigameFactory::Instance().Register("probe", [] { return new CProbeMinigame(); });
    }
    void TearDown() override
    {
        m_Play.reset();
        if (m_Renderer) {
            m_Renderer.reset();
            kt::graphics::CDirect3DDevice::Instance().ReleaseObjects(false);
        }
        qe::CMinigameFactory::Instance().Unregister("probe");
        kt::core::CTimeSystem::Instance().SetClockSource(nullptr);
        // The demo's pictures read whole again by whoever draws them next.
        for (kt::graphics::CTexture* texture : m_CutTextures) {
            texture->Unload();
            texture->SetUnreadable(false);
        }
        if (!m_CutTextures.empty())
            kt::core::ForgetToldFiles();
        QuestFolderFixture::TearDown();
    }

    // After UseDemoData and Play: the demo picture of the declared image, cut short in the
    // test's folder (where files are read from), and its texture loaded again from there
    // on the null device; its file then cannot be read.
    void LoadCutPicture(const char* image)
    {
        kt::graphics::CImage* picture = kt::graphics::CTextureManager::Instance().FindImage(image);
        ASSERT_NE(picture, nullptr) << image;
        kt::graphics::CTexture* texture = picture->GetTexture();
        ASSERT_NE(texture, nullptr) << image;
        const std::string file = texture->GetName();
        std::ifstream whole(std::filesystem::path(kt::test::BuildDir()) / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << file;
        kt::test::WriteDiskFile(m_Folder.Path() / file, bytes.substr(0, bytes.size() / 2));
        std::filesystem::current_path(m_Folder.Path());
        DrawnFrames(1);
        texture->Unload();
        m_CutTextures.push_back(texture);
        texture->GetDeviceTexture();
        ASSERT_TRUE(texture->IsUnreadable()) << file;
    }

    // The demo's declarations (its skip strip of 120 x 40 buttons, its close button of
    // 40 x 40, its search panel 150 high, fonts, clips, particles, strings), loaded once
    // for the process; the quest stays in the test's folder.
    void UseDemoData()
    {
        EnterDemoData();
        std::filesystem::current_path(m_Folder.Path());
    }

    // The quest, its level "L" on its start scene, the scripts run once.
    CMinigamePlay& Play(const std::string& xml)
    {
        LoadQuest(xml);
        m_Play = std::make_unique<CMinigamePlay>();
        m_Play->Start("L");
        Frame();
        return *m_Play;
    }
    // frames frames of ms each: the clock, the scripts, the host.
    void Frame(int frames = 1, int ms = 16)
    {
        for (int i = 0; i < frames; ++i) {
            m_Now += ms;
            kt::core::CTimeSystem::Instance().Update();
            m_Play->Level->UpdateScripts();
            m_Play->Host.Update();
        }
    }
    // Frames drawn as well, on the null device: the skip panel charges only while drawn.
    void DrawnFrames(int frames)
    {
        if (!m_Renderer) {
            kt::graphics::CDirect3DDevice::Instance().SetBackend(kt::platform::gpu::EBackend::Null);
            m_Renderer = std::make_unique<kt::graphics::CRenderer>();
            m_Renderer->SetHost(&m_RendererHost);
            m_Renderer->SetSourceSize(1024, 768);
            m_Renderer->SetMode(false, true, 1024, 768);
        }
        for (int i = 0; i < frames; ++i) {
            Frame();
            m_Play->Host.Render(*m_Renderer);
        }
    }
    // Continue after a save: the level's, the HUD's and the host's state written as the
    // save file holds them, then a fresh play screen on a fresh level of the quest loads
    // them in the game's order (the level's pictures, its scripts, which make the
    // mini-games again and run their Init, the HUD's block, then the host's), up to the
    // start scene shown.
    void ReloadLevel()
    {
        qe::CBinaryWriter level;
        level.Allocate(m_Play->Level->GetStateSize());
        m_Play->Level->SaveState(level);
        qe::CBinaryWriter hud;
        hud.Allocate(m_Play->Hud.GetStateSize() + 84);
        m_Play->Hud.SaveState(hud);
        qe::CBinaryWriter host;
        host.Allocate(m_Play->Host.GetStateSize());
        m_Play->Host.SaveState(host);
        EXPECT_FALSE(level.HasFailed() || hud.HasFailed() || host.HasFailed());
        m_Play.reset();
        m_Play = std::make_unique<CMinigamePlay>();
        m_Play->Level.reset(qe::CQuestStructure::Instance().CreateLevel("L", m_Play->AsOwnerContext(), nullptr));
        EXPECT_TRUE(m_Play->Level->LoadState(level.GetData(), level.GetLength()));
        m_Play->Stack.SetLevel(m_Play->Level.get(), m_Play.get());
        m_Play->Level->InitScripts();
        qe::CBinaryReader hudReader(hud.GetData(), hud.GetLength());
        EXPECT_TRUE(m_Play->Hud.LoadState(hudReader, *m_Play->Level)) << "the HUD's block is refused";
        qe::CBinaryReader reader(host.GetData(), host.GetLength());
        EXPECT_TRUE(m_Play->Host.LoadState(reader));
        m_Play->Stack.ShowScene(m_Play->Level->GetStartScene());
        Frame();
    }
    qe::CScene* Scene(const char* name) const { return m_Play->Level->FindScene(name); }
    static CProbeMinigame* Probe(size_t index) { return CProbeMinigame::Live().at(index); }

    std::unique_ptr<CMinigamePlay> m_Play;
    kt::graphics::test::CTestHost m_RendererHost;
    std::unique_ptr<kt::graphics::CRenderer> m_Renderer;
    double m_Now = 1000.0;
    std::vector<kt::graphics::CTexture*> m_CutTextures;
};

// A mini-game block of the probe on the scene, with the given parameters.
inline std::string ProbeBlock(const std::string& guid, const std::string& arguments = "",
                              const std::string& name = "probe")
{
    return "<minigame_block guid=\"" + guid + "\" id=\"" + guid + "\" minigame=\"" + name + "\"><arguments>" +
           arguments + "</arguments></minigame_block>";
}

inline std::string Argument(const std::string& key, const std::string& value)
{
    return "<a key=\"" + key + "\" value=\"" + value + "\"/>";
}

} // namespace game::test
