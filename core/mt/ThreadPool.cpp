#include "core/mt/ThreadPool.h"

#include "core/mt/ThreadHelpers.h"

#include <cstdio>
#include <cstdlib>

namespace kt::mt {
namespace {

CThreadPool* g_Instance = nullptr;

// Idle workers look at their stop flag at least this often.
constexpr uint32_t kIdleWaitMs = 50;

} // namespace

void CThreadPool::CreateInstance()
{
    if (!g_Instance)
        g_Instance = new CThreadPool();
}

CThreadPool* CThreadPool::Instance()
{
    return g_Instance;
}

void CThreadPool::DestroyInstance()
{
    delete g_Instance;
    g_Instance = nullptr;
}

CThreadPool::CThreadPool() : m_WorkerCount(GetProcessorCount()) {}

CThreadPool::~CThreadPool()
{
    Stop();
    m_WorkEvent.Close();
}

bool CThreadPool::StartWorker(int index)
{
    Worker worker{std::make_unique<WorkerContext>(), std::make_unique<CThread>()};
    worker.Context->Index = index;
    worker.Context->Pool = this;
    if (!worker.Thread->Start(&CThreadPool::WorkerMain, worker.Context.get()))
        return false;
    m_Workers.push_back(std::move(worker));
    return true;
}

bool CThreadPool::Start()
{
    if (m_Started)
        return false;
    bool started = true;
    {
        CScopedLock lock(m_WorkerLock);
        if (!lock.IsLocked())
            return false;
        for (int i = 0; i < m_WorkerCount && started; ++i)
            started = StartWorker(i);
        m_Started = true; // so that Stop below ends the workers of a failed start
    }
    if (started)
        return true;
    Stop();
    return false;
}

bool CThreadPool::Stop()
{
    if (!m_Started)
        return false;
    {
        CScopedLock lock(m_WorkerLock);
        if (!lock.IsLocked())
            return false;
        for (std::vector<Worker>* list : {&m_Workers, &m_RemovedWorkers})
            for (Worker& worker : *list)
                worker.Context->Stop = true;
        for (std::vector<Worker>* list : {&m_Workers, &m_RemovedWorkers}) {
            while (!list->empty()) {
                m_WorkEvent.Set(); // wakes an idle worker now rather than at its next look
                if (!list->back().Thread->Join())
                    return false; // called from a worker: it can't wait for itself
                list->pop_back();
            }
        }
    }
    {
        CScopedLock lock(m_QueueLock);
        if (!lock.IsLocked())
            return false;
        m_Queue.clear();
        m_WaitingIds.clear();
    }
    m_Started = false;
    return true;
}

int CThreadPool::Enqueue(CTask* task)
{
    if (!task) {
        std::fputs("error can't enqueue empty task\n", stdout);
        return -1;
    }
    return Push(task, InterlockedIncrement(&m_LastId));
}

int CThreadPool::Push(CTask* task, int id)
{
    {
        CScopedLock lock(m_QueueLock);
        if (!lock.IsLocked() || m_Queue.size() >= kQueueLimit)
            return -1;
        m_Queue.emplace_back(task, id);
        m_WaitingIds.insert(id);
    }
    // The task is queued whatever this gives: a worker also finds it on its next look.
    m_WorkEvent.Set();
    return id;
}

int CThreadPool::GetTaskState(int id)
{
    CScopedLock lock(m_QueueLock);
    if (!lock.IsLocked())
        return TaskLockFailed;
    if (m_WaitingIds.count(id))
        return TaskWaiting;
    if (m_RunningTasks.count(id))
        return TaskRunning;
    return TaskFinished;
}

bool CThreadPool::CancelTask(int id)
{
    CScopedLock lock(m_QueueLock);
    if (!lock.IsLocked())
        return false;
    if (m_WaitingIds.erase(id)) {
        for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
            if (it->second == id) {
                m_Queue.erase(it);
                break;
            }
        }
        return true;
    }
    const auto running = m_RunningTasks.find(id);
    if (running != m_RunningTasks.end())
        running->second->Cancel = true;
    return true;
}

bool CThreadPool::WaitForTask(int id)
{
    for (;;) {
        const int state = GetTaskState(id);
        if (state == TaskFinished)
            return true;
        if (state == TaskLockFailed)
            return false;
        Sleep(1);
    }
}

bool CThreadPool::IsStopRequested(const WorkerContext* context)
{
    return context && (context->Stop || context->Cancel);
}

bool CThreadPool::AddWorkers(int count)
{
    if (count <= 0)
        return false;
    if (!m_Started) {
        m_WorkerCount += count;
        return true;
    }
    CScopedLock lock(m_WorkerLock);
    if (!lock.IsLocked())
        return false;
    for (int i = 0; i < count; ++i) {
        if (!StartWorker(m_WorkerCount)) {
            return false;
        }
        ++m_WorkerCount;
    }
    return true;
}

bool CThreadPool::RemoveWorkers(int count)
{
    if (count <= 0 || count >= m_WorkerCount)
        return false;
    if (!m_Started) {
        m_WorkerCount -= count;
        return true;
    }
    CScopedLock lock(m_WorkerLock);
    if (!lock.IsLocked())
        return false;
    // They end after their running task; Stop (or the destructor) waits for them.
    for (int i = 0; i < count && !m_Workers.empty(); ++i) {
        m_Workers.back().Context->Stop = true;
        m_RemovedWorkers.push_back(std::move(m_Workers.back()));
        m_Workers.pop_back();
        m_WorkEvent.Set();
    }
    m_WorkerCount -= count;
    return true;
}

void CThreadPool::WorkerMain(void* argument)
{
    auto* context = static_cast<WorkerContext*>(argument);
    CThreadPool& pool = *context->Pool;
    while (!context->Stop) {
        CTask* task = nullptr;
        int id = -1;
        bool moreWaiting = false;
        {
            // Taking the task and marking it running is one step: it is never seen
            // as neither waiting nor running before it has run.
            CScopedLock lock(pool.m_QueueLock);
            if (!lock.IsLocked())
                std::abort();
            if (!pool.m_Queue.empty() && !context->Stop) {
                task = pool.m_Queue.front().first;
                id = pool.m_Queue.front().second;
                pool.m_Queue.pop_front();
                pool.m_WaitingIds.erase(id);
                pool.m_RunningTasks[id] = context;
                context->TaskId = id;
                context->Cancel = false;
                moreWaiting = !pool.m_Queue.empty();
            }
        }
        if (!task) {
            if (!context->Stop && pool.m_WorkEvent.Wait(kIdleWaitMs) == CEvent::WaitFailed)
                std::abort();
            continue;
        }
        if (moreWaiting)
            pool.m_WorkEvent.Set(); // one signal wakes one worker: pass it on

        const bool again = task->Run(context);

        bool queued = false;
        {
            CScopedLock lock(pool.m_QueueLock);
            if (!lock.IsLocked())
                std::abort();
            pool.m_RunningTasks.erase(id);
            context->TaskId = -1;
            // Running to waiting in one step, past the queue limit: the task was
            // admitted once, and dropping it would silently end its work. A cancelled
            // task is done.
            if (again && !context->Cancel) {
                pool.m_Queue.emplace_back(task, id);
                pool.m_WaitingIds.insert(id);
                queued = true;
            }
        }
        if (queued)
            pool.m_WorkEvent.Set();
    }
}

} // namespace kt::mt
