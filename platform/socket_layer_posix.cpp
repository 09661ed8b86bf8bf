#include "platform/socket_layer.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// Usable endpoints: IPv4 addresses of interfaces that are up and can carry
// multicast. Loopback is left out: no device lives there.
bool IsUsableInterface(const ifaddrs* entry)
{
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) return false;
    const unsigned flags = entry->ifa_flags;
    return (flags & IFF_UP) != 0 && (flags & IFF_MULTICAST) != 0 && (flags & IFF_LOOPBACK) == 0;
}

// The name of the interface that holds `localAddress`, or false.
bool FindInterfaceName(const char* localAddress, char (&name)[IF_NAMESIZE])
{
    in_addr wanted{};
    if (inet_pton(AF_INET, localAddress, &wanted) != 1) return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet->sin_addr.s_addr != wanted.s_addr) continue;
        std::strncpy(name, entry->ifa_name, sizeof name - 1);
        name[sizeof name - 1] = '\0';
        found = true;
    }
    freeifaddrs(list);
    return found;
}

void SetIntOption(int socket, int level, int option, int value)
{
    setsockopt(socket, level, option, &value, sizeof value);
}

class PosixSocketLayer final : public SocketLayer {
public:
    int Startup() override { return 1; }
    void Cleanup() override {}

    int ListLocalAddresses(char (*addresses)[kAddressTextSize], int maxCount) override
    {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0) return 0;
        int count = 0;
        for (const ifaddrs* entry = list; entry != nullptr && count < maxCount;
             entry = entry->ifa_next) {
            if (!IsUsableInterface(entry)) continue;
            const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            char text[kAddressTextSize] = {};
            if (inet_ntop(AF_INET, &inet->sin_addr, text, sizeof text) == nullptr) continue;
            if (Listed(addresses, count, text)) continue;
            std::memcpy(addresses[count], text, sizeof text);
            ++count;
        }
        freeifaddrs(list);
        return count;
    }

    SocketHandle OpenSendSocket() override
    {
        const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (s < 0) return kNoSocket;
        SetIntOption(s, IPPROTO_IP, IP_MULTICAST_LOOP, 0);
        return s;
    }

    // A socket bound to a unicast address never sees datagrams sent to the
    // group here, and sockets sharing the wildcard address share its unicast
    // traffic. So the socket is bound to the wildcard address and tied to the
    // interface of `localAddress`: it then gets exactly what arrives there,
    // group and unicast alike, and nothing that arrived on another interface.
    SocketHandle OpenReceiveSocket(const char* localAddress, uint32_t groupAddress,
                                   uint16_t port) override
    {
        const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (s < 0) return kNoSocket;
        SetIntOption(s, SOL_SOCKET, SO_REUSEADDR, 1);
        char interfaceName[IF_NAMESIZE] = {};
        if (FindInterfaceName(localAddress, interfaceName)) {
            setsockopt(s, SOL_SOCKET, SO_BINDTODEVICE, interfaceName,
                       static_cast<socklen_t>(std::strlen(interfaceName)));
        }
        SetIntOption(s, IPPROTO_IP, IP_MULTICAST_ALL, 0);

        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        // As with the options, a failure shows later as replies that never come.
        (void)bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local);

        ip_mreq membership{};
        membership.imr_multiaddr.s_addr = groupAddress;
        inet_pton(AF_INET, localAddress, &membership.imr_interface);
        setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership);
        SetIntOption(s, IPPROTO_IP, IP_MULTICAST_LOOP, 0);
        return s;
    }

    void SetMulticastInterface(SocketHandle socket, uint32_t interfaceAddress) override
    {
        in_addr address{};
        address.s_addr = interfaceAddress;
        setsockopt(socket, IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof address);
    }

    void SendTo(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address,
                uint16_t port) override
    {
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(port);
        destination.sin_addr.s_addr = address;
        sendto(socket, data, length, 0, reinterpret_cast<const sockaddr*>(&destination),
               sizeof destination);
    }

    int WaitReadable(SocketHandle socket, long timeoutMicroseconds) override
    {
        if (socket < 0) return 0;
        pollfd entry{socket, POLLIN, 0};
        const int timeoutMilliseconds = static_cast<int>((timeoutMicroseconds + 999) / 1000);
        return poll(&entry, 1, timeoutMilliseconds) > 0 ? 1 : 0;
    }

    long ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity) override
    {
        sockaddr_in sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t n = recvfrom(socket, buffer, capacity, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&sender), &senderLength);
        return n < 0 ? -1 : static_cast<long>(n);
    }

    void Close(SocketHandle socket) override
    {
        if (socket >= 0) close(socket);
    }

private:
    static bool Listed(const char (*addresses)[kAddressTextSize], int count, const char* text)
    {
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(addresses[i], text) == 0) return true;
        }
        return false;
    }
};

} // namespace

SocketLayer& SystemSocketLayer()
{
    static PosixSocketLayer layer;
    return layer;
}
