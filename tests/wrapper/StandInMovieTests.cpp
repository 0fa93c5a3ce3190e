#include "wrapper/src/StandInMovie.h"

#include "core/text/Utf.h"
#include "platform/fs/FileMapping.h"
#include "tests/wrapper/WrapperFakes.h"
#include "wrapper/src/BmpPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wrapper {
namespace {

using testing::CRecordingCanvas;
using testing::MakeBmp;

TEST(StandInMovieTest, ScriptedRequestsAndAnswers)
{
    CStandInMovie movie;
    std::vector<std::string> requests;
    // The handler calls back into the movie while Advance is still delivering "first", so the
    // movie has to bear being re-entered at that point.
    movie.SetOnFlashCall([&](const std::u16string& request) {
        requests.push_back(kt::core::WideToUtf8(request));
        // The wrapper may call back while it handles a request.
        if (requests.back() == "first")
            movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("externalExit", "\"exit\"")));
    });
    std::string why;
    // A time is read as every whole number in a file is: a sign and blanks around it are taken.
    ASSERT_TRUE(movie.LoadScript("#stand-in movie\n"
                                 "# comment\n"
                                 "colour 102030\n"
                                 "at +200\t send second\\nline\n"
                                 "at 100 send first\n"
                                 "on externalExit send bye\n"
                                 "on setWidth 1024 send narrow\n"
                                 "on setWidth ignore\n"
                                 "\n"
                                 "end\n"
                                 "\n",
                                 std::string(), why))
        << why;
    // The first Advance only fixes the zero point, whatever its value. Script times count from it:
    // "at 100" falls due at 1100 and "at +200" at 1200.
    movie.Advance(1000); // the clock starts here
    EXPECT_TRUE(requests.empty());
    movie.Advance(1100);
    // "at 100" stands below "at +200" in the script, so the due time decides what goes out first,
    // not the order of the lines.
    EXPECT_EQ(requests, std::vector<std::string>{"first"});
    // The answer to the call made inside the handler waits for the next turn.
    movie.Advance(1150);
    EXPECT_EQ(requests, (std::vector<std::string>{"first", "bye"}));
    // One late turn catches up on everything due before it, here the request due at 1200. The
    // backslash and "n" written in the script arrive as a real line break.
    movie.Advance(5000);
    EXPECT_EQ(requests.back(), "second\nline");

    requests.clear();
    // The first rule that fits answers a call, so the general "on setWidth ignore" has to stand
    // below the one for 1024. 1366 falls through to "ignore", 1024 stops at "send narrow", and the
    // next turn delivers one request for the two calls.
    movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("setWidth", "1366")));
    movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("setWidth", "1024")));
    movie.Advance(5001);
    EXPECT_EQ(requests, std::vector<std::string>{"narrow"});
    // Ignored calls are kept in the list as well: one externalExit from the handler and two
    // setWidth.
    EXPECT_EQ(movie.Calls().size(), 3u);

    movie.Left = -171;
    movie.Width = 1366;
    movie.Height = 768;
    CRecordingCanvas canvas;
    movie.Paint(canvas);
    // Top was left alone and counts as 0. The canvas writes colours in decimal, so 0x102030 is
    // compared as 1056816.
    EXPECT_EQ(canvas.Rects, std::vector<std::string>{"-171,0 1366x768 " + std::to_string(0x102030)});

    movie.Destroy();
    EXPECT_FALSE(movie.CallFunction(u"x"));
    // A new canvas is needed, because the first one still holds the rectangle painted before
    // Destroy.
    CRecordingCanvas after;
    movie.Paint(after);
    EXPECT_TRUE(after.Rects.empty());
}

