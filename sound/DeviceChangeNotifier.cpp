#include "sound/DeviceChangeNotifier.h"

#include "platform/audio/DesktopOutput.h"
#include "sound/OpenALPool.h"

namespace kt::sound {

DeviceChangeNotifier& DeviceChangeNotifier::Instance()
{
    // Lives to the end of the process, like the pool that registers with it.
    static DeviceChangeNotifier* notifier = new DeviceChangeNotifier();
    return *notifier;
}

DeviceChangeNotifier::SDeviceState DeviceChangeNotifier::ReadState()
{
    Probe probe;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        probe = m_Probe;
    }
    if (probe)
        return probe();
    // The one place the desktop's output is read: a server started, restarted or given
    // another default output shows as another name; OpenAL Soft keeps the list of
    // devices it saw first, and names no default by the server's choice.
    SDeviceState state;
    state.Open = IsOpenALReady();
    state.Connected = IsOpenALDeviceConnected();
    const platform::SDesktopOutput desktop = platform::ReadDesktopOutput();
    state.ServerAnswers = desktop.ServerAnswers;
    state.DefaultName = desktop.Id;
    return state;
}

void DeviceChangeNotifier::SetCallback(Callback callback)
{
    // Seeded with the device in use: the first poll must not rebuild OpenAL for nothing.
    const SDeviceState state = ReadState();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Callback = callback;
    TakeAsInUse(state);
}

void DeviceChangeNotifier::TakeAsInUse(const SDeviceState& state)
{
    m_CurrentId = state.DefaultName;
    m_WasConnected = state.Connected;
}

DeviceChangeNotifier::Callback DeviceChangeNotifier::GetCallback() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Callback;
}

bool DeviceChangeNotifier::OnDefaultDeviceChanged(int flow, int role, const std::string& deviceId)
{
    Callback callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (flow != FlowRender || deviceId == m_CurrentId)
            return false;
        m_CurrentId = deviceId;
        callback = m_Callback;
    }
    if (callback)
        callback();
    return callback != nullptr;
}

void DeviceChangeNotifier::Poll()
{
    const SDeviceState state = ReadState();
    m_ServerAnswers = state.ServerAnswers;
    if (!state.Open) {
        const Callback callback = GetCallback();
        if (!callback)
            return;
        callback();
        const SDeviceState taken = ReadState();
        if (taken.Open) {
            std::lock_guard<std::mutex> lock(m_Lock);
            TakeAsInUse(taken);
        }
        return;
    }
    bool lost = false;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        lost = m_WasConnected && !state.Connected;
        m_WasConnected = state.Connected;
    }
    if (OnDefaultDeviceChanged(FlowRender, 0, state.DefaultName))
        return; // one rebuild serves both
    if (!lost)
        return;
    if (const Callback callback = GetCallback())
        callback();
}

void DeviceChangeNotifier::SetProbe(Probe probe)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Probe = std::move(probe);
}

std::string DeviceChangeNotifier::GetCurrentDeviceId() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_CurrentId;
}

void DeviceChangeNotifier::Start(int intervalMs)
{
    if (m_Watching)
        return;
    m_Interval = intervalMs > 0 ? intervalMs : 1000;
    m_StopFlag = false;
    m_Watching = m_Thread.Start(WatchMain, this);
}

void DeviceChangeNotifier::Stop()
{
    if (!m_Watching)
        return;
    m_StopFlag = true;
    m_Wake.Set();
    m_Thread.Join();
    m_Thread.Close();
    m_Watching = false;
}

void DeviceChangeNotifier::WatchMain(void* argument)
{
    DeviceChangeNotifier& notifier = *static_cast<DeviceChangeNotifier*>(argument);
    for (;;) {
        notifier.m_Wake.Wait(static_cast<uint32_t>(notifier.m_Interval));
        if (notifier.m_StopFlag.load())
            break;
        notifier.Poll();
    }
}

} // namespace kt::sound
