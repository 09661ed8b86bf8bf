#pragma once

#include <cstddef>
#include <cstdint>

// The datagram sockets the device protocol runs on: the system's own (BSD
// sockets on Linux, Winsock on Windows), or in tests a scripted LAN with the
// same interface.
using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;

// An IPv4 address text in dotted form: at most 15 characters and a NUL.
constexpr int kAddressTextSize = 16;

// Why a receive socket cannot take what reaches its address: the call that
// failed ("bind 10.0.0.5:13579") and the system's reason. Both empty when
// the socket opened well.
struct SocketFault {
    char call[48];
    char reason[128];
};

class SocketLayer {
public:
    virtual ~SocketLayer() = default;

    // Starts and stops the socket layer as a whole. Startup returns 1 or 0.
    virtual int Startup() = 0;
    virtual void Cleanup() = 0;

    // The local IPv4 addresses that requests may leave through, in a stable
    // order, at most maxCount of them. Returns how many were written.
    virtual int ListLocalAddresses(char (*addresses)[kAddressTextSize], int maxCount) = 0;

    // A socket for sending to the multicast group, with multicast loopback off.
    virtual SocketHandle OpenSendSocket() = 0;
    // A socket that receives the datagrams sent to `localAddress` at `port`,
    // and those sent to the group that arrive on that address's interface.
    // When part of that cannot be had, `fault` says what failed; the socket
    // is still returned (or kNoSocket) and then misses what it cannot get.
    virtual SocketHandle OpenReceiveSocket(const char* localAddress, uint32_t groupAddress, uint16_t port,
                                           SocketFault& fault) = 0;

    // Sets the interface multicast datagrams of `socket` leave through.
    // `interfaceAddress` is in network byte order.
    virtual void SetMulticastInterface(SocketHandle socket, uint32_t interfaceAddress) = 0;
    // Sends one datagram; `address` in network byte order, `port` in host order.
    virtual void SendTo(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address, uint16_t port) = 0;
    // Waits at most `timeoutMicroseconds` for `socket` to become readable: 1 or 0.
    virtual int WaitReadable(SocketHandle socket, long timeoutMicroseconds) = 0;
    // Waits at most `timeoutMicroseconds` for any of `count` sockets to become
    // readable: the index of one that is (of several, the one whose datagram
    // came first, where the layer can tell), or -1.
    virtual int WaitAnyReadable(const SocketHandle* sockets, int count, long timeoutMicroseconds) = 0;
    // Reads one datagram into `buffer`; its length, or -1 when the read failed.
    virtual long ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity) = 0;

    virtual void Close(SocketHandle socket) = 0;
};

// The implementation for this system.
SocketLayer& SystemSocketLayer();
