#include "platform/posix/receive_pair.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

// On Linux a socket bound to the wildcard address and tied to an interface
// takes the unicast replies of every address of that interface, and a socket
// bound to a unicast address never sees the group. So each endpoint has two:
// one bound to its own address, which gets exactly the unicast replies sent
// there, and one bound to the group and joined on the address's interface
// alone, which gets the group datagrams arriving there.

namespace {

// Room for the replies of many devices that all answer both copies of a
// discovery request at once; the kernel caps it at its own maximum.
constexpr int kReceiveBufferBytes = 1 << 20;

// The caller must pass in a fault whose call text is empty, or nothing is recorded.
void NoteFault(SocketFault& fault, const char* call, int error)
{
    if (fault.call[0] != '\0') return; // the first failure is the one to report
    std::snprintf(fault.call, sizeof fault.call, "%s", call);
    std::snprintf(fault.reason, sizeof fault.reason, "%s", std::strerror(error));
}

// The result is dropped: a refused option neither stops the opening nor shows in the fault.
void SetIntOption(int socket, int level, int option, int value)
{
    setsockopt(socket, level, option, &value, sizeof value);
}

// The index of the interface that holds `address`, or 0.
unsigned InterfaceIndexOf(in_addr address)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    unsigned index = 0;
    for (const ifaddrs* entry = list; entry != nullptr && index == 0; entry = entry->ifa_next) {
        // An interface entry can come without any address, so the null test must precede the
        // family test.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet->sin_addr.s_addr == address.s_addr) index = if_nametoindex(entry->ifa_name);
    }
    freeifaddrs(list);
    return index;
}

int OpenBoundSocket(uint32_t address, uint16_t port, SocketFault& fault, const char* what)
{
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        NoteFault(fault, "socket", errno);
        return -1;
    }
    // Must be set before bind. It lets the group sockets of several endpoints share one group
    // address and port.
    SetIntOption(s, SOL_SOCKET, SO_REUSEADDR, 1);
    SetIntOption(s, SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes);
    // Asks the kernel to stamp each datagram; HeadArrival reads this stamp to put datagrams in
    // order.
    SetIntOption(s, SOL_SOCKET, SO_TIMESTAMPNS, 1);
    SetIntOption(s, IPPROTO_IP, IP_MULTICAST_LOOP, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    // The address is already in network byte order, unlike the port, which is converted above.
    local.sin_addr.s_addr = address;
    if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        char call[sizeof fault.call];
        std::snprintf(call, sizeof call, "bind %s:%u", what, static_cast<unsigned>(port));
        NoteFault(fault, call, errno);
    }
    return s;
}

void JoinGroup(int s, uint32_t groupAddress, in_addr local, const char* localAddress, SocketFault& fault)
{
    char call[sizeof fault.call];
    std::snprintf(call, sizeof call, "join the group on %s", localAddress);
    // Only the memberships of this socket, not every group any socket joined.
    SetIntOption(s, IPPROTO_IP, IP_MULTICAST_ALL, 0);
    ip_mreqn membership{};
    membership.imr_multiaddr.s_addr = groupAddress;
    membership.imr_address = local;
    membership.imr_ifindex = static_cast<int>(InterfaceIndexOf(local));
    // Index 0 names no interface: none holds the address now, or the list could not be read. The
    // join is not tried then.
    if (membership.imr_ifindex == 0) {
        NoteFault(fault, call, ENODEV);
        return;
    }
    if (setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        NoteFault(fault, call, errno);
    }
}

// When the datagram at the head of `s` arrived, from the kernel's stamp.
bool HeadArrival(int s, timespec& at)
{
    // One byte of room is enough: the stamp comes in the control data, and MSG_PEEK leaves the
    // datagram queued for the real read.
    uint8_t byte = 0;
    iovec part{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(s, &message, MSG_PEEK | MSG_DONTWAIT | MSG_TRUNC) < 0) return false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            std::memcpy(&at, CMSG_DATA(c), sizeof at);
            return true;
        }
    }
    return false;
}

