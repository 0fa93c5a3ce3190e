#pragma once
// Players on the null device with a game clock the test drives, and the test videos
// made at build time (make-test-videos.sh): 64x48, 10 frames at 100 ms, frame N flat
// grey of luma 16 + 20 N; the mask's luma is 4 x (column).
#include "../GraphicsTestSupport.h"

#include "core/mt/ThreadPool.h"
#include "core/time/TimeSystem.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kt::graphics::test {

inline std::string VideoFixture(const std::string& name)
{
    if (!*kt::test::VideoFixtureDir())
        return {};
    return std::string(kt::test::VideoFixtureDir()) + "/" + name;
}

// The grey value frame N converts to, and back.
inline int FrameGrey(int frame) { return int((8192 * 1.164 + 0.5) * (20 * frame)) >> 13; }
inline int FrameOfGrey(int grey) { return int(std::lround(grey / ((8192 * 1.164 + 0.5) * 20 / 8192))); }
// The frame a buffer of blue, green, red, alpha pixels shows, from its first pixel.
inline int ShownFrame(const uint8_t* frame) { return frame ? FrameOfGrey(frame[1]) : -1; }

class VideoTest : public NullRendererTest {
protected:
    void SetUp() override
    {
        if (!*kt::test::VideoFixtureDir())
            GTEST_SKIP() << "no test videos (ffmpeg missing at build time)";
        NullRendererTest::SetUp();
        core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        core::CTimeSystem::Instance().Update();
    }
    void TearDown() override
    {
        if (mt::CThreadPool::Instance()) {
            mt::CThreadPool::Instance()->Stop();
            mt::CThreadPool::DestroyInstance();
        }
        core::CTimeSystem::Instance().SetClockSource(nullptr);
        NullRendererTest::TearDown();
    }
    void StartPool()
    {
        mt::CThreadPool::CreateInstance();
        ASSERT_TRUE(mt::CThreadPool::Instance()->Start());
    }
    // One frame of game time.
    void Step(int ms)
    {
        m_Now += ms;
        core::CTimeSystem::Instance().Update();
    }

private:
    double m_Now = 1000.0;
};

} // namespace kt::graphics::test
