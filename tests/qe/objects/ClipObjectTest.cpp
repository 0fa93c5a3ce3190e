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
#include <tuple>

namespace qe {
namespace {

using kt::core::CPoint;

// Clip objects of one scene on the null device, their clips' clocks on a driven time
// system. "pic" is 20 x 20: its left half opaque red, its right half transparent;
// "corner" is 20 x 20 and opaque only in its top-left quarter.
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
        for (int i = 0; i < 400; ++i)
            pixels[i] = i % 20 < 10 && i < 200 ? 0xFF00FF00u : 0x00000000u;
        m_Files->Write("corner.png", kt::graphics::test::ArgbPng(20, 20, pixels));
        ASSERT_TRUE(m_Files->Declare("<surfaces>" + kt::graphics::test::SurfaceXml("pic.png", 20, 20) +
                                     kt::graphics::test::SurfaceXml("corner.png", 20, 20) +
                                     "</surfaces><group id='g'>" +
                                     kt::graphics::test::ImageXml("pic", "pic.png", 20, 20) +
                                     kt::graphics::test::ImageXml("corner", "corner.png", 20, 20) + "</group>"));
        const std::string quad10 = "py='-10 -10 10 -10 10 10 -10 10'";
        // The corner as an element mirrored by its flip flags, and drawn in a colour of
        // alpha 0 (nothing drawn).
        std::string mirrored;
        for (const char* flip : {"0", "1", "2", "3"})
            mirrored += std::string("<Clip id='corner") + flip + "' w='20' h='20'><image id='i' i_id='corner' "
                        "vis='true' p='10 10' " + quad10 + " flip='" + flip + "'/></Clip>";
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
            " itpl='true'/></image></Clip>" + mirrored +
            "<Clip id='ghost' w='20' h='20'><image id='i' i_id='pic' vis='true' p='10 10' " + quad10 +
            " c='16777215'/></Clip>"
            // The corner nested at twice its size, the nested clip mirrored across.
            "<Clip id='mirrorholder' w='100' h='100'><clip id='v' clip_id='corner0' vis='true' p='50 50' "
            "py='-20 -20 20 -20 20 20 -20 20' flip='1'/></Clip>"));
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
            "offset='10 10' size='20 20'/></group>"
            // Mirrored pictures, each shown at 40 x 40.
            "<image id='mirror' guid='M1' image_id='pic' flip_h='true' color='#' offset='300 100' size='40 40'/>"
            "<image id='across' guid='M2' image_id='corner' flip_h='true' color='#' offset='300 200' "
            "size='40 40'/>"
            "<image id='upside' guid='M3' image_id='corner' flip_v='true' color='#' offset='400 200' "
            "size='40 40'/>"
            "<image id='both' guid='M4' image_id='corner' flip_h='true' flip_v='true' color='#' "
            "offset='500 200' size='40 40'/>"
            "<image id='turned' guid='M5' image_id='corner' flip_h='true' angle='1.5707964' color='#' "
            "offset='600 200' size='40 40'/>"
            "<image id='wide' guid='M6' image_id='corner' flip_h='true' color='#' offset='700 200' "
            "size='80 20'/>"
            // Clip elements mirrored by their flip flags, and clips mirrored as objects.
            "<clip id='e0' guid='E0' clip_id='corner0' use_alpha='true' color='#' offset='300 400' size='40 40'/>"
            "<clip id='e1' guid='E1' clip_id='corner1' use_alpha='true' color='#' offset='400 400' size='40 40'/>"
            "<clip id='e2' guid='E2' clip_id='corner2' use_alpha='true' color='#' offset='500 400' size='40 40'/>"
            "<clip id='e3' guid='E3' clip_id='corner3' use_alpha='true' color='#' offset='600 400' size='40 40'/>"
            "<clip id='ch' guid='E4' clip_id='corner0' use_alpha='true' flip_h='true' color='#' "
            "offset='300 500' size='40 40'/>"
            "<clip id='chv' guid='E5' clip_id='corner1' use_alpha='true' flip_h='true' flip_v='true' color='#' "
            "offset='400 500' size='40 40'/>"
            "<clip id='nestm' guid='E6' clip_id='mirrorholder' use_alpha='true' color='#' offset='500 500' "
            "size='100 100'/>"
            "<clip id='ghost' guid='E7' clip_id='ghost' use_alpha='true' color='#' offset='300 600' size='40 40'/>"
            "<clip id='ghostbox' guid='E8' clip_id='ghost' color='#' offset='400 600' size='40 40'/>");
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

