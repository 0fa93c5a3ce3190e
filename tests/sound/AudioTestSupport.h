#pragma once
#include "core/decl/SoundDeclarations.h"
#include "core/time/TimeSystem.h"
#include "sound/AudioManager.h"
#include "tests/sound/SoundTestSupport.h"

#include <chrono>
#include <thread>

namespace kt::sound::test {

// The audio manager on OpenAL Soft's wave output, with declared sounds.
class AudioFixture : public SoundFixture {
protected:
    CAudioManager& Manager() { return CAudioManager::Instance(); }

    // Writes properties/sounds.xml with the sound elements and lets the manager build
    // its types from it.
    void Declare(const std::string& sounds)
    {
        kt::test::WriteDiskFile(Here("properties/sounds.xml"),
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sounds>" + sounds + "</sounds>");
        core::CSoundDeclarations declarations;
        ASSERT_TRUE(declarations.Load());
        Manager().CreateSoundTypes(declarations);
        // Game time starts here: whatever passed since the last frame belongs to no sound.
        core::CTimeSystem::Instance().Update();
    }
    // Frames of the game for `ms` of game time, 5 ms a frame on a clock the test drives,
    // each frame also waiting 5 ms of real time while the mixer plays: a test thread
    // that the machine holds back makes the game's stretches longer, never its steps.
    void RunFor(int ms)
    {
        for (int frame = 0; frame < ms / kFrameMs; ++frame)
            RunFrame();
    }
    // Frames until the condition holds; a long real-time deadline only as the failure.
    template <typename Condition>
    bool RunUntil(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrame();
        }
        return true;
    }
    void RunFrame()
    {
        m_GameMs += kFrameMs;
        core::CTimeSystem::Instance().Update();
        Manager().Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMs));
    }
    // Milliseconds since the output was opened.
    double Elapsed() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_Opened).count();
    }
    // Starts the manager (opening the output) and the stopwatch of Elapsed.
    void Open()
    {
        core::CTimeSystem::Instance().SetClockSource([this] { return m_GameMs; });
        Manager();
        core::CTimeSystem::Instance().Update();
        m_Opened = std::chrono::steady_clock::now();
    }
    // Shuts OpenAL down and reads what it played.
    SWave Finish()
    {
        CAudioManager::DestroyInstance();
        SWave wave;
        EXPECT_TRUE(ReadWave(WaveOutputPath(), wave));
        return wave;
    }
    void TearDown() override
    {
        core::CTimeSystem::Instance().SetClockSource(nullptr);
        SoundFixture::TearDown();
    }
    static size_t FrameAt(const SWave& wave, double ms) { return static_cast<size_t>(ms * wave.Rate / 1000.0); }

    static constexpr int kFrameMs = 5;
    double m_GameMs = 0.0;
    std::chrono::steady_clock::time_point m_Opened = std::chrono::steady_clock::now();
};

} // namespace kt::sound::test
