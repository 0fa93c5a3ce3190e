#include "core/mt/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kt::mt {
namespace {

using Pool = CThreadPool;

// A latch the test opens once.
class Gate {
public:
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Open = true;
        }
        m_Changed.notify_all();
    }
    // False when it stayed shut for 10 s (a hung test fails instead of hanging).
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_Open; });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Open = false;
};

// Runs until it has run `runs` times (asking to run again before that), tracking
// whether it is inside Run right now.
class CountedTask : public Pool::CTask {
public:
    explicit CountedTask(int runs = 1) : m_Planned(runs) {}
    bool Run(Pool::WorkerContext*) override
    {
        m_Inside = true;
        const int done = ++m_Runs;
        m_Inside = false;
        return done < m_Planned;
    }
    int Runs() const { return m_Runs; }
    bool Inside() const { return m_Inside; }

private:
    int m_Planned;
    std::atomic<int> m_Runs{0};
    std::atomic<bool> m_Inside{false};
};

// Its first run says it started and holds on until released (or asked to stop);
// it then asks to run once more.
class HeldTask : public Pool::CTask {
public:
    bool Run(Pool::WorkerContext* context) override
    {
        if (++m_Runs > 1)
            return false;
        m_State = m_Pool ? m_Pool->GetTaskState(context->TaskId) : -1;
        m_Started.Open();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_Release && !Pool::IsStopRequested(context) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_SawStop = Pool::IsStopRequested(context);
        return true;
    }

    Pool* m_Pool = nullptr;
    Gate m_Started;
    std::atomic<bool> m_Release{false};
    std::atomic<int> m_Runs{0};
    std::atomic<int> m_State{-1}; // its own state as seen from inside Run
    std::atomic<bool> m_SawStop{false};
};

class ThreadPoolTest : public ::testing::Test {
protected:
    void UseOneWorker()
    {
        if (m_Pool.GetWorkerCount() > 1) {
            ASSERT_TRUE(m_Pool.RemoveWorkers(m_Pool.GetWorkerCount() - 1));
        }
    }
    int EnqueueHeld(HeldTask& task)
    {
        task.m_Pool = &m_Pool;
        return m_Pool.Enqueue(&task);
    }

    Pool m_Pool;
};

TEST_F(ThreadPoolTest, QueueTakesTenNewTasksAndRefusesTheEleventh)
{
    CountedTask tasks[Pool::kQueueLimit + 1];
    for (size_t i = 0; i < Pool::kQueueLimit; ++i)
        EXPECT_EQ(m_Pool.Enqueue(&tasks[i]), static_cast<int>(i)); // ids from 0
    EXPECT_EQ(m_Pool.Enqueue(&tasks[Pool::kQueueLimit]), -1);
    for (size_t i = 0; i < Pool::kQueueLimit; ++i)
        EXPECT_EQ(m_Pool.GetTaskState(static_cast<int>(i)), Pool::TaskWaiting);

    ASSERT_TRUE(m_Pool.Start());
    for (size_t i = 0; i < Pool::kQueueLimit; ++i)
        EXPECT_TRUE(m_Pool.WaitForTask(static_cast<int>(i)));
    for (size_t i = 0; i < Pool::kQueueLimit; ++i)
        EXPECT_EQ(tasks[i].Runs(), 1);
    EXPECT_EQ(tasks[Pool::kQueueLimit].Runs(), 0);
}

TEST_F(ThreadPoolTest, NullTaskIsRefused)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(m_Pool.Enqueue(nullptr), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "error can't enqueue empty task\n");
}

TEST_F(ThreadPoolTest, RequeuedTaskRunsUnderOneIdUntilItFinishes)
{
    ASSERT_TRUE(m_Pool.Start());
    CountedTask task(4); // true three times, then false
    const int id = m_Pool.Enqueue(&task);
    ASSERT_GE(id, 0);
    const int state = m_Pool.GetTaskState(id);
    EXPECT_TRUE(state == Pool::TaskWaiting || state == Pool::TaskRunning || task.Runs() == 4);
    EXPECT_TRUE(m_Pool.WaitForTask(id));
    EXPECT_EQ(task.Runs(), 4);
    EXPECT_EQ(m_Pool.GetTaskState(id), Pool::TaskFinished);
}