// A mirrored picture is hit where the player sees it: the quarter of "corner" that is
// opaque (top left in the file) lands where the mirror puts it, and is hit there only.
// The point lists are the four quarters' middles, top left first, at 40 x 40 (10 pixels
// from the centre); the turned one is mirrored across, then turned a quarter clockwise.
TEST_F(ClipObjectTest, MirroredPicturesAreHitWhereTheyAreDrawn)
{
    const struct {
        const char* Object;
        int X, Y;            // the centre
        int OpaqueQuarter;   // 0 top left, 1 top right, 2 bottom left, 3 bottom right
    } cases[] = {
        {"across", 300, 200, 1}, {"upside", 400, 200, 2}, {"both", 500, 200, 3}, {"turned", 600, 200, 3},
    };
    const int dx[4] = {-10, 10, -10, 10};
    const int dy[4] = {-10, -10, 10, 10};
    for (const auto& c : cases) {
        CImageObject* picture = nullptr;
        ASSERT_TRUE(m_Scene->TryGetImage(c.Object, picture));
        for (int quarter = 0; quarter < 4; ++quarter) {
            const CPoint at{c.X + dx[quarter], c.Y + dy[quarter]};
            EXPECT_EQ(picture->HitTest(at), quarter == c.OpaqueQuarter) << c.Object << " at " << at.X << "," << at.Y;
        }
    }
    // Left half opaque, mirrored: what shows is the right half (the report's own case).
    CImageObject* mirror = nullptr;
    ASSERT_TRUE(m_Scene->TryGetImage("mirror", mirror));
    EXPECT_TRUE(mirror->HitTest({310, 100}));
    EXPECT_TRUE(mirror->HitTest({319, 119}));
    EXPECT_FALSE(mirror->HitTest({290, 100}));
    EXPECT_FALSE(mirror->HitTest({281, 81}));
    EXPECT_FALSE(mirror->HitTest({320, 100})); // outside
    // Stretched to 80 x 20 and mirrored: the opaque quarter spans x 700..740, y 190..200.
    CImageObject* wide = nullptr;
    ASSERT_TRUE(m_Scene->TryGetImage("wide", wide));
    for (const auto& [x, y, hit] : {std::tuple{701, 191, true}, {739, 199, true}, {699, 195, false},
                                    {741, 195, false}, {720, 201, false}, {670, 195, false}})
        EXPECT_EQ(wide->HitTest({x, y}), hit) << "wide at " << x << "," << y;
}

// A clip element mirrored by its flip flags, a clip object mirrored by its own flags and a
// nested clip mirrored by its element's: each is hit on the quarter it shows. An element
// of alpha 0 draws nothing and is not hit, though its rectangle still is without the
// pixel test.
TEST_F(ClipObjectTest, MirroredAndInvisibleClipElementsAreHitWhereTheyAreDrawn)
{
    const struct {
        const char* Clip;
        int X, Y;
        int OpaqueQuarter; // as above; -1 for none
    } cases[] = {
        {"e0", 300, 400, 0}, {"e1", 400, 400, 1},  {"e2", 500, 400, 2},    {"e3", 600, 400, 3},
        {"ch", 300, 500, 1}, {"chv", 400, 500, 2}, {"ghost", 300, 600, -1},
    };
    const int dx[4] = {-10, 10, -10, 10};
    const int dy[4] = {-10, -10, 10, 10};
    for (const auto& c : cases) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const CPoint at{c.X + dx[quarter], c.Y + dy[quarter]};
            EXPECT_EQ(Clip(c.Clip)->HitTest(at), quarter == c.OpaqueQuarter)
                << c.Clip << " at " << at.X << "," << at.Y;
        }
    }
    // The nested corner, 40 x 40 about (500, 500) and mirrored across: its opaque quarter
    // spans x 500..520, y 480..500.
    for (const auto& [x, y, hit] : {std::tuple{510, 490, true}, {490, 490, false}, {510, 510, false}})
        EXPECT_EQ(Clip("nestm")->HitTest({x, y}), hit) << "nestm at " << x << "," << y;
    // Fading an element out takes it from under the pointer; back in, it is hit again.
    kt::misc::anim::CClipObject* element = Clip("e0")->GetClipView().FindElement("i");
    element->SetColor(kt::core::CColor(0, 255, 255, 255));
    EXPECT_FALSE(Clip("e0")->HitTest({290, 390}));
    element->SetColor(kt::core::CColor(1, 255, 255, 255));
    EXPECT_TRUE(Clip("e0")->HitTest({290, 390}));
    EXPECT_TRUE(Clip("ghostbox")->HitTest({400, 600}));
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