TEST(StandInMovieTest, InvokeTextsSplit)
{
    std::string name, argument;
    // The argument is whatever stands between the string tags, taken as written: the bare "<" in
    // "b<c" neither ends it nor gets unescaped.
    EXPECT_TRUE(CStandInMovie::SplitInvoke(testing::Invoke("a", "b<c"), name, argument));
    EXPECT_EQ(name + "|" + argument, "a|b<c");
    // An invoke without an argument is refused, not read as one with an empty argument.
    EXPECT_FALSE(CStandInMovie::SplitInvoke("<invoke name=\"a\"></invoke>", name, argument));
}

TEST(StandInMovieTest, BmpPicturesAreReadOrRefused)
{
    // Bottom-up rows: the last stored row is the top one.
    std::string twoRows = MakeBmp(3, 2, 24, std::string("\x10\x20\x30", 3));
    // Three pixels of 3 bytes are 9, padded to a stored row of 12. Offset 54 + 12 is therefore the
    // first pixel of the second stored row, which is the top row of the picture.
    twoRows.replace(54 + 12, 3, "\x01\x02\x03");
    SMoviePicture picture;
    std::string why;
    ASSERT_TRUE(DecodeBmp(twoRows, picture, why)) << why;
    // Checks both sizes in one number: 3 * 10 + 2.
    EXPECT_EQ(picture.Width * 10 + picture.Height, 32);
    // File bytes run blue, green, red, so 01 02 03 becomes red 03, green 02, blue 01 under a full
    // alpha. Index 3 below is the first pixel of the lower row, since a row holds 3.
    EXPECT_EQ(picture.Argb[0], 0xFF030201u);
    EXPECT_EQ(picture.Argb[3], 0xFF302010u);
    // A negative height marks rows stored from the top down. The fourth byte of each pixel is 0
    // here, yet the decoded alpha is FF: the stored alpha is not used.
    ASSERT_TRUE(DecodeBmp(MakeBmp(2, -1, 32, std::string("\x10\x20\x30\x00", 4)), picture, why)) << why;
    EXPECT_EQ(picture.Argb[1], 0xFF302010u);

    std::string truncated = MakeBmp(4, 4, 24, "abc");
    // Rows of 12 bytes make 54 + 4 * 12 = 102 bytes; one byte less has to be enough for a refusal.
    truncated.pop_back();
    std::string farPixels = MakeBmp(1, 1, 24, "abc");
    // Bytes 10 to 13 hold the offset of the pixels, low byte first. 0x7FFFFFFF lies far past the
    // end, and adding a row size to it would overflow a signed 32-bit number.
    farPixels.replace(10, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    std::string endlessHeight = MakeBmp(1, 1, 24, "abc");
    // Bytes 22 to 25 hold the height. This value has no positive counterpart in 32 bits, so
    // turning it round as is done for other top-down pictures would overflow.
    endlessHeight.replace(22, 4, std::string("\x00\x00\x00\x80", 4)); // the lowest 32-bit number
    // Each entry spoils one thing, so that a refusal can be traced to it. "other file" is padded
    // to 66 bytes, longer than the 54 bytes of headers, so that it is not merely too short.
    const struct {
        const char* Case;
        std::string Bytes;
    } refused[] = {
        {"no header", "BM"},
        {"other file", "GIF89a" + std::string(60, '\0')},
        {"compressed", MakeBmp(1, 1, 32, "abcd", 3)},
        {"palette", MakeBmp(4, 1, 8, "a")},
        {"empty", MakeBmp(0, 1, 24, "abc")},
        {"larger than any screen", MakeBmp(5000, 1, 24, "abc")},
        {"height without end", endlessHeight},
        {"pixels cut short", truncated},
        {"pixels past the end", farPixels},
    };
    for (const auto& entry : refused) {
        // Cleared for each entry, or the reason left by the one before would hide a refusal that
        // gives none.
        why.clear();
        EXPECT_FALSE(DecodeBmp(entry.Bytes, picture, why)) << entry.Case;
        EXPECT_FALSE(why.empty()) << entry.Case;
    }
}

TEST(StandInMovieTest, PicturesAndClickAreas)
{
    kt::test::CTempFolder folder("kt_stand_in");
    // The pixels contain zero bytes, so their length of 3 is passed along; read as a C string, red
    // would come out empty. The bytes run blue, green, red.
    for (const auto& [name, pixel] : {std::pair{"red.bmp", "\x00\x00\xFF"}, std::pair{"green.bmp", "\x00\xFF\x00"}})
        std::ofstream((folder / name).string(), std::ios::binary) << MakeBmp(2, 1, 24, std::string(pixel, 3));
    const std::string script = "#stand-in movie\n"
                               "colour 000010\n"
                               "picture 10 20 red.bmp\n"
                               "click 0 0 50 50 send hello\n"
                               "click 40 40 20 20 show 10 20 green.bmp\n"
                               "on checkFullScreen true show 30 30 green.bmp\n"
                               "on checkFullScreen ignore\n"
                               "end\n";
    CStandInMovie movie;
    std::vector<std::string> requests;
    movie.SetOnFlashCall([&](const std::u16string& request) { requests.push_back(kt::core::WideToUtf8(request)); });
    std::string why;
    ASSERT_TRUE(movie.LoadScript(script, folder.Path().string(), why)) << why;
    movie.Left = -171;
    movie.Top = 5;
    movie.Width = 1366;
    movie.Height = 768;
    // A new canvas for each look, so that a result holds what is shown now and nothing from
    // earlier paints.
    const auto paint = [&] {
        CRecordingCanvas canvas;
        movie.Paint(canvas);
        return canvas.Pictures;
    };
    // The script's 10, 20 is measured from the movie's corner: -171 + 10 = -161 and 5 + 20 = 25.
    EXPECT_EQ(paint(), std::vector<std::string>{"-161,25 2x1 " + std::to_string(0xFF0000)});

    // Clicks come in client coordinates; both areas hold (45, 45) of the movie.
    movie.LeftButtonDown(-171 + 45, 5 + 45);
    EXPECT_TRUE(requests.empty()); // sent after the click has returned
    movie.Advance(0);
    EXPECT_EQ(requests, std::vector<std::string>{"hello"});
    // Still a single picture: green was shown at 10, 20, where red stood, and took its place.
    EXPECT_EQ(paint(), std::vector<std::string>{"-161,25 2x1 " + std::to_string(0x00FF00)});
    // An area holds its left and top edge but not its right and bottom one. Movie point (60, 45)
    // is just outside the second area, which spans 40 to 59, and outside the first as well.
    movie.LeftButtonDown(-171 + 60, 5 + 45);
    // Movie point (45, 50) is below the first area, which ends at 49, but inside the second, so
    // green is shown again and no "hello" is sent.
    movie.LeftButtonDown(-171 + 45, 5 + 50);
    movie.Advance(10);
    EXPECT_EQ(requests.size(), 1u);

    movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("checkFullScreen", "false")));
    // "false" does not fit the rule for "true" and falls to "ignore". No Advance stands between
    // the calls and the paints: a picture shown by a call appears at once.
    EXPECT_EQ(paint().size(), 1u);
    movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("checkFullScreen", "true")));
    EXPECT_EQ(paint().back(), "-141,35 2x1 " + std::to_string(0x00FF00));

}

