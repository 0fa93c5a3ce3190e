#include "tests/anim/AnimTestSupport.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/qe/QuestTestSupport.h"

#include "anim/ClipViewObject.h"
#include "core/decl/TextureAlphaDeclarations.h"
#include "core/decl/TextureAlphaDumpWriter.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace qe {
namespace {

using kt::core::CPoint;

// Clip objects of one scene on the null device, their clips' clocks on a driven time
// system. "pic" is 20 x 20: its left half opaque red, its right half transparent.
class ClipObjectTest : public kt::graphics::test::NullRendererTest {
protected:
    void SetUp() override
    {
        NullRendererTest::SetUp();
        m_Files = std::make_unique<kt::graphics::test::CDeclaredTextures>();
        std::vector<uint32_t> pixels(20 * 20);
        for (int i = 0; i < 400; ++i)
            pixels[i] = i % 20 < 10 ? 0xFFFF0000u : 0x00000000u;
        m_Files->Write("pic.png", kt::graphics::test::ArgbPng(20, 20, pixels));
        ASSERT_TRUE(m_Files->Declare("<surfaces>" + kt::graphics::test::SurfaceXml("pic.png", 20, 20) +
                                     "</surfaces><group id='g'>" +
                                     kt::graphics::test::ImageXml("pic", "pic.png", 20, 20) + "</group>"));
        const std::string quad10 = "py='-10 -10 10 -10 10 10 -10 10'";
        ASSERT_TRUE(kt::misc::anim::test::DeclareClips(
            "<Clip id='card' w='20' h='20'><image id='i' i_id='pic' vis='true' p='10 10' " + quad10 +
            "/></Clip>"
            // The card nested at twice its size.
            "<Clip id='holder' w='100' h='100'><clip id='v' clip_id='card' vis='true' p='50 50' "
            "py='-20 -20 20 -20 20 20 -20 20'/></Clip>"
            // Once across in 1 s; a ping-pong element that does not count for the length.
            "<Clip id='slide' w='100' h='100'><image id='i' i_id='pic' vis='true' at='0' p='10 50' " + quad10 +
            "><kp t='0' p='10 50' " + quad10 + " itpl='true'/><kp t='1000' p='90 50' " + quad10 +
            " itpl='true'/></image><image id='j' i_id='pic' vis='true' at='2' p='50 10' " + quad10 +
            "><kp t='0' p='50 10' " + quad10 + " itpl='true'/><kp t='3000' p='50 90' " + quad10 +
            " itpl='true'/></image></Clip>"
            // Across and again, looping.
            "<Clip id='spin' w='100' h='100'><image id='i' i_id='pic' vis='true' at='1' p='10 50' " + quad10 +
            "><kp t='0' p='10 50' " + quad10 + " itpl='true'/><kp t='1000' p='90 50' " + quad10 +
            " itpl='true'/></image></Clip>"));
        const std::string xml = test::OneSceneXml(
            "<clip id='once' guid='C1' clip_id='slide' color='#' offset='200 200' size='100 100'/>"
            "<clip id='still' guid='C2' clip_id='slide' animation_flags='0' color='#' offset='200 200' "
            "size='100 100'/>"
            "<clip id='loop' guid='C3' clip_id='spin' color='#' offset='200 200' size='100 100'/>"
            "<clip id='card' guid='C4' clip_id='card' use_alpha='true' color='#' offset='500 300' size='40 40'/>"
            "<clip id='box' guid='C5' clip_id='card' color='#' offset='500 300' size='40 40' angle='0.7853982'/>"
            "<clip id='nest' guid='C6' clip_id='holder' use_alpha='true' color='#' offset='700 300' size='100 100'/>"
            "<clip id='flat' guid='C7' clip_id='card' color='#' offset='0 0' size='0 20'/>"
            "<clip id='nothing' guid='C8' clip_id='undeclared' color='#' offset='0 0' size='20 20'/>"
            "<image id='picture' guid='P' image_id='pic' color='#' offset='100 100' size='20 20'/>"
            "<group id='g' guid='G'><clip id='child' guid='C9' clip_id='card' flip_h='true' color='#' "
            "offset='10 10' size='20 20'/></group>");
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
        NullRendererTest::TearDown();
    }
    CClipObject* Clip(const char* name) const
    {
        CClipObject* clip = nullptr;
        EXPECT_TRUE(m_Scene->TryGetClip(name, clip)) << name;
        return clip;
    }
    static float ElementX(CClipObject* clip, const char* element = "i")
    {
        return clip->GetClipView().FindElement(element)->GetPosition().X;
    }
    // A frame of game time with the scene's update.
    void Frame(int ms)
    {
        m_Time.Advance(ms);
        m_Scene->Update();
    }

