#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/socket_layer.h"

constexpr uint16_t DEVICE_PORT = 13579;
constexpr const char* kGroupAddressText = "224.0.0.1";
constexpr int kMaxEndpoints = 8;

// One endpoint per local IPv4 address: requests leave through sendSocket[i]
// by the interface of localAddress[i]; replies arriving there are read from
// receiveSocket[i]. Indexes are stable for the life of the process. An
// endpoint whose receive side could not be had whole stays in the table, and
// openFault[i] says why, for the user to be told.
struct EndpointTable {
    char localAddress[kMaxEndpoints][kAddressTextSize];
    int32_t endpointCount;
    SocketHandle sendSocket[kMaxEndpoints];
    SocketHandle receiveSocket[kMaxEndpoints];
    SocketFault openFault[kMaxEndpoints];
};

// The requester identity carried in every request and echoed in every reply:
// six pseudo-random bytes and four zero bytes.
constexpr int kClientIdSize = 10;
constexpr int kClientIdCheckedBytes = 6;
struct ClientId {
    uint8_t bytes[kClientIdSize];
};

struct ProtocolSession;

// Starts the socket layer, lists the local addresses, makes the client
// identity and opens every socket pair. Ends the process with status 1 when
// the socket layer cannot start.
void OpenEndpoints(ProtocolSession& session);
// Closes every socket pair in index order, then stops the socket layer.
void CloseEndpoints(ProtocolSession& session);

// Points the multicast interface of endpoint i's send socket at its address.
void SetEndpointInterface(ProtocolSession& session, int endpoint);
// Sends one datagram from endpoint i to the group.
void SendToGroup(ProtocolSession& session, int endpoint, const uint8_t* data, size_t length);

// What one receive step brought.
enum class ReceiveResult { Nothing, Failed, Datagram };

constexpr size_t kDatagramCapacity = 4096;
// Room for the largest datagram read and the zero byte stored behind it.
struct ReceiveBuffer {
    uint8_t bytes[kDatagramCapacity + 1];
    size_t length;
};

constexpr long kReceiveWaitMicroseconds = 10000;

// Waits up to 10 ms on endpoint i's receive socket and reads at most one
// datagram into `buffer`, followed by a zero byte.
ReceiveResult ReceiveOnEndpoint(ProtocolSession& session, int endpoint, ReceiveBuffer& buffer);
// The same without waiting: a datagram only if one is there already.
ReceiveResult ReceiveWaitingOnEndpoint(ProtocolSession& session, int endpoint, ReceiveBuffer& buffer);

// Waits up to `timeoutMicroseconds` for a datagram on any of `count`
// endpoints: the one that has one (the earliest, where it can be told), or -1.
int WaitOnEndpoints(ProtocolSession& session, const int* endpoints, int count, long timeoutMicroseconds);
