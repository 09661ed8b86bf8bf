/*
 * Supplies protocol services whose socket calls mark the running test as failed, apart from
 * Cleanup and Close, which do nothing.
 */
#include "tests/fakes/no_network.h"

#include <gtest/gtest.h>

namespace {

class NoNetwork final : public SocketLayer {
public:
    // ADD_FAILURE does not stop the test, so a refusing call must still return a value; the comma
    // runs Refuse first.
    int Startup() override { return Refuse(), 1; }
    void Cleanup() override {}
    int ListLocalAddresses(char (*)[kAddressTextSize], int) override { return Refuse(), 0; }
    SocketHandle OpenSendSocket() override { return Refuse(), kNoSocket; }
    SocketHandle OpenReceiveSocket(const char*, uint32_t, uint16_t, SocketFault&) override
    {
        return Refuse(), kNoSocket;
    }
    void SetMulticastInterface(SocketHandle, uint32_t) override { Refuse(); }
    void SendTo(SocketHandle, const uint8_t*, size_t, uint32_t, uint16_t) override { Refuse(); }
    int WaitReadable(SocketHandle, long) override { return Refuse(), 0; }
    // A result of 0 would name the first socket as readable, so -1 stands for none.
    int WaitAnyReadable(const SocketHandle*, int, long) override { return Refuse(), -1; }
    long ReceiveFrom(SocketHandle, uint8_t*, size_t) override { return Refuse(), -1; }
    void Close(SocketHandle) override {}

private:
    static void Refuse() { ADD_FAILURE() << "a test reached for the real network"; }
};

} // namespace

ProtocolServices ServicesWithoutNetwork()
{
    // Static, because the returned services keep a pointer to it after this function ends.
    static NoNetwork noNetwork;
    return {&noNetwork, &SystemClock(), &SystemConsoleTrace()};
}
