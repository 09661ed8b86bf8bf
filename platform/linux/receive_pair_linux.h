#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/socket_layer.h"

// One endpoint's receive side on Linux. A socket bound to the wildcard address
// and tied to an interface takes the unicast replies of every address of that
// interface, and a socket bound to a unicast address never sees the group. So
// each endpoint has two: one bound to its own address, which gets exactly the
// unicast replies sent there, and one bound to the group and joined on the
// address's interface alone, which gets the group datagrams arriving there.
struct ReceivePair {
    int unicast;
    int group;
};

ReceivePair OpenReceivePair(const char* localAddress, uint32_t groupAddress, uint16_t port, SocketFault& fault);
// 1 when either socket has a datagram within the wait, else 0.
int WaitPairReadable(const ReceivePair& pair, long timeoutMicroseconds);
// Of `count` pairs, the index of one with a datagram within the wait (the one
// whose datagram came first), or -1.
int WaitAnyPairReadable(const ReceivePair* const* pairs, int count, long timeoutMicroseconds);
// Reads the datagram that arrived first of those waiting: its length, or -1.
long ReceiveFromPair(const ReceivePair& pair, uint8_t* buffer, size_t capacity);
void ClosePair(const ReceivePair& pair);
