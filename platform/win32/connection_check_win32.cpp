#include "platform/connection_check.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

// A connect to the device's web server, bounded in time: the socket is put
// in non-blocking mode and the connect waited for with select.
class WinsockConnectionCheck final : public ConnectionCheck {
public:
    int CanConnect(const char* ipText, uint16_t port, int timeoutMilliseconds) override
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        if (inet_pton(AF_INET, ipText, &address.sin_addr) != 1) return 0;
        const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET) return 0;
        u_long nonBlocking = 1;
        int made = 0;
        if (ioctlsocket(s, FIONBIO, &nonBlocking) == 0) {
            if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                made = 1;
            } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
                made = ConnectEnded(s, timeoutMilliseconds);
            }
        }
        closesocket(s);
        return made;
    }

private:
    static int ConnectEnded(SOCKET s, int timeoutMilliseconds)
    {
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval wait{timeoutMilliseconds / 1000, (timeoutMilliseconds % 1000) * 1000};
        if (select(0, nullptr, &writable, &failed, &wait) <= 0) return 0;
        return FD_ISSET(s, &writable) && !FD_ISSET(s, &failed) ? 1 : 0;
    }
};

} // namespace

std::shared_ptr<ConnectionCheck> SystemConnectionCheck()
{
    static const std::shared_ptr<ConnectionCheck> check = std::make_shared<WinsockConnectionCheck>();
    return check;
}
