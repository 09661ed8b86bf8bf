#pragma once

#include "platform/clock.h"
#include "platform/console_trace.h"
#include "platform/socket_layer.h"

// The operating-system services the protocol runs on: the system's own unless
// a test has put its fakes in their place. Set before OpenEndpoints.
struct ProtocolServices {
    SocketLayer* sockets;
    Clock* clock;
    ConsoleTrace* console;
};

extern ProtocolServices protocolServices;
