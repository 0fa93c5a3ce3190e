#pragma once
#include "core/decl/SoundDeclarations.h"
#include "core/time/TimeSystem.h"
#include "sound/AudioManager.h"
#include "sound/OpenALPool.h"
#include "tests/sound/SoundTestSupport.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace kt::sound::test {

// The audio manager on OpenAL Soft's loopback device, with declared sounds. Nothing is
// mixed but what the test renders, one frame of the game at a time, so what the mix
// holds depends on the game's clock alone, never on how fast the machine runs.
class AudioFixture : public SoundFixture {
protected:
    CAudioManager& Manager() { return CAudioManager::Instance(); }

    void SetUp() override
    {
        SoundFixture::SetUp();
        SetLoopbackOutputRate(kRate);
    }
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
    // Frames of the game for `ms` of game time, 5 ms a frame on a clock the test drives.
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
    // One frame: the game's update, then the frame's share of the mix, rendered once the
    // streaming thread has queued what it finds room for.
    void RunFrame()
    {
        m_GameMs += kFrameMs;
        core::CTimeSystem::Instance().Update();
        Manager().Update();
        if (COpenALPool* pool = COpenALPool::Instance()) {
            ASSERT_TRUE(pool->WaitForRefillPass(30000)) << "the streaming thread made no pass in 30 s";
        }
        const size_t due = static_cast<size_t>(std::llround(m_GameMs * kRate / 1000.0));
        const size_t have = m_Mix.size() / 2;
        if (due > have) {
            std::vector<float> samples((due - have) * 2);
            // Without a device (or while it is away) the frame is silent.
            if (RenderLoopbackOutput(samples.data(), static_cast<int>(due - have)))
                m_Mix.insert(m_Mix.end(), samples.begin(), samples.end());
            else
                m_Mix.resize(due * 2, 0.0f);
        }
    }
    // Starts the manager, opening the output.
    void Open()
    {
        core::CTimeSystem::Instance().SetClockSource([this] { return m_GameMs; });
        Manager();
        core::CTimeSystem::Instance().Update();
    }
    // Shuts OpenAL down and hands over what it mixed.
    SWave Finish()
    {
        CAudioManager::DestroyInstance();
        SWave wave;
        wave.Channels = 2;
        wave.Rate = kRate;
        wave.Samples = m_Mix;
        return wave;
    }
    void TearDown() override
    {
        core::CTimeSystem::Instance().SetClockSource(nullptr);
        SoundFixture::TearDown();
        SetLoopbackOutputRate(0);
    }
    static size_t FrameAt(const SWave& wave, double ms) { return static_cast<size_t>(ms * wave.Rate / 1000.0); }

    static constexpr int kFrameMs = 5;
    static constexpr int kRate = 44100;
    double m_GameMs = 0.0;
    // Interleaved left, right.
    std::vector<float> m_Mix;
};

} // namespace kt::sound::test
