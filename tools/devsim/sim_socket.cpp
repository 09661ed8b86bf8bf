#include "tools/devsim/sim_socket.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace {

constexpr uint16_t kPort = 13579;
constexpr const char* kGroup = "224.0.0.1";

std::string FirstLocalAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::string found;
    for (const ifaddrs* e = list; e != nullptr && found.empty(); e = e->ifa_next) {
        if (e->ifa_addr == nullptr || e->ifa_addr->sa_family != AF_INET) continue;
        if ((e->ifa_flags & IFF_LOOPBACK) != 0 || (e->ifa_flags & IFF_UP) == 0) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(e->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
    }
    freeifaddrs(list);
    return found;
}

void SetInt(int s, int level, int option, int value)
{
    setsockopt(s, level, option, &value, sizeof value);
}

} // namespace

SimSocket::~SimSocket()
{
    if (socket_ >= 0) close(socket_);
}

SimSocket::SimSocket(SimSocket&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)), localAddress_(std::move(other.localAddress_))
{}

SimSocket& SimSocket::operator=(SimSocket&& other) noexcept
{
    if (this == &other) return *this;
    if (socket_ >= 0) close(socket_);
    socket_ = std::exchange(other.socket_, -1);
    localAddress_ = std::move(other.localAddress_);
    return *this;
}

bool SimSocket::Open(std::string localAddress, std::string& error)
{
    localAddress_ = localAddress.empty() ? FirstLocalAddress() : std::move(localAddress);
    in_addr local{};
    if (localAddress_.empty() || inet_pton(AF_INET, localAddress_.c_str(), &local) != 1) {
        error = "no local IPv4 address to listen on";
        return false;
    }
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    SetInt(socket_, SOL_SOCKET, SO_REUSEADDR, 1);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(kPort);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        error = std::string("bind: ") + std::strerror(errno);
        return false;
    }
    ip_mreq membership{};
    inet_pton(AF_INET, kGroup, &membership.imr_multiaddr);
    membership.imr_interface = local;
    if (setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        error = std::string("joining the group: ") + std::strerror(errno);
        return false;
    }
    setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_IF, &local, sizeof local);
    SetInt(socket_, IPPROTO_IP, IP_MULTICAST_LOOP, 0);
    return true;
}

long SimSocket::Receive(uint8_t* buffer, size_t capacity, int timeoutMilliseconds, Ipv4Bytes& from, uint16_t& fromPort)
{
    pollfd entry{socket_, POLLIN, 0};
    if (poll(&entry, 1, timeoutMilliseconds) <= 0) return 0;
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t n =
        recvfrom(socket_, buffer, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (n < 0) return -1;
    std::memcpy(from.data(), &sender.sin_addr.s_addr, 4);
    fromPort = ntohs(sender.sin_port);
    return static_cast<long>(n);
}

void SimSocket::SendToGroup(const Octets& datagram)
{
    Ipv4Bytes group{};
    inet_pton(AF_INET, kGroup, group.data());
    SendTo(datagram, group);
}

void SimSocket::SendTo(const Octets& datagram, const Ipv4Bytes& address)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    std::memcpy(&to.sin_addr.s_addr, address.data(), 4);
    sendto(socket_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}
