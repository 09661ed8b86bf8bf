#include "platform/connection_check.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Waits for the connect under way on `socket` to end: 1 when it was made.
int ConnectEnded(int socket, int timeoutMilliseconds)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(timeoutMilliseconds);
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return 0;
        pollfd entry{socket, POLLOUT, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return 0;
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return 0;
        return error == 0 ? 1 : 0;
    }
}

class PosixConnectionCheck final : public ConnectionCheck {
public:
    int CanConnect(const char* ipText, uint16_t port, int timeoutMilliseconds) override
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        if (inet_pton(AF_INET, ipText, &address.sin_addr) != 1) return 0;
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0) return 0;
        int made = 0;
        if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            made = 1;
        } else if (errno == EINPROGRESS) {
            made = ConnectEnded(socket, timeoutMilliseconds);
        }
        close(socket);
        return made;
    }
};

} // namespace

std::shared_ptr<ConnectionCheck> SystemConnectionCheck()
{
    static const std::shared_ptr<ConnectionCheck> check = std::make_shared<PosixConnectionCheck>();
    return check;
}
