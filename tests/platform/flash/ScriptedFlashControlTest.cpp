/*
 * Exercises a scripted Flash control: registered handlers answer requests, drawing advances and
 * ends playback, and the factory yields a control just while a maker is installed.
 */
#include "platform/flash/ScriptedFlashControl.h"

#include <gtest/gtest.h>

namespace kt::platform::flash {
namespace {

TEST(ScriptedFlashControlTest, AnswersExternalInterfaceRequestsByFunctionName)
{
    CScriptedFlashControl control;
    control.SetHandler(u"getScore", [](const std::u16string&) { return std::u16string(u"<number>42</number>"); });
    // The function is picked by the request's name attribute, and the handler's text comes back
    // unchanged.
    EXPECT_EQ(control.CallFunction(u"<invoke name=\"getScore\" returntype=\"xml\"><arguments/></invoke>"),
              u"<number>42</number>");
    EXPECT_EQ(control.CallFunction(u"<invoke name=\"other\"/>"), u"");
    // A name without its closing quote counts as no name.
    EXPECT_EQ(CScriptedFlashControl::RequestedFunction(u"<invoke name=\"broken"), u"");
}

TEST(ScriptedFlashControlTest, PlaysItsFramesOnePerDrawAndDrawsACheckerboard)
{
    CScriptedFlashControl::SScript script;
    script.TotalFrames = 2;
    script.CellSize = 1;
    CScriptedFlashControl control(script);
    uint32_t pixels[4] = {};
    control.Play();
    EXPECT_FALSE(control.IsPlaying()); // no movie yet
    ASSERT_EQ(control.PutMovie(u"/m.swf"), 0);
    control.Play();
    // With two frames, the first draw moves playback to frame 1 and the second ends it.
    control.Draw(pixels, 2, 2);
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_EQ(control.CurrentFrame(), 1);
    control.Draw(pixels, 2, 2);
    EXPECT_FALSE(control.IsPlaying());
    // Cells of one pixel alternate along both axes: A B over B A.
    EXPECT_EQ(pixels[0], script.ColourA);
    EXPECT_EQ(pixels[1], script.ColourB);
    EXPECT_EQ(pixels[2], script.ColourB);
    EXPECT_EQ(pixels[3], script.ColourA);
}

TEST(FlashControlTest, NoRuntimeUnlessAMakerIsInstalled)
{
    EXPECT_EQ(CreateFlashControl(), nullptr);
    SetFlashControlMaker([] { return std::make_unique<CScriptedFlashControl>(); });
    EXPECT_NE(CreateFlashControl(), nullptr);
    // The maker is shared by the whole process, so it is taken out again before later tests run.
    SetFlashControlMaker(nullptr);
    EXPECT_EQ(CreateFlashControl(), nullptr);
}

} // namespace
} // namespace kt::platform::flash
