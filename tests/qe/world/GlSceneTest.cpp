#include "tests/anim/AnimTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/qe/QuestTestSupport.h"

#include "core/decl/ClipDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "graphics/TextureManager.h"
#include "graphics/image/SurfaceInfo.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"
#include "qe/objects/VideoObject.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// Scenes of the demo's pictures, clip and video drawn through scene views with OpenGL
// and read back. The data is the demo's, as the build made it beside the program; the
// colours checked are those of its recipes.
namespace qe {
namespace {

using kt::graphics::test::ColourNear;

constexpr uint32_t kKeyGold = 0xFFE0B040u;  // quest_key.txt: the key
constexpr uint32_t kKeyHole = 0xFF7A5A18u;  // the middle of its bow
constexpr uint32_t kWax = 0xFFF0E8D0u;      // clip_candle.txt
constexpr uint32_t kPane = 0xFF2850A0u;     // videos.sh: the pane's blue
constexpr uint32_t kDoor = 0xFF7C4826u;     // quest_hall_bg.txt: the door's panels
constexpr uint32_t kDeskTop = 0xFF8A5A30u;  // the desk's top

class GlSceneTest : public kt::graphics::test::GlRendererTest {
protected:
    void SetUp() override
    {
        Open(1024, 768);
        if (IsSkipped())
            return;
        m_Old = std::filesystem::current_path();
        kt::core::CFileSystem::Destroy();
        std::filesystem::current_path(kt::test::BuildDir());
        kt::core::CFileSystem::Instance();
        kt::core::CTextureDeclarations& textures = kt::core::CTextureDeclarations::Instance();
        textures.SetSurfaceInfoReader(kt::graphics::ReadSurfaceInfo);
        ASSERT_TRUE(textures.Load());
        kt::graphics::CTextureManager::Instance().BuildTextureTable(textures);
        ASSERT_TRUE(kt::core::CClipDeclarations::Instance().Load());
    }
    void TearDown() override
    {
        m_View.SetScene(nullptr);
        m_Level.reset();
        m_Quest.Clear();
        if (!m_Old.empty()) {
            kt::core::CClipDeclarations::Instance().Clear();
            kt::graphics::CTextureManager::Instance().ReleaseTextureTable();
            kt::core::CTextureDeclarations::Instance().SetSurfaceInfoReader(nullptr);
            kt::core::CFileSystem::Destroy();
            std::filesystem::current_path(m_Old);
        }
        GlRendererTest::TearDown();
    }
    // The level of a quest built from XML, as the quest tool builds it.
    CLevel& Build(const std::string& xml)
    {
        kt::test::CTempFolder folder("kt_gl_scene");
        kt::test::WriteDiskFile(folder / "properties/quest.xml", xml);
        std::filesystem::current_path(folder.Path());
        m_Quest.BuildFromXml();
        std::filesystem::current_path(kt::test::BuildDir());
        m_Level.reset(m_Quest.CreateLevel("L", nullptr, nullptr));
        EXPECT_NE(m_Level, nullptr);
        return *m_Level;
    }
    void Frame()
    {
        m_View.Update();
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(kt::core::CColor(kt::graphics::test::colours::Black));
        m_View.Render(*Renderer);
        Renderer->EndFrame();
        Read();
    }

