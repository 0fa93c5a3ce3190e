#pragma once
#include <string>
#include <vector>

// A second instance asks the first to come to the front: the first listens on a socket
// of the user's alone, "<folder>/<safe name>.sock", and the second sends it one byte.
namespace kt::platform {

class NotifyListener {
public:
    NotifyListener() = default;
    ~NotifyListener() { Close(); }
    NotifyListener(const NotifyListener&) = delete;
    NotifyListener& operator=(const NotifyListener&) = delete;

    // Only the holder of the instance lock may listen: a socket file left by an earlier
    // run is replaced.
    bool Listen(const std::string& folder, const std::string& name, std::string& error);

    // Never blocks; called from the main loop. True when a process of this user has sent
    // its request since the last call.
    bool Poll();

    bool IsListening() const { return m_Fd >= 0; }
    void Close();

private:
    int m_Fd = -1;
    std::string m_Path;
    std::vector<int> m_Clients; // accepted, request byte not read yet
};

// Connects to the listener of that name and sends the request; false when none listens.
bool SendNotify(const std::string& folder, const std::string& name, std::string& error);

// Sends the request to every listener of this user in the folder whose name starts with
// the prefix, as a broadcast reaches every window that knows the message; the number
// reached.
int BroadcastNotify(const std::string& folder, const std::string& prefix);

} // namespace kt::platform
