#include "platform/socket_layer.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/posix/receive_pair.h"

namespace {

// Usable endpoints: IPv4 addresses of interfaces that are up and can carry
// multicast. Loopback is left out: no device lives there.
bool IsUsableInterface(const ifaddrs* entry)
{
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) return false;
    const unsigned flags = entry->ifa_flags;
    return (flags & IFF_UP) != 0 && (flags & IFF_MULTICAST) != 0 && (flags & IFF_LOOPBACK) == 0;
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
        for (const ifaddrs* entry = list; entry != nullptr && count < maxCount; entry = entry->ifa_next) {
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

    // The handle of a receive side is the first socket of its pair that opened.
    SocketHandle OpenReceiveSocket(const char* localAddress, uint32_t groupAddress, uint16_t port,
                                   SocketFault& fault) override
    {
        const ReceivePair pair = OpenReceivePair(localAddress, groupAddress, port, fault);
        const SocketHandle handle = pair.unicast >= 0 ? pair.unicast : pair.group;
        if (handle != kNoSocket) receivePairs_.push_back({handle, pair});
        return handle;
    }

    void SetMulticastInterface(SocketHandle socket, uint32_t interfaceAddress) override
    {
        in_addr address{};
        address.s_addr = interfaceAddress;
        setsockopt(socket, IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof address);
    }

    void SendTo(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address, uint16_t port) override
    {
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(port);
        destination.sin_addr.s_addr = address;
        sendto(socket, data, length, 0, reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    }

    int WaitReadable(SocketHandle socket, long timeoutMicroseconds) override
    {
        if (const ReceivePair* pair = PairOf(socket)) return WaitPairReadable(*pair, timeoutMicroseconds);
        return 0;
    }

    int WaitAnyReadable(const SocketHandle* sockets, int count, long timeoutMicroseconds) override
    {
        constexpr int kMostSockets = 16;
        const ReceivePair* pairs[kMostSockets];
        int mapped[kMostSockets];
        int known = 0;
        for (int i = 0; i < count && known < kMostSockets; ++i) {
            if (const ReceivePair* pair = PairOf(sockets[i])) {
                pairs[known] = pair;
                mapped[known++] = i;
            }
        }
        if (known == 0) return -1;
        const int ready = WaitAnyPairReadable(pairs, known, timeoutMicroseconds);
        return ready < 0 ? -1 : mapped[ready];
    }

    long ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity) override
    {
        if (const ReceivePair* pair = PairOf(socket)) return ReceiveFromPair(*pair, buffer, capacity);
        return -1;
    }

    void Close(SocketHandle socket) override
    {
        for (auto entry = receivePairs_.begin(); entry != receivePairs_.end(); ++entry) {
            if (entry->handle != socket) continue;
            ClosePair(entry->pair);
            receivePairs_.erase(entry);
            return;
        }
        if (socket >= 0) close(socket);
    }

private:
    struct OpenPair {
        SocketHandle handle;
        ReceivePair pair;
    };

    const ReceivePair* PairOf(SocketHandle socket) const
    {
        for (const auto& entry : receivePairs_) {
            if (entry.handle == socket) return &entry.pair;
        }
        return nullptr;
    }

    static bool Listed(const char (*addresses)[kAddressTextSize], int count, const char* text)
    {
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(addresses[i], text) == 0) return true;
        }
        return false;
    }

    std::vector<OpenPair> receivePairs_;
};

} // namespace

SocketLayer& SystemSocketLayer()
{
    static PosixSocketLayer layer;
    return layer;
}
