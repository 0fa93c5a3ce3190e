#pragma once
#include "core/mt/Event.h"
#include "core/mt/Thread.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace kt::sound {

// Tells the sound code when the output the desktop plays to changes. OpenAL Soft here
// sends no such events, so a watch thread polls about once a second: whether the open
// device is still connected, and which output the desktop's sound server names (its
// default, and the server itself). Either change calls the one registered function on
// the watch thread. With no device open (lost, or none at start) every poll calls it,
// so that an output that comes (back) is taken up.
class DeviceChangeNotifier {
public:
    using Callback = void (*)();
    enum Flow : int { FlowRender = 0, FlowCapture = 1 };

    // What one poll sees.
    struct SDeviceState {
        bool Connected = true;   // the open device still plays (true with none open)
        std::string DefaultName; // the desktop's output; empty when no sound server answers
        bool Open = true;        // an output device is open
        bool ServerAnswers = false; // the desktop's sound server answered
    };
    using Probe = std::function<SDeviceState()>;

    static DeviceChangeNotifier& Instance();

    // Stores the function (a later call replaces it) and takes the current default
    // device as the one in use, so a first poll that sees it changes nothing.
    void SetCallback(Callback callback);
    // A change of the default device for a flow; only a new render device calls the
    // callback. True when it was called.
    bool OnDefaultDeviceChanged(int flow, int role, const std::string& deviceId);

    // Starts the watch thread (once); Stop ends it and waits for it. Stop must not be
    // called from the callback.
    void Start(int intervalMs = 1000);
    void Stop();
    bool IsWatching() const { return m_Watching; }
    // One poll now, on the calling thread. A device taken up by the callback with none
    // open becomes the one in use.
    void Poll();
    // Replaces what a poll reads (the OpenAL queries when empty).
    void SetProbe(Probe probe);
    std::string GetCurrentDeviceId() const;
    // The desktop's sound server answered the last poll.
    bool IsServerAnswering() const { return m_ServerAnswers.load(); }

    DeviceChangeNotifier(const DeviceChangeNotifier&) = delete;
    DeviceChangeNotifier& operator=(const DeviceChangeNotifier&) = delete;

private:
    DeviceChangeNotifier() = default;
    ~DeviceChangeNotifier() = default;
    static void WatchMain(void* notifier);
    SDeviceState ReadState();
    // Under the lock.
    void TakeAsInUse(const SDeviceState& state);
    Callback GetCallback() const;

    mutable std::mutex m_Lock; // the id, the probe and the callback
    Callback m_Callback = nullptr;
    std::string m_CurrentId;
    Probe m_Probe;
    bool m_WasConnected = true;
    mt::CThread m_Thread;
    mt::CEvent m_Wake;
    std::atomic<bool> m_StopFlag{false};
    std::atomic<bool> m_ServerAnswers{false};
    bool m_Watching = false;
    int m_Interval = 1000;
};

} // namespace kt::sound
