#include "platform/socket_layer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <vector>

#include "platform/win32/fine_timer.h"
#include "platform/win32/local_addresses_win32.h"
#include "platform/win32/wide_text.h"

namespace {

// Room for the replies of many devices that all answer both copies of a
// discovery request at once.
constexpr int kReceiveBufferBytes = 1 << 20;

void SetIntOption(SOCKET s, int level, int option, int value)
{
    setsockopt(s, level, option, reinterpret_cast<const char*>(&value), sizeof value);
}

void NoteFault(SocketFault& fault, const char* call, int error)
{
    if (fault.call[0] != '\0') return; // the first failure is the one to report
    std::snprintf(fault.call, sizeof fault.call, "%s", call);
    SystemErrorText(static_cast<unsigned long>(error), fault.reason, sizeof fault.reason);
}

// On Windows a socket bound to a unicast address also takes the group's
// datagrams that arrive on that address's interface once it joined there,
// so one socket per endpoint serves both.
SOCKET OpenBoundJoinedSocket(const char* localAddress, uint32_t groupAddress, uint16_t port, SocketFault& fault)
{
    in_addr local{};
    if (inet_pton(AF_INET, localAddress, &local) != 1) {
        NoteFault(fault, "read the local address", WSAEINVAL);
        return INVALID_SOCKET;
    }
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) {
        NoteFault(fault, "socket", WSAGetLastError());
        return s;
    }
    SetIntOption(s, SOL_SOCKET, SO_REUSEADDR, 1);
    SetIntOption(s, SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    bound.sin_addr = local;
    if (bind(s, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0) {
        char call[sizeof fault.call];
        std::snprintf(call, sizeof call, "bind %s:%u", localAddress, static_cast<unsigned>(port));
        NoteFault(fault, call, WSAGetLastError());
    }
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = groupAddress;
    membership.imr_interface = local;
    if (setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&membership), sizeof membership) !=
        0) {
        char call[sizeof fault.call];
        std::snprintf(call, sizeof call, "join the group on %s", localAddress);
        NoteFault(fault, call, WSAGetLastError());
    }
    // On Windows this option acts on the receiving side: our own requests
    // are not taken for replies.
    SetIntOption(s, IPPROTO_IP, IP_MULTICAST_LOOP, 0);
    return s;
}

// Winsock's handles are not small numbers; the protocol's handles are
// indexes into this layer's table of open sockets.
class Win32SocketLayer final : public SocketLayer {
public:
    int Startup() override
    {
        WSADATA data{};
        return WSAStartup(MAKEWORD(1, 1), &data) == 0 ? 1 : 0;
    }

    void Cleanup() override { WSACleanup(); }

    int ListLocalAddresses(char (*addresses)[kAddressTextSize], int maxCount) override
    {
        return ListLocalIpv4Addresses(addresses, maxCount);
    }

    SocketHandle OpenSendSocket() override
    {
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (s == INVALID_SOCKET) return kNoSocket;
        SetIntOption(s, IPPROTO_IP, IP_MULTICAST_LOOP, 0);
        return Keep(s);
    }

    SocketHandle OpenReceiveSocket(const char* localAddress, uint32_t groupAddress, uint16_t port,
                                   SocketFault& fault) override
    {
        const SOCKET s = OpenBoundJoinedSocket(localAddress, groupAddress, port, fault);
        return s == INVALID_SOCKET ? kNoSocket : Keep(s);
    }

    void SetMulticastInterface(SocketHandle socket, uint32_t interfaceAddress) override
    {
        const SOCKET s = Find(socket);
        if (s == INVALID_SOCKET) return;
        in_addr address{};
        address.s_addr = interfaceAddress;
        setsockopt(s, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&address), sizeof address);
    }

    void SendTo(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address, uint16_t port) override
    {
        const SOCKET s = Find(socket);
        if (s == INVALID_SOCKET) return;
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(port);
        destination.sin_addr.s_addr = address;
        sendto(s, reinterpret_cast<const char*>(data), static_cast<int>(length), 0,
               reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    }

    int WaitReadable(SocketHandle socket, long timeoutMicroseconds) override
    {
        const SOCKET s = Find(socket);
        if (s == INVALID_SOCKET) return 0;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval wait{};
        wait.tv_sec = timeoutMicroseconds / 1000000;
        wait.tv_usec = timeoutMicroseconds % 1000000;
        const FineTimer fine;
        return select(0, &readable, nullptr, nullptr, &wait) > 0 ? 1 : 0;
    }

    // Winsock cannot tell which datagram came first: the first socket in
    // the order given that has one.
    int WaitAnyReadable(const SocketHandle* sockets, int count, long timeoutMicroseconds) override
    {
        fd_set readable;
        FD_ZERO(&readable);
        int known = 0;
        for (int i = 0; i < count && known < FD_SETSIZE; ++i) {
            const SOCKET s = Find(sockets[i]);
            if (s == INVALID_SOCKET) continue;
            FD_SET(s, &readable);
            ++known;
        }
        if (known == 0) return -1;
        timeval wait{};
        wait.tv_sec = timeoutMicroseconds / 1000000;
        wait.tv_usec = timeoutMicroseconds % 1000000;
        const FineTimer fine;
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return -1;
        for (int i = 0; i < count; ++i) {
            const SOCKET s = Find(sockets[i]);
            if (s != INVALID_SOCKET && FD_ISSET(s, &readable)) return i;
        }
        return -1;
    }

    long ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity) override
    {
        const SOCKET s = Find(socket);
        if (s == INVALID_SOCKET) return -1;
        sockaddr_in sender{};
        int senderLength = sizeof sender;
        const int n = recvfrom(s, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0,
                               reinterpret_cast<sockaddr*>(&sender), &senderLength);
        return n < 0 ? -1 : static_cast<long>(n);
    }

    void Close(SocketHandle socket) override
    {
        const SOCKET s = Find(socket);
        if (s == INVALID_SOCKET) return;
        closesocket(s);
        sockets_[static_cast<size_t>(socket)] = INVALID_SOCKET;
    }

private:
    SocketHandle Keep(SOCKET s)
    {
        sockets_.push_back(s);
        return static_cast<SocketHandle>(sockets_.size() - 1);
    }

    SOCKET Find(SocketHandle socket) const
    {
        if (socket < 0 || static_cast<size_t>(socket) >= sockets_.size()) return INVALID_SOCKET;
        return sockets_[static_cast<size_t>(socket)];
    }

    std::vector<SOCKET> sockets_;
};

} // namespace

SocketLayer& SystemSocketLayer()
{
    static Win32SocketLayer layer;
    return layer;
}
