// The clip widget (a declared clip sized to the widget, restarted on every attachment)
// and the Flash widget (the movie's picture over the widget), logic and pixels.
#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "graphics/Flash.h"
#include "gui/widgets/ClipWidget.h"
#include "gui/widgets/FlashWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "platform/flash/FlashControl.h"
#include "platform/flash/ScriptedFlashControl.h"
#include "sound/NullSoundPort.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace kt::gui {
namespace {

using namespace graphics::test::colours;
using testing::Text;

// A 20 x 20 picture, red on the left half and green on the right, in the middle of a
// 100 x 100 clip; it stands still for two seconds.
const char* const kCardClip = "<Clip id='card' w='100' h='100'><image id='i' i_id='pic' vis='true' p='50 50' "
                              "py='-10 -10 10 -10 10 10 -10 10'>"
                              "<kp t='0' p='50 50' py='-10 -10 10 -10 10 10 -10 10' c='-1'/>"
                              "<kp t='2000' p='50 50' py='-10 -10 10 -10 10 10 -10 10' c='-1'/></image></Clip>";

// Checks the clip widget without drawing, through its sizes and the play time of its element. Clip
// time is driven by m_Time, so it moves only when a test advances it.
class ClipWidgetTest : public ::testing::Test {
protected:
    // The picture is declared before the clip that names it, and both before a test loads a widget
    // that plays the clip.
    void SetUp() override
    {
        m_Textures = std::make_unique<graphics::test::CDeclaredTextures>();
        ASSERT_TRUE(m_Textures->Declare("<surfaces>" + graphics::test::SurfaceXml("pic.png", 20, 20) +
                                        "</surfaces><group id='g'>" +
                                        graphics::test::ImageXml("pic", "pic.png", 20, 20) + "</group>"));
        ASSERT_TRUE(misc::anim::test::DeclareClips(kCardClip));
        RegisterStandardWidgets();
    }
    // The widgets go first, because their clips may still refer to the declared pictures.
    void TearDown() override
    {
        m_Root.reset();
        m_Textures.reset();
    }
    // Starts from a new root each time. A description that fails to load is a fatal failure here,
    // but it returns only from this helper, so the tests check the widgets they find.
    void Load(const std::string& widgets)
    {
        const core::CSettingsGroupPtr settings =
            testing::ParseSettings({"<GUI><window id=\"w\">" + widgets + "</window></GUI>", "<GUITemplates/>"});
        m_Root = new testing::CTestRoot();
        ASSERT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
    }
    // The cast is unchecked, so the id must belong to a clip widget. The root keeps ownership, and
    // an id that is not found gives null.
    CClipWidget* Find(const char* id) { return static_cast<CClipWidget*>(m_Root->FindChild(id, false).get()); }

