#pragma once

#include "platform/clock.h"
#include "platform/socket_layer.h"

// The window's waits. The protocol pauses through the clock and waits for
// datagrams through the socket layer; in the window both let the system paint and
// run timers, so a window that waits for a device is still drawn and shows
// its progress. They deliver no user input, so nothing can start another
// handler meanwhile.

class Win32PaintingClock final : public Clock {
public:
    void SleepMilliseconds(int milliseconds) override;
    int64_t NowMilliseconds() override;
    uint32_t SeedValue() override;
};

// The system's sockets, with what is due painted before every wait.
class Win32PaintingSocketLayer final : public SocketLayer {
public:
    explicit Win32PaintingSocketLayer(SocketLayer& sockets) : sockets_(sockets) {}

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
    void SendTo(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address,
                uint16_t port) override
    {
        sockets_.SendTo(socket, data, length, address, port);
    }
    int WaitReadable(SocketHandle socket, long timeoutMicroseconds) override;
    int WaitAnyReadable(const SocketHandle* sockets, int count, long timeoutMicroseconds) override;
    long ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity) override
    {
        return sockets_.ReceiveFrom(socket, buffer, capacity);
    }
    void Close(SocketHandle socket) override { sockets_.Close(socket); }

private:
    SocketLayer& sockets_;
};