TEST_F(ThreadPoolTest, RequeueGetsInEvenWhenTenTasksWait)
{
    UseOneWorker();
    ASSERT_TRUE(m_Pool.Start());
    HeldTask held;
    const int heldId = EnqueueHeld(held);
    ASSERT_TRUE(held.m_Started.Wait());
    EXPECT_EQ(held.m_State, Pool::TaskRunning);

    CountedTask others[Pool::kQueueLimit];
    std::vector<int> ids;
    for (auto& task : others)
        ids.push_back(m_Pool.Enqueue(&task));
    CountedTask refused;
    EXPECT_EQ(m_Pool.Enqueue(&refused), -1);

    held.m_Release = true; // asks to run again while the queue is full
    EXPECT_TRUE(m_Pool.WaitForTask(heldId));
    EXPECT_EQ(held.m_Runs, 2);
    for (int id : ids)
        EXPECT_TRUE(m_Pool.WaitForTask(id));
}

TEST_F(ThreadPoolTest, CancelledWaitingTaskNeverRuns)
{
    CountedTask cancelled;
    CountedTask kept;
    const int cancelledId = m_Pool.Enqueue(&cancelled);
    const int keptId = m_Pool.Enqueue(&kept);
    EXPECT_TRUE(m_Pool.CancelTask(cancelledId));
    EXPECT_EQ(m_Pool.GetTaskState(cancelledId), Pool::TaskFinished);
    EXPECT_EQ(m_Pool.GetTaskState(keptId), Pool::TaskWaiting); // queued before the start
    EXPECT_EQ(kept.Runs(), 0);

    ASSERT_TRUE(m_Pool.Start());
    EXPECT_TRUE(m_Pool.WaitForTask(keptId));
    EXPECT_EQ(kept.Runs(), 1);
    EXPECT_EQ(cancelled.Runs(), 0);
}

TEST_F(ThreadPoolTest, CancelledRunningTaskIsAskedToStopAndNotRunAgain)
{
    ASSERT_TRUE(m_Pool.Start());
    HeldTask held;
    const int id = EnqueueHeld(held);
    ASSERT_TRUE(held.m_Started.Wait());
    EXPECT_TRUE(m_Pool.CancelTask(id));
    EXPECT_TRUE(m_Pool.WaitForTask(id));
    EXPECT_TRUE(held.m_SawStop);
    EXPECT_EQ(held.m_Runs, 1); // it asked to run again: cancelled, it doesn't
    EXPECT_TRUE(m_Pool.CancelTask(id)); // finished: nothing to do
}

TEST_F(ThreadPoolTest, StopEndsTheRunningTaskAndDropsTheQueue)
{
    UseOneWorker();
    ASSERT_TRUE(m_Pool.Start());
    HeldTask held;
    EnqueueHeld(held);
    ASSERT_TRUE(held.m_Started.Wait());
    CountedTask waiting;
    const int waitingId = m_Pool.Enqueue(&waiting);

    EXPECT_TRUE(m_Pool.Stop());
    EXPECT_FALSE(m_Pool.IsStarted());
    EXPECT_FALSE(m_Pool.Stop());
    EXPECT_TRUE(held.m_SawStop);
    EXPECT_EQ(m_Pool.GetTaskState(waitingId), Pool::TaskFinished);
    EXPECT_EQ(waiting.Runs(), 0);

    ASSERT_TRUE(m_Pool.Start()); // and it starts again
    CountedTask later;
    const int laterId = m_Pool.Enqueue(&later);
    EXPECT_GT(laterId, waitingId); // ids are never reused
    EXPECT_TRUE(m_Pool.WaitForTask(laterId));
    EXPECT_EQ(later.Runs(), 1);
}

