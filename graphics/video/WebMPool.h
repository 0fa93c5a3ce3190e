#pragma once
#include "core/mt/ThreadPool.h"

#include <cstdint>
#include <memory>

namespace kt::graphics::videopool {

// The thread pool when it is running; null otherwise.
mt::CThreadPool* RunningPool();
// Queues the task and returns its id. A pool that has stopped since the player started
// would never run it: the task then runs here at once and the id is -1. A full queue
// also gives -1, with the task not run.
int Queue(mt::CThreadPool::CTask& task);
// Cancels (when asked) and waits for the task of that id; the id becomes -1.
void Finish(int& taskId, bool cancel);
// A frame buffer of width x height 32-bit pixels; null (reported) when it cannot be had.
std::unique_ptr<uint8_t[]> AllocateFrame(int64_t width, int64_t height);

} // namespace kt::graphics::videopool
