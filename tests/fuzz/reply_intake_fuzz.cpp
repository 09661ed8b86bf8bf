// Feeds arbitrary datagrams to the program's reply intake: a discovery, then
// each device operation, all through the real protocol code over a socket
// layer that delivers the fuzzer's bytes. Built with libFuzzer.

#include <cstdint>
#include <cstring>
#include <vector>

#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/endpoints.h"
#include "protocol/protocol_services.h"
#include "protocol/selection_context.h"
#include "protocol/volume_list.h"

namespace {

// One endpoint; each wait delivers the pending datagram once, then nothing.
class FuzzLan final : public SocketLayer, public Clock, public ConsoleTrace {
public:
    std::vector<uint8_t> pending;
    bool hasPending = false;
    int64_t now = 0;

    int Startup() override { return 1; }
    void Cleanup() override {}
    int ListLocalAddresses(char (*addresses)[kAddressTextSize], int) override
    {
        CopyTextField(addresses[0], kAddressTextSize, "192.168.0.10");
        return 1;
    }
    SocketHandle OpenSendSocket() override { return 3; }
    SocketHandle OpenReceiveSocket(const char*, uint32_t, uint16_t, SocketFault&) override { return 4; }
    void SetMulticastInterface(SocketHandle, uint32_t) override {}
    void SendTo(SocketHandle, const uint8_t*, size_t, uint32_t, uint16_t) override {}
    int WaitReadable(SocketHandle, long timeout) override
    {
        if (hasPending) return 1;
        now += timeout / 1000;
        return 0;
    }
    long ReceiveFrom(SocketHandle, uint8_t* buffer, size_t capacity) override
    {
        hasPending = false;
        const size_t n = pending.size() < capacity ? pending.size() : capacity;
        if (n > 0) std::memcpy(buffer, pending.data(), n);
        return static_cast<long>(n);
    }
    void Close(SocketHandle) override {}
    void SleepMilliseconds(int milliseconds) override { now += milliseconds; }
    int64_t NowMilliseconds() override { return now; }
    uint32_t SeedValue() override { return 7; }
    void Write(const char*) override {}

    void Deliver(const uint8_t* data, size_t size, int kind)
    {
        pending.assign(data, data + size);
        // Steer the bytes past the kind and client-id checks, so the readers behind them run.
        if (kind >= 0 && !pending.empty()) pending[0] = static_cast<uint8_t>(kind);
        for (size_t i = 1; i <= 6 && i < pending.size(); ++i) pending[i] = clientId.bytes[i - 1];
        hasPending = true;
    }
};

FuzzLan lan;

void Ask(int32_t (*operation)(), int replyKind, const uint8_t* data, size_t size)
{
    lan.Deliver(data, size, replyKind);
    operation();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool opened = [] {
        protocolServices = {&lan, &lan, &lan};
        OpenEndpoints();
        return true;
    }();
    (void)opened;

    lan.Deliver(data, size, -1);
    DiscoverDevices(size > 0 ? data[0] % 4 : 3, 3);
    if (deviceList.head != nullptr) {
        CopyTextField(selectionContext.deviceAddress, deviceList.head->ipText);
        CopyTextField(selectionContext.newAddress, deviceList.head->ipText);
        Ask(QueryVolumes, 4, data, size);
        Ask(QueryDomain, 4, data, size);
        Ask(QuerySsl, 4, data, size);
        Ask(VerifyAdminPassword, 4, data, size);
        Ask(SetStaticAddress, 6, data, size);
        Ask(EnableDhcpClient, 6, data, size);
    }
    FreeVolumeList();
    return 0;
}