bool Earlier(const timespec& a, const timespec& b)
{
    // Nanoseconds count only within the same second: 5 s 900 ns is earlier than 6 s 100 ns.
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Of two sockets with datagrams waiting, the one whose datagram came first.
int FirstArrived(int a, int b)
{
    timespec atA{};
    timespec atB{};
    // A socket whose stamp cannot be read gives way to the other. On equal stamps the first
    // argument wins, which is the unicast socket in ReceiveFromPair.
    if (!HeadArrival(a, atA)) return b;
    if (!HeadArrival(b, atB)) return a;
    return Earlier(atB, atA) ? b : a;
}

int TimeoutMilliseconds(long timeoutMicroseconds)
{
    // Rounds up, so that a short wait does not become a poll that returns at once: 1 microsecond
    // gives 1 ms, 1500 give 2 ms, and 0 stays 0.
    return static_cast<int>((timeoutMicroseconds + 999) / 1000);
}

int PollPair(const ReceivePair& pair, int timeoutMilliseconds, bool& unicastReady, bool& groupReady)
{
    // poll skips negative descriptors, so a pair with only one socket open still works.
    pollfd entries[2] = {{pair.unicast, POLLIN, 0}, {pair.group, POLLIN, 0}};
    const int n = poll(entries, 2, timeoutMilliseconds);
    unicastReady = n > 0 && (entries[0].revents & POLLIN) != 0;
    groupReady = n > 0 && (entries[1].revents & POLLIN) != 0;
    return n > 0 ? 1 : 0;
}

} // namespace

ReceivePair OpenReceivePair(const char* localAddress, uint32_t groupAddress, uint16_t port, SocketFault& fault)
{
    ReceivePair pair{-1, -1};
    in_addr local{};
    // Takes a dotted numeric address only, and fails before any socket is made, with both members
    // still -1.
    if (inet_pton(AF_INET, localAddress, &local) != 1) {
        NoteFault(fault, "read the local address", EINVAL);
        return pair;
    }
    char groupText[INET_ADDRSTRLEN] = {};
    in_addr group{};
    group.s_addr = groupAddress;
    inet_ntop(AF_INET, &group, groupText, sizeof groupText);

    pair.unicast = OpenBoundSocket(local.s_addr, port, fault, localAddress);
    pair.group = OpenBoundSocket(groupAddress, port, fault, groupText);
    if (pair.group >= 0) JoinGroup(pair.group, groupAddress, local, localAddress, fault);
    return pair;
}

int WaitPairReadable(const ReceivePair& pair, long timeoutMicroseconds)
{
    // With no socket at all poll would merely sleep out the timeout.
    if (pair.unicast < 0 && pair.group < 0) return 0;
    bool unicastReady = false;
    bool groupReady = false;
    return PollPair(pair, TimeoutMilliseconds(timeoutMicroseconds), unicastReady, groupReady);
}

int WaitAnyPairReadable(const ReceivePair* const* pairs, int count, long timeoutMicroseconds)
{
    constexpr int kMostPairs = 16;
    // The array below has room for 16 pairs; a count outside 1 to 16 gets -1 at once, without
    // waiting.
    if (count <= 0 || count > kMostPairs) return -1;
    pollfd entries[2 * kMostPairs];
    const auto pairCount = static_cast<size_t>(count);
    for (size_t i = 0; i < pairCount; ++i) {
        // Pair i takes entries 2i and 2i + 1, so k / 2 leads back to the pair: entry 5 is the
        // group socket of pair 2.
        entries[2 * i] = {pairs[i]->unicast, POLLIN, 0};
        entries[2 * i + 1] = {pairs[i]->group, POLLIN, 0};
    }
    if (poll(entries, 2 * pairCount, TimeoutMilliseconds(timeoutMicroseconds)) <= 0) return -1;
    // Of the sockets with a datagram, the one whose datagram came first.
    int first = -1;
    timespec firstAt{};
    for (int k = 0; k < 2 * count; ++k) {
        if ((entries[k].revents & POLLIN) == 0) continue;
        timespec at{};
        // A datagram without a readable stamp counts as older than any stamped one.
        if (!HeadArrival(entries[k].fd, at)) at = {0, 0};
        // The strict comparison leaves ties with the pair of the lower index.
        if (first < 0 || Earlier(at, firstAt)) {
            first = k / 2;
            firstAt = at;
        }
    }
    return first;
}

long ReceiveFromPair(const ReceivePair& pair, uint8_t* buffer, size_t capacity)
{
    bool unicastReady = false;
    bool groupReady = false;
    // A timeout of 0 only looks, so with nothing waiting the caller gets -1 immediately.
    if (PollPair(pair, 0, unicastReady, groupReady) == 0) return -1;
    const int s = unicastReady && groupReady ? FirstArrived(pair.unicast, pair.group)
                  : unicastReady             ? pair.unicast
                                             : pair.group;
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    // Never blocks: a readiness that went away shows as a failed read.
    const ssize_t n = recvfrom(s, buffer, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    // Zero is a valid result, an empty datagram. One longer than the capacity is cut, and the
    // length is that of the part stored.
    return n < 0 ? -1 : static_cast<long>(n);
}

// The pair keeps its old numbers, so it must not be used or closed again: the system may give them
// to other files.
void ClosePair(const ReceivePair& pair)
{
    if (pair.unicast >= 0) close(pair.unicast);
    if (pair.group >= 0) close(pair.group);
}