// Rules that wait on a picture are weighed by what is shown when their click, call or
// answer comes, all of a click's before any acts; an answer of the wrapper to a request
// is taken only while the request is raised.
TEST(StandInMovieTest, RulesWaitOnPicturesAndAnswers)
{
    kt::test::CTempFolder folder("kt_stand_in");
    for (const auto& [name, pixel] : {std::pair{"off.bmp", "\x00\x00\xFF"}, std::pair{"on.bmp", "\x00\xFF\x00"},
                                      std::pair{"kept.bmp", "\xFF\x00\x00"}, std::pair{"lost.bmp", "\xFF\xFF\x00"}})
        kt::test::WriteDiskFile(folder / name, MakeBmp(1, 1, 24, std::string(pixel, 3)));
    // The first rule waits on on.bmp, which only the line below it shows, so a picture may be
    // named before the line that brings it in. The two pictures at 0, 0 replace each other and act
    // as the switch's state.
    const std::string script = "#stand-in movie\n"
                               "picture 0 0 off.bmp\n"
                               "unless on.bmp click 0 0 10 10 send switch on\n"
                               "unless on.bmp click 0 0 10 10 show 0 0 on.bmp\n"
                               "when on.bmp click 0 0 10 10 send switch off\n"
                               "when on.bmp click 0 0 10 10 show 0 0 off.bmp\n"
                               "when on.bmp on state show 0 0 off.bmp\n"
                               "on state send state asked while off\n"
                               "click 20 0 10 10 send save\n"
                               "returned <true/> show 20 0 kept.bmp\n"
                               "when kept.bmp returned <false/> show 20 0 lost.bmp\n"
                               "end\n";
    CStandInMovie movie;
    std::vector<std::string> requests;
    std::u16string answer;
    // The answer is given inside the handler, while the request is raised. It starts out empty,
    // which fits neither "returned" rule.
    movie.SetOnFlashCall([&](const std::u16string& request) {
        requests.push_back(kt::core::WideToUtf8(request));
        movie.SetReturnValue(answer);
    });
    std::string why;
    ASSERT_TRUE(movie.LoadScript(script, folder.Path().string(), why)) << why;
    movie.Width = 1366;
    movie.Height = 768;
    const auto shown = [&] {
        CRecordingCanvas canvas;
        movie.Paint(canvas);
        return canvas.Pictures;
    };
    const std::string off = "0,0 1x1 " + std::to_string(0xFF0000), on = "0,0 1x1 " + std::to_string(0x00FF00);
    const std::string kept = "20,0 1x1 " + std::to_string(0x0000FF), lost = "20,0 1x1 " + std::to_string(0x00FFFF);

    // Both "unless" rules hold at this click. Were each rule weighed only when its turn came, the
    // on.bmp just shown would let the "when" rules act too, and the click would also send "switch
    // off".
    movie.LeftButtonDown(5, 5);
    movie.Advance(0);
    EXPECT_EQ(requests, std::vector<std::string>{"switch on"});
    EXPECT_EQ(shown(), std::vector<std::string>{on});
    movie.LeftButtonDown(5, 5);
    movie.Advance(10);
    EXPECT_EQ(requests.back(), "switch off");
    EXPECT_EQ(shown(), std::vector<std::string>{off});
    // The first answer rule that holds answers a call.
    movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("state", "")));
    movie.Advance(20);
    EXPECT_EQ(requests.back(), "state asked while off");

    // An answer only after a "kept" is shown counts for a lost save here.
    answer = u"<false/>";
    movie.LeftButtonDown(25, 5);
    movie.Advance(30);
    EXPECT_EQ(shown(), std::vector<std::string>{off});
    // "returned <true/>" has no condition, so it shows kept.bmp at 20, 0. That in turn makes the
    // rule for "<false/>" hold at the next save, where lost.bmp takes its place.
    answer = u"<true/>";
    movie.LeftButtonDown(25, 5);
    movie.Advance(40);
    EXPECT_EQ(shown(), (std::vector<std::string>{off, kept}));
    answer = u"<false/>";
    movie.LeftButtonDown(25, 5);
    movie.Advance(50);
    EXPECT_EQ(shown(), (std::vector<std::string>{off, lost}));
    // Outside a request the answer is nobody's.
    movie.SetReturnValue(u"<true/>");
    movie.Advance(60);
    EXPECT_EQ(shown(), (std::vector<std::string>{off, lost}));
}