    kt::misc::anim::test::CDrivenClipTime m_Time;
    kt::graphics::test::CLogCapture m_Log;
    std::unique_ptr<kt::graphics::test::CDeclaredTextures> m_Files;
    CQuestStructure m_Quest;
    std::unique_ptr<CLevel> m_Level;
    CScene* m_Scene = nullptr;
};

TEST_F(ClipObjectTest, RecordsBecomeClipViews)
{
    CClipObject* card = Clip("card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetType(), CSceneObject::TypeClip);
    EXPECT_EQ(card->GetPosition().X, 500.0f);
    EXPECT_EQ(card->GetSize().X, 40.0f);
    EXPECT_EQ(card->GetClipView().GetDeclaredSize().X, 20.0f);
    EXPECT_TRUE(card->UsesPixelTest());
    EXPECT_FLOAT_EQ(Clip("box")->GetAngle(), 0.7853982f);
    EXPECT_FALSE(Clip("box")->UsesPixelTest());
    // Without "animation_flags" a clip plays; with 0 it does not.
    EXPECT_TRUE(Clip("once")->IsPlaying());
    EXPECT_FALSE(Clip("still")->IsPlaying());
    EXPECT_EQ(Clip("once")->GetMaxElementDuration(), 1000); // the ping-pong element does not count
    EXPECT_EQ(Clip("loop")->GetMaxElementDuration(), -1);
    EXPECT_EQ(Clip("card")->GetMaxElementDuration(), 0);
    // Placement goes to the clip view.
    card->SetPosition(510, 310);
    card->SetAngle(0.5f);
    EXPECT_EQ(card->GetClipView().GetPosition().Y, 310.0f);
    EXPECT_EQ(card->GetClipView().GetRotation(), 0.5f);
    card->SetPosition(500, 300);
    card->SetAngle(0);

    // The live objects are copies with clip views of their own.
    CSceneObject* copy = m_Scene->CreateObjectCopy("card");
    ASSERT_NE(copy, nullptr);
    auto* clipCopy = static_cast<CClipObject*>(copy);
    EXPECT_NE(clipCopy->GetClipView().FindElement("i"), card->GetClipView().FindElement("i"));
    EXPECT_EQ(clipCopy->GetSize().Y, 40.0f);
    delete copy;

    // A clip nobody declared stays empty and says so.
    EXPECT_TRUE(m_Log.Contains("clip object \"nothing\" shows the undeclared clip \"undeclared\""));
    EXPECT_EQ(Clip("nothing")->GetClipView().GetElementCount(), 0u);

    // Flips reach the clip view.
    CClipObject* child = m_Scene->GetGroup("g")->GetClip("child");
    ASSERT_NE(child, m_Level->GetFallbackObjects().Clip);
    EXPECT_EQ(child->GetClipView().GetFlipFlags(), 1u);
}

// A playing clip first stands at the end of what plays once; a clip that does not play
// holds its beginning; Play starts from the beginning; looping elements run on.
TEST_F(ClipObjectTest, PlayingStoppingAndTheFirstUpdate)
{
    CClipObject* once = Clip("once");
    CClipObject* still = Clip("still");
    CClipObject* loop = Clip("loop");
    EXPECT_FALSE(once->IsInitialised());
    Frame(0);
    EXPECT_TRUE(once->IsInitialised());
    EXPECT_FLOAT_EQ(ElementX(once), 90.0f);
    EXPECT_FLOAT_EQ(ElementX(still), 10.0f);
    EXPECT_FLOAT_EQ(ElementX(loop), 10.0f);
    Frame(500);
    EXPECT_FLOAT_EQ(ElementX(once), 90.0f);
    EXPECT_FLOAT_EQ(ElementX(still), 10.0f); // not updated while it does not play
    EXPECT_FLOAT_EQ(ElementX(loop), 50.0f);
    Frame(700);
    EXPECT_FLOAT_EQ(ElementX(loop), 26.0f); // 200 ms into its second round

    once->Play();
    EXPECT_FLOAT_EQ(ElementX(once), 10.0f);
    still->Play();
    EXPECT_TRUE(still->IsPlaying());
    Frame(250);
    EXPECT_FLOAT_EQ(ElementX(once), 30.0f);
    EXPECT_FLOAT_EQ(ElementX(still), 30.0f);
    Frame(1000);
    EXPECT_FLOAT_EQ(ElementX(once), 90.0f);

    // Stopped, it holds where it stood.
    still->Stop();
    EXPECT_FALSE(still->IsPlaying());
    Frame(300);
    EXPECT_FLOAT_EQ(ElementX(still), 90.0f);
    still->Play();
    Frame(500);
    EXPECT_FLOAT_EQ(ElementX(still), 50.0f);
}

TEST_F(ClipObjectTest, HitTests)
{
    const struct {
        const char* clip;
        CPoint point;
        bool hit;
    } cases[] = {
        // Pixel test, shown at twice the native size: the left half is opaque.
        {"card", {490, 300}, true},
        {"card", {481, 282}, true},
        {"card", {510, 300}, false}, // transparent
        {"card", {530, 300}, false}, // outside
        // Rectangle only, turned 45 degrees: a corner of the unturned square is out.
        {"box", {525, 300}, true},
        {"box", {518, 318}, false},
        {"box", {500, 272}, true},
        // Through the nested clip's element at its own scale.
        {"nest", {690, 300}, true},
        {"nest", {710, 300}, false},
        {"nest", {740, 300}, false}, // inside the holder, beside the nested clip
        // Size 0 and an empty clip are never hit.
        {"flat", {0, 0}, false},
        {"flat", {0, 5}, false},
        {"nothing", {0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clip(c.clip)->HitTest(c.point), c.hit) << c.clip << " " << c.point.X << "," << c.point.Y;
    EXPECT_TRUE(Clip("card")->IsInitialised()); // the pixel test set it up
    EXPECT_FALSE(Clip("box")->IsInitialised());
    // A hidden element is not hit.
    Clip("card")->GetClipView().FindElement("i")->SetVisible(false);
    EXPECT_FALSE(Clip("card")->HitTest({490, 300}));
}

// An image object is hit where its picture is opaque: read back from the texture, or,
// when the game ships alpha masks, from the image's mask (here the top half, where the
// texture is opaque on the left), scaled and turned with the object.
TEST_F(ClipObjectTest, ImageObjectsAreHitThroughTheirAlpha)
{
    CImageObject* picture = nullptr;
    ASSERT_TRUE(m_Scene->TryGetImage("picture", picture));
    struct SCase {
        CPoint Point;
        bool TextureHit;
        bool MaskHit;
    };
    // Centred on (100, 100), 20 x 20.
    const SCase plain[] = {
        {{95, 95}, true, true},  {{105, 95}, false, true},  {{95, 105}, true, false},
        {{105, 105}, false, false}, {{111, 95}, false, false}, {{89, 95}, false, false},
    };
    // Shown at 40 x 40, turned half a turn: pixel (x, y) appears at (120 - 2x, 120 - 2y).
    const SCase turned[] = {
        {{110, 110}, true, true}, {{90, 110}, false, true}, {{110, 90}, true, false}, {{90, 90}, false, false},
    };
    std::vector<uint8_t> top(20 * 20, 0);
    std::fill(top.begin(), top.begin() + 200, uint8_t(1));
    std::vector<uint8_t> dump;
    std::string error;
    ASSERT_TRUE(kt::core::BuildTextureAlphaDump({{"pic", 20, 20, top}}, dump, error)) << error;
    kt::core::CTextureAlphaDeclarations& masks = kt::core::CTextureAlphaDeclarations::Instance();
    for (const bool withMasks : {false, true}) {
        SCOPED_TRACE(withMasks ? "alpha masks" : "texture");
        if (withMasks) {
            m_Files->Write("properties/texturesalpha.bindump", dump);
            ASSERT_TRUE(masks.Load());
        }
        picture->SetSize(20, 20);
        picture->SetAngle(0.0f);
        for (const SCase& c : plain)
            EXPECT_EQ(picture->HitTest(c.Point), withMasks ? c.MaskHit : c.TextureHit) << c.Point.X << "," << c.Point.Y;
        picture->SetSize(40, 40);
        picture->SetAngle(3.14159265f);
        for (const SCase& c : turned)
            EXPECT_EQ(picture->HitTest(c.Point), withMasks ? c.MaskHit : c.TextureHit) << c.Point.X << "," << c.Point.Y;
    }
    std::filesystem::remove("properties/texturesalpha.bindump");
    EXPECT_FALSE(masks.Load()); // let go of the file before the file system goes
}

TEST_F(ClipObjectTest, TypedLookups)
{
    const CFallbackObjects& fallbacks = m_Level->GetFallbackObjects();
    ASSERT_NE(fallbacks.Clip, nullptr);
    EXPECT_EQ(fallbacks.Clip->GetScene(), m_Scene);
    EXPECT_EQ(m_Scene->GetClip("card"), m_Scene->FindObject("card"));
    // A clip is no image: the message names the kind looked for.
    EXPECT_EQ(m_Scene->GetImage("card"), fallbacks.Image);
    EXPECT_TRUE(m_Log.Contains("Id: 'card'  Type: 'Image'  Scene: 's'."));
    EXPECT_EQ(m_Scene->GetClip("picture"), fallbacks.Clip);
    EXPECT_TRUE(m_Log.Contains("Id: 'picture'  Type: 'Clip'  Scene: 's'."));
    CClipObject* clip = nullptr;
    EXPECT_FALSE(m_Scene->TryGetClip("missing", clip));
    EXPECT_EQ(clip, fallbacks.Clip);
    EXPECT_EQ(m_Scene->GetGroup("g")->GetClip("nothing"), fallbacks.Clip);
    EXPECT_TRUE(m_Log.Contains("Id: 'nothing'  Type: 'Clip'  Scene: 'g'."));
    // The fallback is harmless to drive.
    fallbacks.Clip->Play();
    fallbacks.Clip->Update();
    EXPECT_FALSE(fallbacks.Clip->HitTest({0, 0}));
}

TEST_F(ClipObjectTest, PlayingStateRoundTrips)
{
    CBinaryWriter writer;
    writer.Allocate(24);
    Clip("once")->SaveState(writer);
    Clip("still")->SaveState(writer);
    EXPECT_EQ(writer.GetData()[11], 0x40); // bit 30
    EXPECT_EQ(writer.GetData()[23], 0x00);

    // A copy not yet set up takes the playing state and stands at the end.
    std::unique_ptr<CSceneObject> copy(m_Scene->CreateObjectCopy("still"));
    auto* fresh = static_cast<CClipObject*>(copy.get());
    ASSERT_FALSE(fresh->IsInitialised());
    const int32_t playing = int32_t(1 << 30) | CSceneObject::StateHidden;
    CBinaryWriter saved;
    saved.Allocate(12);
    saved.WriteInt64(static_cast<int64_t>(fresh->GetGuid()));
    saved.WriteInt32(playing);
    CBinaryReader reader(saved.GetData(), saved.GetLength());
    ASSERT_TRUE(fresh->LoadState(reader));
    EXPECT_TRUE(fresh->IsPlaying());
    EXPECT_TRUE(fresh->IsInitialised());
    EXPECT_EQ(fresh->GetStateFlags(), CSceneObject::StateHidden);
    EXPECT_FLOAT_EQ(ElementX(fresh), 90.0f);

    // Another object's state is refused.
    CBinaryReader wrong(writer.GetData(), writer.GetLength());
    EXPECT_FALSE(Clip("loop")->LoadState(wrong));
}

} // namespace
} // namespace qe
