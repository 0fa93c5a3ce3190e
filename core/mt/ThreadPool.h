#pragma once
#include "core/mt/CriticalSection.h"
#include "core/mt/Event.h"
#include "core/mt/Thread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kt::mt {

// Runs small re-queuing tasks on worker threads, one per processor. A task is known
// by its id from Enqueue until it has finished: it is waiting (queued) or running,
// and a task handed to a worker moves between the two under the queue lock, so it
// never reads as finished before it has run.
class CThreadPool {
public:
    // What a worker tells the task it runs (see IsStopRequested).
    struct WorkerContext {
        std::atomic<bool> Stop{false};   // the pool ends this worker
        std::atomic<bool> Cancel{false}; // the running task was cancelled
        int TaskId = -1;                 // running task, -1 when idle (queue lock)
        int Index = 0;
        CThreadPool* Pool = nullptr;
    };

    // The pool never deletes a task; its owner does, once WaitForTask returned.
    class CTask {
    public:
        // One step of work on a worker; true asks to run again under the same id.
        virtual bool Run(WorkerContext* context) = 0;

    protected:
        ~CTask() = default;
    };

    enum TaskState : int { TaskFinished = 0, TaskRunning = 1, TaskWaiting = 2, TaskLockFailed = 3 };

    // New tasks wait in a queue of at most this many; a running task that asks to run
    // again always gets back in.
    static constexpr size_t kQueueLimit = 10;

    static void CreateInstance();
    static CThreadPool* Instance();
    static void DestroyInstance();

    CThreadPool(); // one worker per processor, not started
    ~CThreadPool();

    bool Start();
    // Ends every worker after its running task and empties the queue.
    bool Stop();

    // The task's id, or -1 for a null task, a full queue or a failed lock.
    int Enqueue(CTask* task);
    int GetTaskState(int id);
    // Takes a waiting task out of the queue, or asks a running one to stop (it then
    // runs no more after this run). False only when a lock failed.
    bool CancelTask(int id);
    // Polls every millisecond until the task has finished; false when a lock failed.
    bool WaitForTask(int id);
    // For tasks to poll while they run.
    static bool IsStopRequested(const WorkerContext* context);

    int GetWorkerCount() const { return m_WorkerCount; }
    bool IsStarted() const { return m_Started; }
    bool AddWorkers(int count);
    // Leaves at least one worker.
    bool RemoveWorkers(int count);

    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

private:
    struct Worker {
        std::unique_ptr<WorkerContext> Context;
        std::unique_ptr<CThread> Thread;
    };

    static void WorkerMain(void* context);
    bool StartWorker(int index);
    int Push(CTask* task, int id);

    std::vector<Worker> m_Workers;        // worker lock
    std::vector<Worker> m_RemovedWorkers; // ending on their own; joined by Stop
    std::list<std::pair<CTask*, int>> m_Queue;      // queue lock
    std::set<int> m_WaitingIds;                     // queue lock
    std::map<int, WorkerContext*> m_RunningTasks;   // queue lock
    CCriticalSection m_QueueLock;
    CCriticalSection m_WorkerLock;
    CEvent m_WorkEvent;
    std::atomic<int32_t> m_LastId{-1};
    int m_WorkerCount;
    bool m_Started = false;
};

} // namespace kt::mt