// A movie file the player cannot read whole is refused, naming the file (and the line),
// and nothing of it plays: not its colour, its pictures, its timed requests or its clicks.
TEST(StandInMovieTest, MovieFileReadWholeOrRefused)
{
    kt::test::CTempFolder folder("kt_stand_in");
    kt::test::WriteDiskFile(folder / "red.bmp", MakeBmp(2, 1, 24, std::string("\x00\x00\xFF", 3)));
    kt::test::WriteDiskFile(folder / "bad.bmp", "BM not a picture");
    const std::string head = "#stand-in movie\ncolour 000010\npicture 10 20 red.bmp\n";
    const std::string whole = head + "at 100 send " + testing::Command("&lt;exit/&gt;") +
                              "\nclick 0 0 50 50 send hello\nend\n";
    // The cut leaves a shortened text behind "send", which still reads as a rule; the missing
    // "end" is what gives the damage away.
    const std::string cutInRequest = whole.substr(0, whole.find("</string>"));
    // Why is a part of the message, checked behind the file's name. The three refused colours are
    // six characters long, so counting characters is not enough to catch them, and the blank and
    // sign that a time may carry are not taken in a colour. 4294967296 is 2 to the power of 32,
    // the first time past the range.
    const struct {
        const char* Case;
        std::string Bytes;
        std::string Why;
    } damaged[] = {
        {"cut in half", whole.substr(0, whole.size() / 2), "cut short"},
        {"cut inside a request", cutInRequest, ": it is cut short (its last line is not \"end\")"},
        {"cut before its end", whole.substr(0, whole.find("end\n")), "cut short"},
        {"empty", "", ": it is empty"},
        {"no script", "FWS\x0a binary movie", ": it is no stand-in movie script"},
        {"rule not understood", head + "bogus line\nend\n", " line 4: not understood: bogus line"},
        {"time not a number", head + "at x send y\nend\n", " line 4: the time \"x\" is not a whole number"},
        {"time below zero", head + "at -1 send hello\nend\n", " line 4: the time \"-1\" is not a whole number"},
        {"time with text after it", head + "at 5ms send hello\nend\n", " line 4: the time \"5ms\" is not"},
        {"time past 32 bits", head + "at 4294967296 send hello\nend\n", " line 4: the time \"4294967296\" is not"},
        {"colour below zero", "#stand-in movie\ncolour -00001\nend\n", " line 2: the colour \"-00001\" is not six"},
        {"colour with blanks", "#stand-in movie\ncolour  12345\nend\n", " line 2: the colour \" 12345\" is not six"},
        {"colour with a sign", "#stand-in movie\ncolour +12345\nend\n", " line 2: the colour \"+12345\" is not six"},
        {"empty click area", head + "click 0 0 0 5 send empty area\nend\n", " line 4: not understood"},
        {"unknown action", head + "click 0 0 5 5 wave\nend\n", " line 4: not understood"},
        {"picture elsewhere", head + "picture 0 0 ../red.bmp\nend\n", " line 4: not understood"},
        {"picture missing", head + "picture 0 0 missing.bmp\nend\n",
         " line 4: the picture " + (folder / "missing.bmp").string() + " is missing"},
        {"picture damaged", head + "click 0 0 5 5 show 0 0 bad.bmp\nend\n",
         " line 4: the picture " + (folder / "bad.bmp").string() + ": "},
        {"line after the end", whole + "at 1 send more\n", " line 7: a line after \"end\": at 1 send more"},
        {"waits on a picture never shown", head + "when blue.bmp click 0 0 5 5 send x\nclick 0 0 5 5 send y\nend\n",
         " line 4: the rule waits on the picture blue.bmp, which the movie never shows"},
        {"waits on a picture elsewhere", head + "unless ../red.bmp on x ignore\nend\n", " line 4: not understood"},
        {"condition on a timed request", head + "when red.bmp at 5 send x\nend\n",
         " line 4: \"when\" is followed by \"at\", not by an on, click or returned rule"},
        {"condition on a condition", head + "when red.bmp unless red.bmp on x ignore\nend\n",
         " line 4: \"when\" is followed by \"unless\""},
        {"answer to no value", head + "returned  ignore\nend\n", " line 4: not understood"},
    };
    const std::string path = (folder / "data").string();
    for (const auto& entry : damaged) {
        CStandInMovie movie;
        movie.Width = 1366;
        movie.Height = 768;
        std::vector<std::string> requests;
        movie.SetOnFlashCall([&](const std::u16string& request) { requests.push_back(kt::core::WideToUtf8(request)); });
        std::string why;
        // A whole movie is loaded first, so the refusal has to clear away one that could already
        // play, not just fail to load into an empty player.
        kt::test::WriteDiskFile(path, whole);
        ASSERT_TRUE(movie.SetMovie(path, why)) << why;

        kt::test::WriteDiskFile(path, entry.Bytes);
        why.clear();
        EXPECT_FALSE(movie.SetMovie(path, why)) << entry.Case;
        // rfind with position 0 looks at the start only, so the message has to begin with the
        // file's name.
        EXPECT_EQ(why.rfind("the movie file " + path, 0), 0u) << entry.Case << ": " << why;
        EXPECT_NE(why.find(entry.Why), std::string::npos) << entry.Case << ": " << why;
        CRecordingCanvas canvas;
        movie.Paint(canvas);
        EXPECT_TRUE(canvas.Rects.empty() && canvas.Pictures.empty()) << entry.Case;
        // Starts the clock, clicks inside the area at 0 0 50 50 and goes past "at 100": anything
        // left of the whole movie would send a request here.
        movie.Advance(0);
        movie.LeftButtonDown(5, 5);
        movie.Advance(1000);
        EXPECT_TRUE(requests.empty()) << entry.Case;
    }

    // A folder in the movie's place, or a file without permission, is named as it is.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    CStandInMovie movie;
    std::string why;
    EXPECT_FALSE(movie.SetMovie(path, why));
    EXPECT_EQ(why, "the movie file " + path + ": it is a folder");
    std::filesystem::remove(path);
    kt::test::WriteDiskFile(path, whole);
    // Has to be taken off again below, so that later reads are not refused as well.
    kt::platform::MakeUnreadableForTests(path);
    why.clear();
    EXPECT_FALSE(movie.SetMovie(path, why));
    kt::platform::ClearUnreadableForTests();
    EXPECT_EQ(why, "the movie file " + path + ": it cannot be read: Permission denied");
}

