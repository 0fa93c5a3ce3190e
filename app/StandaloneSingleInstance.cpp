// One running instance per product and user: a lock file named as the shell's mutex,
// and a socket on which a second instance asks the first to come to the front.
#include "app/StandaloneApplicationWindows.h"

#include "app/Application.h"
#include "app/InstanceFolder.h"
#include "core/diag/Log.h"
#include "core/text/Utf.h"

namespace kt::core {

bool CStandaloneApplicationWindows::CheckSingleInstance()
{
    CApplication* application = GetApplication();
    if (!application || application->GetProduct().empty())
        return true;
    const std::string product = WideToUtf8(application->GetProduct());
    std::string folder;
    std::string error;
    if (!GetInstanceFolder(folder, error)) {
        CLog::Instance().Print("app", LogWarning, "single-instance check skipped: %s", error.c_str());
        return true;
    }
    m_NotifyMessage = kNotifyMessage;
    const std::string notifyName = "Notify" + product;
    switch (m_InstanceMutex.Acquire(folder, product + "MutexKT", error)) {
    case platform::InstanceLock::Result::HeldElsewhere:
        platform::SendNotify(folder, notifyName, error);
        return false;
    case platform::InstanceLock::Result::Failed:
        CLog::Instance().Print("app", LogWarning, "single-instance check skipped: %s", error.c_str());
        return true;
    case platform::InstanceLock::Result::Acquired:
        if (!m_NotifyListener.Listen(folder, notifyName, error))
            CLog::Instance().Print("app", LogWarning, "a second instance cannot call this one: %s", error.c_str());
        return true;
    }
    return true;
}

} // namespace kt::core
