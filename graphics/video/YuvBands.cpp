/*
 * Splits the row pairs of a large picture into as many as four bands, which the calling thread and
 * pool workers convert side by side. An atomic flag per band settles who converts it, and a
 * counter of unfinished bands tells when the picture is whole. The shared record and the tasks
 * live on the caller's stack, so no worker may still be running one when the call returns.
 */
#include "graphics/video/YuvBands.h"

#include "core/mt/Event.h"
#include "core/mt/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace kt::graphics {
namespace {

constexpr int kMaxBands = 4;

struct SBands {
    const std::function<void(int, int)>* Convert = nullptr;
    // With 270 pairs and 4 bands the bounds are 0, 67, 135, 202 and 270.
    int Pairs = 0;
    int Count = 0;
    std::atomic<bool> Taken[kMaxBands] = {};
    std::atomic<int> Left{0};
    mt::CEvent Done;

    // Whoever takes a band first converts it; the last one done tells the caller.
    void Run(int band)
    {
        if (Taken[band].exchange(true))
            return;
        (*Convert)(Pairs * band / Count, Pairs * (band + 1) / Count);
        // Counted down after the conversion, so zero means the pixels are written, not merely that
        // the bands are taken.
        if (Left.fetch_sub(1) == 1)
            Done.Set();
    }
};

class CBandTask final : public mt::CThreadPool::CTask {
public:
    CBandTask(SBands& bands, int band) : m_Bands(bands), m_Band(band) {}
    bool Run(mt::CThreadPool::WorkerContext*) override
    {
        m_Bands.Run(m_Band);
        return false;
    }

private:
    SBands& m_Bands;
    int m_Band;
};

} // namespace

void ConvertInBands(int pairs, long pixels, const std::function<void(int first, int end)>& convert)
{
    mt::CThreadPool* pool = mt::CThreadPool::Instance();
    const int count = pool && pool->IsStarted() ? std::min(kMaxBands, pool->GetWorkerCount() + 1) : 1;
    // Fewer pairs than bands would leave some band empty.
    if (pixels < kBandedPixels || count < 2 || pairs < count) {
        convert(0, pairs);
        return;
    }
    SBands bands;
    bands.Convert = &convert;
    bands.Pairs = pairs;
    bands.Count = count;
    bands.Left = count;
    CBandTask tasks[kMaxBands] = {{bands, 0}, {bands, 1}, {bands, 2}, {bands, 3}};
    int ids[kMaxBands];
    for (int band = 1; band < count; ++band)
        ids[band] = pool->Enqueue(&tasks[band]);
    for (int band = 0; band < count; ++band)
        bands.Run(band);
    // Only bands that workers are converting are left.
    while (bands.Left.load() > 0)
        bands.Done.Wait(100);
    // A task still queued leaves the queue; one a worker holds is returning.
    for (int band = 1; band < count; ++band) {
        // No task was queued, so the caller's own loop converted this band.
        if (ids[band] < 0)
            continue;
        pool->CancelTask(ids[band]);
        while (pool->GetTaskState(ids[band]) == mt::CThreadPool::TaskRunning)
            std::this_thread::yield();
    }
}

} // namespace kt::graphics