TEST(StandInMovieTest, FormTimersRunInDueOrder)
{
    // Declared before the timers made over it, so it is destroyed after them.
    CFormTimers timers;
    std::vector<std::string> order;
    CFormTimer slow(timers, 300, true), fast(timers, 100, true), once(timers, 50, false);
    slow.OnTimer([&] { order.push_back("slow@" + std::to_string(timers.Now())); });
    // once is off until this runs at 100, so its 50 count from then and it falls due at 150.
    fast.OnTimer([&] {
        order.push_back("fast@" + std::to_string(timers.Now()));
        once.SetEnabled(true);
        fast.SetEnabled(false);
    });
    once.OnTimer([&] {
        order.push_back("once@" + std::to_string(timers.Now()));
        once.SetEnabled(false);
    });
    timers.Advance(700);
    // Now() inside a handler is the due time of that timer, not the 700 the clock is moved to.
    // Timers switched on or off by a handler take effect within the same Advance.
    EXPECT_EQ(order, (std::vector<std::string>{"fast@100", "once@150", "slow@300", "slow@600"}));
    // Enabling a running timer keeps its count; a new interval starts it again.
    slow.SetEnabled(true);
    timers.Advance(850);
    // After 600 the next turn would be 900. Setting the interval at 850, even to the same 300,
    // moves it to 1150, which is why nothing runs up to 1100.
    slow.SetInterval(300);
    timers.Advance(1100);
    EXPECT_EQ(order.back(), "slow@600");
    timers.Advance(1150);
    EXPECT_EQ(order.back(), "slow@1150");
}

} // namespace
} // namespace wrapper
