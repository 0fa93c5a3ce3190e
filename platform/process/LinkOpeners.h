#pragma once
#include "platform/process/WatchedProgram.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kt::platform {

// The openers started for links, each watched until it ends, so that a link whose
// opener started and then failed can still be reported to the player who clicked it.
// Asked from the thread that owns it (the main loop's), never waiting there.
class CLinkOpeners {
public:
    struct SFailure {
        std::string Address;
        std::string Reason;
    };

    void Watch(std::string address, std::shared_ptr<CWatchedProgram> opener);
    // The links whose opener failed since the last call; ended openers are forgotten.
    std::vector<SFailure> TakeFailures();
    // Waits at most limit, in all, for every opener to end; whether they all did.
    bool WaitForAll(std::chrono::milliseconds limit) const;
    bool IsEmpty() const { return m_Openers.empty(); }

private:
    struct SOpener {
        std::string Address;
        std::shared_ptr<CWatchedProgram> Program;
    };
    std::vector<SOpener> m_Openers;
};

} // namespace kt::platform
