// Hand-over cost of the thread pool: tasks per second through the pool against
// running the same tasks inline on the calling thread.
#include "core/mt/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using kt::mt::CThreadPool;

// Spins for about `work` nanoseconds, then counts itself done.
class SpinTask : public CThreadPool::CTask {
public:
    SpinTask(std::atomic<int>* remaining, int64_t work) : m_Remaining(remaining), m_WorkNs(work) {}
    bool Run(CThreadPool::WorkerContext*) override
    {
        Spin(m_WorkNs);
        m_Remaining->fetch_sub(1, std::memory_order_release);
        return false;
    }
    static void Spin(int64_t ns)
    {
        if (ns <= 0)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::nanoseconds(ns);
        while (std::chrono::steady_clock::now() < end) {
        }
    }

private:
    std::atomic<int>* m_Remaining;
    int64_t m_WorkNs;
};

// A task that asks to run again `steps` times, like a decoder stepping a video.
class RequeueTask : public CThreadPool::CTask {
public:
    explicit RequeueTask(int steps) : m_Left(steps) {}
    bool Run(CThreadPool::WorkerContext*) override { return --m_Left > 0; }

private:
    int m_Left;
};

void BM_Inline(benchmark::State& state)
{
    std::atomic<int> remaining{0};
    SpinTask task(&remaining, state.range(0));
    for (auto _ : state) {
        remaining = 1;
        task.Run(nullptr);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Inline)->Arg(0)->Arg(20000);

// Batches of ten (the queue limit) handed to all workers; the caller spins until
// the batch is done.
void BM_PoolBatch(benchmark::State& state)
{
    CThreadPool pool;
    pool.Start();
    std::atomic<int> remaining{0};
    SpinTask task(&remaining, state.range(0));
    constexpr int kBatch = static_cast<int>(CThreadPool::kQueueLimit);
    for (auto _ : state) {
        remaining.store(kBatch, std::memory_order_relaxed);
        for (int i = 0; i < kBatch; ++i)
            pool.Enqueue(&task);
        while (remaining.load(std::memory_order_acquire) > 0)
            std::this_thread::yield();
    }
    pool.Stop();
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["workers"] = pool.GetWorkerCount();
}
BENCHMARK(BM_PoolBatch)->Arg(0)->Arg(20000)->UseRealTime();

// One task re-queued again and again: the cost of a decode step's round trip.
void BM_PoolRequeue(benchmark::State& state)
{
    CThreadPool pool;
    pool.Start();
    constexpr int kSteps = 1000;
    for (auto _ : state) {
        RequeueTask task(kSteps);
        const int id = pool.Enqueue(&task);
        while (pool.GetTaskState(id) != CThreadPool::TaskFinished)
            std::this_thread::yield();
    }
    pool.Stop();
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_PoolRequeue)->UseRealTime();

// Enqueue then WaitForTask, as the video players do: bounded by the 1 ms poll.
void BM_PoolEnqueueWait(benchmark::State& state)
{
    CThreadPool pool;
    pool.Start();
    std::atomic<int> remaining{0};
    SpinTask task(&remaining, 0);
    for (auto _ : state)
        pool.WaitForTask(pool.Enqueue(&task));
    pool.Stop();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolEnqueueWait)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