    misc::anim::test::CDrivenClipTime m_Time;
    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures;
    testing::CTestRootPtr m_Root;
};

// None of the three widgets gives a size, so each takes that of its clip: 100 x 100 for the
// declared one and 0 x 0 where there is none.
TEST_F(ClipWidgetTest, TakesTheDeclaredSizeAndScalesTheClipToItsOwn)
{
    Load(R"(<clip_widget id="card" clip="card" abs_pos="true"/>
            <clip_widget id="none" abs_pos="true"/>
            <clip_widget id="unknown" clip="no_such_clip" abs_pos="true"/>)");
    CClipWidget* card = Find("card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Text(card->GetSize()), "100,100");
    EXPECT_EQ(Text(card->GetClip().GetSize()), "100,100");
    // Resizing the widget rescales its clip, each axis by itself, but leaves the preferred size at
    // what the clip declares.
    card->SetSize(200, 50);
    EXPECT_EQ(Text(card->GetClip().GetSize()), "200,50");
    EXPECT_EQ(Text(card->GetPreferredSize()), "100,100");

    // A missing clip attribute and an unknown clip name end alike: the window still loads, and the
    // widget is there with an empty clip.
    for (const char* id : {"none", "unknown"}) {
        CClipWidget* empty = Find(id);
        ASSERT_NE(empty, nullptr) << id;
        EXPECT_EQ(Text(empty->GetPreferredSize()), "0,0") << id;
        EXPECT_EQ(Text(empty->GetSize()), "0,0") << id;
        EXPECT_EQ(empty->GetClip().GetElementCount(), 0u) << id;
    }
}

TEST_F(ClipWidgetTest, EveryAttachmentPlaysTheClipFromItsStart)
{
    Load(R"(<clip_widget id="card" clip="card" abs_pos="true"/>)");
    // This reference keeps the widget alive while it is detached and the root no longer holds it.
    const CWidgetPtr card(Find("card"));
    ASSERT_NE(card, nullptr);
    // The same element is watched through both rounds, so a time of 0 in the second means that the
    // clip was restarted and not that a new one was made.
    misc::anim::CClipObject* element = static_cast<CClipWidget&>(*card).GetClip().FindElement("i");
    ASSERT_NE(element, nullptr);
    for (int attachment = 0; attachment < 2; ++attachment) {
        EXPECT_EQ(element->GetPlayState(), misc::anim::CClipObject::Playing) << attachment;
        EXPECT_EQ(element->GetTime(), 0) << attachment;
        // Well within the clip's 2000 ms, so the element is still playing. In the second round a
        // clip that merely went on would start at 500 instead of 0.
        m_Time.Advance(500);
        m_Root->UpdateTree();
        EXPECT_EQ(element->GetTime(), 500) << attachment;
        // Detached, dropped at the next update, and attached again.
        ASSERT_TRUE(m_Root->DetachChild(card));
        // Detaching takes effect in this update, and only then is the parent null.
        m_Root->UpdateTree();
        ASSERT_EQ(card->GetParent(), nullptr);
        // The closed flag is cleared before the widget is added again, so that it goes back into
        // the tree as an open one.
        card->ClearFlags(WidgetClosed);
        m_Root->AddChild(card);
    }
}

// Drawn through OpenGL: the clip fills the widget's rectangle from its top-left corner.
class GlClipWidget : public graphics::test::GlRendererTest {
protected:
    void SetUp() override
    {
        Open(1024, 768);
        // A skip inside Open returns only from Open, so the set-up has to stop here itself.
        // TearDown still runs after a skip, and resetting an empty m_Files does no harm.
        if (IsSkipped())
            return;
        m_Files = std::make_unique<graphics::test::CDeclaredTextures>();
        std::vector<uint32_t> pixels(20 * 20);
        // The remainder by 20 is the column, so columns 0 to 9 are red and 10 to 19 green in every
        // row.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 20 < 10 ? Red : Green;
        m_Files->Write("pic.png", graphics::test::ArgbPng(20, 20, pixels));
        ASSERT_TRUE(m_Files->Declare("<surfaces>" + graphics::test::SurfaceXml("pic.png", 20, 20) +
                                     "</surfaces><group id='g'>" + graphics::test::ImageXml("pic", "pic.png", 20, 20) +
                                     "</group>"));
        ASSERT_TRUE(misc::anim::test::DeclareClips(kCardClip));
        RegisterStandardWidgets();
    }
    // Widgets are released before the textures they draw with, and both before the base class
    // takes down the renderer.
    void TearDown() override
    {
        m_Root.reset();
        m_Files.reset();
        GlRendererTest::TearDown();
    }
    // Updates, draws one frame and reads it back, so that Pixel gives the frame just drawn. The
    // clear to black makes any place the widget did not paint compare equal to Black.
    void Draw()
    {
        m_Root->UpdateTree();
        EXPECT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(core::CColor(Black));
        m_Root->RenderWidget(*Renderer);
        Renderer->EndFrame();
        Read();
    }

    misc::anim::test::CDrivenClipTime m_Time;
    std::unique_ptr<graphics::test::CDeclaredTextures> m_Files;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
};

TEST_F(GlClipWidget, DrawsTheClipScaledToTheWidgetFromItsCorner)
{
    // Built in code and given its clip by hand, so only the drawing is under test here and not the
    // loading of a description.
    const boost::intrusive_ptr<CClipWidget> clip(new CClipWidget("c"));
    ASSERT_TRUE(clip->GetClip().Load("card", true));
    clip->SetPosition(200, 200);
    clip->SetSize(100, 100);
    m_Root->AddChild(clip);
    Draw();
    // The picture sits in the middle of the clip: 240 ... 260.
    EXPECT_EQ(Pixel(245, 250), Red);
    // The colours meet at 250, the middle of the widget, so 245 and 255 fall on either side. The
    // points at 235 and 265 lie just outside the picture.
    EXPECT_EQ(Pixel(255, 250), Green);
    EXPECT_EQ(Pixel(235, 250), Black);
    EXPECT_EQ(Pixel(265, 250), Black);

    // Twice the declared size: the picture too is twice as large, 280 ... 320.
    clip->SetSize(200, 200);
    Draw();
    EXPECT_EQ(Pixel(285, 300), Red);
    EXPECT_EQ(Pixel(315, 300), Green);
    EXPECT_EQ(Pixel(275, 300), Black);
    EXPECT_EQ(Pixel(325, 300), Black);
    // Checks the vertical scale as well: 275 is above the top edge at 280, and 315 is still inside
    // the bottom edge at 320.
    EXPECT_EQ(Pixel(300, 275), Black);
    EXPECT_EQ(Pixel(310, 315), Green);
}

// Runs the Flash widget on a scripted control, so that the picture and the number of frames are
// known in advance.
class GlFlashWidget : public graphics::test::GlRendererTest {
protected:
    void SetUp() override
    {
        Open(1024, 768);
        if (IsSkipped())
            return;
        sound::SetSoundPort(&m_Sound);
        // A 16 x 16 movie of 8-pixel cells, red and blue, running three frames.
        m_Script.TotalFrames = 3;
        m_Script.CellSize = 8;
        // The widget's Flash object gets its control from this maker. Ownership passes to the
        // caller, and m_Control merely notes the control that was made, so it must not be used
        // after its owner is gone.
        platform::flash::SetFlashControlMaker([this] {
            auto control = std::make_unique<platform::flash::CScriptedFlashControl>(m_Script);
            m_Control = control.get();
            return control;
        });
    }
    // The root goes first, so the widget is released while the sound port is still set. The maker
    // captures this fixture and the port is one of its members, so both are withdrawn before the
    // fixture is destroyed.
    void TearDown() override
    {
        m_Root.reset();
        platform::flash::SetFlashControlMaker(nullptr);
        sound::SetSoundPort(nullptr);
        GlRendererTest::TearDown();
    }
    // Each call also updates the tree once, and that is what moves the movie on.
    void Draw()
    {
        m_Root->UpdateTree();
        EXPECT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(core::CColor(Black));
        m_Root->RenderWidget(*Renderer);
        Renderer->EndFrame();
        Read();
    }

    sound::CNullSoundPort m_Sound;
    platform::flash::CScriptedFlashControl::SScript m_Script;
    platform::flash::CScriptedFlashControl* m_Control = nullptr;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
};

TEST_F(GlFlashWidget, DrawsTheMovieOverTheWidgetAndStopsItAtItsEnd)
{
    const boost::intrusive_ptr<CFlashWidget> flash(new CFlashWidget());
    EXPECT_EQ(Text(flash->GetSize()), "0,0");
    // The widget takes its size from the movie size given here, having been 0 x 0 before.
    EXPECT_TRUE(flash->LoadMovie(u"/movies/cells.swf", 16, 16, ""));
    EXPECT_EQ(Text(flash->GetSize()), "16,16");
    // A control was made, so the movie is playing through the script.
    ASSERT_NE(m_Control, nullptr);
    flash->SetPosition(100, 100);
    flash->SetSize(64, 64); // the movie is stretched over the widget
    m_Root->AddChild(flash);
    Draw();
    // Stretched from 16 to 64, each 8-pixel cell covers 32 pixels, so the colours change at 132.
    // The points at 110 and 150 fall into different cells, and 170 is past the right edge at 164.
    EXPECT_EQ(Pixel(110, 110), m_Script.ColourA);
    EXPECT_EQ(Pixel(150, 110), m_Script.ColourB);
    EXPECT_EQ(Pixel(110, 150), m_Script.ColourB);
    EXPECT_EQ(Pixel(150, 150), m_Script.ColourA);
    EXPECT_EQ(Pixel(170, 110), Black);

    // The movie does not loop: once it has played its frames the update stops it.
    for (int frame = 0; frame < 4; ++frame)
        Draw();
    // Together with the first Draw there have been five updates, more than the three frames of the
    // script.
    EXPECT_EQ(flash->GetFlash().GetState(), graphics::CFlash::StateStopped);
}

} // namespace
} // namespace kt::gui
