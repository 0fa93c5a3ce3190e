/*
 * Keeps the started link openers in a list and sorts out those that have ended. Watch adds one,
 * TakeFailures polls and removes, and WaitForAll blocks without removing, so failures can still be
 * taken afterwards.
 */
#include "platform/process/LinkOpeners.h"

#include <algorithm>

namespace kt::platform {

void CLinkOpeners::Watch(std::string address, std::shared_ptr<CWatchedProgram> opener)
{
    // A null opener never started, so there is nothing to watch.
    if (opener)
        m_Openers.push_back({std::move(address), std::move(opener)});
}

std::vector<CLinkOpeners::SFailure> CLinkOpeners::TakeFailures()
{
    std::vector<SFailure> failures;
    for (auto it = m_Openers.begin(); it != m_Openers.end();) {
        int status = 0;
        if (!it->Program->HasEnded(status)) {
            ++it;
            continue;
        }
        std::string reason;
        if (OpenerFailed(it->Program->GetName(), status, it->Program->GetRunTime(), m_HandOver, reason))
            failures.push_back({it->Address, reason});
        // Erased whether it failed or not, so a failure is reported once.
        it = m_Openers.erase(it);
    }
    return failures;
}

bool CLinkOpeners::WaitForAll(std::chrono::milliseconds limit) const
{
    // One deadline is shared by all openers.
    const auto end = std::chrono::steady_clock::now() + limit;
    for (const SOpener& opener : m_Openers) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        int status = 0;
        if (!opener.Program->WaitForEnd(std::max(left, std::chrono::milliseconds(0)), status))
            return false;
    }
    return true;
}

} // namespace kt::platform
