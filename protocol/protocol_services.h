#pragma once

#include "platform/clock.h"
#include "platform/console_trace.h"
#include "platform/socket_layer.h"

// The operating-system services the protocol runs on: the system's own in a
// program, fakes in the tests. Set before OpenEndpoints.
struct ProtocolServices {
    SocketLayer* sockets;
    Clock* clock;
    ConsoleTrace* console;
};

// The system's sockets, clock and console trace.
ProtocolServices SystemProtocolServices();
