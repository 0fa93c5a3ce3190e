#pragma once
#include "platform/process/OpenLink.h"
#include "platform/process/WatchedProgram.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kt::platform {

// The openers started for links, each watched until it ends, so that a link whose
// opener started and then failed to open it can still be reported to the player who
// clicked it. Asked from the thread that owns it (the main loop's), never waiting there.
class CLinkOpeners {
public:
    // An opener that fails later than handOver after its start is not reported.
    explicit CLinkOpeners(std::chrono::milliseconds handOver = kOpenerHandOverTime) : m_HandOver(handOver) {}

    struct SFailure {
        std::string Address;
        std::string Reason;
    };

    void Watch(std::string address, std::shared_ptr<CWatchedProgram> opener);
    // The links whose opener failed to open them since the last call; ended openers are
    // forgotten.
    std::vector<SFailure> TakeFailures();
    // Waits at most limit, in all, for every opener to end; whether they all did.
    bool WaitForAll(std::chrono::milliseconds limit) const;
    bool IsEmpty() const { return m_Openers.empty(); }

private:
    struct SOpener {
        std::string Address;
        std::shared_ptr<CWatchedProgram> Program;
    };
    std::chrono::milliseconds m_HandOver;
    std::vector<SOpener> m_Openers;
};

} // namespace kt::platform
