/*
 * Runs decode tasks on the shared thread pool, or on the calling thread when no pool is running,
 * and allocates frame buffers.
 */
#include "graphics/video/WebMPool.h"

#include "core/diag/Log.h"

#include <cstdio>
#include <new>

namespace kt::graphics::videopool {

mt::CThreadPool* RunningPool()
{
    mt::CThreadPool* pool = mt::CThreadPool::Instance();
    return pool && pool->IsStarted() ? pool : nullptr;
}

int Queue(mt::CThreadPool::CTask& task)
{
    if (mt::CThreadPool* pool = RunningPool())
        return pool->Enqueue(&task);
    task.Run(nullptr);
    return -1;
}

void Finish(int& taskId, bool cancel)
{
    if (taskId == -1)
        return;
    // Uses the instance even if it is no longer started, since the id was given out while it ran.
    if (mt::CThreadPool* pool = mt::CThreadPool::Instance()) {
        if (cancel)
            pool->CancelTask(taskId);
        // The wait follows a cancel too, because callers go on to use or free what the task works
        // on.
        pool->WaitForTask(taskId);
    }
    taskId = -1;
}

std::unique_ptr<uint8_t[]> AllocateFrame(int64_t width, int64_t height)
{
    std::unique_ptr<uint8_t[]> frame;
    // A size of zero or less skips the allocation and is reported like a lack of memory.
    if (width > 0 && height > 0)
        frame.reset(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]);
    if (!frame) {
        std::fputs("can't allocate buffer\n", stdout);
        core::CLog::Instance().Print("video", core::LogError, "can't allocate buffer");
    }
    return frame;
}

} // namespace kt::graphics::videopool
