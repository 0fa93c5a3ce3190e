#include "tests/anim/AnimTestSupport.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/qe/QuestTestSupport.h"

#include "core/diag/UnreadableFiles.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qe {
namespace {

using kt::core::CPoint;

// Scene pictures whose file cannot be read: "cut.png" (20 x 20, declared so) is cut
// short, "empty.png" is declared without a size and is empty, so even its size is
// unknown; "pic.png" is whole, its left half opaque, its right half transparent. What
// shows them still takes the clicks on the place where it stands, and the player is told
// once for each file.
class UnreadablePictureHitTest : public kt::graphics::test::NullRendererTest {
protected:
    void SetUp() override
    {
        NullRendererTest::SetUp();
        kt::core::SetUnreadableFileTeller([this](const std::string& message) { m_Told.push_back(message); });
        m_Files = std::make_unique<kt::graphics::test::CDeclaredTextures>();
        std::vector<uint32_t> pixels(20 * 20);
        for (int i = 0; i < 400; ++i)
            pixels[i] = i % 20 < 10 ? 0xFFFF0000u : 0x00000000u;
        m_Files->Write("pic.png", kt::graphics::test::ArgbPng(20, 20, pixels));
        m_Files->Write("cut.png", kt::graphics::test::CutPng(20, 20));
        m_Files->Write("empty.png", {});
        using kt::graphics::test::ImageXml;
        using kt::graphics::test::SurfaceXml;
        ASSERT_TRUE(m_Files->Declare("<surfaces>" + SurfaceXml("pic.png", 20, 20) + SurfaceXml("cut.png", 20, 20) +
                                     "<surface path='empty.png'/></surfaces><group id='g'>" +
                                     ImageXml("pic", "pic.png", 20, 20) + ImageXml("cut", "cut.png", 20, 20) +
                                     "<image id='unmeasured' path='empty.png'/></group>"));
        const std::string quad = "py='-10 -10 10 -10 10 10 -10 10'";
        ASSERT_TRUE(kt::misc::anim::test::DeclareClips("<Clip id='card' w='20' h='20'><image id='i' i_id='cut' "
                                                       "vis='true' p='10 10' " + quad + "/></Clip>"));
        // Each shown at twice its size; the turned one half a turn.
        const std::string xml = test::OneSceneXml(
            "<image id='whole' guid='P1' image_id='pic' color='#' offset='100 100' size='40 40'/>"
            "<image id='cut' guid='P2' image_id='cut' color='#' offset='300 100' size='40 40'/>"
            "<image id='turned' guid='P3' image_id='cut' color='#' offset='500 100' size='40 40' "
            "angle='3.14159265'/>"
            "<image id='unmeasured' guid='P4' image_id='unmeasured' color='#' offset='700 100' size='40 40'/>"
            "<clip id='card' guid='C1' clip_id='card' use_alpha='true' color='#' offset='300 300' size='40 40'/>");
        kt::test::WriteDiskFile("properties/quest.xml", xml);
        m_Quest.BuildFromXml();
        m_Level.reset(m_Quest.CreateLevel("L", nullptr, nullptr));
        ASSERT_NE(m_Level, nullptr);
        m_Scene = m_Level->GetScene(0);
    }
    void TearDown() override
    {
        m_Level.reset();
        m_Quest.Clear();
        kt::core::CClipDeclarations::Instance().Clear();
        m_Files.reset();
        kt::core::SetUnreadableFileTeller(nullptr);
        NullRendererTest::TearDown();
    }

    std::vector<std::string> m_Told;
    kt::graphics::test::CLogCapture m_Log;
    std::unique_ptr<kt::graphics::test::CDeclaredTextures> m_Files;
    CQuestStructure m_Quest;
    std::unique_ptr<CLevel> m_Level;
    CScene* m_Scene = nullptr;
};

TEST_F(UnreadablePictureHitTest, WhatCannotBeReadIsClickedOnItsPlace)
{
    const struct {
        const char* Object;
        CPoint Point;
        bool Hit;
    } cases[] = {
        // Whole: by its pixels.
        {"whole", {90, 100}, true},
        {"whole", {110, 100}, false},
        // Cut short: anywhere on the 40 x 40 it is drawn in, nowhere else.
        {"cut", {282, 82}, true},
        {"cut", {317, 117}, true},
        {"cut", {322, 100}, false},
        {"cut", {300, 78}, false},
        {"turned", {515, 85}, true},
        {"turned", {485, 115}, true},
        {"turned", {521, 100}, false},
        // Not even measured: by the size it is drawn at.
        {"unmeasured", {682, 82}, true},
        {"unmeasured", {717, 117}, true},
        {"unmeasured", {722, 100}, false},
        // A clip's element showing the cut picture, tested by its pixels: on its place.
        {"card", {310, 310}, true},
        {"card", {290, 290}, true},
        {"card", {322, 300}, false},
    };
    for (const auto& c : cases) {
        CSceneObject* object = m_Scene->FindObject(c.Object);
        ASSERT_NE(object, nullptr) << c.Object;
        EXPECT_EQ(object->HitTest(c.Point), c.Hit) << c.Object << " at " << c.Point.X << "," << c.Point.Y;
    }
    EXPECT_EQ(m_Told, (std::vector<std::string>{"A picture cannot be shown: empty.png is empty.",
                                                 "A picture cannot be shown: cut.png is cut short."}));
    EXPECT_TRUE(m_Log.Contains("Cannot load surface dimensions: \"empty.png\": empty.png is empty"));
}

} // namespace
} // namespace qe
