/*
 * Passes a one-byte request between processes of one user over Unix stream sockets whose file
 * names come from instance names. Listen puts a socket file in the folder, Poll collects
 * connections and their bytes without waiting, and Close drops the connections and removes the
 * file. The sending side rebuilds the same path from folder and name, or finds sockets by scanning
 * the folder, then connects, writes and closes. The byte's value is not looked at; its arrival is
 * the whole message.
 */
#include "platform/shell/InstanceNotify.h"

#include "platform/shell/SingleInstance.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kt::platform {
namespace {

// Clients that connect but never write must not pile up.
constexpr size_t kMaxClients = 8;

std::string Describe(const std::string& what, const std::string& path)
{
    // Reads errno, so it has to be called before a close or unlink that could overwrite it.
    return what + " " + path + ": " + std::strerror(errno);
}

bool MakeAddress(const std::string& folder, const std::string& name, sockaddr_un& address,
                 std::string& path, std::string& error)
{
    path = folder + "/" + MakeSafeFileName(name) + ".sock";
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with Linux's 108-byte sun_path a path of 107 bytes passes
    // and one of 108 is refused.
    if (path.size() >= sizeof address.sun_path) {
        error = "socket path too long: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool IsSameUser(int fd)
{
    // The kernel fills this in from the connecting process; nothing the client writes changes it.
    ucred peer;
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::getuid();
}

// Connects and sends the one request byte.
bool SendTo(const sockaddr_un& address, const std::string& path, std::string& error)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = Describe("cannot create socket", path);
        return false;
    }
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    const char request = 1;
    // When connect failed, send is skipped and errno still holds connect's reason. MSG_NOSIGNAL
    // turns a listener that has gone away into an error return, where SIGPIPE would end the
    // process.
    const bool sent = result == 0 && ::send(fd, &request, 1, MSG_NOSIGNAL) == 1;
    if (!sent)
        error = Describe("cannot notify through", path);
    ::close(fd);
    return sent;
}

} // namespace

bool NotifyListener::Listen(const std::string& folder, const std::string& name, std::string& error)
{
    // Listening again first gives up the earlier socket, so a failure below leaves the object not
    // listening.
    Close();
    sockaddr_un address;
    std::string path;
    if (!MakeAddress(folder, name, address, path, error))
        return false;
    struct stat info;
    // bind refuses a path that exists, even when no process listens on it, so an old socket is
    // unlinked first. lstat looks at the entry itself and not at a link's target; a file of
    // another kind or owner stays where it is.
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) {
            error = "not a socket of this user: " + path;
            return false;
        }
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = Describe("cannot create socket", path);
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = Describe("cannot bind socket", path);
        ::close(fd);
        return false;
    }
    // Until listen is called, connects are refused, so the mode is in force before the first
    // client can get in.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, static_cast<int>(kMaxClients)) != 0) {
        error = Describe("cannot listen on socket", path);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // Set only once all steps have succeeded, so Close never unlinks a path this object did not
    // bind.
    m_Fd = fd;
    m_Path = path;
    return true;
}

bool NotifyListener::Poll()
{
    if (m_Fd < 0)
        return false;
    for (;;) {
        // Linux does not pass the listening socket's flags on to accepted ones; without
        // SOCK_NONBLOCK here, recv below could stall the main loop.
        const int client = ::accept4(m_Fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) {
            // These concern one attempt only; any other error, among them EAGAIN for an empty
            // backlog, ends the accepting.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        if (!IsSameUser(client)) {
            ::close(client);
            continue;
        }
        // The oldest gives way: a ninth connection pushes out the first, and the list stays at
        // eight.
        if (m_Clients.size() >= kMaxClients) {
            ::close(m_Clients.front());
            m_Clients.erase(m_Clients.begin());
        }
        m_Clients.push_back(client);
    }
    // Every client is visited even after one has asked, so several requests between two calls
    // become a single true.
    bool asked = false;
    for (size_t i = 0; i < m_Clients.size();) {
        char byte;
        const ssize_t got = ::recv(m_Clients[i], &byte, 1, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            ++i; // the byte is still on its way
            continue;
        }
        // Zero means the peer closed without writing; that and real errors drop the client without
        // counting as a request.
        asked = asked || got == 1;
        ::close(m_Clients[i]);
        // The next client moves into slot i, so i does not advance here.
        m_Clients.erase(m_Clients.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return asked;
}

void NotifyListener::Close()
{
    for (int client : m_Clients)
        ::close(client);
    m_Clients.clear();
    if (m_Fd >= 0) {
        ::close(m_Fd);
        ::unlink(m_Path.c_str());
    }
    m_Fd = -1;
    m_Path.clear();
}

bool SendNotify(const std::string& folder, const std::string& name, std::string& error)
{
    sockaddr_un address;
    std::string path;
    return MakeAddress(folder, name, address, path, error) && SendTo(address, path, error);
}

int BroadcastNotify(const std::string& folder, const std::string& prefix)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    // Paths are gathered first, so the folder is closed again before any connect.
    std::vector<std::string> paths;
    constexpr char kSuffix[] = ".sock";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        // The name must be longer than prefix and suffix together: with prefix "ab", "ab.sock" has
        // 7 bytes, 2 + 5, and is passed over. The prefix is compared as given with names
        // MakeSafeFileName has already made, so it should hold only characters that function
        // keeps.
        if (file.size() <= prefix.size() + sizeof(kSuffix) - 1 || file.compare(0, prefix.size(), prefix) != 0 ||
            file.compare(file.size() - (sizeof(kSuffix) - 1), std::string::npos, kSuffix) != 0)
            continue;
        struct stat info;
        const std::string path = folder + "/" + file;
        if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid())
            paths.push_back(path);
    }
    ::closedir(dir);
    int reached = 0;
    for (const std::string& path : paths) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            continue;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        std::string error;
        // A socket file whose process is gone refuses the connect and is not counted; its error
        // text is dropped.
        reached += SendTo(address, path, error) ? 1 : 0;
    }
    return reached;
}

} // namespace kt::platform
