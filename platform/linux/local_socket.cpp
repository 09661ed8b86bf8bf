#include "platform/linux/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

constexpr int kBacklog = 8;

bool AddressOf(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string Reason(const char* call, const std::string& path)
{
    return std::string(call) + " " + path + ": " + std::strerror(errno);
}

} // namespace

int ListenOnLocalSocket(const std::string& path, std::string& error)
{
    sockaddr_un address{};
    if (!AddressOf(path, address)) {
        error = path + ": the path is too long for a socket";
        return -1;
    }
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
        error = Reason("socket for", path);
        return -1;
    }
    unlink(path.c_str());
    // The folder is the user's and closed to others; the file is made so too.
    const char* failed = nullptr;
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        failed = "bind";
    } else if (chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0) {
        failed = "chmod";
    } else if (listen(listener, kBacklog) != 0) {
        failed = "listen on";
    }
    if (failed != nullptr) {
        error = Reason(failed, path);
        close(listener);
        return -1;
    }
    return listener;
}

int ConnectToLocalSocket(const std::string& path)
{
    sockaddr_un address{};
    if (!AddressOf(path, address)) return -1;
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return -1;
    // A listener's backlog takes the connection even while its program is
    // busy, so this does not wait on that program.
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(connection);
        return -1;
    }
    return connection;
}

int AcceptLocalConnection(int listener)
{
    return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
}

bool SendText(int socket, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool ReadLineWithin(int socket, int milliseconds, std::string& line)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    line.clear();
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{socket, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char c = 0;
        const ssize_t n = read(socket, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        line += c;
    }
    return true;
}

bool ReadAvailable(int socket, std::string& text)
{
    char buffer[64];
    for (;;) {
        const ssize_t n = read(socket, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}
