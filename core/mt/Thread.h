#pragma once
#include <thread>

namespace kt::mt {

// A thread started on a plain function and argument. Destroying or closing the
// object lets the thread run on by itself; Join waits for it.
class CThread {
public:
    using Function = void (*)(void* argument);

    CThread() = default;
    ~CThread() { Close(); }

    // False when a thread is already held or none could be created.
    bool Start(Function function, void* argument);
    // Waits for the thread to end; false when no thread is held or the calling thread
    // is the held one.
    bool Join();
    bool IsValid() const { return m_Held; }
    void Close();

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

private:
    std::thread m_Thread;
    bool m_Held = false;
};

} // namespace kt::mt