TEST_F(ThreadPoolTest, WorkerCountChangesKeepOneWorker)
{
    const int count = m_Pool.GetWorkerCount();
    EXPECT_GE(count, 1);
    EXPECT_FALSE(m_Pool.RemoveWorkers(count));
    EXPECT_FALSE(m_Pool.RemoveWorkers(0));
    EXPECT_FALSE(m_Pool.AddWorkers(0));
    ASSERT_TRUE(m_Pool.AddWorkers(2));
    EXPECT_EQ(m_Pool.GetWorkerCount(), count + 2);

    ASSERT_TRUE(m_Pool.Start());
    EXPECT_FALSE(m_Pool.Start());
    ASSERT_TRUE(m_Pool.RemoveWorkers(count + 1)); // removed workers end on their own
    ASSERT_TRUE(m_Pool.AddWorkers(1));
    EXPECT_EQ(m_Pool.GetWorkerCount(), 2);
    CountedTask task(3);
    const int id = m_Pool.Enqueue(&task);
    EXPECT_TRUE(m_Pool.WaitForTask(id));
    EXPECT_EQ(task.Runs(), 3);
    // The destructor waits for the removed workers too.
}

// Owners on several threads enqueue, sometimes cancel at once, and wait, as video
// players do. Once WaitForTask returns the task must have run to its end (or never
// started): the owner deletes it then. A task must never read as finished while it
// is being handed to a worker.
TEST_F(ThreadPoolTest, WaitNeverReturnsWhileATaskCanStillRun)
{
    ASSERT_TRUE(m_Pool.AddWorkers(2)); // more workers than owners even on one processor
    ASSERT_TRUE(m_Pool.Start());
    constexpr int kOwners = 4;
    constexpr int kTasksPerOwner = 150;
    std::vector<std::unique_ptr<CountedTask>> tasks[kOwners];
    std::atomic<int> seenUnfinished{0};
    std::atomic<int> cancelledAndRun{0};
    std::atomic<int> wrongRunCount{0};

    std::vector<std::thread> owners;
    for (int owner = 0; owner < kOwners; ++owner) {
        owners.emplace_back([&, owner] {
            for (int i = 0; i < kTasksPerOwner; ++i) {
                const int runs = 1 + i % 3;
                const bool cancel = i % 4 == 3;
                auto task = std::make_unique<CountedTask>(runs);
                int id;
                while ((id = m_Pool.Enqueue(task.get())) < 0)
                    std::this_thread::yield();
                if (cancel)
                    m_Pool.CancelTask(id);
                m_Pool.WaitForTask(id);
                if (task->Inside() || m_Pool.GetTaskState(id) != Pool::TaskFinished)
                    ++seenUnfinished;
                if (!cancel && task->Runs() != runs)
                    ++wrongRunCount;
                tasks[owner].push_back(std::move(task));
            }
        });
    }
    for (auto& t : owners)
        t.join();
    // Nothing that reported finished may run afterwards.
    std::vector<int> before;
    for (auto& list : tasks)
        for (auto& task : list)
            before.push_back(task->Runs());
    ASSERT_TRUE(m_Pool.Stop());
    size_t index = 0;
    for (auto& list : tasks)
        for (auto& task : list)
            if (task->Runs() != before[index++])
                ++cancelledAndRun;

    EXPECT_EQ(seenUnfinished, 0);
    EXPECT_EQ(wrongRunCount, 0);
    EXPECT_EQ(cancelledAndRun, 0);
}

TEST(ThreadPoolInstance, CreatedOnceAndDestroyed)
{
    EXPECT_EQ(CThreadPool::Instance(), nullptr);
    CThreadPool::CreateInstance();
    CThreadPool* pool = CThreadPool::Instance();
    ASSERT_NE(pool, nullptr);
    CThreadPool::CreateInstance();
    EXPECT_EQ(CThreadPool::Instance(), pool);
    ASSERT_TRUE(pool->Start());
    CThreadPool::DestroyInstance(); // stops the workers
    EXPECT_EQ(CThreadPool::Instance(), nullptr);
}

} // namespace
} // namespace kt::mt
