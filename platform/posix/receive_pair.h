#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/socket_layer.h"

// One endpoint's receive side, as the POSIX socket layer asks for it: two
// sockets, one for the unicast replies sent to the endpoint's own address and
// one for the group datagrams arriving on its interface. How a system binds
// and joins them to get exactly that is its own (linux/receive_pair_linux.cpp).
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
