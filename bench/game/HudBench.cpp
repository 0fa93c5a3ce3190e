// Goal: the HUD's update and draw with a full inventory, an item flying in and the
// take-item popup's flight running cost at most 1.5 times the anchor's CPU time. The
// anchor, BM_HudPicturesDirect, draws the same pictures and texts straight through the
// renderer. Both run on the null device (no driver time) with the demo's pictures.
#include "anim/ParticleEmitter.h"
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/decl/ResourceDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "core/math/Quad.h"
#include "core/strings/StringTable.h"
#include "core/time/TimeSystem.h"
#include "game/hud/Hud.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/image/SurfaceInfo.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/PlainText.h"
#include "platform/gpu/Device.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace kt;

// Splits the groups by index: 0 to 17 are in the inventory from the start, 18 is the item that
// keeps flying in, and 19 goes to the popup.
constexpr int kItems = 20;

// Twenty groups showing the demo's key, and the reward the popup presents.
std::string QuestXml()
{
    std::string objects;
    for (int i = 0; i <= kItems; ++i) {
        const std::string n = std::to_string(i);
        // Each group holds a picture for the strip and one for the popup. The prefixes G, H and D
        // keep the guids of a group and its two images apart. Group 3 puts its strip picture at
        // "120 300"; the last one, at 800, still fits the 1024 wide scene.
        objects += "<group id=\"g" + n + "\" guid=\"G" + n + "\" hint=\"30\"><image id=\"__inv\" guid=\"H" + n +
                   "\" image_id=\"demo_key\" color=\"#\" offset=\"" + std::to_string(40 * i) +
                   " 300\" size=\"64 32\"/><image id=\"__dialog\" guid=\"D" + n +
                   "\" image_id=\"demo_key_dialog\" color=\"#\" offset=\"300 200\" size=\"128 64\"/></group>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\"><scene id=\"s\" "
           "guid=\"S\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/></level></Structure>"
           "<scene_content guid=\"S\"><objects>" +
           objects + "</objects></scene_content></quest>";
}

// The play screen as the HUD sees it: a scene stack over the level, nothing else.
class CBenchPlay : public game::IPlayServices {
public:
    // Answers from the three public fields below and gives fixed replies to the rest, so no game
    // logic runs behind the HUD during the measurement.
    game::CSceneStack& GetSceneStack() override { return Stack; }
    qe::CLevel* GetLevel() const override { return Level; }
    // The method is const but the stack is called through a non-const reference, hence the cast.
    qe::CScene* GetTopScene() const override { return const_cast<game::CSceneStack&>(Stack).GetTopScene(); }
    bool GoToScene(const char*) override { return false; }
    bool IsTransitionRunning() const override { return false; }
    void OnSceneStackChanged() override {}
    bool IsScriptBusy() const override { return false; }
    void CompleteLevel() override {}
    bool IsLevelComplete() const override { return false; }
    bool TakeSnapshot() override { return false; }
    void ReturnToMainMenu() override {}
    game::CHud& GetHud() override { return *Hud; }
    game::CInventory& GetInventory() override { return Hud->GetInventory(); }
    game::CCursorItem& GetCursorItem() override { return Hud->GetCursorItem(); }
    // There is no host to return a reference to, so a call here ends the program instead of
    // handing back something invalid.
    game::CMinigameHost& GetMinigameHost() override { std::abort(); }
    bool HasSkippableMinigameShown() const override { return false; }
    std::optional<kt::core::CRect> GetShownSkipPanelFrame() const override { return std::nullopt; }
    void SetCutsceneMode(bool) override {}
    bool IsCutsceneMode() const override { return false; }
    void PlayCutscene(const char*) override {}
    bool IsCutscenePlaying() const override { return false; }
    int GetDifficulty() const override { return game::DifficultyNormal; }
    bool AreTutorialsEnabled() const override { return false; }
    void SetTutorialsEnabled(bool) override {}
    // Returns false and never calls the callback, so code waiting for an answer would get none.
    bool AskYesNo(int, std::function<void(bool)>) override { return false; }
    bool PlaySound(const char*) override { return false; }
    void StopRandomBackgroundSounds(float) override {}
    void ResumeRandomBackgroundSounds() override {}

    // Level and Hud are borrowed from SFixture, which owns both. They are null until its
    // constructor sets them, and GetHud, GetInventory and GetCursorItem dereference Hud without a
    // check.
    qe::CLevel* Level = nullptr;
    game::CSceneStack Stack;
    game::CHud* Hud = nullptr;
};

struct SFixture {
    SFixture()
    {
        // The declarations and fonts are read by relative paths such as properties/fonts.xml, so
        // the data folder must be current before anything is loaded.
        std::filesystem::current_path(KT_DATA_DIR);
        core::CFileSystem::Instance();
        core::CTextureDeclarations& textures = core::CTextureDeclarations::Instance();
        textures.SetSurfaceInfoReader(graphics::ReadSurfaceInfo);
        textures.Load();
        // The table is built from the declarations passed in, so they have to be loaded by this
        // point.
        graphics::CTextureManager::Instance().BuildTextureTable(textures);
        fonts.LoadFile("properties/fonts.xml", nullptr);
        core::CFontManager::Instance().LoadGroup(fonts.Get());
        core::CParticleDeclarations::Instance().Load();
        core::CClipDeclarations::Instance().Load();
        core::CStringTable::Instance().Load();
        // The null backend is picked before the renderer is created and its mode set, so neither
        // step starts on a real device.
        graphics::CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
        renderer = std::make_unique<graphics::CRenderer>();
        renderer->SetSourceSize(1024, 768);
        renderer->SetMode(false, true, 1024, 768);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kt_hud_bench";
        std::filesystem::create_directories(folder / "properties");
        std::ofstream(folder / "properties/quest.xml") << QuestXml();
        // Only the quest comes from the temporary folder. The constructor returns to the data
        // folder straight after reading it, both to let the temporary one be deleted and to keep
        // later relative paths working.
        std::filesystem::current_path(folder);
        quest.BuildFromXml();
        std::filesystem::current_path(KT_DATA_DIR);
        std::filesystem::remove_all(folder);
        level.reset(quest.CreateLevel("L", nullptr, nullptr));
        hud = std::make_unique<game::CHud>();
        // Both pointers are filled in before play is handed to the stack and the HUD, which may
        // call back into it from then on.
        play.Level = level.get();
        play.Hud = hud.get();
        play.Stack.SetLevel(level.get(), &play);
        play.Stack.ShowScene(level->GetScene(0));
        hud->SetSceneStack(play.Stack);
        hud->SetPlayServices(play);
        hud->OnShow();
        // Adds groups 0 to 17. The last argument is false here and true only for the item that
        // KeepFlightsRunning sends flying.
        for (int i = 0; i < kItems - 2; ++i)
            hud->GetInventory().AddItem(Group(i), false);
        hud->GetInventory().Show(true);
        // Replaces the real clock with the now field, so animation advances by the same amount per
        // frame however fast the machine is. The lambda keeps a pointer to this fixture, which
        // therefore must outlive the time system's use of it; Fixture() never deletes it.
        core::CTimeSystem::Instance().SetClockSource([this] { return now; });
        // Lets the time system take a first reading from the new clock before a benchmark starts,
        // moving now from 1000 to 1016.
        Step();
    }
    qe::CSceneObject* Group(int i) const { return level->GetScene(0)->FindObject(("g" + std::to_string(i)).c_str()); }
    // Moves the clock on by 16 and updates the time system. It has to come first in a frame, since
    // what follows works from the updated time.
    void Step()
    {
        now += 16.0;
        core::CTimeSystem::Instance().Update();
    }
    // An item flying into the strip and the popup's flight, started again once over.
    void KeepFlightsRunning()
    {
        game::CInventory& inventory = hud->GetInventory();
        qe::CSceneObject* flying = Group(kItems - 2);
        // Cycles through three states. An item that is not in the inventory is added with a
        // flight; while any of the four slots still holds a flying object nothing happens; once
        // all are empty the item is taken out, and the next frame adds it again.
        if (!inventory.Contains(flying)) {
            inventory.AddItem(flying, true);
        } else if (!inventory.GetFlyingObject(0) && !inventory.GetFlyingObject(1) && !inventory.GetFlyingObject(2) &&
                   !inventory.GetFlyingObject(3)) {
            inventory.RemoveItem(flying);
        }
        game::CTakeItemPopup& popup = hud->GetTakeItemPopup();
        // Acts only when the popup has closed. The reward is taken out first so that one left in
        // the inventory by the previous round is not there when the popup presents it again. The
        // mouse press follows at once, so no frames are spent waiting for a player.
        if (!popup.IsOpen()) {
            inventory.RemoveItem(Group(kItems - 1));
            popup.Show(Group(kItems - 1), false);
            popup.OnMouseDown({0, 0});
        }
    }

    double now = 1000.0;
    core::CResourceDeclarations fonts;
    std::unique_ptr<graphics::CRenderer> renderer;
    qe::CQuestStructure quest;
    std::unique_ptr<qe::CLevel> level;
    CBenchPlay play;
    std::unique_ptr<game::CHud> hud;
};

// Both benchmarks share this one fixture, so the clock and the HUD carry on from wherever the
// earlier benchmark left them. The loading happens on the first call, before the timed loop.
SFixture& Fixture()
{
    static SFixture* fixture = new SFixture();
    return *fixture;
}

void BM_HudFrame(benchmark::State& state)
{
    SFixture& f = Fixture();
    for (auto _ : state) {
        f.Step();
        // Runs before Update, so a flight started here is already part of this frame's update and
        // drawing. Its cost and that of Step are inside the timed loop too.
        f.KeepFlightsRunning();
        f.hud->Update();
        f.renderer->BeginFrame();
        f.hud->Render(*f.renderer);
        f.renderer->EndFrame();
    }
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// What a frame of the HUD shows, drawn straight: the strip's frame, five items, the two
// buttons, the menu button and its label, the popup's dimming, card, texts and pictures,
// and one running fly-in trail.
void BM_HudPicturesDirect(benchmark::State& state)
{
    SFixture& f = Fixture();
    graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
    const char* const frame[] = {"gui_progress", "gui_wings_left", "gui_left", "gui_wings_right", "gui_right"};
    // These images, fonts and strings are looked up once, outside the timed loop. Only the five
    // frame pictures are found by name again in each frame.
    graphics::CImage* item = textures.FindImage("demo_key");
    graphics::CImage* dialog = textures.FindImage("demo_key_dialog");
    graphics::CImage* left = textures.FindImage("gui_button_left");
    graphics::CImage* right = textures.FindImage("gui_button_right");
    graphics::CImage* menu = textures.FindImage("windows_button");
    graphics::CImage* card = textures.FindImage("screens_hog_backgound");
    graphics::CFont* small = core::CFontManager::Instance().FindFont("tahoma14item");
    graphics::CFont* popupFont = core::CFontManager::Instance().FindFont("albertusmedium16popup");
    const char16_t* caption = core::CStringTable::Instance().GetString(1212);
    const char16_t* name = core::CStringTable::Instance().GetString(30);
    const char16_t* label = core::CStringTable::Instance().GetString(26);
    // The trail is local to this benchmark and is not connected to the HUD's own flights.
    misc::CParticleEmitter trail;
    trail.Load("04_03_wagon_steam03");
    trail.MoveTo(500.0f, 500.0f);
    for (auto _ : state) {
        // Steps the same clock as BM_HudFrame, so this cost appears on both sides of the
        // comparison. The trail's timer update needs it, or no time would pass for the particles.
        f.Step();
        trail.UpdateFromTimer();
        f.renderer->BeginFrame();
        trail.Draw(*f.renderer);
        for (const char* id : frame)
            game::DrawImageAt(*f.renderer, textures.FindImage(id), 100.0f, 637.0f);
        // The items stand 110 apart, at x = 250, 360, 470, 580 and 690, between the left button
        // ending at 239 and the right one starting at 793.
        for (int i = 0; i < 5; ++i)
            game::DrawImageAt(*f.renderer, item, 250.0f + 110.0f * i, 700.0f);
        game::DrawStripFrame(*f.renderer, left, 4, 0, core::CRectF(183, 694, 56, 56));
        game::DrawStripFrame(*f.renderer, right, 4, 0, core::CRectF(793, 694, 56, 56));
        game::DrawStripFrame(*f.renderer, menu, 4, 0, core::CRectF(5, 0, 120, 40));
        // The label uses the same rectangle as the menu button and is drawn after it, so it lies
        // on top.
        kt::graphics::DrawPlainText(*f.renderer, small, label, core::CRect(5, 0, 120, 40), 0x240);
        // Covers the whole 1024 x 768 source area. It comes after the strip and the menu button
        // but before the card, so it lies over the first two and under the popup's pictures.
        f.renderer->FillQuad(core::CQuad(0, 0, 1024, 768), core::CColor(90, 0, 0, 0));
        game::DrawImageAt(*f.renderer, card, 332.0f, 184.0f, game::WhiteAt(128));
        kt::graphics::DrawPlainText(*f.renderer, popupFont, caption, core::CRect(362, 284, 300, 100), 0x48,
                                    game::WhiteAt(128));
        kt::graphics::DrawPlainText(*f.renderer, popupFont, name, core::CRect(364, 474, 300, 100), 0x48,
                                    game::WhiteAt(128));
        // The dialog picture and the item are drawn with 128 and 127, which add up to 255, so both
        // are blended in the same frame and neither is skipped.
        game::DrawImageAt(*f.renderer, dialog, 400.0f, 344.0f, game::WhiteAt(128));
        game::DrawImageAt(*f.renderer, item, 432.0f, 360.0f, game::WhiteAt(127));
        f.renderer->EndFrame();
    }
}
BENCHMARK(BM_HudPicturesDirect)->Unit(benchmark::kMicrosecond);

} // namespace

// The fixture is built only when a benchmark body runs, so listing the benchmarks loads no game
// data.
BENCHMARK_MAIN();