    kt::misc::anim::test::CDrivenClipTime m_Time; // the candle's flame holds still
    std::filesystem::path m_Old;
    CQuestStructure m_Quest;
    std::unique_ptr<CLevel> m_Level;
    CSceneView m_View;
};

// A scene wider than its work area, drawn stretched and fitted: the key turned a quarter
// and mirrored, the candle clip and a frame of the pane video over the hall.
TEST_F(GlSceneTest, FlippedTurnedImageClipAndVideoInBothViewModes)
{
    const bool video = std::filesystem::exists(std::string(kt::test::BuildDir()) + "/video/quest/pane.webm");
    const std::string pane = video ? "<video id='pane' guid='V' video_id='video/quest/pane.webm' animation_flags='3' "
                                     "color='#' offset='900 150' size='160 120'/>"
                                   : "";
    CLevel& level = Build(test::QuestXml(
        "<scene id='s' guid='S' flags='1' size='1200 768' work_area='88 0 1024 768'/>",
        "<scene_content guid='S'><objects>" + pane +
            "<image id='key' guid='K' image_id='demo_key' color='#' offset='300 200' size='128 64' "
            "angle='1.5707964' flip_h='true'/>"
            "<clip id='candle' guid='C' clip_id='demo_candle' color='#' offset='600 300' size='64 128'/>"
            "<image id='bg' guid='B' object_flags='1' image_id='demo_hall_bg' color='#' offset='512 384' "
            "size='1024 768'/></objects></scene_content>"));
    m_View.SetViewSize(1024, 768);
    m_View.SetScene(level.GetScene(0));
    const struct {
        int mode;
        float scaleX; // scene x to view x: (x - offset) * scale
        int offsetX;
    } modes[] = {{0, 1024.0f / 1200, 0}, {1, 1, 88}};
    for (const auto& m : modes) {
        m_View.SetScaleMode(m.mode);
        ASSERT_EQ(m_View.GetOffset().X, m.offsetX);
        Frame();
        const auto at = [&](int x, int y) { return Pixel(int((x - m.offsetX) * m.scaleX + 0.5f), y); };
        const std::string mode = "mode " + std::to_string(m.mode);
        // Mirrored, then turned a quarter clockwise: the bow, on the left of the picture,
        // ends below the middle; the bit above it.
        EXPECT_TRUE(ColourNear(at(300, 240), kKeyHole, 8)) << mode;
        EXPECT_TRUE(ColourNear(at(300, 160), kKeyGold, 8)) << mode;
        EXPECT_FALSE(ColourNear(at(340, 200), kKeyGold, 40)) << mode; // across, only the wall
        // The candle's wax, and its flame above it.
        EXPECT_TRUE(ColourNear(at(600, 320), kWax, 8)) << mode;
        const uint32_t flame = at(597, 250);
        EXPECT_GT((flame >> 16) & 0xFF, 230u) << mode;
        EXPECT_LT(flame & 0xFF, 120u) << mode;
        if (video) {
            EXPECT_TRUE(ColourNear(at(960, 110), kPane, 20)) << mode;
            EXPECT_TRUE(ColourNear(at(850, 200), kPane, 20)) << mode;
        }
        // Past the hall's right edge the scene shows nothing: the stretched view shows
        // that part, the fitted one ends at the work area's edge, inside the hall.
        EXPECT_EQ(Pixel(930, 700) == kt::graphics::test::colours::Black, m.mode == 0) << mode;
    }
}

// The demo's own hall, from the quest dump the build made: its door, its candle, and
// the desk's highlight when it is shown.
TEST_F(GlSceneTest, TheDemoHall)
{
    m_Quest.Load();
    m_Level.reset(m_Quest.CreateLevel("level_01", nullptr, nullptr));
    ASSERT_NE(m_Level, nullptr);
    CScene* hall = m_Level->FindScene("hall");
    ASSERT_NE(hall, nullptr);
    m_View.SetViewSize(1024, 768);
    m_View.SetScaleMode(1);
    m_View.SetScene(hall);
    Frame();
    EXPECT_TRUE(ColourNear(Pixel(875, 300), kDoor, 4));
    EXPECT_TRUE(ColourNear(Pixel(600, 320), kWax, 8));
    EXPECT_TRUE(ColourNear(Pixel(300, 470), kDeskTop, 4)); // the highlight starts hidden
    // Shown, the highlight lies over the desk's top and lightens it.
    hall->FindObject("desk_area_light")->ClearStateFlags(CSceneObject::StateHidden);
    Frame();
    const uint32_t lit = Pixel(300, 470);
    EXPECT_GT((lit >> 16) & 0xFF, ((kDeskTop >> 16) & 0xFF) + 15);
    EXPECT_GT((lit >> 8) & 0xFF, ((kDeskTop >> 8) & 0xFF) + 15);
}

} // namespace
} // namespace qe
