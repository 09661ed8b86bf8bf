#pragma once

#include "platform/socket_layer.h"

// The system's sockets as a window uses them: every call passes through, and
// before each wait for datagrams the window serves what it has due (paint,
// timers, no input), through `serve`. A look without a wait is part of
// reading what has come, and serves nothing.
class ServingSocketLayer : public SocketLayer {
public:
    ServingSocketLayer(SocketLayer& sockets, void (*serve)()) : sockets_(sockets), serve_(serve) {}

    int Startup() override { return sockets_.Startup(); }
    void Cleanup() override { sockets_.Cleanup(); }
    int ListLocalAddresses(char (*addresses)[kAddressTextSize], int maxCount) override
    {
        return sockets_.ListLocalAddresses(addresses, maxCount);
    }
    SocketHandle OpenSendSocket() override { return sockets_.OpenSendSocket(); }
    SocketHandle OpenReceiveSocket(const char* localAddress, uint32_t groupAddress, uint16_t port,
                                   SocketFault& fault) override
    {
        return sockets_.OpenReceiveSocket(localAddress, groupAddress, port, fault);
    }
    void SetMulticastInterface(SocketHandle socket, uint32_t interfaceAddress) override
    {
        sockets_.SetMulticastInterface(socket, interfaceAddress);
    }
    void SendTo(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address, uint16_t port) override
    {
        sockets_.SendTo(socket, data, length, address, port);
    }
    int WaitReadable(SocketHandle socket, long timeoutMicroseconds) override
    {
        if (timeoutMicroseconds > 0) serve_();
        return sockets_.WaitReadable(socket, timeoutMicroseconds);
    }
    int WaitAnyReadable(const SocketHandle* sockets, int count, long timeoutMicroseconds) override
    {
        if (timeoutMicroseconds > 0) serve_();
        return sockets_.WaitAnyReadable(sockets, count, timeoutMicroseconds);
    }
    long ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity) override
    {
        return sockets_.ReceiveFrom(socket, buffer, capacity);
    }
    void Close(SocketHandle socket) override { sockets_.Close(socket); }

private:
    SocketLayer& sockets_;
    void (*serve_)();
};
