#include "wrapper/src/StandInMovie.h"

#include "core/text/Utf.h"
#include "tests/wrapper/WrapperFakes.h"

#include <gtest/gtest.h>

namespace wrapper {
namespace {

class CRecordingCanvas : public IMovieCanvas {
public:
    void FillRect(int x, int y, int width, int height, uint32_t argb) override
    {
        Rects.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                        std::to_string(height) + " " + std::to_string(argb & 0xFFFFFF));
    }
    std::vector<std::string> Rects;
};

TEST(StandInMovieTest, ScriptedRequestsAndAnswers)
{
    CStandInMovie movie;
    std::vector<std::string> requests;
    movie.SetOnFlashCall([&](const std::u16string& request) {
        requests.push_back(kt::core::WideToUtf8(request));
        // The wrapper may call back while it handles a request.
        if (requests.back() == "first")
            movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("externalExit", "\"exit\"")));
    });
    ASSERT_TRUE(movie.LoadScript("#stand-in movie\n"
                                 "# comment\n"
                                 "colour 102030\n"
                                 "at 200 send second\\nline\n"
                                 "at 100 send first\n"
                                 "on externalExit send bye\n"
                                 "on setWidth 1024 send narrow\n"
                                 "on setWidth ignore\n"
                                 "bogus line\n"
                                 "at x send y\n"));
    movie.Advance(1000); // the clock starts here
    EXPECT_TRUE(requests.empty());
    movie.Advance(1100);
    EXPECT_EQ(requests, std::vector<std::string>{"first"});
    // The answer to the call made inside the handler waits for the next turn.
    movie.Advance(1150);
    EXPECT_EQ(requests, (std::vector<std::string>{"first", "bye"}));
    movie.Advance(5000);
    EXPECT_EQ(requests.back(), "second\nline");

    requests.clear();
    movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("setWidth", "1366")));
    movie.CallFunction(kt::core::Utf8ToWide(testing::Invoke("setWidth", "1024")));
    movie.Advance(5001);
    EXPECT_EQ(requests, std::vector<std::string>{"narrow"});
    EXPECT_EQ(movie.Calls().size(), 3u);

    movie.SetMovie("/nonexistent/data"); // recorded even when unreadable
    movie.Left = -171;
    movie.Width = 1366;
    movie.Height = 768;
    CRecordingCanvas canvas;
    movie.Paint(canvas);
    EXPECT_EQ(canvas.Rects, std::vector<std::string>{"-171,0 1366x768 " + std::to_string(0x102030)});

    movie.Destroy();
    EXPECT_FALSE(movie.CallFunction(u"x"));
    CRecordingCanvas after;
    movie.Paint(after);
    EXPECT_TRUE(after.Rects.empty());
}

TEST(StandInMovieTest, OtherFilesPlayNothing)
{
    CStandInMovie movie;
    EXPECT_FALSE(movie.LoadScript("FWS\x0a binary movie"));
    EXPECT_FALSE(movie.LoadScript(""));
    std::string name, argument;
    EXPECT_TRUE(CStandInMovie::SplitInvoke(testing::Invoke("a", "b<c"), name, argument));
    EXPECT_EQ(name + "|" + argument, "a|b<c");
    EXPECT_FALSE(CStandInMovie::SplitInvoke("<invoke name=\"a\"></invoke>", name, argument));
}

TEST(StandInMovieTest, FormTimersRunInDueOrder)
{
    CFormTimers timers;
    std::vector<std::string> order;
    CFormTimer slow(timers, 300, true), fast(timers, 100, true), once(timers, 50, false);
    slow.OnTimer([&] { order.push_back("slow@" + std::to_string(timers.Now())); });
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
    EXPECT_EQ(order, (std::vector<std::string>{"fast@100", "once@150", "slow@300", "slow@600"}));
    // Enabling a running timer keeps its count; a new interval starts it again.
    slow.SetEnabled(true);
    timers.Advance(850);
    slow.SetInterval(300);
    timers.Advance(1100);
    EXPECT_EQ(order.back(), "slow@600");
    timers.Advance(1150);
    EXPECT_EQ(order.back(), "slow@1150");
}

} // namespace
} // namespace wrapper
