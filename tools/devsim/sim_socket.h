#pragma once

#include <cstdint>
#include <string>

#include "tools/devsim/sim_device.h"

// The device's side of the protocol's sockets: it listens on port 13579 for
// requests sent to the group, and answers to the group or to the requester.
class SimSocket {
public:
    SimSocket() = default;
    ~SimSocket();
    // One owner closes the socket: a copy would close it twice.
    SimSocket(const SimSocket&) = delete;
    SimSocket& operator=(const SimSocket&) = delete;
    SimSocket(SimSocket&& other) noexcept;
    SimSocket& operator=(SimSocket&& other) noexcept;
    // Opens the socket on the interface of `localAddress` (empty: the first
    // non-loopback IPv4 address). False, with a reason, when it cannot.
    bool Open(std::string localAddress, std::string& error);
    // Waits up to `timeoutMilliseconds` for one datagram: its length, 0 when
    // none came, -1 on a failed read. `from` is the sender's address.
    long Receive(uint8_t* buffer, size_t capacity, int timeoutMilliseconds, Ipv4Bytes& from, uint16_t& fromPort);
    void SendToGroup(const Octets& datagram);
    void SendTo(const Octets& datagram, const Ipv4Bytes& address);
    const std::string& LocalAddress() const { return localAddress_; }

private:
    int socket_ = -1;
    std::string localAddress_;
};
