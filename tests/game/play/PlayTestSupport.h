#pragma once
// A quest of the tests' own as the game's quest, message boxes recorded, and a play
// screen that is only its services: what the scene stack, the commands and the HUD
// parts see of the game window.
#include "core/decl/SoundDeclarations.h"
#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigameHost.h"
#include "game/profiles/ProfileManager.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "platform/dialog/MessageBox.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/scripts/Commands.h"
#include "qe/scripts/ScriptStore.h"
#include "sound/AudioManager.h"
#include "sound/OpenALPool.h"
#include "tests/support/TempFiles.h"
#include "tools/soundgen/VorbisWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::test {

// One level "L": the location "hall" (start) and "street", five close-ups "c1".."c5"
// of 200 x 100 and a sixth "c6", the close-up "glass" drawn without frame (flag 4), and
// what the given scene elements add.
inline std::string StackQuestXml(const std::string& hallObjects = "", const std::string& c1Objects = "",
                                 const std::string& hallScripts = "")
{
    std::string scenes = "<scene id=\"hall\" guid=\"sHall\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
                         "<scene id=\"street\" guid=\"sStreet\" flags=\"0\" size=\"1024 768\" "
                         "work_area=\"0 0 1024 768\"/>"
                         "<scene id=\"glass\" guid=\"sGlass\" flags=\"6\" size=\"300 200\" work_area=\"0 0 300 200\"/>"
                         "<scene id=\"street_noalpha\" guid=\"sNoAlpha\" flags=\"0\" size=\"1024 768\" "
                         "work_area=\"0 0 1024 768\"/>";
    for (int i = 1; i <= 6; ++i) {
        const std::string n = std::to_string(i);
        scenes += "<scene id=\"c" + n + "\" guid=\"sC" + n +
                  "\" flags=\"2\" size=\"200 100\" work_area=\"0 0 200 100\"/>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">" + scenes +
           "</level></Structure>"
           "<scene_content guid=\"sHall\"><objects>" +
           hallObjects + "</objects><scripts>" + hallScripts +
           "</scripts></scene_content>"
           "<scene_content guid=\"sC1\"><objects>" +
           c1Objects + "</objects><scripts/></scene_content></quest>";
}

// A square area of the given corner and side.
inline std::string AreaXml(const char* id, const char* guid, int x, int y, int side)
{
    auto point = [](int px, int py) { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return std::string("<area id=\"") + id + "\" guid=\"" + guid + "\" offset=\"0 0\" size=\"0 0\" angle=\"0\">" +
           point(x, y) + point(x + side, y) + point(x + side, y + side) + point(x, y + side) + "</area>";
}

// A fresh profile manager on the folder's "saves" with one current player; the path of
// that player's save.
inline std::string MakeCurrentPlayer(const std::filesystem::path& folder)
{
    CProfileManager::Destroy();
    CProfileManager* profiles = CProfileManager::Create((folder / "saves").string());
    CProfile player;
    player.Name.Assign(u"Ann");
    profiles->SetCurrent(profiles->AddProfile(player));
    std::string save;
    EXPECT_TRUE(profiles->GetSavePath(profiles->GetCurrent(), save));
    return save;
}

// A named command's record with its (name, value) arguments, made by the command
// factory as a block would.
inline qe::scripts::CCommandBase* MakeNamedCommand(const char* name,
                                                   const std::vector<std::pair<std::string, std::string>>& arguments,
                                                   qe::CScene* scene, void* ownerContext)
{
    using qe::scripts::SNamedCommandRecord;
    using qe::scripts::SNamePair;
    const size_t extra = arguments.empty() ? 0 : arguments.size() - 1;
    std::vector<uint8_t> bytes(sizeof(SNamedCommandRecord) + extra * sizeof(SNamePair), 0);
    auto* record = reinterpret_cast<SNamedCommandRecord*>(bytes.data());
    record->Header.ByteSize = static_cast<uint32_t>(bytes.size());
    record->Header.Kind = qe::scripts::CommandKindNamed;
    record->Name = kt::core::CNameString88(name);
    record->ArgumentCount = static_cast<uint32_t>(arguments.size());
    auto* pairs = const_cast<SNamePair*>(record->GetArguments());
    for (size_t i = 0; i < arguments.size(); ++i) {
        pairs[i].Name = kt::core::CNameString88(arguments[i].first.c_str());
        pairs[i].Value = kt::core::CNameString88(arguments[i].second.c_str());
    }
    // The command keeps nothing of its record past its construction.
    return qe::scripts::CCommandFactory::Instance().Create(&record->Header, scene, ownerContext);
}

// The quest XML written to properties/quest.xml of a folder of the test's own, which
// becomes the current folder; boxes are recorded rather than shown.
class QuestFolderFixture : public ::testing::Test {
protected:
    void LoadQuest(const std::string& xml)
    {
        kt::test::WriteDiskFile(m_Folder / "properties/quest.xml", xml);
        qe::CQuestStructure::Instance().BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
        ASSERT_GT(qe::CQuestStructure::Instance().GetLevelCount(), 0u);
        // Every level without navigation arrows, so starting one reports nothing.
        std::string arrows = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<arrows>";
        for (uint32_t i = 0; i < qe::CQuestStructure::Instance().GetLevelCount(); ++i)
            arrows += std::string("<level id=\"") +
                      qe::CQuestStructure::Instance().GetLevelRecord(i)->Name.GetText() + "\"/>";
        kt::test::WriteDiskFile(m_Folder / "properties/navigation_arrows.xml", arrows + "</arrows>");
    }
    // Sounds of a second of tone each, declared with the audio manager (on OpenAL's
    // loopback output, which mixes nothing unless asked: a sound's position moves only
    // when the test says so, however busy the machine).
    void DeclareSounds(const std::vector<std::string>& ids)
    {
        std::string declarations;
        std::string ogg;
        std::string error;
        ASSERT_TRUE(kt::tools::EncodeVorbis(kt::tools::MakeTone(440.0, 0.5, 1.0, 1, 22050), 1, 22050, 0.3f, ogg, error))
            << error;
        for (const std::string& id : ids) {
            kt::test::WriteDiskFile(m_Folder / ("sounds/" + id + ".ogg"), ogg);
            declarations += "<sound id='" + id + "' file='sounds/" + id + ".ogg'/>";
        }
        kt::test::WriteDiskFile(m_Folder / "properties/sounds.xml",
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sounds>" + declarations + "</sounds>");
        kt::core::CSoundDeclarations loaded;
        ASSERT_TRUE(loaded.Load());
        kt::sound::CAudioManager::Instance().CreateSoundTypes(loaded);
    }
    void SetUp() override
    {
        m_Old = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        kt::sound::SetLoopbackOutputRate(44100);
        kt::core::CFileSystem::Destroy();
        kt::core::SetMessageBoxesSuppressed(false);
        kt::platform::SetMessageBoxHandler(
            [this](const std::string& caption, const std::string& text) { m_Boxes.push_back(caption + ": " + text); });
    }
    void TearDown() override
    {
        kt::platform::SetMessageBoxHandler(nullptr);
        kt::core::SetMessageBoxesSuppressed(true);
        kt::sound::CAudioManager::DestroyInstance();
        kt::sound::SetLoopbackOutputRate(0);
        qe::CQuestStructure::Instance().Clear();
        qe::scripts::CScriptStore::Instance().Clear();
        kt::core::CFileSystem::Destroy();
        std::filesystem::current_path(m_Old);
    }

    kt::test::CTempFolder m_Folder{"kt_play"};
    std::filesystem::path m_Old;
    std::vector<std::string> m_Boxes;
};

// The services of a play screen with a real scene stack, HUD and host, counting the
// changes of the top view and recording what the commands ask for.
class CFakePlay : public IPlayServices {
public:
    CFakePlay() { Hud.SetSceneStack(Stack); }

    // Makes the level, shows its start scene and forgets the change that made.
    void Start(const char* levelName)
    {
        Level.reset(qe::CQuestStructure::Instance().CreateLevel(levelName, AsOwnerContext(), nullptr));
        ASSERT_TRUE(Level);
        Stack.SetLevel(Level.get(), this);
        Stack.ShowScene(Level->GetStartScene());
        Changes = 0;
    }

    CSceneStack& GetSceneStack() override { return Stack; }
    qe::CLevel* GetLevel() const override { return Level.get(); }
    qe::CScene* GetTopScene() const override { return const_cast<CSceneStack&>(Stack).GetTopScene(); }
    bool GoToScene(const char* sceneName) override
    {
        FadedTo.push_back(sceneName);
        return true;
    }
    bool IsTransitionRunning() const override { return false; }
    void OnSceneStackChanged() override
    {
        ++Changes;
        Stack.FollowTopScene();
    }
    bool IsScriptBusy() const override { return ScriptBusy || (Level && Level->IsScriptBusy()); }
    void CompleteLevel() override { Complete = true; }
    bool IsLevelComplete() const override { return Complete; }
    bool TakeSnapshot() override { return false; }
    CHud& GetHud() override { return Hud; }
    CInventory& GetInventory() override { return Hud.GetInventory(); }
    CCursorItem& GetCursorItem() override { return Hud.GetCursorItem(); }
    CMinigameHost& GetMinigameHost() override { return Host; }
    bool HasSkippableMinigameShown() const override { return Skippable; }
    std::optional<kt::core::CRect> GetShownSkipPanelFrame() const override { return SkipPanelFrame; }
    bool IsTutorialShown() const override { return Hud.IsTutorialShown(); }
    bool IsMinigameActiveOnTopScene() const override { return Host.IsActiveOnTopScene(); }
    void RemarkOnSceneClick() override { Hud.RemarkOnClick(); }
    void ShowNotice(const char16_t* text) override { Hud.GetReplicaWindow().SayNotice(text); }
    void ReturnToMainMenu() override { ++MenuReturns; }
    void SetCutsceneMode(bool on) override { CutsceneMode = on; }
    bool IsCutsceneMode() const override { return CutsceneMode; }
    void PlayCutscene(const char* cutsceneId) override
    {
        Cutscenes.emplace_back(cutsceneId);
        CutscenePlaying = true;
    }
    bool IsCutscenePlaying() const override { return CutscenePlaying; }
    int GetDifficulty() const override { return Difficulty; }
    bool AreTutorialsEnabled() const override { return TutorialsOn; }
    void SetTutorialsEnabled(bool on) override { TutorialsOn = on; }
    bool AskYesNo(int textId, std::function<void(bool yes)> answer) override
    {
        Questions.push_back(textId);
        Answer = std::move(answer);
        return true;
    }
    bool PlaySound(const char* soundId) override
    {
        Sounds.emplace_back(soundId);
        return false;
    }
    void StopRandomBackgroundSounds(float fadeMs) override { RandomSoundsStopFade = fadeMs; }
    void ResumeRandomBackgroundSounds() override { RandomSoundsStopFade = -1.0f; }

    std::unique_ptr<qe::CLevel> Level;
    CSceneStack Stack;
    CHud Hud;
    CMinigameHost Host;
    int Changes = 0;
    bool Complete = false;
    bool CutsceneMode = false;
    std::vector<std::string> FadedTo;
    bool ScriptBusy = false; // held busy whatever the level's scripts say
    bool Skippable = false;
    std::optional<kt::core::CRect> SkipPanelFrame;
    int MenuReturns = 0;
    std::vector<std::string> Sounds;
    int Difficulty = DifficultyNormal;
    std::vector<std::string> Cutscenes;
    bool CutscenePlaying = false;
    float RandomSoundsStopFade = -1.0f; // -1 while they may play
    bool TutorialsOn = false;
    std::vector<int> Questions;
    std::function<void(bool)> Answer;
};

} // namespace game::test
